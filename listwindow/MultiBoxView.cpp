#include "MultiBoxView.h"

#include <InterfaceDefs.h>

#include <cmath>


MultiBoxView::MultiBoxView(BRect frame, float numCols, float rowHeight)
	:
	BView(frame, "MultiBoxView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS),
	numRows(0),
	numCols(numCols),
	rowHeight(rowHeight),
	colWidth(0)
{
	UpdateProperties();
}


MultiBoxView::~MultiBoxView()
{
}


void
MultiBoxView::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}


void
MultiBoxView::AllAttached()
{
	if (Parent() != nullptr)
		SetLowColor(Parent()->ViewColor());
	else
		SetLowColor(255, 255, 255);
	// The boxes and the strip cover the whole view: nothing needs erasing first.
	SetViewColor(B_TRANSPARENT_COLOR);
	UpdateProperties();
}


void
MultiBoxView::UpdateProperties()
{
	BRect bounds = Bounds();
	numRows = float(floor(double(bounds.bottom) / rowHeight));
	colWidth = bounds.right / numCols;
}


long
MultiBoxView::GetElementAt(BPoint where)
{
	float col = floorf(where.x / colWidth);
	float row = floorf(where.y / rowHeight);
	return long(col * numRows + row);
}


long
MultiBoxView::GetElementAt(long row, long col)
{
	return long(col * numRows + row);
}


void
MultiBoxView::GetRectAt(BPoint where, BRect* rect)
{
	long col = long(floorf(where.x / colWidth));
	long row = long(floorf(where.y / rowHeight));
	rect->Set(col * colWidth, row * rowHeight, (col + 1) * colWidth, (row + 1) * rowHeight);
}


void
MultiBoxView::GetRectAt(long index, BRect* rect)
{
	long rows = long(numRows);
	if (rows <= 0) {
		rect->Set(0, 0, -1, -1);
		return;
	}
	long col = index / rows;
	long row = index % rows;
	rect->Set(col * colWidth, row * rowHeight, (col + 1) * colWidth, (row + 1) * rowHeight);
}


void
MultiBoxView::Draw(BRect updateRect)
{
	UpdateProperties();
	for (long col = 0; col < numCols; col++) {
		for (long row = 0; row < numRows; row++) {
			long index = GetElementAt(row, col);
			BRect box;
			GetRectAt(index, &box);
			if (updateRect.Intersects(box))
				DrawContentBox(index);
		}
	}

	BRect strip = Bounds();
	strip.top = numRows * rowHeight + 1;
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(strip, B_SOLID_HIGH);
}


void
MultiBoxView::FrameResized(float width, float height)
{
	Draw(Bounds());
}


void
MultiBoxView::DrawContentBox(long index)
{
	BRect box;
	GetRectAt(index, &box);
	SetHighColor(255, 255, 255, 255);
	FillRect(box);
	SetHighColor(0, 0, 0, 255);
	StrokeRect(box, B_SOLID_HIGH);
}
