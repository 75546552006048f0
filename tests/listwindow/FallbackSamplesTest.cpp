// What a font's box draws when the font cannot draw the sample text: the choice over made
// fonts of known coverage (Hebrew letters, symbols without a space, Latin letters in part),
// the cache, the fit, and in the grid: fallbacks drawn where needed, chosen only for fonts in
// view.

#include "GridFixture.h"

#include "FallbackSamples.h"

#include <Font.h>

#include <string>

namespace {

FontMaker::Spec
Made(const char* family, std::vector<std::pair<uint32, uint32>> characters)
{
	FontMaker::Spec spec;
	spec.family = family;
	spec.characters = std::move(characters);
	return spec;
}

// "Love is all around!" has 16 characters other than spaces: L o v e i s a l l a r o u n d !.
// Half of them are L, a, d, e, i, l (with a and l twice): 8.
const FontMaker::Spec kMadeFonts[] = {
	Made("Glyphra Hebrew", { { 0x20, 0x20 }, { 0x5D0, 0x5EA } }),
	Made("Glyphra Symbols", { { 0x2600, 0x2640 } }),
	Made("Glyphra Half Latin", { { 0x20, 0x20 }, { 'L', 'L' }, { 'a', 'a' }, { 'd', 'e' },
		{ 'i', 'i' }, { 'l', 'l' } }),
	Made("Glyphra Less Latin", { { 0x20, 0x20 }, { 'L', 'L' }, { 'a', 'a' }, { 'd', 'e' },
		{ 'i', 'i' } }),
};

// Written before the first font call; GridFixture.h has chosen the private font folder.
const bool kFontsWritten = [] {
	for (const FontMaker::Spec& spec : kMadeFonts)
		FontFixtures::WriteFont(spec.family + ".ttf", FontMaker::Make(spec));
	return true;
}();

BFont
FontOf(const char* family)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle(family, nullptr), B_OK) << family;
	return font;
}

}


TEST(FallbackSamplesTest, FontsThatCannotDrawTheSampleShowLettersOfTheirOwn)
{
	const char* love = "Love is all around!";
	struct Case {
		const char* family;
		const char* sample;
		const char* shown;
	} const cases[] = {
		{ "DejaVu Sans", love, love },
		{ "Glyphra Half Latin", love, love },	// exactly half: the sample
		{ "Glyphra Hebrew", love, "א ב ג ד ה ו ז ח ט" },	// the Hebrew line, spaced
		{ "Glyphra Symbols", love, "☀☁☂☃☄★☆☇☈☉☊☋" },	// its own, without a space to part them
		{ "Glyphra Less Latin", love, "L a d e i" },	// its few letters, none from U+0100 on
		{ "DejaVu Sans", "日本語", "Aa Bb Cc Dd Ee Ff Gg" },	// a sample in another script
		{ "Glyphra Hebrew", "", "" },	// nothing to draw: as it is
		{ "Glyphra Symbols", "   ", "   " },
	};
	for (const Case& c : cases) {
		BFont font = FontOf(c.family);
		EXPECT_STREQ(FallbackSamples::Choose(font, c.sample).String(), c.shown)
			<< c.family << " with \"" << c.sample << "\"";
	}
}


TEST(FallbackSamplesTest, ChoicesAreKeptPerFontUntilTheSampleOrTheCatalogueChanges)
{
	FallbackSamples samples;
	BString love("Love is all around!");
	BFont hebrew = FontOf("Glyphra Hebrew");
	BFont dejavu = FontOf("DejaVu Sans");
	EXPECT_STREQ(samples.TextFor(dejavu, love, 1).String(), love.String());
	EXPECT_STREQ(samples.TextFor(hebrew, love, 1).String(), "א ב ג ד ה ו ז ח ט");
	EXPECT_STREQ(samples.TextFor(hebrew, love, 1).String(), "א ב ג ד ה ו ז ח ט");
	EXPECT_EQ(samples.CountChoices(), 2);
	EXPECT_STREQ(samples.TextFor(hebrew, BString("שלום"), 1).String(), "שלום");
	EXPECT_EQ(samples.CountChoices(), 1) << "another sample starts afresh";
	samples.TextFor(dejavu, BString("שלום"), 2);
	EXPECT_EQ(samples.CountChoices(), 1) << "another catalogue build starts afresh";
}


TEST(FallbackSamplesTest, LettersOfTheFontsOwnAreCutWithoutAnEllipsis)
{
	FallbackSamples samples;
	BString love("Love is all around!");
	BFont symbols = FontOf("Glyphra Symbols");
	symbols.SetSize(20);	// each made glyph is 10 pixels wide
	BString text;
	samples.GetTextFor(symbols, love, 1, 45, &text);
	EXPECT_STREQ(text.String(), "☀☁☂☃");
	BFont dejavu = FontOf("DejaVu Sans");
	samples.GetTextFor(dejavu, love, 1, 60, &text);
	std::string cut = text.String();
	ASSERT_GT(cut.size(), 3u);
	EXPECT_EQ(cut.substr(cut.size() - 3), "…") << cut;
}


class FallbackGridTest : public FontGridTest {};


TEST_F(FallbackGridTest, TheGridDrawsFallbacksOnlyForTheFontsInView)
{
	StartWithColumns(3);
	int32 boxes = Rows() * 3;
	int32 count = app->GetFontList()->CountFonts();
	{
		WindowLock lock(listWindow);
		EXPECT_LE(listView->Samples().CountChoices(), boxes)
			<< "choices for fonts out of view";
		EXPECT_GT(listView->Samples().CountChoices(), 0);
	}

	// Bring the Hebrew font into view: its box shows a line of its letters (solid boxes, as
	// every glyph of a made font) where the sample would show only its three spaces.
	font_family family = "Glyphra Hebrew";
	font_style style = "Regular";
	fnode* hebrew = app->GetFontList()->Get(&family, &style);
	ASSERT_NE(hebrew, nullptr);
	ScrollBarTo(float(hebrew->number / Rows() + 1));
	{
		WindowLock lock(listWindow);
		EXPECT_LT(listView->Samples().CountChoices(), count);
	}
	EXPECT_GT(DarkShareOfBox(hebrew->number - FirstInView(), BRect(12, 8, 80, 24)), 0.5f)
		<< Saved(listWindow, "fallback-hebrew");
}


TEST(FallbackSamplesTest, CoverageComesFromFontconfigsCharacterSets)
{
	BFont symbols = FontOf("Glyphra Symbols");
	const uint32 codes[] = { 0x2600, 0x2640, 0x2641, 'A', 0x20 };
	bool has[5];
	symbols.GetHasCharacters(codes, 5, has);
	EXPECT_TRUE(has[0]);
	EXPECT_TRUE(has[1]);
	EXPECT_FALSE(has[2]);
	EXPECT_FALSE(has[3]);
	EXPECT_FALSE(has[4]);

	uint32 found[4];
	ASSERT_EQ(symbols.GetCoveredCharacters(0x263E, found, 4), 3);
	EXPECT_EQ(found[0], 0x263Eu);
	EXPECT_EQ(found[2], 0x2640u);
	EXPECT_EQ(symbols.GetCoveredCharacters(0x2641, found, 4), 0);
	ASSERT_EQ(symbols.GetCoveredCharacters(0, found, 2), 2);
	EXPECT_EQ(found[0], 0x2600u);
}
