#ifndef GLYPH_COVERAGE_H
#define GLYPH_COVERAGE_H

#include <Font.h>

#include <bitset>

// Which code points of the Basic Multilingual Plane one font has a glyph for, as a bit each
// (8 KB), learnt a page of 256 at a time with one glyph test per page, the first time a count
// needs the page. For counts that need no character records (the grid's CharList has those).
class GlyphCoverage {
public:
	explicit GlyphCoverage(const BFont& font) : fFont(font) {}

	// How many code points from first to last (inclusive) the font has a glyph for. U+0000 and
	// the surrogates, which are no characters, never count.
	int32 CountGlyphs(uint16 first, uint16 last);

private:
	void _Probe(uint8 page);

	BFont fFont;
	std::bitset<65536> fHasGlyph;
	std::bitset<256> fProbed;
};

#endif
