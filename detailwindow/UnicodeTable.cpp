/*
 * Answers questions about 16-bit code points from constant tables, with no state of its own. The
 * searches for names, blocks and categories are binary and need their tables in ascending order. A
 * name is sought among the stored names, then in the ranges whose names can be computed, and last
 * made up as a label from the category.
 */
#include "UnicodeTable.h"

#include <algorithm>
#include <iterator>

#include "UnicodeTableData.h"

using namespace UnicodeTableData;

namespace {

// Indexed by the values of kCategoryRunValues; tools/make-unicode-table has the same order.
const char* const kCategoryNames[] = {
	"Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps",
	"Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co",
};

const RangeRecord*
ComputedRangeOf(uint16 code)
{
	for (uint32 i = 0; i < kComputedRangeCount; i++) {
		if (code >= kComputedRanges[i].start && code <= kComputedRanges[i].end)
			return &kComputedRanges[i];
	}
	return nullptr;
}

// upper_bound finds the first block that starts after the code, so the one before it is the only
// candidate. Its end is checked as well, since a code may fall in a gap between blocks; a code
// before the first block has none.
const BlockRecord*
BlockOf(uint16 code)
{
	const BlockRecord* end = kBlocks + kBlockCount;
	const BlockRecord* block = std::upper_bound(kBlocks, end, code,
		[](uint16 value, const BlockRecord& record) { return value < record.start; });
	if (block == kBlocks)
		return nullptr;
	--block;
	return code <= block->end ? block : nullptr;
}

bool
IsNoncharacter(uint16 code)
{
	return (code >= 0xFDD0 && code <= 0xFDEF) || code >= 0xFFFE;
}

}	// namespace


bool
UnicodeTable::GetName(uint16 code, BString* name)
{
	const uint16* named = std::lower_bound(kNamedCodes, kNamedCodes + kNamedCount, code);
	if (named != kNamedCodes + kNamedCount && *named == code) {
		uint32 index = named - kNamedCodes;
		name->SetTo("");
		// A name is a run of word numbers that ends where the next name's run starts, so
		// kNameTokenStarts needs one entry more than there are names.
		for (uint32 t = kNameTokenStarts[index]; t < kNameTokenStarts[index + 1]; t++) {
			if (t > kNameTokenStarts[index])
				name->Append(" ");
			name->Append(kWordText + kWordOffsets[kNameTokens[t]]);
		}
		return true;
	}

	if (const RangeRecord* range = ComputedRangeOf(code)) {
		switch (range->kind) {
			case kCJKUnified:
				name->SetToFormat("CJK UNIFIED IDEOGRAPH-%04X", code);
				break;
			case kCJKCompatibility:
				name->SetToFormat("CJK COMPATIBILITY IDEOGRAPH-%04X", code);
				break;
			case kHangul:
			{
				// The syllable's number splits into its leading consonant, vowel and trailing
				// consonant (Unicode's syllable decomposition).
				int32 index = code - 0xAC00;
				// Each leading consonant covers 21 * 28 = 588 syllables and each vowel 28. U+D55C
				// has index 10588, which gives leading 18, vowel 0 and trailing 4.
				name->SetToFormat("HANGUL SYLLABLE %s%s%s", kJamoLeading[index / (21 * 28)],
					kJamoVowel[(index % (21 * 28)) / 28], kJamoTrailing[index % 28]);
				break;
			}
		}
		return true;
	}

	const char* category = Category(code);
	if (category[0] == 'C' && category[1] == 'o') {
		name->SetToFormat("<private-use-%04X>", code);
		return true;
	}
	if (category[0] == 'C' && category[1] == 's') {
		name->SetToFormat("<surrogate-%04X>", code);
		return true;
	}
	if (category[0] == 'C' && category[1] == 'c') {
		name->SetToFormat("<control-%04X>", code);
		return true;
	}
	// The caller gets a label to show here too, but false tells it that this is no assigned
	// character.
	name->SetToFormat(IsNoncharacter(code) ? "<noncharacter-%04X>" : "<reserved-%04X>", code);
	return false;
}


const char*
UnicodeTable::BlockName(uint16 code)
{
	const BlockRecord* block = BlockOf(code);
	return block != nullptr ? block->name : "No Block";
}


bool
UnicodeTable::GetBlockRange(uint16 code, uint16* first, uint16* last)
{
	const BlockRecord* block = BlockOf(code);
	if (block == nullptr)
		return false;
	*first = block->start;
	*last = block->end;
	return true;
}


const char*
UnicodeTable::Category(uint16 code)
{
	// Finds the first run that starts after the code; the run before it holds the code, hence the
	// - 1 below.
	const uint16* run = std::upper_bound(kCategoryRunStarts,
		kCategoryRunStarts + kCategoryRunCount, code);
	// The first run starts at U+0000, so every code point has one.
	uint8 value = kCategoryRunValues[run - kCategoryRunStarts - 1];
	return value < std::size(kCategoryNames) ? kCategoryNames[value] : "Cn";
}


BString
UnicodeTable::CodeLabel(uint16 code)
{
	BString label;
	// Pads to four digits: 65 becomes "U+0041".
	label.SetToFormat("U+%04X", code);
	return label;
}
