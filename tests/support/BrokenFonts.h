#ifndef BROKEN_FONTS_H
#define BROKEN_FONTS_H

// A corpus of broken font files, made at run time in the font folder that tests/fonts.conf
// adds to the font set (FontFixtures::FontFolder()), for tests that run it through the
// catalogue, the font grid, the character list and the character grid:
//
//	damaged copies of DejaVu Sans, each renamed to a family of its own first ("Broken 00NN"):
//		empty, truncated, random bytes, garbage tables, garbage glyphs
//	made fonts: outlines 20 em beyond every box, characters mapped to glyph ids past the
//		font, maxp claiming 65,535 glyphs, a family name of 500 bytes, markup and quotes in
//		the family, bytes that are no UTF-8 in the family
//	files that are no fonts: a FIFO, a folder named like a font, an unreadable file, a link
//		that points at itself through another, a dangling link, a folder link that loops
//
// Call it before the first font call of the process (a static initialiser, after
// FontFixtures::UsePrivateFontFolder).

#include <string>
#include <vector>

namespace BrokenFonts {

void Write();

// Families of the fonts of the corpus that the catalogue lists, as fontconfig reports them.
extern const std::vector<std::string> kListedFamilies;

}

#endif
