#ifndef CHARACTER_FILTER_H
#define CHARACTER_FILTER_H

#include "FontFilter.h"

// The fonts with a glyph for one character, by the character sets fontconfig keeps for every
// font (no font file is opened): what a detail window asks with Ctrl+Shift+F. All fonts shown
// rank alike, in catalogue order. The count reads "U+20AC: 1,204 of 2,581 fonts".
class CharacterFilter : public FontFilter {
public:
	explicit CharacterFilter(uint16 code);

	using FontFilter::Rank;
	int32 Rank(const char* family, const char* style) const override;
	BString CountText(int32 shown, int32 total) const override;

	uint16 Code() const { return fCode; }

private:
	uint16 fCode;
};

#endif
