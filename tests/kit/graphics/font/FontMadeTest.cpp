// The font services on fonts made for the test, whose names and metrics are known exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <Font.h>

#include "FontFixtures.h"
#include "FontMaker.h"

namespace {

std::string
repeat(const std::string& piece, int count)
{
	std::string out;
	for (int i = 0; i < count; i++)
		out += piece;
	return out;
}

const std::string kLongFamily = "Glyphra " + repeat("\xC3\x9C", 40);	// 88 bytes
const std::string kLongStyle = repeat("Long", 18);	// 72 bytes

const bool kFonts = [] {
	FontFixtures::UsePrivateFontFolder();
	FontMaker::Spec spec;
	spec.family = "Glyphra Metrics";
	FontFixtures::WriteFont("metrics.ttf", FontMaker::Make(spec));

	FontMaker::Spec named;
	named.family = kLongFamily;
	named.style = kLongStyle;
	FontFixtures::WriteFont("long.ttf", FontMaker::Make(named));

	// The same family and style twice: the first file by name stays.
	FontMaker::Spec twin;
	twin.family = "Glyphra Twin";
	twin.advance = 500;
	FontFixtures::WriteFont("twin-a.ttf", FontMaker::Make(twin));
	twin.advance = 600;
	FontFixtures::WriteFont("twin-b.ttf", FontMaker::Make(twin));

	// Weight, width and slant as fontconfig reads them from the style names.
	for (const char* style : { "Bold", "Italic", "Regular", "Light", "Condensed" }) {
		FontMaker::Spec order;
		order.family = "Glyphra Order";
		order.style = style;
		FontFixtures::WriteFont(std::string("order-") + style + ".ttf", FontMaker::Make(order));
	}
	return true;
}();

std::vector<std::string>
styles_of(const char* family)
{
	font_family name = {};
	strncpy(name, family, B_FONT_FAMILY_LENGTH);
	std::vector<std::string> styles;
	for (int32 i = 0; i < count_font_styles(name); i++) {
		font_style style;
		get_font_style(name, i, &style);
		styles.push_back(style);
	}
	return styles;
}

}	// namespace


TEST(FontMadeTest, MetricsAndWidthsAreTheFontsOwn)
{
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("Glyphra Metrics", "Regular"), B_OK);
	EXPECT_TRUE(font.IsFixed());	// every advance is the same
	EXPECT_EQ(font.FileFormat(), B_TRUETYPE_WINDOWS);

	// 1000 units to the em: ascender 750, descender 250, line gap 100, advance 500.
	struct Case {
		float size;
		uint8 spacing;
		float ascent, descent, leading;
		float width;	// of "abc"
	} cases[] = {
		{ 12, B_CHAR_SPACING, 9, 3, 1.2f, 18 },
		{ 13, B_CHAR_SPACING, 9.75f, 3.25f, 1.3f, 21 },	// 6.5 rounds to 7 per character
		{ 13, B_BITMAP_SPACING, 9.75f, 3.25f, 1.3f, 21 },
		{ 13, B_STRING_SPACING, 9.75f, 3.25f, 1.3f, 19.5f },
		{ 13, B_FIXED_SPACING, 9.75f, 3.25f, 1.3f, 21 },
		{ 29, B_STRING_SPACING, 21.75f, 7.25f, 2.9f, 43.5f },
	};
	for (const Case& c : cases) {
		font.SetSize(c.size);
		font.SetSpacing(c.spacing);
		font_height height;
		font.GetHeight(&height);
		EXPECT_FLOAT_EQ(height.ascent, c.ascent) << c.size;
		EXPECT_FLOAT_EQ(height.descent, c.descent) << c.size;
		EXPECT_FLOAT_EQ(height.leading, c.leading) << c.size;
		EXPECT_FLOAT_EQ(font.StringWidth("abc"), c.width) << c.size << " " << int(c.spacing);
	}

	// Every box reaches from the descender to the ascender and spans its advance.
	font.SetSize(20);
	const char* strings[] = { "H" };
	BRect box;
	font.GetBoundingBoxesForStrings(strings, 1, B_SCREEN_METRIC, nullptr, &box);
	EXPECT_EQ(box, BRect(0, -15, 9, 4));

	// Characters outside the font's map have no glyph.
	bool answers[4];
	font.GetHasGlyphs("A~\xC3\xA4\x7F", 4, answers);
	EXPECT_TRUE(answers[0]);
	EXPECT_TRUE(answers[1]);
	EXPECT_FALSE(answers[2]);
	EXPECT_FALSE(answers[3]);
}


TEST(FontMadeTest, LongNamesAreCutAtACharacterBoundary)
{
	// 88 bytes of family: "Glyphra " and 27 two-byte characters fit in 63 bytes.
	std::string family = kLongFamily.substr(0, 8 + 27 * 2);
	std::vector<std::string> styles = styles_of(family.c_str());
	ASSERT_EQ(styles.size(), 1u);
	EXPECT_EQ(styles[0], kLongStyle.substr(0, 63));

	font_family name = {};
	memcpy(name, family.data(), family.size());
	font_style style = {};
	memcpy(style, styles[0].data(), styles[0].size());
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle(name, style), B_OK);
	font_family gotFamily;
	font_style gotStyle;
	font.GetFamilyAndStyle(&gotFamily, &gotStyle);
	EXPECT_EQ(std::string(gotFamily), family);
	EXPECT_EQ(strlen(gotStyle), 63u);
}


TEST(FontMadeTest, DuplicatesKeepTheFirstFile)
{
	EXPECT_EQ(styles_of("Glyphra Twin"), std::vector<std::string> { "Regular" });
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("Glyphra Twin", "Regular"), B_OK);
	font.SetSize(10);
	EXPECT_EQ(font.StringWidth("a"), 5);	// twin-a.ttf's advance, not twin-b's 6
}


TEST(FontMadeTest, StylesSortByWeightThenWidthThenSlant)
{
	// fontconfig reads weight 50 for Light, 80 for Regular, 200 for Bold and, for styles without
	// a weight word, 100; Condensed has width 75, Italic slant 100. So Condensed and Italic share
	// a weight and the narrower goes first.
	EXPECT_EQ(styles_of("Glyphra Order"),
		(std::vector<std::string> { "Light", "Regular", "Condensed", "Italic", "Bold" }));

	struct Case {
		const char* style;
		uint16 face;
	} cases[] = {
		{ "Light", B_REGULAR_FACE },
		{ "Regular", B_REGULAR_FACE },
		{ "Italic", B_ITALIC_FACE },
		{ "Bold", B_BOLD_FACE },
	};
	for (const Case& c : cases) {
		BFont font;
		ASSERT_EQ(font.SetFamilyAndStyle("Glyphra Order", c.style), B_OK);
		EXPECT_EQ(font.Face(), c.face) << c.style;
	}
}


// The catalogue walked in one pass gives every font once, in order, as the calls by name give
// it: long names cut the same way, the same flags.
TEST(FontMadeTest, OnePassOverTheCatalogueGivesWhatTheCallsByNameGive)
{
	std::vector<std::string> byName;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		uint32 flags = 0;
		ASSERT_EQ(get_font_family(f, &family, &flags), B_OK);
		for (int32 s = 0; s < count_font_styles(family); s++) {
			font_style style;
			ASSERT_EQ(get_font_style(family, s, &style, &flags), B_OK);
			byName.push_back(std::string(family) + "|" + style + "|" + std::to_string(flags));
		}
	}
	std::vector<std::string> walked;
	BPrivate::for_each_font_style([&](const char* family, size_t familyLength,
			const char* style, size_t styleLength, uint32 flags) {
		EXPECT_EQ(strlen(family), familyLength);
		EXPECT_EQ(strlen(style), styleLength);
		walked.push_back(std::string(family, familyLength) + "|"
			+ std::string(style, styleLength) + "|" + std::to_string(flags));
	});
	EXPECT_EQ(walked, byName);
	// The fixture's fonts are there, the long one cut.
	std::string cut = kLongFamily.substr(0, 8 + 27 * 2) + "|" + kLongStyle.substr(0, 63) + "|";
	EXPECT_NE(std::find_if(walked.begin(), walked.end(),
		[&](const std::string& font) { return font.rfind(cut, 0) == 0; }), walked.end());
}
