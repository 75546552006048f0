// Broken font files and changes to the installed fonts: errors or defaults, never a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <FFont.h>
#include <Font.h>
#include <FontRenderer.h>
#include <String.h>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include "FontFixtures.h"
#include "GlyphCache.h"

using namespace FontFixtures;
using BPrivate::FontFaceCache;

namespace {

struct Broken {
	const char* file;
	const char* family;	// the family the damaged copy would have; 11 characters
	Damage damage;
};

const Broken kBroken[] = {
	{ "empty.ttf", "BrokenEmpty", kEmpty },
	{ "truncated.ttf", "BrokenTrunc", kTruncated },
	{ "random.ttf", "BrokenNoise", kRandomBytes },
	{ "tables.ttf", "BrokenTable", kGarbageTables },
	{ "glyphs.ttf", "BrokenGlyph", kGarbageGlyphs },
};

// The damaged files are in place before the first font call builds the catalogue.
const bool kFixtures = [] {
	UsePrivateFontFolder();
	Bytes dejavu = ReadFile(kDejaVuSans);
	for (const Broken& broken : kBroken)
		WriteFont(broken.file, Damaged(Renamed(dejavu, "DejaVu Sans", broken.family), broken.damage));
	return true;
}();

bool
listed(const char* family)
{
	font_family name;
	strcpy(name, family);
	return count_font_styles(name) > 0;
}

bool
finite_and_not_negative(float value)
{
	return std::isfinite(value) && value >= 0;
}

// Everything the program does with a font; each result must be a sane value.
void
exercise(const BFont& font)
{
	const char* text = "Love is all around! \xC3\xA4\xE2\x82\xAC";
	for (uint8 spacing : { B_CHAR_SPACING, B_STRING_SPACING, B_FIXED_SPACING }) {
		BFont f = font;
		f.SetSpacing(spacing);
		EXPECT_TRUE(finite_and_not_negative(f.StringWidth(text)));
	}
	font_height height;
	font.GetHeight(&height);
	EXPECT_TRUE(finite_and_not_negative(height.ascent));
	EXPECT_TRUE(finite_and_not_negative(height.descent));
	EXPECT_TRUE(finite_and_not_negative(height.leading));

	char buffer[64];
	char* result = buffer;
	const char* strings[] = { text };
	font.GetTruncatedStrings(strings, 1, B_TRUNCATE_MIDDLE, 30, &result);
	EXPECT_LE(strlen(buffer), strlen(text) + 2);

	std::string page;
	for (int c = 1; c < 128; c++)
		page += static_cast<char>(c);
	bool answers[127];
	font.GetHasGlyphs(page.c_str(), 127, answers);

	float escapements[5];
	font.GetEscapements("abcde", 5, escapements);
	for (float e : escapements)
		EXPECT_TRUE(finite_and_not_negative(e));

	BRect boxes[1];
	font.GetBoundingBoxesForStrings(strings, 1, B_SCREEN_METRIC, nullptr, boxes);

	// The font travels as a record and comes back as the same font.
	FFont flat(font);
	uint8 record[FFont::kFlattenedSize];
	EXPECT_EQ(flat.Flatten(record, sizeof(record)), B_OK);
	FFont back;
	EXPECT_EQ(back.Unflatten(flat.TypeCode(), record, sizeof(record)), B_OK);
	EXPECT_EQ(static_cast<const BFont&>(back), font);

	for (float shear : { 90.0f, 60.0f }) {
		BFont drawn = font;
		drawn.SetShear(shear);
		drawn.SetSize(40);
		float advance = BPrivate::RenderString(drawn, text, -1, 3.5f, 20,
			[](const BPrivate::GlyphBitmap& glyph, int32, int32) {
				// Touch every byte: AddressSanitizer checks the bitmap is what it claims.
				uint32 sum = 0;
				for (int32 y = 0; y < glyph.height; y++) {
					for (int32 x = 0; x < glyph.width; x++)
						sum += glyph.coverage[y * glyph.pitch + x];
				}
				EXPECT_LE(sum, 255u * glyph.width * glyph.height);
			});
		EXPECT_EQ(advance, drawn.StringWidth(text));
	}
}

}	// namespace


TEST(FontBrokenTest, CatalogueSkipsOrListsBrokenFilesAndUsingThemIsSafe)
{
	// Files FreeType cannot read as a font are left out by fontconfig.
	EXPECT_FALSE(listed("BrokenEmpty"));
	EXPECT_FALSE(listed("BrokenNoise"));
	// The one with good tables but noise for outlines and advances is listed.
	EXPECT_TRUE(listed("BrokenGlyph"));

	for (const Broken& broken : kBroken) {
		SCOPED_TRACE(broken.file);
		if (!listed(broken.family))
			continue;
		BFont font;
		ASSERT_EQ(font.SetFamilyAndStyle(broken.family, nullptr), B_OK);
		EXPECT_EQ(font.FileFormat(), B_TRUETYPE_WINDOWS);
		exercise(font);
	}
}


TEST(FontBrokenTest, FacesOfBrokenFilesFailToOpenOnce)
{
	for (const Broken& broken : kBroken) {
		SCOPED_TRACE(broken.file);
		std::string path = FontFolder() + "/" + broken.file;
		auto face = FontFaceCache::Default().Acquire(path, 0);
		int64 opens = FontFaceCache::Default().CountOpens();
		auto again = FontFaceCache::Default().Acquire(path, 0);
		EXPECT_EQ(again, face);
		EXPECT_EQ(FontFaceCache::Default().CountOpens(), opens);
		if (broken.damage == kEmpty || broken.damage == kRandomBytes) {
			EXPECT_EQ(face->Face(), nullptr);
		}
	}
	// A face index the file does not have, and a file that is not there.
	EXPECT_EQ(FontFaceCache::Default().Acquire(kDejaVuSans, 7)->Face(), nullptr);
	EXPECT_EQ(FontFaceCache::Default().Acquire("/nonexistent/font.ttf", 0)->Face(), nullptr);
}


TEST(FontBrokenTest, FontChangedOnDiskAfterItWasListed)
{
	// A good font is listed and measured, then overwritten in place behind fontconfig's back.
	count_font_families();	// the catalogue exists before the font is added
	Bytes good = Renamed(ReadFile(kDejaVuSans), "DejaVu Sans", "GlyphraDisk");
	std::string path = WriteFont("disk.ttf", good);
	ASSERT_TRUE(update_font_families(true));
	ASSERT_TRUE(listed("GlyphraDisk"));
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("GlyphraDisk", nullptr), B_OK);
	font.SetSize(30);
	float width = font.StringWidth("Hamburgefonstiv");
	EXPECT_GT(width, 100);

	struct Case {
		Damage damage;
	} cases[] = { { kTruncated }, { kRandomBytes }, { kEmpty }, { kGarbageTables } };
	for (const Case& c : cases) {
		SCOPED_TRACE(c.damage);
		Bytes damaged = Damaged(good, c.damage);
		FILE* file = fopen(path.c_str(), "r+b");
		ASSERT_NE(file, nullptr);
		fwrite(damaged.data(), 1, damaged.size(), file);
		fflush(file);
		ASSERT_EQ(ftruncate(fileno(file), damaged.size()), 0);
		fclose(file);

		// The face that is still open reads the damaged bytes; new glyphs fail to load.
		BPrivate::GlyphCache::Default().Clear();
		exercise(font);
		// A face opened afresh fails and the font measures as empty.
		FontFaceCache::Default().Clear();
		exercise(font);
		EXPECT_EQ(font.StringWidth("Hamburgefonstiv"), 0);
	}
	RemoveFont("disk.ttf");
	update_font_families(true);
}


TEST(FontBrokenTest, UpdateTakesAddedAndRemovedFontsIn)
{
	update_font_families(true);
	EXPECT_FALSE(update_font_families(false));
	EXPECT_FALSE(update_font_families(true));
	int32 families = count_font_families();

	WriteFont("added.ttf", Renamed(ReadFile(kDejaVuSans), "DejaVu Sans", "AGlyphraAdd"));
	EXPECT_TRUE(update_font_families(false));
	EXPECT_TRUE(update_font_families(false));	// checking takes nothing in
	EXPECT_FALSE(listed("AGlyphraAdd"));
	EXPECT_TRUE(update_font_families(true));
	EXPECT_FALSE(update_font_families(false));
	EXPECT_EQ(count_font_families(), families + 1);
	ASSERT_TRUE(listed("AGlyphraAdd"));

	BFont added;
	ASSERT_EQ(added.SetFamilyAndStyle("AGlyphraAdd", "Book"), B_OK);
	added.SetSize(20);
	float width = added.StringWidth("Refresh");
	EXPECT_GT(width, 0);
	BFont plain = *be_plain_font;
	uint32 plainCode = plain.FamilyAndStyle();

	RemoveFont("added.ttf");
	EXPECT_TRUE(update_font_families(true));
	EXPECT_EQ(count_font_families(), families);
	EXPECT_FALSE(listed("AGlyphraAdd"));
	// A font whose style is gone keeps its names but measures as empty and has no code.
	font_family family;
	added.GetFamilyAndStyle(&family, nullptr);
	EXPECT_STREQ(family, "AGlyphraAdd");
	EXPECT_EQ(added.StringWidth("Refresh"), 0);
	EXPECT_EQ(added.FamilyAndStyle(), 0xFFFFFFFFu);
	bool has = true;
	added.GetHasGlyphs("A", 1, &has);
	EXPECT_FALSE(has);
	// Fonts still installed carry on, with the codes of the new catalogue.
	EXPECT_GT(plain.StringWidth("Refresh"), 0);
	// The added family sorted first, so every family moved up by one when it went.
	EXPECT_EQ(plain.FamilyAndStyle(), plainCode - (1u << 16));
}
