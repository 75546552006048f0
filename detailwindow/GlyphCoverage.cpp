#include "GlyphCoverage.h"

#include <algorithm>


int32
GlyphCoverage::CountGlyphs(uint16 first, uint16 last)
{
	int32 count = 0;
	for (int32 page = first >> 8; page <= (last >> 8); page++) {
		if (!fProbed.test(size_t(page)))
			_Probe(uint8(page));
		int32 from = std::max<int32>(std::max<int32>(page << 8, first), 1);
		int32 to = std::min<int32>((page << 8) + 255, last);
		for (int32 code = from; code <= to; code++) {
			if (code < 0xD800 || code > 0xDFFF)
				count += fHasGlyph.test(size_t(code));
		}
	}
	return count;
}


void
GlyphCoverage::_Probe(uint8 page)
{
	// One UTF-8 character per code point; U+0000 and the surrogates, which are never counted,
	// stand as U+0001 so that the text has no NUL and stays valid.
	char text[256 * 3 + 1];
	int32 length = 0;
	for (int32 i = 0; i < 256; i++) {
		uint32 code = uint32(page) << 8 | uint32(i);
		if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
			code = 1;
		if (code < 0x80) {
			text[length++] = char(code);
		} else if (code < 0x800) {
			text[length++] = char(0xC0 | (code >> 6));
			text[length++] = char(0x80 | (code & 0x3F));
		} else {
			text[length++] = char(0xE0 | (code >> 12));
			text[length++] = char(0x80 | ((code >> 6) & 0x3F));
			text[length++] = char(0x80 | (code & 0x3F));
		}
	}
	text[length] = '\0';
	bool answers[256] = {};
	fFont.GetHasGlyphs(text, 256, answers);
	for (int32 i = 0; i < 256; i++)
		fHasGlyph.set(size_t(page) << 8 | size_t(i), answers[i]);
	fProbed.set(page);
}
