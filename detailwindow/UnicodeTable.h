#ifndef UNICODE_TABLE_H
#define UNICODE_TABLE_H

#include <String.h>
#include <SupportDefs.h>

// What the Unicode Character Database says of a code point of the Basic Multilingual Plane:
// its name, block and general category. The data is compiled into the program (made at build
// time from Debian's unicode-data); nothing is read at run time.
//
// Names are the character's Unicode name ("EURO SIGN"). Names of CJK ideographs and Hangul
// syllables are computed ("CJK UNIFIED IDEOGRAPH-4E00", "HANGUL SYLLABLE GA"). Control
// characters, which have no name of their own, show their control alias ("NULL", "LINE FEED").
// Code points without a name get Unicode's code point label: "<reserved-0378>",
// "<noncharacter-FFFE>", "<private-use-E000>", "<surrogate-D800>".
class UnicodeTable {
public:
	// Sets *name as above and returns true when the code point is assigned (it has a name, an
	// alias, or is a private-use or surrogate code point that counts as assigned).
	static bool GetName(uint16 code, BString* name);
	// The name of the code point's block ("Currency Symbols"), or "No Block" between blocks.
	static const char* BlockName(uint16 code);
	// The first and last code point of the block; false (and nothing set) between blocks.
	static bool GetBlockRange(uint16 code, uint16* first, uint16* last);
	// The two-letter general category ("Lu", "Sc", "Cn" for unassigned code points).
	static const char* Category(uint16 code);
	// "U+20AC".
	static BString CodeLabel(uint16 code);

	// Every stored or computed name has at most this many bytes.
	static constexpr int32 kMaxNameLength = 88;
};

#endif
