#ifndef _FONT_LAYOUT_H
#define _FONT_LAYOUT_H

// Kit-private: where each glyph of a text goes along the baseline. StringWidth, GetEscapements
// and RenderString all place glyphs through this, so widths and drawing always agree.

#include <cmath>
#include <cstring>

#include <Font.h>

#include "FontFaceCache.h"

namespace BPrivate {

// Reads one character of UTF-8 at p (not beyond end) and moves p past it. False at the end or
// at a NUL. Bytes that do not form a valid character (stray continuation bytes, overlong forms,
// surrogates, values above U+10FFFF, a sequence cut short) are one character each, U+FFFD.
inline bool
next_utf8(const char*& p, const char* end, uint32& codePoint)
{
	if (p >= end || *p == '\0')
		return false;
	const uint8* s = reinterpret_cast<const uint8*>(p);
	uint8 lead = s[0];
	int32 count;
	uint32 value;
	uint32 minimum;
	if (lead < 0x80) {
		codePoint = lead;
		p++;
		return true;
	} else if ((lead & 0xE0) == 0xC0) {
		count = 1; value = lead & 0x1F; minimum = 0x80;
	} else if ((lead & 0xF0) == 0xE0) {
		count = 2; value = lead & 0x0F; minimum = 0x800;
	} else if ((lead & 0xF8) == 0xF0) {
		count = 3; value = lead & 0x07; minimum = 0x10000;
	} else {
		codePoint = 0xFFFD;
		p++;
		return true;
	}
	if (end - p < count + 1) {
		codePoint = 0xFFFD;
		p++;
		return true;
	}
	for (int32 i = 1; i <= count; i++) {
		if ((s[i] & 0xC0) != 0x80) {
			codePoint = 0xFFFD;
			p++;
			return true;
		}
		value = (value << 6) | (s[i] & 0x3F);
	}
	if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
		codePoint = 0xFFFD;
		p++;
		return true;
	}
	codePoint = value;
	p += count + 1;
	return true;
}

inline const char*
text_end(const char* text, int32 length)
{
	if (text == nullptr)
		return nullptr;
	if (length < 0)
		return text + strlen(text);
	return text + length;
}

inline float
round_pixel(float value)
{
	return std::floor(value + 0.5f);
}

inline bool
is_space(uint32 codePoint)
{
	return codePoint == 0x20 || codePoint == 0xA0;
}

// Walks the text in the face (locked by the caller) at the size and spacing mode. For every
// character calls place(codePoint, glyph, penX, advance), where penX is the pen's offset from
// the start at which the glyph goes (whole pixels except in B_STRING_SPACING) and advance the
// character's advance without kerning. Returns the pen's total advance.
template<typename Place>
float
layout_text(FontFace& face, float size, uint8 spacing, const escapement_delta* delta,
	const char* text, int32 length, Place&& place)
{
	if (face.Face() == nullptr || text == nullptr || !(size > 0) || !std::isfinite(size))
		return 0;
	const char* p = text;
	const char* end = text_end(text, length);
	float scale = size / face.UnitsPerEm();

	float cell = 0;
	if (spacing == B_FIXED_SPACING) {
		uint32 zero = face.GlyphFor('0');
		int32 units = zero != 0 ? face.AdvanceUnits(zero) : 0;
		if (units <= 0)
			units = face.Face()->max_advance_width;
		cell = round_pixel(units * scale);
	}

	float pen = 0;
	uint32 previous = 0;
	uint32 codePoint;
	while (next_utf8(p, end, codePoint)) {
		uint32 glyph = face.GlyphFor(codePoint);
		float extra = 0;
		if (delta != nullptr)
			extra = is_space(codePoint) ? delta->space : delta->nonspace;
		float advance;
		switch (spacing) {
			case B_STRING_SPACING:
				pen += face.KerningUnits(previous, glyph) * scale;
				advance = face.AdvanceUnits(glyph) * scale + extra;
				break;
			case B_FIXED_SPACING:
				advance = round_pixel(cell + extra);
				break;
			default:
				advance = round_pixel(face.AdvanceUnits(glyph) * scale + extra);
				break;
		}
		place(codePoint, glyph, pen, advance);
		pen += advance;
		previous = glyph;
	}
	return pen;
}

}

#endif
