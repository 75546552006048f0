// BFont::PrepareGlyphs: glyphs rendered ahead on the worker threads are the very glyphs that
// drawing would render, under the key that drawing looks for.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <Font.h>
#include <FontRenderer.h>

#include "FontFaceCache.h"
#include "FontFixtures.h"
#include "GlyphCache.h"

using BPrivate::GlyphBitmap;
using BPrivate::GlyphCache;

namespace {

const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

// Letters and digits, every one with ink, no two the same glyph.
const char kText[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::vector<uint32>
codes_of(const char* text)
{
	return std::vector<uint32>(text, text + strlen(text));
}

// Every glyph drawn: where it went and a hash of its coverage.
std::vector<uint64>
drawn(const BFont& font, float scale)
{
	std::vector<uint64> result;
	BPrivate::RenderString(font, kText, -1, 10.25f, 50,
		[&](const GlyphBitmap& glyph, int32 px, int32 py) {
			uint64 hash = 14695981039346656037ull;
			for (int32 row = 0; row < glyph.height; row++) {
				for (int32 column = 0; column < glyph.width; column++)
					hash = (hash ^ glyph.coverage[row * glyph.pitch + column]) * 1099511628211ull;
			}
			result.insert(result.end(), { uint64(px), uint64(py), uint64(glyph.width),
				uint64(glyph.height), hash });
		}, nullptr, scale);
	return result;
}

struct Variant {
	const char* name;
	float shear;
	float rotation;
	uint32 flags;
	float scale;
};

const Variant kVariants[] = {
	{ "upright", 90, 0, 0, 1 },
	{ "sheared", 60, 0, 0, 1 },
	{ "rotated", 90, 30, 0, 1 },
	{ "not anti-aliased", 90, 0, B_DISABLE_ANTIALIASING, 1 },
	{ "scale 2", 90, 0, 0, 2 },
};

}	// namespace


// TrueType (hinted by its own instructions or the auto-hinter), Type 1 and CFF outlines, with
// each transform and mode the key carries: drawing after PrepareGlyphs renders nothing anew
// and draws the same pixels as drawing alone.
TEST(GlyphPrerenderTest, PreparedGlyphsAreTheOnesDrawingRenders)
{
	GlyphCache& cache = GlyphCache::Default();
	std::vector<uint32> codes = codes_of(kText);
	for (const char* family : { "DejaVu Sans", "Nimbus Sans", "C059" }) {
		for (const Variant& v : kVariants) {
			SCOPED_TRACE(std::string(family) + ", " + v.name);
			BFont font;
			ASSERT_EQ(font.SetFamilyAndStyle(family, nullptr), B_OK);
			font.SetSize(23.5f);
			font.SetShear(v.shear);
			font.SetRotation(v.rotation);
			font.SetFlags(v.flags);

			cache.Clear();
			std::vector<uint64> alone = drawn(font, v.scale);
			ASSERT_FALSE(alone.empty());

			cache.Clear();
			font.PrepareGlyphs(codes.data(), int32(codes.size()), v.scale);
			EXPECT_EQ(cache.CountGlyphs(), codes.size());
			int64 misses = cache.CountMisses();
			EXPECT_EQ(drawn(font, v.scale), alone);
			EXPECT_EQ(cache.CountMisses(), misses) << "glyphs drawing rendered anew";
		}
	}
}


// A few missing glyphs are rendered by the caller alone, the same way; code points the font
// has no glyph for, repeats and nothing at all are fine.
TEST(GlyphPrerenderTest, FewGlyphsRepeatsAndNone)
{
	GlyphCache& cache = GlyphCache::Default();
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
	font.SetSize(31);
	cache.Clear();
	font.PrepareGlyphs(nullptr, 5);
	font.PrepareGlyphs(codes_of("A").data(), 0);
	EXPECT_EQ(cache.CountGlyphs(), 0u);

	std::vector<uint32> codes = codes_of("AAAB");
	codes.push_back(0x10FFFF);	// no glyph: the font's missing glyph
	font.PrepareGlyphs(codes.data(), int32(codes.size()));
	EXPECT_EQ(cache.CountGlyphs(), 3u);
	int64 misses = cache.CountMisses();
	BPrivate::RenderString(font, "AB", -1, 0, 0, [](const GlyphBitmap&, int32, int32) {});
	EXPECT_EQ(cache.CountMisses(), misses);
}


// Several threads preparing and drawing the same and different fonts at once, while the faces
// are closed under them: each gets the glyphs it would have drawn alone. (Under
// ThreadSanitizer this is where a face used by two threads at once shows.)
TEST(GlyphPrerenderTest, SeveralThreadsAtOnce)
{
	const char* families[] = { "DejaVu Sans", "DejaVu Sans", "Nimbus Sans", "C059" };
	std::vector<BFont> fonts;
	std::vector<std::vector<uint64>> expected;
	for (const char* family : families) {
		BFont font;
		ASSERT_EQ(font.SetFamilyAndStyle(family, nullptr), B_OK);
		font.SetSize(27);
		GlyphCache::Default().Clear();
		expected.push_back(drawn(font, 1));
		fonts.push_back(font);
	}
	GlyphCache::Default().Clear();

	std::vector<uint32> codes = codes_of(kText);
	std::vector<std::vector<std::vector<uint64>>> results(fonts.size());
	std::vector<std::thread> threads;
	for (size_t i = 0; i < fonts.size(); i++) {
		threads.emplace_back([&, i] {
			for (int round = 0; round < 20; round++) {
				BFont font = fonts[i];
				font.SetSize(27 + (round % 4) * 0.5f);
				font.PrepareGlyphs(codes.data(), int32(codes.size()));
				if (round % 4 == 0)
					results[i].push_back(drawn(font, 1));
			}
		});
	}
	std::thread closer([] {
		for (int round = 0; round < 10; round++) {
			BPrivate::FontFaceCache::Default().Clear();
			std::this_thread::yield();
		}
	});
	for (std::thread& thread : threads)
		thread.join();
	closer.join();
	for (size_t i = 0; i < fonts.size(); i++) {
		for (const std::vector<uint64>& result : results[i])
			EXPECT_EQ(result, expected[i]) << families[i];
	}
}
