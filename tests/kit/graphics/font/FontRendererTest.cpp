// RenderString: glyph placement, agreement with StringWidth, and the glyph cache.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <Font.h>
#include <FontRenderer.h>

#include "FontFixtures.h"
#include "FontFaceCache.h"
#include "GlyphCache.h"

using BPrivate::GlyphBitmap;
using BPrivate::GlyphCache;
using BPrivate::RenderString;

namespace {

// The comma operator runs UsePrivateFontFolder while this file's statics are initialised, ahead of
// the tests, and then yields true to give the constant a value.
const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

struct Drawn {
	int32 x, y, width, height;
	uint32 ink;	// sum of the coverage
	bool binary;	// every coverage value is 0 or 255
};

// Runs RenderString over text up to its NUL and turns each callback into a Drawn, in the order the
// glyphs arrive. Only numbers are kept, so no result refers to a bitmap after its callback has
// returned.
std::vector<Drawn>
render(const BFont& font, const char* text, float x, float y, float* advance = nullptr,
	const escapement_delta* delta = nullptr)
{
	std::vector<Drawn> drawn;
	float result = RenderString(font, text, -1, x, y,
		[&](const GlyphBitmap& glyph, int32 px, int32 py) {
			// binary starts out true and ink at 0, so a bitmap without pixels would count as
			// binary with no ink.
			Drawn d { px, py, glyph.width, glyph.height, 0, true };
			for (int32 row = 0; row < glyph.height; row++) {
				for (int32 column = 0; column < glyph.width; column++) {
					// Rows are pitch bytes apart, which need not equal the width, so the index
					// must not be built from width.
					uint8 value = glyph.coverage[row * glyph.pitch + column];
					d.ink += value;
					d.binary = d.binary && (value == 0 || value == 255);
				}
			}
			drawn.push_back(d);
		}, delta);
	if (advance != nullptr)
		*advance = result;
	return drawn;
}

BFont
font_of(const char* family, const char* style, float size)
{
	BFont font;
	// EXPECT, not ASSERT: ASSERT returns without a value and cannot be used in a function that
	// returns a BFont.
	EXPECT_EQ(font.SetFamilyAndStyle(family, style), B_OK);
	font.SetSize(size);
	return font;
}

}	// namespace


TEST(FontRendererTest, AdvanceEqualsStringWidth)
{
	const char* text = "Love is all around! AVAWAY \xC3\xA9\xE2\x82\xAC";
	// The first number is added after a character with ink, the second after a space.
	escapement_delta delta = { 0.5f, 3 };
	for (const char* family : { "DejaVu Sans", "Nimbus Sans", "C059", "Liberation Mono" }) {
		for (uint8 spacing : { B_CHAR_SPACING, B_STRING_SPACING, B_BITMAP_SPACING,
				B_FIXED_SPACING }) {
			for (float size : { 9.0f, 12.5f, 40.0f }) {
				BFont font;
				font.SetFamilyAndStyle(family, nullptr);
				font.SetSize(size);
				font.SetSpacing(spacing);
				float advance;
				// The fractional start must not leak into the advance, which is compared with a
				// width that knows no position.
				render(font, text, 10.3f, 20, &advance);
				EXPECT_FLOAT_EQ(advance, font.StringWidth(text))
					<< family << " spacing " << int(spacing) << " size " << size;
				EXPECT_GT(advance, 0);

				// The delta adds per character: 24 characters and 5 spaces.
				float spread;
				render(font, text, 0, 0, &spread, &delta);
				// Only string spacing promises the plain sum here: 24 * 0.5 + 5 * 3 = 27. The
				// other modes still draw with the delta, but their result is not compared.
				if (spacing == B_STRING_SPACING) {
					EXPECT_NEAR(spread - advance, 24 * 0.5f + 5 * 3, 1e-3);
				}
			}
		}
	}
}


TEST(FontRendererTest, CharSpacingLooksTheSameAtEveryX)
{
	BFont font = font_of("DejaVu Serif", "Book", 15);
	font.SetSpacing(B_CHAR_SPACING);
	std::vector<Drawn> reference = render(font, "Hamburgefonstiv", 100, 50);
	ASSERT_EQ(reference.size(), 15u);
	// All three round to pixel 100, the last one upwards from the half. Equal ink shows that the
	// fraction does not change the rasterised shape either.
	for (float x : { 100.2f, 100.49f, 99.5f }) {
		std::vector<Drawn> drawn = render(font, "Hamburgefonstiv", x, 50);
		ASSERT_EQ(drawn.size(), reference.size());
		for (size_t i = 0; i < drawn.size(); i++) {
			EXPECT_EQ(drawn[i].x, reference[i].x) << x;
			EXPECT_EQ(drawn[i].ink, reference[i].ink) << x;
		}
	}
	// Moving by whole pixels moves every glyph by as much; y rounds to the nearest row.
	std::vector<Drawn> moved = render(font, "Hamburgefonstiv", 107, 53.4f);
	// 107 - 100 gives 7 columns; 53.4 rounds to 53, which is 3 rows below 50.
	for (size_t i = 0; i < moved.size(); i++) {
		EXPECT_EQ(moved[i].x, reference[i].x + 7);
		EXPECT_EQ(moved[i].y, reference[i].y + 3);
	}
}


TEST(FontRendererTest, GlyphsSitOnTheBaselineAlongThePen)
{
	BFont font = font_of("Liberation Sans", "Regular", 30);
	font.SetSpacing(B_STRING_SPACING);
	float advance;
	std::vector<Drawn> drawn = render(font, "Ab  c", 40, 100, &advance);
	ASSERT_EQ(drawn.size(), 3u);	// spaces have no ink
	font_height height;
	font.GetHeight(&height);
	for (const Drawn& d : drawn) {
		EXPECT_GT(d.ink, 0u);
		// The two pixels of slack on either side leave room for outlines that reach slightly past
		// the pen and for soft edges.
		EXPECT_GE(d.x, 38);
		EXPECT_LE(d.x + d.width, 40 + advance + 2);
		EXPECT_GE(d.y, 100 - height.ascent - 1);
		EXPECT_LE(d.y + d.height, 101);	// none of "Abc" descends
	}
	EXPECT_LT(drawn[0].x, drawn[1].x);
	// The two spaces keep the box of "b" clear of "c". For "A" and "b" only the left edges are
	// compared, as neighbouring boxes may touch.
	EXPECT_LT(drawn[1].x + drawn[1].width, drawn[2].x);

	EXPECT_EQ(render(font, "", 0, 0, &advance).size(), 0u);
	EXPECT_EQ(advance, 0);
	EXPECT_EQ(RenderString(font, nullptr, -1, 0, 0, [](const GlyphBitmap&, int32, int32) {}), 0);
	// A length cuts the text; a NUL ends it early.
	EXPECT_EQ(RenderString(font, "Abc", 1, 0, 0, [](const GlyphBitmap&, int32, int32) {}),
		font.StringWidth("A"));
	EXPECT_EQ(RenderString(font, "A\0bc", 4, 0, 0, [](const GlyphBitmap&, int32, int32) {}),
		font.StringWidth("A"));
}


TEST(FontRendererTest, ShearRotationAndAntialiasing)
{
	BFont font = font_of("DejaVu Sans", "Book", 40);
	std::vector<Drawn> upright = render(font, "l", 0, 100);
	ASSERT_EQ(upright.size(), 1u);
	EXPECT_FALSE(upright[0].binary);

	// Leaning right makes the stroke's box wider without changing the advance.
	BFont sheared = font;
	sheared.SetShear(60);
	float advance;
	std::vector<Drawn> leaning = render(sheared, "l", 0, 100, &advance);
	ASSERT_EQ(leaning.size(), 1u);
	// Shear 90 is upright, so 60 leans by 30 degrees: a stroke 30 pixels tall would gain about 30
	// * tan 30 = 17 pixels, well over the 10 asked for.
	EXPECT_GT(leaning[0].width, upright[0].width + 10);
	EXPECT_EQ(advance, font.StringWidth("l"));

	// A quarter turn counter-clockwise: the pen goes up the screen.
	BFont turned = font;
	turned.SetRotation(90);
	std::vector<Drawn> column = render(turned, "ll", 200, 200, &advance);
	ASSERT_EQ(column.size(), 2u);
	EXPECT_NEAR(column[0].x, column[1].x, 1);
	// Screen y grows downwards, so the second letter, further up, has the smaller y.
	EXPECT_LT(column[1].y, column[0].y - 5);
	EXPECT_GT(column[0].width, column[0].height);	// the stroke lies flat
	EXPECT_EQ(advance, font.StringWidth("ll"));

	// Type 1 and CFF advances come from loading the glyph; a rotation set on the face for
	// drawing must not turn them. Fresh faces, so the first advance is taken while rotated.
	for (const char* family : { "Nimbus Sans", "C059" }) {
		BPrivate::FontFaceCache::Default().Clear();
		BFont outline;
		outline.SetFamilyAndStyle(family, nullptr);
		outline.SetSize(40);
		outline.SetRotation(90);
		float rotated = RenderString(outline, "Wolf", -1, 0, 0,
			[](const GlyphBitmap&, int32, int32) {});
		outline.SetRotation(0);
		EXPECT_EQ(rotated, outline.StringWidth("Wolf")) << family;
		// Equality alone would also hold if both widths were 0, so a lower bound goes with it.
		EXPECT_GT(rotated, 60) << family;
	}

	BFont aliased = font;
	aliased.SetFlags(B_DISABLE_ANTIALIASING);
	std::vector<Drawn> binary = render(aliased, "l", 0, 100);
	ASSERT_EQ(binary.size(), 1u);
	EXPECT_TRUE(binary[0].binary);
}


TEST(FontRendererTest, SizesWithoutGlyphsStillAdvance)
{
	struct Case {
		float size;
		bool drawn;
	} cases[] = { { 0, false }, { -3, false }, { NAN, false }, { 1000, true }, { 6000, false } };
	// Size 1000 must still be drawn and 6000 must not, yet both have to report the width
	// StringWidth gives.
	for (const Case& c : cases) {
		BFont font = font_of("DejaVu Sans", "Book", c.size);
		float advance;
		std::vector<Drawn> drawn = render(font, "W", 0, 0, &advance);
		EXPECT_EQ(!drawn.empty(), c.drawn) << c.size;
		// NaN never equals itself, so the NAN case passes only if both calls return a real number.
		EXPECT_EQ(advance, font.StringWidth("W")) << c.size;
	}
}


TEST(FontRendererTest, GlyphCacheIsSharedAndBounded)
{
	GlyphCache& cache = GlyphCache::Default();
	// The default cache is shared by the whole process. Without clearing it, glyphs from earlier
	// tests would spoil the exact counts below.
	cache.Clear();
	BFont font = font_of("Nimbus Sans", "Regular", 18);
	render(font, "abcabc", 0, 0);
	EXPECT_EQ(cache.CountGlyphs(), 3u);
	int64 hits = cache.CountHits();
	render(font, "cab", 5, 5);
	// The same three glyphs in another order and at another place all hit, so neither belongs to
	// the cache key. Hits are compared as a difference because only the glyph count is known to
	// start from zero.
	EXPECT_EQ(cache.CountHits(), hits + 3);
	EXPECT_EQ(cache.CountGlyphs(), 3u);

	// Many sizes of many glyphs: the cache stays within its bounds.
	for (float size = 20; size < 400; size += 7) {
		BFont big = font;
		big.SetSize(size);
		render(big, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0);
	}
	EXPECT_LE(cache.CountBytes(), GlyphCache::kMaxBytes);
	EXPECT_LE(cache.CountGlyphs(), GlyphCache::kMaxGlyphs);
	// 55 sizes of 26 letters ask for 1430 glyphs. The lower bound makes sure the limits are not
	// kept by holding next to nothing.
	EXPECT_GT(cache.CountGlyphs(), 100u);
}
