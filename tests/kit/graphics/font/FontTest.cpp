// BFont on the tests' font set (tests/fonts.conf).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <Font.h>
#include <String.h>

#include "FontFixtures.h"

namespace {

// Evaluated while statics are initialised, so the private font folder is chosen before a test asks
// for a font.
const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

// A name that is not found records a test failure but still returns a font, with the family and
// style it had by default.
BFont
font_of(const char* family, const char* style, float size = 12)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle(family, style), B_OK) << family << " " << style;
	font.SetSize(size);
	return font;
}

// Joins both names with a slash so that one comparison checks the pair and a failure prints both.
std::string
family_and_style(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return std::string(family) + "/" + style;
}


}	// namespace


TEST(FontTest, SetFamilyAndStyleByName)
{
	struct Case {
		const char* family;
		const char* style;
		status_t status;
		const char* result;	// family/style afterwards, starting from Liberation Serif/Italic
	} cases[] = {
		{ "DejaVu Sans", "Bold", B_OK, "DejaVu Sans/Bold" },
		{ "dejavu sans", "BOOK", B_OK, "DejaVu Sans/Book" },
		{ "DejaVu Sans", nullptr, B_OK, "DejaVu Sans/Book" },
		{ "Nimbus Sans", nullptr, B_OK, "Nimbus Sans/Regular" },
		{ nullptr, "Bold Italic", B_OK, "Liberation Serif/Bold Italic" },
		{ "No Such Family", "Book", B_NAME_NOT_FOUND, "Liberation Serif/Italic" },
		{ "DejaVu Sans", "Italic", B_NAME_NOT_FOUND, "Liberation Serif/Italic" },
	};
	// A new font per case keeps the rows independent. The two failing rows must leave Liberation
	// Serif/Italic whole: a known family with an unknown style must not change the family alone.
	for (const Case& c : cases) {
		BFont font = font_of("Liberation Serif", "Italic");
		font_family family = {};
		font_style style = {};
		if (c.family != nullptr)
			strcpy(family, c.family);
		if (c.style != nullptr)
			strcpy(style, c.style);
		// A null in the table has to arrive as a null pointer, meaning "keep the family" or "take
		// the family's default style", and not as an empty name.
		EXPECT_EQ(font.SetFamilyAndStyle(c.family != nullptr ? family : nullptr,
			c.style != nullptr ? style : nullptr), c.status);
		EXPECT_EQ(family_and_style(font), c.result);
	}
}


TEST(FontTest, CodesNameTheirFamilyAndStyle)
{
	BFont font;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		get_font_family(f, &family);
		for (int32 s = 0; s < count_font_styles(family); s++) {
			font_style style;
			get_font_style(family, s, &style);
			// A code holds the family index in the upper 16 bits and the style index in the lower
			// 16: family 2, style 1 is 0x20001.
			ASSERT_EQ(font.SetFamilyAndStyle(static_cast<uint32>((f << 16) | s)), B_OK);
			EXPECT_EQ(family_and_style(font), std::string(family) + "/" + style);
			EXPECT_EQ(font.FamilyAndStyle(), static_cast<uint32>((f << 16) | s));
		}
	}
	BFont before = font;
	// The first family index past the end, with style 0. The next call tries the opposite: family
	// 0 with a style index far out of range. Neither may alter the font, which is why a copy is
	// taken first.
	EXPECT_EQ(font.SetFamilyAndStyle(static_cast<uint32>(count_font_families()) << 16),
		B_BAD_VALUE);
	EXPECT_EQ(font.SetFamilyAndStyle(0x0000FFFF), B_BAD_VALUE);
	EXPECT_EQ(font, before);
}


TEST(FontTest, FileFormatAndFixedWidth)
{
	struct Case {
		const char* family;
		const char* style;
		font_file_format format;
		bool fixed;
	} cases[] = {
		{ "DejaVu Sans", "Book", B_TRUETYPE_WINDOWS, false },
		{ "DejaVu Sans Mono", "Book", B_TRUETYPE_WINDOWS, true },
		{ "Liberation Mono", "Bold", B_TRUETYPE_WINDOWS, true },
		{ "Nimbus Sans", "Regular", B_POSTSCRIPT_TYPE1_WINDOWS, false },
		{ "Nimbus Mono PS", "Regular", B_POSTSCRIPT_TYPE1_WINDOWS, true },
		{ "C059", "Roman", B_OPENTYPE_CFF_FONT, false },
	};
	// The rows cover TrueType, Type 1 and CFF files, with a fixed and a proportional family for
	// the first two.
	for (const Case& c : cases) {
		BFont font = font_of(c.family, c.style);
		EXPECT_EQ(font.FileFormat(), c.format) << c.family;
		EXPECT_EQ(font.IsFixed(), c.fixed) << c.family;
	}
	// If two of these constants shared a value, the table above could not tell the formats apart.
	EXPECT_NE(B_OPENTYPE_CFF_FONT, B_TRUETYPE_WINDOWS);
	EXPECT_NE(B_OPENTYPE_CFF_FONT, B_POSTSCRIPT_TYPE1_WINDOWS);
}


TEST(FontTest, SystemFontsAndDefaults)
{
	EXPECT_EQ(family_and_style(*be_plain_font), "DejaVu Sans/Book");
	EXPECT_EQ(family_and_style(*be_bold_font), "DejaVu Sans/Bold");
	EXPECT_EQ(family_and_style(*be_fixed_font), "DejaVu Sans Mono/Book");
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_EQ(be_plain_font->Size(), 12.0f);
	EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);

	BFont font;
	EXPECT_EQ(font, *be_plain_font);
	// A null pointer is accepted and gives the plain font, just like the default constructor.
	EXPECT_EQ(BFont(static_cast<const BFont*>(nullptr)), *be_plain_font);
	EXPECT_EQ(font.Shear(), 90.0f);
	EXPECT_EQ(font.Rotation(), 0.0f);
	EXPECT_EQ(font.Spacing(), B_CHAR_SPACING);
	EXPECT_EQ(font.Encoding(), B_UNICODE_UTF8);
}


TEST(FontTest, AttributesAndComparison)
{
	BFont font = font_of("DejaVu Serif", "Bold", 20);
	BFont copy(font);
	EXPECT_EQ(copy, font);
	copy.SetSize(21);
	EXPECT_NE(copy, font);
	// Going back to the original before each change leaves one attribute different at a time, so
	// each inequality tests that attribute alone.
	copy = font;
	copy.SetSpacing(B_STRING_SPACING);
	EXPECT_NE(copy, font);
	copy = font;
	copy.SetFamilyAndStyle("DejaVu Serif", "Book");
	EXPECT_NE(copy, font);

	struct Case {
		float shear;
		float stored;
	} shears[] = { { 90, 90 }, { 60, 60 }, { 10, 45 }, { 200, 135 }, { NAN, 90 } };
	// Shear is held within 45 to 135 degrees: 10 becomes 45 and 200 becomes 135. NAN falls back to
	// the upright 90, since no comparison with a limit would catch it.
	for (const Case& c : shears) {
		font.SetShear(c.shear);
		EXPECT_EQ(font.Shear(), c.stored);
	}

	// SetFace moves to the family's style with those bits.
	BFont faced = font_of("Liberation Sans", "Regular");
	faced.SetFace(B_BOLD_FACE | B_ITALIC_FACE);
	EXPECT_EQ(family_and_style(faced), "Liberation Sans/Bold Italic");
	// Asking for the regular face must drop the bold and italic bits set before, not add to them.
	faced.SetFace(B_REGULAR_FACE);
	EXPECT_EQ(family_and_style(faced), "Liberation Sans/Regular");
	EXPECT_EQ(faced.Face(), B_REGULAR_FACE);
}


TEST(FontTest, HeightsScaleWithSize)
{
	for (const char* family : { "DejaVu Sans", "Nimbus Sans", "C059" }) {
		BFont font;
		font.SetFamilyAndStyle(family, nullptr);
		font_height at12, at24;
		font.SetSize(12);
		font.GetHeight(&at12);
		font.SetSize(24);
		font.GetHeight(&at24);
		EXPECT_GT(at12.ascent, 6) << family;
		EXPECT_GT(at12.descent, 1) << family;
		// At size 12 the limit is 18 pixels, which catches heights left in font units or scaled
		// twice.
		EXPECT_LT(at12.ascent + at12.descent, 12 * 1.5f) << family;
		EXPECT_GE(at12.leading, 0) << family;
		// Doubling holds this closely only if heights keep their fractions. Rounded ones would
		// drift: 11.4 and 22.8 would become 11 and 23, not 22.
		EXPECT_NEAR(at24.ascent, 2 * at12.ascent, 1e-3) << family;
		EXPECT_NEAR(at24.descent, 2 * at12.descent, 1e-3) << family;
	}
	BFont empty = *be_plain_font;
	empty.SetSize(0);
	font_height none;
	empty.GetHeight(&none);
	EXPECT_EQ(none.ascent + none.descent + none.leading, 0);
}


TEST(FontTest, StringWidthBySpacing)
{
	BFont font = font_of("DejaVu Sans", "Book", 13);

	font.SetSpacing(B_CHAR_SPACING);
	float av = font.StringWidth("AV");
	// Character spacing gives whole-pixel advances and no kerning, so the width of a pair is
	// exactly the sum of its letters.
	EXPECT_EQ(av, std::floor(av));
	EXPECT_EQ(av, font.StringWidth("A") + font.StringWidth("V"));
	font.SetSpacing(B_BITMAP_SPACING);
	EXPECT_EQ(font.StringWidth("AV"), av);

	// String spacing keeps fractions and kerns "AV" tighter than its letters apart.
	font.SetSpacing(B_STRING_SPACING);
	float kerned = font.StringWidth("AV");
	EXPECT_LT(kerned, font.StringWidth("A") + font.StringWidth("V") - 0.1f);
	font.SetSize(26);
	// Unrounded widths scale with the size, so going from 13 to 26 doubles the kerned width. The
	// size is set back afterwards because the checks below use 13 again.
	EXPECT_NEAR(font.StringWidth("AV"), 2 * kerned, 1e-3);
	font.SetSize(13);

	// Type 1 fonts kern with the metrics file beside them.
	BFont type1 = font_of("Nimbus Sans", "Regular", 13);
	type1.SetSpacing(B_STRING_SPACING);
	EXPECT_LT(type1.StringWidth("AV"), type1.StringWidth("A") + type1.StringWidth("V") - 0.1f);

	// Fixed spacing: one cell per character, the width of a digit.
	font.SetSpacing(B_FIXED_SPACING);
	EXPECT_EQ(font.StringWidth("iiii"), font.StringWidth("MMMM"));
	font.SetSpacing(B_CHAR_SPACING);
	// A font that has been through the other spacing modes must measure like a new one.
	EXPECT_EQ(font.StringWidth("0"), font_of("DejaVu Sans", "Book", 13).StringWidth("0"));

	struct Case {
		const char* text;
		// Counted in bytes; -1 reads up to the NUL.
		int32 length;
		const char* same;	// text of the same width
	} cases[] = {
		{ "Hello", 2, "He" },
		{ "He\0llo", 6, "He" },	// a NUL ends the text
		{ "\xE2\x82\xAC", -1, "\xE2\x82\xAC" },
		{ "\xFF\xFE", -1, "\xEF\xBF\xBD\xEF\xBF\xBD" },	// bad bytes: U+FFFD each
		{ "\xE2\x82", -1, "\xEF\xBF\xBD\xEF\xBF\xBD" },	// a character cut short
		{ "", -1, "" },
	};
	// Comparing with a second string avoids fixed pixel numbers. The cut-off euro sign has two
	// bytes of its three, and each counts as one U+FFFD.
	for (const Case& c : cases)
		EXPECT_EQ(font.StringWidth(c.text, c.length), font.StringWidth(c.same)) << c.text;
	EXPECT_EQ(font.StringWidth(nullptr), 0);
	// The comparisons above would also pass if replacement characters had no width, so this rules
	// that out.
	EXPECT_GT(font.StringWidth("\xFF"), 0);

	font.SetSize(-4);
	EXPECT_EQ(font.StringWidth("Hello"), 0);
}


TEST(FontTest, EscapementsAddUpToTheWidth)
{
	BFont font = font_of("Liberation Serif", "Regular", 17);
	const char* text = "Love is all around!";
	// Bytes can stand for characters here because the text is plain ASCII.
	int32 count = strlen(text);
	std::vector<float> escapements(count);
	font.GetEscapements(text, count, escapements.data());
	float sum = 0;
	// Escapements are fractions of the font size: 0.5 at size 17 is 8.5 pixels.
	for (float e : escapements)
		sum += e * font.Size();
	EXPECT_NEAR(sum, font.StringWidth(text), 1e-3);

	// The delta is given in pixels, 1 after a letter and 5 after a space. The differences below
	// are multiplied by 17 to get back to pixels; index 4 is the space after "Love".
	escapement_delta delta = { 1, 5 };
	std::vector<float> spread(count);
	font.GetEscapements(text, count, &delta, spread.data());
	EXPECT_NEAR((spread[4] - escapements[4]) * 17, 5, 1e-3);	// the space
	EXPECT_NEAR((spread[0] - escapements[0]) * 17, 1, 1e-3);

	// Asking for more characters than there are leaves zeros.
	float three[3] = { -1, -1, -1 };
	font.GetEscapements("ab", 3, three);
	EXPECT_GT(three[1], 0);
	EXPECT_EQ(three[2], 0);
}


TEST(FontTest, TruncatedStrings)
{
	BFont font = font_of("DejaVu Sans", "Book", 12);
	const std::string ellipsis = "\xE2\x80\xA6";
	const char* text = "Love is all around!";
	float full = font.StringWidth(text);

	struct Case {
		const char* text;
		uint32 mode;
		float width;
	} cases[] = {
		{ text, B_TRUNCATE_END, full },
		{ text, B_TRUNCATE_END, full - 1 },
		{ text, B_TRUNCATE_END, 40 },
		{ text, B_TRUNCATE_BEGINNING, 40 },
		{ text, B_TRUNCATE_MIDDLE, 60 },
		{ text, B_TRUNCATE_SMART, 60 },
		{ "\xC3\x84\xC3\x96\xC3\x9C\xE2\x82\xAC\xC3\x9F\xC3\xA4\xC3\xB6", B_TRUNCATE_END, 30 },
		{ "\xC3\x84\xC3\x96\xC3\x9C\xE2\x82\xAC\xC3\x9F\xC3\xA4\xC3\xB6", B_TRUNCATE_MIDDLE, 30 },
		{ "\xC3\x84\xC3\x96\xC3\x9C\xE2\x82\xAC\xC3\x9F\xC3\xA4\xC3\xB6", B_TRUNCATE_BEGINNING,
			30 },
		{ text, B_TRUNCATE_END, 2 },	// not even the ellipsis fits
		{ "", B_TRUNCATE_MIDDLE, 0 },
	};
	for (const Case& c : cases) {
		std::string source = c.text;
		// A cut removes at least one byte and adds the three of the ellipsis. With the closing NUL
		// that is at most size - 1 + 3 + 1 = size + 3.
		std::vector<char> buffer(source.size() + 3);
		char* result = buffer.data();
		const char* strings[] = { c.text };
		font.GetTruncatedStrings(strings, 1, c.mode, c.width, &result);
		std::string got = result;
		SCOPED_TRACE(source + " -> " + got);

		EXPECT_LE(font.StringWidth(got.c_str()), c.width);
		// Text that fits must come back untouched, including the case whose limit is exactly its
		// full width.
		if (font.StringWidth(c.text) <= c.width) {
			EXPECT_EQ(got, source);
			continue;
		}
		// An empty result is allowed only where the ellipsis alone is too wide, as with the limit
		// of 2.
		if (got.empty()) {
			EXPECT_GT(font.StringWidth(ellipsis.c_str()), c.width);
			continue;
		}
		size_t mark = got.find(ellipsis);
		ASSERT_NE(mark, std::string::npos);
		std::string front = got.substr(0, mark);
		std::string back = got.substr(mark + ellipsis.size());
		EXPECT_EQ(source.compare(0, front.size(), front), 0);
		// The size is tested first because the unsigned subtraction would wrap if back were longer
		// than the source.
		EXPECT_TRUE(source.size() >= back.size()
			&& source.compare(source.size() - back.size(), back.size(), back) == 0);
		if (c.mode == B_TRUNCATE_END) {
			EXPECT_TRUE(back.empty());
		} else if (c.mode == B_TRUNCATE_BEGINNING) {
			EXPECT_TRUE(front.empty());
		} else {
			EXPECT_TRUE(!front.empty() && !back.empty());
		}
		// Cut only between characters: each piece ends and starts at a character boundary.
		auto boundary = [&source](size_t offset) {
			// UTF-8 continuation bytes look like 10xxxxxx. In C3 84 C3 96, offset 1 holds 84 and
			// is inside a character, while offset 2 starts one. The end of the text counts as a
			// boundary.
			return offset >= source.size() || (static_cast<uint8>(source[offset]) & 0xC0) != 0x80;
		};
		EXPECT_TRUE(boundary(front.size()));
		EXPECT_TRUE(boundary(source.size() - back.size()));
		if (c.mode == B_TRUNCATE_END) {
			// As long as fits: one more character would not.
			size_t next = front.size() + 1;
			// Moves on to the end of the next whole character: with front ending at 2 in the bytes
			// above, next starts at 3, finds 96 and stops at 4.
			while (next < source.size() && (static_cast<uint8>(source[next]) & 0xC0) == 0x80)
				next++;
			EXPECT_GT(font.StringWidth((source.substr(0, next) + ellipsis).c_str()), c.width);
		}
	}

	BString inOut = text;
	font.TruncateString(&inOut, B_TRUNCATE_END, 40);
	EXPECT_LE(font.StringWidth(inOut.String()), 40);
	EXPECT_NE(inOut.FindFirst(ellipsis.c_str()), -1);
}


TEST(FontTest, HasGlyphsAgreesWithTheCharacterMap)
{
	// FreeType is opened directly here so that the expected answers come from the font file and
	// not through BFont.
	FT_Library library;
	ASSERT_EQ(FT_Init_FreeType(&library), 0);
	struct Case {
		const char* family;
		const char* style;
		const char* file;
	} cases[] = {
		{ "DejaVu Sans", "Book", FontFixtures::kDejaVuSans },
		{ "Nimbus Sans", "Regular", FontFixtures::kNimbusSans },
	};
	for (const Case& c : cases) {
		BFont font = font_of(c.family, c.style);
		// Both sides must read the same file, or their character maps could rightly differ.
		ASSERT_STREQ(font.FilePath(), c.file);
		FT_Face face;
		ASSERT_EQ(FT_New_Face(library, c.file, 0, &face), 0);
		int32 agreeing = 0;
		for (uint32 page : { 0x00u, 0x01u, 0x03u, 0x04u, 0x20u, 0x25u, 0xFBu }) {
			std::string text;
			std::vector<uint32> codes;
			for (uint32 code = page << 8; code < ((page + 1) << 8); code++) {
				// U+0000 would end the text early, so U+0001 takes its place and is asked about
				// twice. That keeps 256 characters in the page and the indexes of codes and
				// answers in step.
				uint32 cp = code == 0 ? 1 : code;	// as the character list does
				codes.push_back(cp);
				// Encodes the code point as UTF-8. E9 becomes C3 A9, and 20AC becomes E2 82 AC; no
				// page here needs four bytes.
				if (cp < 0x80) {
					text += static_cast<char>(cp);
				} else if (cp < 0x800) {
					text += static_cast<char>(0xC0 | (cp >> 6));
					text += static_cast<char>(0x80 | (cp & 0x3F));
				} else {
					text += static_cast<char>(0xE0 | (cp >> 12));
					text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
					text += static_cast<char>(0x80 | (cp & 0x3F));
				}
			}
			bool answers[256];
			font.GetHasGlyphs(text.c_str(), 256, answers);
			int32 has = 0;
			for (int32 i = 0; i < 256; i++) {
				bool expected = FT_Get_Char_Index(face, codes[i]) != 0;
				EXPECT_EQ(answers[i], expected) << c.family << " U+" << std::hex << codes[i];
				has += expected;
				agreeing++;
			}
			if (page == 0) {
				// Agreement would also hold if neither side found a glyph, so the first page must
				// contain a good number.
				EXPECT_GT(has, 150) << c.family;
			}
		}
		// Counts the comparisons made, whatever their outcome: 7 pages of 256 for each font.
		EXPECT_EQ(agreeing, 7 * 256);
		// The face belongs to the library and has to be released before it.
		FT_Done_Face(face);
	}
	FT_Done_FreeType(library);

	// Starts as true, so the false expected past the end of the text must have been written by the
	// call.
	bool answers[3] = { true, true, true };
	be_plain_font->GetHasGlyphs("a\xFF", 3, answers);	// stops at the NUL
	EXPECT_TRUE(answers[0]);
	EXPECT_FALSE(answers[2]);
}


TEST(FontTest, BoundingBoxesForStrings)
{
	BFont font = font_of("DejaVu Sans", "Book", 20);
	const char* strings[] = { "A", "AAAA", " ", "", "gj" };
	BRect boxes[5];
	// Boxes are relative to a pen at the origin of the baseline, with y growing downwards, so ink
	// above the baseline has a negative top.
	font.GetBoundingBoxesForStrings(strings, 5, B_SCREEN_METRIC, nullptr, boxes);
	font_height height;
	font.GetHeight(&height);

	EXPECT_TRUE(boxes[0].IsValid());
	EXPECT_GE(boxes[0].left, 0);
	EXPECT_LT(boxes[0].bottom, 1);	// "A" sits on the baseline
	EXPECT_GT(boxes[0].top, -height.ascent - 1);
	// Four letters span three advances plus one box.
	EXPECT_GT(boxes[1].Width(), 3 * boxes[0].Width());
	// A string without ink gives an invalid rectangle, whether it holds a space or nothing.
	EXPECT_FALSE(boxes[2].IsValid());
	EXPECT_FALSE(boxes[3].IsValid());
	EXPECT_GT(boxes[4].bottom, 2);	// descenders go below
	EXPECT_LT(boxes[4].bottom, height.descent + 1);
}
