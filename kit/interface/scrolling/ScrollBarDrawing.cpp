// BScrollBar: drawing the track, the arrows and the thumb.

#include <ScrollBar.h>

#include <ControlLook.h>
#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


// Paints the bar from back to front: the track and its frame line over the whole bounds, then the
// two arrows, then the thumb, each placed by _PartFrame. _DrawArrow and _DrawThumb both lay down a
// button face through _DrawButton before adding their own triangle or grip lines, so that order
// has to stay. fTracking decides which part looks pressed. Each call repaints the whole bar,
// whatever updateRect covers.
void
BScrollBar::Draw(BRect updateRect)
{
	rgb_color panel = ControlLook::PanelColor();
	BRect bounds = Bounds();
	bool enabled = _IsEnabled();

	SetDrawingMode(B_OP_COPY);
	SetPenSize(1);
	SetHighColor(enabled ? tint_color(panel, B_DARKEN_1_TINT) : panel);
	FillRect(bounds);
	SetHighColor(ControlLook::FrameColor(enabled, panel));
	StrokeRect(bounds);

	_DrawArrow(_PartFrame(Part::DecrementArrow), false, fTracking == Part::DecrementArrow);
	_DrawArrow(_PartFrame(Part::IncrementArrow), true, fTracking == Part::IncrementArrow);
	BRect thumb = _PartFrame(Part::Thumb);
	if (thumb.IsValid())
		_DrawThumb(thumb);
}


// A raised face inside the frame line; arrows and the thumb share it.
void
BScrollBar::_DrawButton(BRect frame, bool pressed)
{
	rgb_color panel = ControlLook::PanelColor();
	bool enabled = _IsEnabled();
	SetHighColor(ControlLook::FrameColor(enabled, panel));
	StrokeRect(frame);
	BRect inner = frame.InsetByCopy(1, 1);
	// A frame under 3 pixels thick has no inside: a Width() of 1 (two pixels) becomes -1 after the
	// inset, and the outline alone is drawn.
	if (!inner.IsValid())
		return;
	rgb_color face = ControlLook::FaceColor(enabled, pressed);
	SetHighColor(face);
	FillRect(inner);
	if (pressed)
		ControlLook::DrawSunkenBevel(this, inner, face, enabled);
	else
		ControlLook::DrawRaisedBevel(this, inner, face, enabled);
}


void
BScrollBar::_DrawArrow(BRect frame, bool increment, bool pressed)
{
	if (!frame.IsValid())
		return;
	_DrawButton(frame, pressed);

	// The + 1 turns the BRect size into a pixel count. For a 14 by 14 frame, floor(15 * 0.3) gives
	// 4 and half is 2, so the triangle is 9 pixels across and 5 deep.
	float size = std::max(2.0f, std::floor((std::min(frame.Width(), frame.Height()) + 1) * 0.3f));
	BPoint center(std::floor((frame.left + frame.right) / 2 + 0.5f),
		std::floor((frame.top + frame.bottom) / 2 + 0.5f));
	float half = std::floor(size / 2);
	float direction = increment ? 1 : -1;
	BPoint tip;
	BPoint a;
	BPoint b;
	if (fOrientation == B_VERTICAL) {
		tip = BPoint(center.x, center.y + direction * half);
		a = BPoint(center.x - size, center.y - direction * half);
		b = BPoint(center.x + size, center.y - direction * half);
	} else {
		tip = BPoint(center.x + direction * half, center.y);
		a = BPoint(center.x - direction * half, center.y - size);
		b = BPoint(center.x - direction * half, center.y + size);
	}
	SetHighColor(ControlLook::LabelColor(_IsEnabled(), ControlLook::FaceColor(true, pressed)));
	FillTriangle(tip, a, b);
}


void
BScrollBar::_DrawThumb(BRect frame)
{
	_DrawButton(frame, fTracking == Part::Thumb);

	// Three grip lines across the middle, where there is room for them.
	float length = fOrientation == B_VERTICAL ? frame.Height() : frame.Width();
	float across = fOrientation == B_VERTICAL ? frame.Width() : frame.Height();
	// The lines stop 4 short of each side, so an across of 8 leaves one pixel and less would put
	// end before start. A length of 14 puts the centre at 7, and the grip covers 4 to 11.
	if (length < 14 || across < 8)
		return;
	rgb_color panel = ControlLook::PanelColor();
	rgb_color dark = tint_color(panel, B_DARKEN_2_TINT);
	rgb_color light = ui_color(B_SHINE_COLOR);
	BPoint center(std::floor((frame.left + frame.right) / 2),
		std::floor((frame.top + frame.bottom) / 2));
	// Room for three passes of one dark and one light line; it must grow with the loop.
	BeginLineArray(6);
	for (int32 i = -1; i <= 1; i++) {
		float offset = 3.0f * i;
		if (fOrientation == B_VERTICAL) {
			BPoint start(frame.left + 4, center.y + offset);
			BPoint end(frame.right - 4, center.y + offset);
			AddLine(start, end, dark);
			AddLine(start + BPoint(0, 1), end + BPoint(0, 1), light);
		} else {
			BPoint start(center.x + offset, frame.top + 4);
			BPoint end(center.x + offset, frame.bottom - 4);
			AddLine(start, end, dark);
			AddLine(start + BPoint(1, 0), end + BPoint(1, 0), light);
		}
	}
	EndLineArray();
}
