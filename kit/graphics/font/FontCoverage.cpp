// BFont's character coverage, from fontconfig's character sets: no font file is opened.

#include "Font.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>

#include "FontCatalogue.h"

using BPrivate::FontStyleInfo;

namespace {

const FcCharSet*
charset_of(const std::shared_ptr<const FontStyleInfo>& style)
{
	return style ? static_cast<const FcCharSet*>(style->charset) : nullptr;
}

}	// namespace


void
BFont::GetHasCharacters(const uint32 codes[], int32 count, bool hasArray[]) const
{
	if (hasArray == nullptr || count <= 0)
		return;
	// All answers are false before the style is looked at, so a font without a character set, or a
	// null codes array, still leaves hasArray filled.
	std::fill(hasArray, hasArray + count, false);
	const FcCharSet* charset = charset_of(_Style());
	if (charset == nullptr || codes == nullptr)
		return;
	for (int32 i = 0; i < count; i++)
		hasArray[i] = FcCharSetHasChar(charset, codes[i]) != FcFalse;
}


// Writes the covered code points in ascending order and returns how many. When the array fills up,
// a caller can go on with from set to the last code plus one.
int32
BFont::GetCoveredCharacters(uint32 from, uint32 codes[], int32 maxCount) const
{
	const FcCharSet* charset = charset_of(_Style());
	if (charset == nullptr || codes == nullptr || maxCount <= 0)
		return 0;

	// fontconfig hands out its sets a page of 256 code points at a time, as bit maps.
	FcChar32 map[FC_CHARSET_MAP_SIZE];
	FcChar32 next;
	int32 found = 0;
	for (FcChar32 base = FcCharSetFirstPage(charset, map, &next); base != FC_CHARSET_DONE;
			base = FcCharSetNextPage(charset, map, &next)) {
		// With from = 0x141 the page at 0 is skipped whole, while the page at 0x100 is walked and
		// its codes below 0x141 are rejected one by one.
		if (base + 256 <= from)
			continue;
		for (uint32 word = 0; word < FC_CHARSET_MAP_SIZE; word++) {
			for (uint32 bit = 0; bit < 32 && map[word] != 0; bit++) {
				// Bit 1 of word 2 in the page at 0x100 is 0x100 + 64 + 1 = 0x141.
				uint32 code = base + word * 32 + bit;
				if ((map[word] & (1u << bit)) == 0 || code < from)
					continue;
				codes[found++] = code;
				if (found == maxCount)
					return found;
			}
		}
	}
	return found;
}
