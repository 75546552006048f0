// What the info panel says of a character: code point, name, block and the font's counts.

#include <gtest/gtest.h>

#include <CharInfo.h>
#include <FontFixtures.h>
#include <FontMaker.h>

namespace {

// ASCII, U+00E9, two Cyrillic capitals, the euro sign and the ligature fi: 100 characters.
const bool kFonts = [] {
	FontFixtures::UsePrivateFontFolder();
	FontMaker::Spec sparse;
	sparse.family = "Glyphra Sparse";
	sparse.characters = { { 0x20, 0x7E }, { 0xE9, 0xE9 }, { 0x410, 0x411 }, { 0x20AC, 0x20AC },
		{ 0xFB01, 0xFB01 } };
	FontFixtures::WriteFont("sparse.ttf", FontMaker::Make(sparse));
	return true;
}();

}	// namespace


TEST(CharInfoTest, DescribesTheCharacterAndCountsTheFontsBlockAndPlane)
{
	CharInfo info;
	info.SetFont("Glyphra Sparse", "Regular");
	struct Case {
		uint16 code;
		const char* codeText;
		const char* name;
		const char* block;
		const char* glyphs;
	} cases[] = {
		{ 0x20AC, "U+20AC", "EURO SIGN", "Currency Symbols", "block 1, all 100" },
		{ 0x0041, "U+0041", "LATIN CAPITAL LETTER A", "Basic Latin", "block 95, all 100" },
		{ 0x0412, "U+0412", "CYRILLIC CAPITAL LETTER VE", "Cyrillic", "block 2, all 100" },
		{ 0x0000, "U+0000", "NULL", "Basic Latin", "block 95, all 100" },
		// Between two blocks there is no block count.
		{ 0x2FE0, "U+2FE0", "<reserved-2FE0>", "No Block", "all 100" },
		{ 0xAC00, "U+AC00", "HANGUL SYLLABLE GA", "Hangul Syllables", "block 0, all 100" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.codeText);
		info.SetChar(c.code);
		EXPECT_STREQ(info.CodeText().String(), c.codeText);
		EXPECT_STREQ(info.NameText().String(), c.name);
		EXPECT_STREQ(info.BlockText().String(), c.block);
		EXPECT_STREQ(info.GlyphsText().String(), c.glyphs);
	}

	// Another font counts anew; a font that is not installed has nothing.
	info.SetFont("DejaVu Sans", "Book");
	info.SetChar(0x0041);
	EXPECT_EQ(info.BlockGlyphs(), 95);
	EXPECT_GT(info.PlaneGlyphs(), 3000);
	info.SetFont("No Such Family", "Regular");
	EXPECT_STREQ(info.GlyphsText().String(), "block 0, all 0");
}
