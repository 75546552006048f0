#ifndef FONT_MAKER_H
#define FONT_MAKER_H

// Makes small TrueType fonts whose names, metrics and characters a test chooses: every
// character of the font (by default the printable ASCII ones, U+0020 ... U+007E) is a filled
// box of the font's advance width, the space included, so that widths and heights are known
// exactly; so are the control characters listed in `controls`.

#include <string>
#include <utility>
#include <vector>

#include <SupportDefs.h>

namespace FontMaker {

struct Spec {
	std::string family { "Glyphra Made" };
	std::string style { "Regular" };	// UTF-8, written to the name table as UTF-16
	int32 unitsPerEm { 1000 };
	int32 ascender { 750 };	// hhea heights, in font units
	int32 descender { -250 };
	int32 lineGap { 100 };
	int32 advance { 500 };	// every glyph's advance
	// Units by which every glyph's box reaches beyond its advance and its heights on each
	// side, as the outlines of a damaged font may.
	int32 overhang { 0 };
	// Code points below U+0020 that are boxes too (the same glyph as the space), in rising
	// order.
	std::vector<uint16> controls;
	// The characters, as ranges of code points (first, last) of the Basic Multilingual
	// Plane above the controls, in ascending order and not overlapping.
	std::vector<std::pair<uint32, uint32>> characters { { 0x20, 0x7E } };
};

std::vector<uint8> Make(const Spec& spec);

}

#endif
