// The character grid's geometry and drawing.

#include "CharSetView.h"

#include "CharList.h"

#include <InterfaceDefs.h>
#include <Region.h>
#include <UTF8.h>

#include <algorithm>
#include <cmath>

namespace {

// The pixel a coordinate falls on (the painter's rule).
float
pixel_of(float coordinate)
{
	// Halves go up: 10.4 gives 10 and 10.5 gives 11.
	return floorf(coordinate + 0.5f);
}

}	// namespace


void
CharSetView::_UpdateCellSize()
{
	// Widths are right minus left, without the extra pixel: edges at 10 and 330 give boxes 320 /
	// 16 = 20 wide.
	BRect r = Bounds().InsetByCopy(padding, padding);
	cellWidth = (r.right - r.left) * 0.0625f;
	cellHeight = (r.bottom - r.top) * 0.0625f;
}


BRect
CharSetView::GetCharRect(unsigned short code) const
{
	// Only the low byte matters: 0x2135 is column 5, row 3, so with boxes of 20 and a padding of
	// 10 it spans 110 to 130 across and 70 to 90 down.
	float column = code & 15;
	float row = (code >> 4) & 15;
	return BRect(column * cellWidth + padding, row * cellHeight + padding,
		(column + 1) * cellWidth + padding, (row + 1) * cellHeight + padding);
}


void
CharSetView::Draw(BRect update)
{
	SetDrawingMode(B_OP_COPY);
	rgb_color surround = Parent() != nullptr
		? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
	SetHighColor(surround);
	SetLowColor(surround);
	SetPenSize(0);

	BRect r = Bounds();
	if (padding != 0) {
		float p = padding;
		FillRect(BRect(r.left, r.top, r.left + p, r.bottom));
		FillRect(BRect(r.left, r.top, r.right, r.top + p));
		FillRect(BRect(r.right - p, r.top, r.right, r.bottom));
		FillRect(BRect(r.left, r.bottom - p, r.right, r.bottom));
		r.InsetBy(p, p);
	}

	SetLowColor(bgColor);
	// SetPadding only stores its value, so the box size is refreshed before anything below uses
	// it.
	_UpdateCellSize();

	if (!drawMode) {
		SetHighColor(bgColor);
		FillRect(r);
		SetHighColor(strokeColor);
		StrokeRect(r);
		return;
	}

	// The smaller side decides: a box of 20 by 30 gets size 16.
	font.SetSize(0.8f * std::min(cellWidth, cellHeight));
	font.GetHeight(&fontHeight);
	SetFont(&font, B_FONT_ALL);

	int start = GetPageStartPos();
	if (fontFound) {
		// Probing comes first because _PrepareGlyphs and DrawCharBox both read the glyph flags it
		// sets.
		charList->PrepareRange(static_cast<unsigned short>(start), 256);
		// A page not rendered ahead has its glyphs rendered together, on several threads.
		if (!prefetched.test(charPos >> 8) || font.Size() != prefetchSize)
			_PrepareGlyphs(static_cast<unsigned short>(start), 256, update);
	}
	for (int code = start; code <= start + 255; code++) {
		if (GetCharRect(static_cast<unsigned short>(code)).Intersects(update))
			DrawCharBox(static_cast<unsigned short>(code), code == charPos);
	}
	// This marks the page shown as rendered, so it must follow the test of prefetched above, which
	// would otherwise skip preparing the glyphs.
	_SchedulePrefetch();
}


void
CharSetView::_PrepareGlyphs(unsigned short first, int count, BRect area)
{
	// Room for one page; the bound on found keeps the array from overflowing whatever count is.
	// Rendering ahead passes no area, since its pages are not on show, and the default invalid
	// rectangle then lets every glyph through.
	uint32 codes[256];
	int32 found = 0;
	for (int i = 0; i < count && found < 256; i++) {
		unsigned short code = static_cast<unsigned short>(first + i);
		const cnode* node = charList->CharAt(code);
		if (node != nullptr && (node->flags & CNODE_HAS_GLYPH) != 0
			&& (!area.IsValid() || GetCharRect(code).Intersects(area))) {
			codes[found++] = code;
		}
	}
	SetFont(&font, B_FONT_ALL);
	PrepareGlyphs(codes, found);
}


int32
CharSetView::_TextOf(const cnode* node, char text[4])
{
	// One two-byte unit goes in and at most three bytes plus the NUL come out: 20 AC becomes E2 82
	// AC.
	int32 sourceLength = 2;
	int32 textLength = 3;
	int32 state = 0;
	if (convert_to_utf8(B_UNICODE_CONVERSION, reinterpret_cast<const char*>(&node->code),
			&sourceLength, text, &textLength, &state, B_SUBSTITUTE) != B_OK) {
		textLength = 0;
	}
	text[textLength] = '\0';
	return textLength;
}


// Relies on fontHeight as Draw last measured it. With a box height of 20, an ascent of 15 and a
// descent of 4, the baseline lies 15 + 0.5 below the top.
BPoint
CharSetView::_BaselineIn(BRect box, float width) const
{
	// Centred across; the ascent-and-descent band centred from top to bottom.
	return BPoint(box.left + ((box.right - box.left) - width) * 0.5f,
		box.top + fontHeight.ascent
			+ (cellHeight - fontHeight.ascent - fontHeight.descent) * 0.5f);
}


void
CharSetView::DrawCharBox(unsigned short code, bool selected)
{
	rgb_color fill = bgColor;
	if (selected)
		fill = IsFocus() ? selectColor : kUnfocusedSelectColor;
	SetHighColor(fill);
	// The low colour follows the fill because text drawn with B_OP_COPY blends its soft edges
	// toward it.
	SetLowColor(fill);

	BRect box = GetCharRect(code);
	FillRect(box);
	SetHighColor(strokeColor);
	StrokeRect(box);

	const cnode* node = charList->CharAt(code);
	if (node == nullptr || (node->flags & CNODE_HAS_GLYPH) == 0)
		return;

	SetHighColor(textColor);
	char text[4];
	int32 textLength = _TextOf(node, text);
	if (textLength == 0)
		return;
	BPoint baseline = _BaselineIn(box, StringWidth(text, textLength));

	// The pixels inside the outline: a glyph that reaches beyond its box (a large or damaged
	// one) must not paint over the outline or the neighbouring boxes.
	BRegion inside(BRect(pixel_of(box.left) + 1, pixel_of(box.top) + 1,
		pixel_of(box.right) - 1, pixel_of(box.bottom) - 1));
	ConstrainClippingRegion(&inside);
	DrawString(text, textLength, baseline);
	// Lifts the clipping again, or the next box would be cut to the inside of this one.
	ConstrainClippingRegion(nullptr);
}
