#include "MultiBoxView.h"

#include <InterfaceDefs.h>

#include <algorithm>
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


// The indices from `first` to `last` of the cells of a size along a line that may meet the
// span from `low` to `high` (the cells before the first and after the last cannot), within
// 0 ... count - 1. Empty (first > last) for a size that is no positive number.
void
MultiBoxView::_Span(float low, float high, float size, float count, long* first, long* last)
{
	*first = 0;
	*last = -1;
	if (!(size > 0) || !(count > 0) || !(high >= low))
		return;
	// One cell more on either side than the division gives: the exact test is Intersects.
	double limit = std::min(double(count), 1e9);
	double from = std::max(0.0, floor(double(low) / size) - 1);
	double to = std::min(ceil(limit) - 1, floor(double(high) / size) + 1);
	if (!(from <= to))
		return;
	*first = long(from);
	*last = long(to);
}


void
MultiBoxView::Draw(BRect updateRect)
{
	UpdateProperties();
	// Only the columns and rows that the update rectangle can meet are visited.
	long firstCol, lastCol, firstRow, lastRow;
	_Span(updateRect.left, updateRect.right, colWidth, numCols, &firstCol, &lastCol);
	_Span(updateRect.top, updateRect.bottom, rowHeight, numRows, &firstRow, &lastRow);
	for (long col = firstCol; col <= lastCol && col < numCols; col++) {
		for (long row = firstRow; row <= lastRow && row < numRows; row++) {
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
