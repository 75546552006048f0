/*
 * Draws a single character large in a framed box, in a font chosen by family and style name. Each
 * drawing paints the frame and background, sizes the font from the view's width, converts the code
 * point to UTF-8 and draws it only if the font has a glyph.
 */
#include "CharView.h"

#include <UTF8.h>

#include <cstring>

namespace {

// Copies at most 63 bytes of the name, never splitting a UTF-8 character, and a NUL.
void
CopyName(char (&to)[64], const char* from)
{
	size_t length = from != nullptr ? strnlen(from, sizeof(to)) : 0;
	if (length >= sizeof(to)) {
		length = sizeof(to) - 1;
		// If a three-byte character starts at byte 62, byte 63 is a continuation, so the cut moves
		// back to 62 and drops it whole.
		while (length > 0 && (uint8(from[length]) & 0xC0) == 0x80)
			length--;
	}
	memcpy(to, from != nullptr ? from : "", length);
	to[length] = '\0';
}

}	// namespace


CharView::CharView(BRect frame, const char* family, const char* style)
	:
	BView(frame, "CharSetView", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS)
{
	SetFamilyAndStyle(family, style);
}


CharView::~CharView()
{
}


void
CharView::SetFamilyAndStyle(const char* newFamily, const char* newStyle)
{
	CopyName(family, newFamily);
	CopyName(style, newStyle);
	font.SetFamilyAndStyle(family, style);
}


void
CharView::FrameResized(float width, float height)
{
	// The font size depends on the width, so a resize repaints everything.
	Draw(Bounds());
}


void
CharView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	SetDrawingMode(B_OP_COPY);
	SetHighColor(strokeColor);
	SetPenSize(1);
	StrokeRect(bounds);

	BRect inner = bounds;
	inner.InsetBy(1, 1);
	SetHighColor(bgColor);
	FillRect(inner);
	SetLowColor(bgColor);
	SetHighColor(displayColor);

	if (!drawMode)
		return;

	float width = inner.right - inner.left;
	float height = inner.bottom - inner.top;
	font.SetSize(0.8f * width);
	font_height metrics;
	font.GetHeight(&metrics);

	unsigned short code = charCode;
	// U+0000 would end the text at once, so U+0001 takes its place.
	if (code == 0 || code == 0xFFFF)
		code = 1;
	const char unit[2] = { char(code >> 8), char(code & 0xFF) };
	char text[4] = {};
	int32 unitLength = 2;
	int32 textLength = 3;
	int32 state = 0;
	if (convert_to_utf8(B_UNICODE_CONVERSION, unit, &unitLength, text, &textLength, &state,
			B_SUBSTITUTE) != B_OK || textLength <= 0)
		return;
	text[textLength] = '\0';

	SetFont(&font, B_FONT_ALL);
	bool hasGlyph = false;
	font.GetHasGlyphs(text, 1, &hasGlyph);
	if (!hasGlyph)
		return;

	float textWidth = StringWidth(text);
	DrawString(text, BPoint((width - textWidth) * 0.5f,
		metrics.ascent + (height - metrics.ascent - metrics.descent) * 0.5f));
}
