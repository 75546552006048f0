#ifndef UNICODE_TABLE_DATA_H
#define UNICODE_TABLE_DATA_H

#include <SupportDefs.h>

// The tables that tools/make-unicode-table writes from the Unicode Character Database at build
// time (generated/UnicodeTableData.cpp). Only UnicodeTable.cpp reads them.
namespace UnicodeTableData {

// Every distinct word of the stored names, NUL-terminated, one after the other.
extern const char kWordText[];
extern const uint32 kWordOffsets[];
extern const uint32 kWordCount;

// The code points with a stored name, ascending; the name of kNamedCodes[i] is the words
// kNameTokens[kNameTokenStarts[i]] ... kNameTokens[kNameTokenStarts[i + 1] - 1], joined by
// spaces.
extern const uint16 kNamedCodes[];
extern const uint32 kNamedCount;
extern const uint32 kNameTokenStarts[];
extern const uint16 kNameTokens[];

// General categories as runs: kCategoryRunValues[i] holds from kCategoryRunStarts[i] up to the
// next run's start. The values index UnicodeTable's category names.
extern const uint16 kCategoryRunStarts[];
extern const uint8 kCategoryRunValues[];
extern const uint32 kCategoryRunCount;

struct BlockRecord {
	uint16 start;
	uint16 end;
	const char* name;
};
extern const BlockRecord kBlocks[];
extern const uint32 kBlockCount;

// Ranges whose names are computed from the code point.
enum { kCJKUnified = 0, kCJKCompatibility = 1, kHangul = 2 };
struct RangeRecord {
	uint16 start;
	uint16 end;
	uint8 kind;
};
extern const RangeRecord kComputedRanges[];
extern const uint32 kComputedRangeCount;

// The jamo's short names for Hangul syllable names: 19 leading consonants, 21 vowels and 28
// trailing consonants (the first of them empty).
extern const char* const kJamoLeading[];
extern const char* const kJamoVowel[];
extern const char* const kJamoTrailing[];

}

#endif
