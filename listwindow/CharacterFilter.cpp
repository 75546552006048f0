/*
 * Keeps the fonts that have a glyph for one character: rank 0 shows a font, -1 leaves it out, as
 * for one that cannot be set.
 */
#include "CharacterFilter.h"

#include "FontList.h"

#include <Font.h>


CharacterFilter::CharacterFilter(uint16 code)
	:
	fCode(code)
{
}


int32
CharacterFilter::Rank(const char* family, const char* style) const
{
	BFont font;
	if (font.SetFamilyAndStyle(family, style) != B_OK)
		return -1;
	// GetHasCharacters() reads 32-bit codes, so the 16-bit one is widened.
	uint32 code = fCode;
	bool has = false;
	font.GetHasCharacters(&code, 1, &has);
	return has ? 0 : -1;
}


BString
CharacterFilter::CountText(int32 shown, int32 total) const
{
	BString text;
	text.SetToFormat("U+%04X: %s", unsigned(fCode), FontFilter::CountText(shown, total).String());
	return text;
}
