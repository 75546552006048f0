// The compiled Unicode table: names, blocks and categories of the Basic Multilingual Plane, and
// finding characters by code point, character or name.

#include <gtest/gtest.h>

#include <CharacterSearch.h>
#include <UnicodeTable.h>

namespace {

// Expected values from UnicodeData.txt, NameAliases.txt and the name rules of the Unicode
// Standard (chapter 4.8: computed names and code point labels).
TEST(UnicodeTableTest, NamesStoredComputedAndLabelled)
{
	const struct {
		uint16 code;
		const char* name;
		bool assigned;
		const char* category;
	} cases[] = {
		{0x0000, "NULL", true, "Cc"},	// controls show their control alias
		{0x000A, "LINE FEED", true, "Cc"},
		{0x009F, "APPLICATION PROGRAM COMMAND", true, "Cc"},
		{0x0020, "SPACE", true, "Zs"},
		{0x0041, "LATIN CAPITAL LETTER A", true, "Lu"},
		{0x00E9, "LATIN SMALL LETTER E WITH ACUTE", true, "Ll"},
		{0x20AC, "EURO SIGN", true, "Sc"},
		{0x3400, "CJK UNIFIED IDEOGRAPH-3400", true, "Lo"},
		{0x4E00, "CJK UNIFIED IDEOGRAPH-4E00", true, "Lo"},
		{0x9FFF, "CJK UNIFIED IDEOGRAPH-9FFF", true, "Lo"},
		{0xF900, "CJK COMPATIBILITY IDEOGRAPH-F900", true, "Lo"},
		{0xFA6E, "<reserved-FA6E>", false, "Cn"},	// a hole among the compatibility ideographs
		{0xAC00, "HANGUL SYLLABLE GA", true, "Lo"},
		{0xAC01, "HANGUL SYLLABLE GAG", true, "Lo"},
		{0xD7A3, "HANGUL SYLLABLE HIH", true, "Lo"},
		{0xD7A4, "<reserved-D7A4>", false, "Cn"},
		{0x0378, "<reserved-0378>", false, "Cn"},
		{0xE000, "<private-use-E000>", true, "Co"},
		{0xF8FF, "<private-use-F8FF>", true, "Co"},
		{0xD800, "<surrogate-D800>", true, "Cs"},
		{0xDFFF, "<surrogate-DFFF>", true, "Cs"},
		{0xFDD0, "<noncharacter-FDD0>", false, "Cn"},
		{0xFFFF, "<noncharacter-FFFF>", false, "Cn"},
		{0xFFFD, "REPLACEMENT CHARACTER", true, "So"},
		{0xFBF9, "ARABIC LIGATURE UIGHUR KIRGHIZ YEH WITH HAMZA ABOVE WITH ALEF MAKSURA "
			"ISOLATED FORM", true, "Lo"},
	};
	for (const auto& c : cases) {
		BString name;
		EXPECT_EQ(UnicodeTable::GetName(c.code, &name), c.assigned) << std::hex << c.code;
		EXPECT_STREQ(name.String(), c.name) << std::hex << c.code;
		EXPECT_LE(name.Length(), UnicodeTable::kMaxNameLength);
		EXPECT_STREQ(UnicodeTable::Category(c.code), c.category) << std::hex << c.code;
	}
	EXPECT_STREQ(UnicodeTable::CodeLabel(0x20AC).String(), "U+20AC");
	EXPECT_STREQ(UnicodeTable::CodeLabel(0x0041).String(), "U+0041");
}

TEST(UnicodeTableTest, BlocksAtTheirEdges)
{
	const struct {
		uint16 code;
		const char* block;
		uint16 first;
		uint16 last;
	} cases[] = {
		{0x0000, "Basic Latin", 0x0000, 0x007F},
		{0x007F, "Basic Latin", 0x0000, 0x007F},
		{0x0080, "Latin-1 Supplement", 0x0080, 0x00FF},
		{0x20A0, "Currency Symbols", 0x20A0, 0x20CF},
		{0x20AC, "Currency Symbols", 0x20A0, 0x20CF},
		{0x20CF, "Currency Symbols", 0x20A0, 0x20CF},
		{0x4E00, "CJK Unified Ideographs", 0x4E00, 0x9FFF},
		{0xD7FF, "Hangul Jamo Extended-B", 0xD7B0, 0xD7FF},
		{0xD800, "High Surrogates", 0xD800, 0xDB7F},
		{0xFFFF, "Specials", 0xFFF0, 0xFFFF},
	};
	for (const auto& c : cases) {
		EXPECT_STREQ(UnicodeTable::BlockName(c.code), c.block) << std::hex << c.code;
		uint16 first = 1, last = 1;
		ASSERT_TRUE(UnicodeTable::GetBlockRange(c.code, &first, &last)) << std::hex << c.code;
		EXPECT_EQ(first, c.first);
		EXPECT_EQ(last, c.last);
	}

	// Between Kangxi Radicals (2F00..2FDF) and Ideographic Description Characters (2FF0..).
	EXPECT_STREQ(UnicodeTable::BlockName(0x2FDF), "Kangxi Radicals");
	EXPECT_STREQ(UnicodeTable::BlockName(0x2FE0), "No Block");
	EXPECT_STREQ(UnicodeTable::BlockName(0x2FEF), "No Block");
	uint16 first = 7, last = 7;
	EXPECT_FALSE(UnicodeTable::GetBlockRange(0x2FE0, &first, &last));
	EXPECT_EQ(first, 7);
	EXPECT_STREQ(UnicodeTable::BlockName(0x2FF0), "Ideographic Description Characters");
}

TEST(CharacterSearchTest, QueryForms)
{
	const struct {
		const char* query;
		uint16 first;	// the best match
	} cases[] = {
		{"U+20AC", 0x20AC},
		{"u+20ac", 0x20AC},
		{"0x20AC", 0x20AC},
		{"20ac", 0x20AC},
		{"20AC", 0x20AC},
		{"#8364", 0x20AC},
		{"  #8364 ", 0x20AC},
		{"\xE2\x82\xAC", 0x20AC},	// the euro sign typed
		{"euro", 0x20A0},	// EURO-CURRENCY SIGN begins with it and comes first by code
		{"EURO SIGN", 0x20AC},	// the whole name
		{"euro sign", 0x20AC},
		{"A", 0x0041},	// a single character is itself
		{"\xC3\xA9", 0x00E9},
		{"hangul syllable gag", 0xAC01},
		{"cjk unified ideograph-4e00", 0x4E00},
		{"#0", 0x0000},
		{"u+0", 0x0000},
		{"line feed", 0x000A},	// controls are found by their alias
	};
	for (const auto& c : cases) {
		std::vector<uint16> matches = CharacterSearch::Find(c.query);
		ASSERT_FALSE(matches.empty()) << c.query;
		EXPECT_EQ(matches[0], c.first) << c.query << " gave U+" << std::hex << matches[0];
	}
}

TEST(CharacterSearchTest, RanksAndRejects)
{
	// Code points are exact: one match, or none out of range.
	EXPECT_EQ(CharacterSearch::Find("U+20AC").size(), 1u);
	EXPECT_TRUE(CharacterSearch::Find("#65536").empty());
	EXPECT_EQ(CharacterSearch::Find("#")[0], 0x0023);	// a lone "#" is the number sign
	EXPECT_TRUE(CharacterSearch::Find("").empty());
	EXPECT_TRUE(CharacterSearch::Find("   ").empty());
	EXPECT_TRUE(CharacterSearch::Find(nullptr).empty());
	EXPECT_TRUE(CharacterSearch::Find("no such character anywhere").empty());
	// Labels are not names.
	EXPECT_TRUE(CharacterSearch::Find("reserved-0378").empty());

	// "euro": the names it begins, in code point order.
	std::vector<uint16> euro = CharacterSearch::Find("euro");
	ASSERT_EQ(euro.size(), 2u);
	EXPECT_EQ(euro[0], 0x20A0);	// EURO-CURRENCY SIGN
	EXPECT_EQ(euro[1], 0x20AC);	// EURO SIGN
	for (uint16 code : euro) {
		BString name;
		UnicodeTable::GetName(code, &name);
		EXPECT_GE(name.FindFirst("EURO"), 0) << name.String();
	}

	// Hexadecimal letters only read as a word first; the code point comes after the names.
	std::vector<uint16> ace = CharacterSearch::Find("ace");
	ASSERT_GE(ace.size(), 2u);
	EXPECT_EQ(ace.back(), 0x0ACE);	// unassigned, so no name holds it twice
	EXPECT_NE(CharacterSearch::Find("face")[0], 0xFACE);
	// With a digit it is the code point first.
	EXPECT_EQ(CharacterSearch::Find("fa6d")[0], 0xFA6D);

	// A mid-word match ranks below word starts: "ACUTE" starts a word in "... WITH ACUTE".
	std::vector<uint16> acute = CharacterSearch::Find("acute");
	ASSERT_FALSE(acute.empty());
	EXPECT_EQ(acute[0], 0x00B4);	// ACUTE ACCENT, the name it begins
}

TEST(CharacterSearchTest, NamesAcrossTheSearchWindowsAreFound)
{
	// The search reads the names, one after another with a newline each, 4 KB at a time: every
	// name that lies across the edge of such a window is found by its whole name, first.
	uint32 offset = 0;
	int32 straddling = 0;
	BString name;
	for (uint32 code = 0; code <= 0xFFFF; code++) {
		if (!UnicodeTable::GetName(uint16(code), &name) || name[0] == '<')
			continue;
		uint32 end = offset + name.Length();
		if (offset / 4096 != (end - 1) / 4096) {
			straddling++;
			std::vector<uint16> matches = CharacterSearch::Find(name.String());
			ASSERT_FALSE(matches.empty()) << name.String();
			EXPECT_EQ(matches[0], code) << name.String();
		}
		offset = end + 1;
	}
	EXPECT_GT(straddling, 100);
}

}
