// What a font covers: glyph counts over ranges of the character list, and Shift+Page Down /
// Shift+Page Up in the grid, which skip the pages where the font has nothing.

#include "CharSetFixture.h"

#include <CharList.h>
#include <FontFixtures.h>
#include <FontMaker.h>
#include <GlyphCoverage.h>
#include <Keys.h>

namespace {

// "Glyphra Sparse" has characters on four pages only: page 0 (ASCII and U+00E9), page 4 (two
// Cyrillic capitals), page 0x20 (the euro sign) and page 0xFB (the ligature fi), so that the
// pages between them are empty. "Glyphra Single" has ASCII only.
const bool kFonts = [] {
	FontFixtures::UsePrivateFontFolder();
	FontMaker::Spec sparse;
	sparse.family = "Glyphra Sparse";
	sparse.characters = { { 0x20, 0x7E }, { 0xE9, 0xE9 }, { 0x410, 0x411 }, { 0x20AC, 0x20AC },
		{ 0xFB01, 0xFB01 } };
	FontFixtures::WriteFont("sparse.ttf", FontMaker::Make(sparse));
	FontMaker::Spec single;
	single.family = "Glyphra Single";
	FontFixtures::WriteFont("single.ttf", FontMaker::Make(single));
	return true;
}();

BFont
made_font(const char* family)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle(family, "Regular"), B_OK);
	return font;
}

}	// namespace


// Counts are of code points, each once: U+0000's record (which stands for U+0001) never counts,
// nor do the surrogates; ranges may start and end inside a page. The info panel's bit set counts
// as the grid's character list does.
TEST(CharCoverageTest, CountsTheGlyphsOfARange)
{
	CharList list(made_font("Glyphra Sparse"));
	GlyphCoverage coverage(made_font("Glyphra Sparse"));
	struct Case {
		uint16 first;
		uint16 last;
		int32 glyphs;
	} cases[] = {
		{ 0x0000, 0xFFFF, 95 + 1 + 2 + 1 + 1 },
		{ 0x0000, 0x007F, 95 },	// Basic Latin
		{ 0x0080, 0x00FF, 1 },	// Latin-1 Supplement
		{ 0x0400, 0x04FF, 2 },	// Cyrillic
		{ 0x0411, 0x0411, 1 },
		{ 0x0412, 0x20AB, 0 },
		{ 0x20A0, 0x20CF, 1 },	// Currency Symbols
		{ 0xD800, 0xDFFF, 0 },
		{ 0xFB00, 0xFB4F, 1 },	// Alphabetic Presentation Forms
		{ 0x0041, 0x0041, 1 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.first << "-" << c.last);
		EXPECT_EQ(list.CountGlyphs(c.first, c.last), c.glyphs);
		EXPECT_EQ(coverage.CountGlyphs(c.first, c.last), c.glyphs);
	}
	EXPECT_TRUE(list.PageHasGlyph(0x04));
	EXPECT_FALSE(list.PageHasGlyph(0x05));
	EXPECT_TRUE(list.PageHasGlyph(0xFB));
}


class CharCoverageGridTest : public CharSetTest {
protected:
	void TypeShifted(int32 key)
	{
		harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
		harness->TypeKey(key);
		harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
		Idle();
	}
};


// Each jump keeps the row and column and lands on the nearest page with a glyph, wrapping from
// the last page to the first and back as the grid's own moves do; from an empty page too.
TEST_F(CharCoverageGridTest, ShiftPageKeysSkipEmptyPagesAndWrap)
{
	Open("Glyphra Sparse", "Regular");
	struct Case {
		const char* name;
		int32 key;
		unsigned short from;
		unsigned short to;
	} cases[] = {
		{ "down from page 0", B_PAGE_DOWN_KEY, 0x0041, 0x0441 },
		{ "down from page 4", B_PAGE_DOWN_KEY, 0x0441, 0x2041 },
		{ "down from page 0x20", B_PAGE_DOWN_KEY, 0x2041, 0xFB41 },
		{ "down from the last covered page wraps", B_PAGE_DOWN_KEY, 0xFB41, 0x0041 },
		{ "down from an empty page", B_PAGE_DOWN_KEY, 0x1234, 0x2034 },
		{ "down from the last page", B_PAGE_DOWN_KEY, 0xFFFF, 0x00FF },
		{ "up from page 0 wraps", B_PAGE_UP_KEY, 0x0041, 0xFB41 },
		{ "up from page 0x20", B_PAGE_UP_KEY, 0x20AC, 0x04AC },
		{ "up from an empty page", B_PAGE_UP_KEY, 0x1234, 0x0434 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(c.from);
		TypeShifted(c.key);
		EXPECT_EQ(CharPos(), c.to);
		EXPECT_EQ(Reports(), std::vector<int32> { c.to });
	}

	// Without Shift the keys still turn one page.
	Select(0x0041);
	harness->TypeKey(B_PAGE_DOWN_KEY);
	Idle();
	EXPECT_EQ(CharPos(), 0x0141);
}


// A font with glyphs on one page only has nowhere to go: the selection stays, unreported.
TEST_F(CharCoverageGridTest, ShiftPageKeysStayWhenNoOtherPageHasAGlyph)
{
	Open("Glyphra Single", "Regular");
	for (int32 key : { B_PAGE_DOWN_KEY, B_PAGE_UP_KEY }) {
		Select(0x0041);
		TypeShifted(key);
		EXPECT_EQ(CharPos(), 0x0041);
		EXPECT_TRUE(Reports().empty());
	}
}
