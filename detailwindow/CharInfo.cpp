/*
 * Keeps display texts about one character, along with glyph counts for one font. SetFont() and
 * SetChar() can come in either order, since both finish in _Count(), which rebuilds the count text
 * from the current pair.
 */
#include "CharInfo.h"

#include "FontFilter.h"
#include "GlyphCoverage.h"
#include "UnicodeTable.h"


CharInfo::CharInfo()
{
	SetChar(0);
}


CharInfo::~CharInfo()
{
}


void
CharInfo::SetFont(const char* family, const char* style)
{
	// Settings updates hand over the same names again: the counts stay.
	if (fFontSet && fFamily == family && fStyle == style)
		return;
	fFontSet = true;
	fFamily = family;
	fStyle = style;
	BFont font;
	if (family != nullptr && family[0] != '\0' && font.SetFamilyAndStyle(family, style) == B_OK)
		fCoverage = std::make_unique<GlyphCoverage>(font);
	else
		fCoverage.reset();
	// Depends on the font alone, so it is counted here and SetChar() reuses it.
	fPlaneGlyphs = fCoverage != nullptr ? fCoverage->CountGlyphs(0, 0xFFFF) : 0;
	_Count();
}


void
CharInfo::SetChar(uint16 code)
{
	fCode = code;
	fCodeText = UnicodeTable::CodeLabel(code);
	UnicodeTable::GetName(code, &fNameText);
	fBlockText = UnicodeTable::BlockName(code);
	_Count();
}


void
CharInfo::_Count()
{
	uint16 first;
	uint16 last;
	bool inBlock = UnicodeTable::GetBlockRange(fCode, &first, &last);
	// -1 means the character is in no block; 0 can also mean that there is no usable font.
	fBlockGlyphs = !inBlock ? -1 : fCoverage != nullptr ? fCoverage->CountGlyphs(first, last) : 0;

	BString all = FontFilter::FormatCount(fPlaneGlyphs);
	if (inBlock) {
		fGlyphsText.SetToFormat("block %s, all %s",
			FontFilter::FormatCount(fBlockGlyphs).String(), all.String());
	} else
		fGlyphsText.SetToFormat("all %s", all.String());
}
