// How the painter combines its source with the pixels below: drawing modes, patterns, alpha
// functions and glyph coverage.

#include <Canvas.h>

#include <gtest/gtest.h>

#include <cstdlib>

using BPrivate::Painter;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);

::testing::AssertionResult
Near(rgb_color actual, rgb_color expected, int tolerance = 0)
{
	if (std::abs(actual.red - expected.red) <= tolerance
		&& std::abs(actual.green - expected.green) <= tolerance
		&& std::abs(actual.blue - expected.blue) <= tolerance
		&& std::abs(actual.alpha - expected.alpha) <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "got (" << (int)actual.red << ", "
		<< (int)actual.green << ", " << (int)actual.blue << ", " << (int)actual.alpha
		<< "), expected (" << (int)expected.red << ", " << (int)expected.green << ", "
		<< (int)expected.blue << ", " << (int)expected.alpha << ")";
}

}

TEST(PainterModeTest, EveryModeOnOnePixel)
{
	const rgb_color below = make_color(100, 150, 200, 255);
	const rgb_color high = make_color(60, 200, 30, 255);
	const rgb_color low = make_color(10, 20, 30, 255);
	const rgb_color clear = make_color(100, 150, 200, 0);
	// Expected values worked out by hand from the mode descriptions in Painter.h.
	struct Case {
		drawing_mode mode;
		pattern p;
		rgb_color below, high;
		alpha_function function;
		rgb_color expected;
		int tolerance;
	} cases[] = {
		{ B_OP_COPY, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, high, 0 },
		{ B_OP_COPY, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, low, 0 },
		// Copy writes the colour's alpha byte as it is.
		{ B_OP_COPY, B_SOLID_HIGH, below, make_color(1, 2, 3, 7), B_ALPHA_OVERLAY,
			make_color(1, 2, 3, 7), 0 },
		{ B_OP_OVER, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, high, 0 },
		{ B_OP_OVER, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_ERASE, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, low, 0 },
		{ B_OP_ERASE, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_INVERT, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY,
			make_color(155, 105, 55, 255), 0 },
		{ B_OP_INVERT, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_ADD, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, make_color(160, 255, 230, 255),
			0 },
		{ B_OP_ADD, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, make_color(110, 170, 230, 255),
			0 },
		{ B_OP_SUBTRACT, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY,
			make_color(40, 0, 170, 255), 0 },
		{ B_OP_BLEND, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY,
			make_color(80, 175, 115, 255), 0 },
		// Brightness: below 141, high 139, low 19.
		{ B_OP_MIN, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, high, 0 },
		{ B_OP_MAX, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_MAX, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_SELECT, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, below, 0 },
		{ B_OP_SELECT, B_SOLID_HIGH, high, high, B_ALPHA_OVERLAY, low, 0 },
		{ B_OP_SELECT, B_SOLID_HIGH, low, high, B_ALPHA_OVERLAY, high, 0 },
		{ B_OP_ALPHA, B_SOLID_HIGH, below, high, B_ALPHA_OVERLAY, high, 0 },
		{ B_OP_ALPHA, B_SOLID_LOW, below, high, B_ALPHA_OVERLAY, below, 0 },
		// (60 * 64 + 100 * 191) / 255 = 90, (200 * 64 + 150 * 191) / 255 = 162.5,
		// (30 * 64 + 200 * 191) / 255 = 157.3.
		{ B_OP_ALPHA, B_SOLID_HIGH, below, make_color(60, 200, 30, 64), B_ALPHA_OVERLAY,
			make_color(90, 163, 157, 255), 1 },
		{ B_OP_ALPHA, B_SOLID_HIGH, below, make_color(60, 200, 30, 64), B_ALPHA_COMPOSITE,
			make_color(90, 163, 157, 255), 1 },
		// On a transparent pixel, composite gives the source colour; overlay still mixes.
		{ B_OP_ALPHA, B_SOLID_HIGH, clear, make_color(60, 200, 30, 64), B_ALPHA_COMPOSITE,
			make_color(60, 200, 30, 64), 0 },
		{ B_OP_ALPHA, B_SOLID_HIGH, clear, make_color(60, 200, 30, 64), B_ALPHA_OVERLAY,
			make_color(90, 163, 157, 64), 1 },
		{ B_OP_ALPHA, B_SOLID_HIGH, below, make_color(60, 200, 30, 0), B_ALPHA_OVERLAY,
			below, 0 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pattern "
			<< (int)c.p.data[0] << " function " << c.function);
		Canvas canvas(3, 3, c.below);
		Painter& painter = canvas.Painter();
		painter.SetDrawingMode(c.mode);
		painter.SetHighColor(c.high);
		painter.SetLowColor(low);
		painter.SetBlendingMode(B_PIXEL_ALPHA, c.function);
		painter.FillRect(BRect(1, 1, 1, 1), c.p);
		EXPECT_TRUE(Near(canvas.At(1, 1), c.expected, c.tolerance));
		EXPECT_TRUE(Near(canvas.At(0, 1), c.below));
		EXPECT_TRUE(Near(canvas.At(2, 2), c.below));
	}
}

TEST(PainterModeTest, PatternsRepeatFromTheViewOrigin)
{
	Canvas canvas(10, 4, kRed);
	Painter& painter = canvas.Painter();
	painter.SetHighColor(kBlack);
	painter.SetLowColor(kWhite);
	painter.FillRect(BRect(0, 0, 9, 1), B_MIXED_COLORS);
	for (int32 x = 0; x < 10; x++) {
		EXPECT_TRUE(canvas.Is(x, 0, x % 2 == 0 ? kBlack : kWhite)) << x;
		EXPECT_TRUE(canvas.Is(x, 1, x % 2 == 1 ? kBlack : kWhite)) << x;
	}

	// One pixel of origin moves the pattern with the view.
	painter.SetOrigin(BPoint(1, 2));
	painter.FillRect(BRect(-1, 0, 8, 0), B_MIXED_COLORS);
	for (int32 x = 0; x < 10; x++)
		EXPECT_TRUE(canvas.Is(x, 2, x % 2 == 1 ? kBlack : kWhite)) << x;

	// In B_OP_OVER the clear bits leave the pixels alone.
	painter.SetOrigin(BPoint(0, 0));
	painter.SetDrawingMode(B_OP_OVER);
	painter.FillRect(BRect(0, 3, 9, 3), B_MIXED_COLORS);
	for (int32 x = 0; x < 10; x++)
		EXPECT_TRUE(canvas.Is(x, 3, x % 2 == 1 ? kBlack : kRed)) << x;
}

// One glyph box of four columns and two rows over a red background.
TEST(PainterModeTest, GlyphCoverageInEachTextMode)
{
	const uint8 coverage[] = { 0, 128, 255, 0, 255, 64, 0, 255 };
	const Painter::Glyph glyph = { 2, 1, 4, 2, 4, coverage };
	struct Case {
		drawing_mode mode;
		rgb_color high;
		rgb_color expected[8];
	} cases[] = {
		// Inside the box the low colour (white) replaces the red, mixed with the high colour.
		{ B_OP_COPY, kBlack, { kWhite, make_color(127, 127, 127), kBlack, kWhite, kBlack,
			make_color(191, 191, 191), kWhite, kBlack } },
		// Blended onto the red that is there.
		{ B_OP_OVER, kBlack, { kRed, make_color(127, 0, 0), kBlack, kRed, kBlack,
			make_color(191, 0, 0), kRed, kBlack } },
		// Weight = alpha 128 x coverage.
		{ B_OP_ALPHA, make_color(0, 0, 0, 128), { kRed, make_color(191, 0, 0),
			make_color(127, 0, 0), kRed, make_color(127, 0, 0), make_color(223, 0, 0), kRed,
			make_color(127, 0, 0) } },
		// Moves towards the inverted pixel by coverage.
		{ B_OP_INVERT, kBlack, { kRed, make_color(127, 128, 128), make_color(0, 255, 255), kRed,
			make_color(0, 255, 255), make_color(191, 64, 64), kRed, make_color(0, 255, 255) } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "mode " << c.mode);
		Canvas canvas(8, 4, kRed);
		Painter& painter = canvas.Painter();
		painter.SetDrawingMode(c.mode);
		painter.SetHighColor(c.high);
		painter.SetLowColor(kWhite);
		painter.DrawGlyphs(&glyph, 1);
		for (int32 y = 0; y < 4; y++) {
			for (int32 x = 0; x < 8; x++) {
				bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
				rgb_color expected = inside ? c.expected[(y - 1) * 4 + (x - 2)] : kRed;
				expected.alpha = 255;
				EXPECT_TRUE(Near(canvas.At(x, y), expected, 1)) << x << ", " << y;
			}
		}
	}
}

TEST(PainterModeTest, OverlappingGlyphsAddTheirInk)
{
	// Two glyphs whose boxes overlap by two columns; the second's empty columns must not wipe
	// the first's ink in B_OP_COPY, and half inks add up to full ink.
	const uint8 left[] = { 255, 0, 128, 128 };
	const uint8 right[] = { 128, 128, 0, 0 };
	const Painter::Glyph glyphs[] = { { 0, 0, 4, 1, 4, left }, { 2, 0, 4, 1, 4, right } };
	for (drawing_mode mode : { B_OP_COPY, B_OP_OVER }) {
		SCOPED_TRACE(mode);
		Canvas canvas(7, 1, kRed);
		canvas.Painter().SetDrawingMode(mode);
		canvas.Painter().SetHighColor(kBlack);
		canvas.Painter().DrawGlyphs(glyphs, 2);
		EXPECT_TRUE(canvas.Is(0, 0, kBlack));
		EXPECT_TRUE(canvas.Is(2, 0, kBlack));
		EXPECT_TRUE(canvas.Is(3, 0, kBlack));
		EXPECT_TRUE(canvas.Is(1, 0, mode == B_OP_COPY ? kWhite : kRed));
		EXPECT_TRUE(canvas.Is(4, 0, mode == B_OP_COPY ? kWhite : kRed));
		EXPECT_TRUE(canvas.Is(6, 0, kRed));
	}

	// Clipping cuts the glyph boxes too.
	Canvas canvas(7, 1, kRed);
	BRegion clip(BRect(0, 0, 2, 0));
	canvas.Painter().SetClipping(&clip);
	canvas.Painter().DrawGlyphs(glyphs, 2);
	EXPECT_TRUE(canvas.Is(1, 0, kWhite));
	EXPECT_TRUE(canvas.Is(3, 0, kRed));
	EXPECT_TRUE(canvas.Is(4, 0, kRed));
}
