#ifndef CHAR_INFO_H
#define CHAR_INFO_H

#include <Font.h>
#include <String.h>

#include <memory>

class GlyphCoverage;

// What the info panel says of the selected character: its code point ("U+20AC"), its Unicode
// name ("EURO SIGN"), its block ("Currency Symbols") and how many characters the font has in
// that block and in the whole plane ("block 21, all 3,210"). The counts come from the
// font's character map, as the grid's boxes do; they are learnt once per font (a page at a
// time, the first time a count needs the page) and kept.
class CharInfo {
public:
	CharInfo();
	~CharInfo();

	// The font counted (a family and style that are not installed count nothing); the same
	// names again keep what was learnt.
	void SetFont(const char* family, const char* style);
	void SetChar(uint16 code);

	uint16 Char() const { return fCode; }
	const BString& CodeText() const { return fCodeText; }
	const BString& NameText() const { return fNameText; }
	const BString& BlockText() const { return fBlockText; }
	const BString& GlyphsText() const { return fGlyphsText; }

	// The counts behind GlyphsText; the block's is -1 for a code point outside every block.
	int32 BlockGlyphs() const { return fBlockGlyphs; }
	int32 PlaneGlyphs() const { return fPlaneGlyphs; }

private:
	void _Count();

	BString fFamily;
	BString fStyle;
	bool fFontSet { false };
	std::unique_ptr<GlyphCoverage> fCoverage;
	uint16 fCode { 0 };
	int32 fBlockGlyphs { 0 };
	int32 fPlaneGlyphs { 0 };
	BString fCodeText;
	BString fNameText;
	BString fBlockText;
	BString fGlyphsText;
};

#endif
