/*
 * Shows text samples, a tile that can be dragged and an area that accepts it. The tile's
 * MouseDown() waits for enough movement, then passes a DEMO_DRAG message and a translucent image
 * of the tile to DragMessage(). The drop area meets that message first in MouseMoved(), which only
 * switches the highlight, and then in MessageReceived(), which stores the text, place and count.
 * Both change fields and call Invalidate(), leaving the painting to Draw().
 */
#include "DemoViews.h"

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <cmath>

namespace {

const rgb_color kTileColor = { 40, 90, 170, 255 };
const rgb_color kInk = { 20, 20, 20, 255 };

}


// #pragma mark - FontSamplesView


FontSamplesView::FontSamplesView(BRect frame)
	:
	BView(frame, "samples", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(255, 255, 255);
}


void
FontSamplesView::Draw(BRect updateRect)
{
	SetLowColor(ViewColor());
	SetHighColor(kInk);
	float y = 24;
	const BFont* systemFonts[] = { be_plain_font, be_bold_font, be_fixed_font };
	const char* names[] = { "plain", "bold", "fixed" };
	for (int i = 0; i < 3; i++) {
		BFont font(systemFonts[i]);
		font.SetSize(14);
		SetFont(&font);
		BString line;
		line.SetToFormat("The %s font: Sphinx of black quartz", names[i]);
		DrawString(line.String(), BPoint(10, y));
		y += 22;
	}
	// A few families of the catalogue, larger.
	int32 families = count_font_families();
	for (int32 i = 0; i < families && i < 4; i++) {
		font_family family;
		if (get_font_family(i, &family) != B_OK)
			continue;
		BFont font;
		if (font.SetFamilyAndStyle(family, nullptr) != B_OK)
			continue;
		font.SetSize(16 + 2 * i);
		SetFont(&font);
		font_height height;
		font.GetHeight(&height);
		// y is a baseline here: the ascent makes room above the text, the descent plus 8 below it.
		// Rounding up keeps baselines on whole pixels.
		y += ceilf(height.ascent);
		DrawString(family, BPoint(10, y));
		y += ceilf(height.descent) + 8;
	}
	SetHighColor(tint_color(ViewColor(), B_DARKEN_2_TINT));
	StrokeLine(BPoint(0, Bounds().bottom), Bounds().RightBottom());
}


// #pragma mark - DragTileView


DragTileView::DragTileView(BRect frame)
	:
	BView(frame, "tile", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, B_WILL_DRAW)
{
	// Nothing is erased before Draw(), which therefore has to cover the whole view itself.
	SetViewColor(B_TRANSPARENT_COLOR);
}


void
DragTileView::_DrawTile(BView* view, uint8 alpha)
{
	BRect bounds = view->Bounds();
	rgb_color fill = kTileColor;
	fill.alpha = alpha;
	// Copy mode stores the colour with its alpha instead of blending it, so the drag image becomes
	// translucent. Text edges are mixed with the low colour, hence low matches the fill.
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(fill);
	view->SetLowColor(fill);
	view->FillRoundRect(bounds, 6, 6);
	view->SetHighColor(make_color(255, 255, 255, alpha));
	BFont font(be_bold_font);
	font.SetSize(13);
	view->SetFont(&font);
	const char* label = "Drag me";
	float width = view->StringWidth(label);
	font_height height;
	font.GetHeight(&height);
	// Centres the text by its baseline: with a height of 39, an ascent of 12 and a descent of 3 it
	// lies at 24.
	view->DrawString(label, BPoint(floorf((bounds.Width() - width) / 2),
		floorf((bounds.Height() + height.ascent - height.descent) / 2)));
}


void
DragTileView::Draw(BRect updateRect)
{
	// The corners of the round tile show the window's panel.
	SetHighColor(Parent() != nullptr ? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(Bounds());
	_DrawTile(this, 255);
}


void
DragTileView::MouseDown(BPoint where)
{
	BPoint point;
	uint32 buttons;
	GetMouse(&point, &buttons, true);
	while (buttons != 0) {
		if (fabsf(point.x - where.x) > 3 || fabsf(point.y - where.y) > 3) {
			BMessage drag(DEMO_DRAG);
			drag.AddString("text", "a tile from the fonts window");
			// The bitmap is created to accept views, since drawing needs an attached view and a
			// locked bitmap.
			BBitmap* image = new BBitmap(Bounds(), B_RGBA32, true);
			if (image->Lock()) {
				BView* painter = new BView(Bounds(), "painter", B_FOLLOW_NONE, 0);
				image->AddChild(painter);
				_DrawTile(painter, 180);
				image->RemoveChild(painter);
				delete painter;
				image->Unlock();
			}
			// DragMessage() takes over the bitmap, so it is not deleted here. The image has the
			// view's bounds, so the original press point keeps the tile under the pointer where it
			// was gripped.
			DragMessage(&drag, image, B_OP_ALPHA, where);
			return;
		}
		// Polls every 20 milliseconds; releasing the button first ends the loop without a drag.
		snooze(20000);
		GetMouse(&point, &buttons, true);
	}
}


// #pragma mark - DropTargetView


DropTargetView::DropTargetView(BRect frame)
	:
	BView(frame, "drop target", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fText("Drop the tile here")
{
	SetViewColor(250, 246, 232);
}


void
DropTargetView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	SetLowColor(ViewColor());
	SetHighColor(fHighlighted ? make_color(220, 120, 20) : make_color(160, 160, 160));
	SetPenSize(fHighlighted ? 3 : 1);
	StrokeRect(bounds.InsetByCopy(4, 4));
	SetPenSize(1);

	BFont font;
	font.SetSize(15);
	SetFont(&font);
	SetHighColor(kInk);
	DrawString(fText.String(), BPoint(16, 32));
	if (fDrops > 0) {
		BString count;
		count.SetToFormat("drops: %d", int(fDrops));
		DrawString(count.String(), BPoint(16, 54));
		SetHighColor(200, 30, 30);
		StrokeLine(fDropPoint - BPoint(6, 0), fDropPoint + BPoint(6, 0));
		StrokeLine(fDropPoint - BPoint(0, 6), fDropPoint + BPoint(0, 6));
	}
}


void
DropTargetView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	// Leaving the view makes this false and puts the border out.
	bool highlighted = dragMessage != nullptr && dragMessage->what == DEMO_DRAG
		&& (transit == B_ENTERED_VIEW || transit == B_INSIDE_VIEW);
	if (highlighted != fHighlighted) {
		fHighlighted = highlighted;
		Invalidate();
	}
}


void
DropTargetView::MessageReceived(BMessage* message)
{
	if (message->WasDropped() && message->what == DEMO_DRAG) {
		fText.SetToFormat("Dropped: %s", message->GetString("text", "?"));
		// The drop point arrives in screen coordinates, but Draw() needs the view's.
		fDropPoint = ConvertFromScreen(message->DropPoint());
		fDrops++;
		fHighlighted = false;
		Invalidate();
		return;
	}
	BView::MessageReceived(message);
}
