// Broken font files and changes to the installed fonts: errors or defaults, never a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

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
	// Rendered ahead on the worker threads, each with a face of its own.
	uint32 codes[127];
	for (int c = 1; c < 128; c++)
		codes[c - 1] = c;
	BFont large = font;
	large.SetSize(40);
	large.PrepareGlyphs(codes, 127);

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


// A face reads its file through a few blocks of it: whatever the reads, they give the file's
// bytes, short only at its end; a file cut short meanwhile reads short beyond what the blocks
// kept.
TEST(FontBrokenTest, FaceReadsGiveTheFilesBytesThroughItsBlocks)
{
	Bytes bytes = ReadFile(kDejaVuSans);
	std::string path = WriteFont("reads.ttf", bytes);
	auto face = FontFaceCache::Default().Acquire(path, 0);
	ASSERT_NE(face->Face(), nullptr);
	const unsigned long size = bytes.size();
	const unsigned long block = BPrivate::FontFace::kReadBlockSize;
	struct Case {
		const char* what;
		unsigned long offset;
		unsigned long count;
	} cases[] = {
		{ "start", 0, 12 },
		{ "inside a block read before", 4, 100 },
		{ "across two blocks", block - 3, 10 },
		{ "larger than a block", 1000, 3 * block + 5 },
		{ "far into the file", size / 2, 700 },
		{ "back to the start", 2, 2 },
		{ "up to the end", size - 20, 20 },
		{ "past the end", size - 5, 40 },
		{ "beyond the end", size + 10, 4 },
	};
	std::vector<unsigned char> got;
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		got.assign(test.count, 0xEE);
		std::lock_guard<std::mutex> lock(face->Lock());
		unsigned long read = face->_Read(test.offset, got.data(), test.count);
		unsigned long expected = test.offset >= size ? 0 : std::min(test.count, size - test.offset);
		ASSERT_EQ(read, expected);
		EXPECT_EQ(memcmp(got.data(), bytes.data() + std::min(test.offset, size), read), 0);
	}

	// Cut to half: the blocks may still give the old bytes they hold (as FreeType's tables read
	// before do); anything else comes from the file as it is now, short beyond its end.
	ASSERT_EQ(truncate(path.c_str(), off_t(size / 2)), 0);
	{
		std::lock_guard<std::mutex> lock(face->Lock());
		got.assign(64, 0);
		EXPECT_EQ(face->_Read(size * 3 / 4, got.data(), 64), 0u);
		EXPECT_EQ(face->_Read(size / 2 - 4 * block - 16, got.data(), 64), 64u);
		EXPECT_EQ(memcmp(got.data(), bytes.data() + size / 2 - 4 * block - 16, 64), 0);
	}
	FontFaceCache::Default().Clear();
	RemoveFont("reads.ttf");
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
