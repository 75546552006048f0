// Drawing bitmaps: placement by the pixel rule, the transparent colour, alpha, scaling.

#include <Bitmap.h>
#include <Canvas.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using BPrivate::Painter;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);

// Calls the function for each pixel and stores the packed result, stepping rows by BytesPerRow so
// that padding does no harm. It writes four bytes per pixel, so the colour space must be a 32-bit
// one. EXPECT_TRUE is used because the ASSERT macros return without a value, which a function with
// a result can't do.
std::unique_ptr<BBitmap>
MakeBitmap(int32 width, int32 height, color_space space,
	rgb_color (*color)(int32 x, int32 y))
{
	std::unique_ptr<BBitmap> bitmap(new BBitmap(BRect(0, 0, width - 1, height - 1), space));
	EXPECT_TRUE(bitmap->IsValid());
	for (int32 y = 0; y < height; y++) {
		uint32* row = reinterpret_cast<uint32*>(static_cast<uint8*>(bitmap->Bits())
			+ y * bitmap->BytesPerRow());
		for (int32 x = 0; x < width; x++)
			row[x] = Canvas::Pack(color(x, y));
	}
	return bitmap;
}

// Gives each pixel of a small bitmap its own colour, so a shift by one column or row is noticed.
// Coordinates up to 36 fit in a byte (36 * 7 = 252). Alpha 200 shows whether the fourth byte was
// copied.
rgb_color
Gradient(int32 x, int32 y)
{
	return make_color(x * 7, y * 7, 100, 200);
}

// The largest difference over the four channels, alpha included. The bytes are promoted to int
// before subtracting, so a negative difference reaches abs intact.
int
Distance(rgb_color a, rgb_color b)
{
	return std::max({ std::abs(a.red - b.red), std::abs(a.green - b.green),
		std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha) });
}

}

TEST(PainterBitmapTest, ABitmapLandsOnThePixelOfItsCorner)
{
	std::unique_ptr<BBitmap> icon = MakeBitmap(32, 32, B_RGBA32, Gradient);
	// The sum of position and origin is rounded with halves going up: 9.5 gives 10, and 2 + 4.5 =
	// 6.5 gives 7. The value 0.49999997f must stay at 0, though adding 0.5 to it in float
	// arithmetic would round to 1.
	struct Case {
		BPoint where;
		BPoint origin;
		int32 left, top;
	} cases[] = {
		{ BPoint(9.5f, 5), BPoint(0, 0), 10, 5 },
		{ BPoint(0.49999997f, 0), BPoint(0, 0), 0, 0 },
		{ BPoint(2, 3), BPoint(4.5f, 0), 7, 3 },
		{ BPoint(-20, 30), BPoint(0, 0), -20, 30 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.where.x << ", " << c.where.y);
		Canvas canvas(50, 50, kRed);
		canvas.Painter().SetOrigin(c.origin);
		canvas.Painter().DrawBitmap(icon->Image(), c.where);
		int wrong = 0;
		for (int32 y = 0; y < 50; y++) {
			for (int32 x = 0; x < 50; x++) {
				// With left = -20 only source columns 20 to 31 are visible, so canvas pixel (0,
				// 30) must show Gradient(20, 0). The part cut off must not shift the rest.
				bool inside = x >= c.left && x < c.left + 32 && y >= c.top && y < c.top + 32;
				// B_OP_COPY copies all four bytes.
				rgb_color expected = inside ? Gradient(x - c.left, y - c.top)
					: make_color(255, 0, 0, 255);
				// Mismatches are counted, so a misplaced bitmap reports one failure per case and
				// not up to 2500.
				wrong += canvas.At(x, y) != expected;
			}
		}
		EXPECT_EQ(wrong, 0);
	}
}

TEST(PainterBitmapTest, OverSkipsExactlyTheTransparentColour)
{
	// Pixel 1 is a grey with alpha 255 that must be drawn in B_OP_OVER as well: only the exact
	// transparent value is skipped, not a similar colour. B_OP_COPY skips nothing, so there pixel
	// 0 replaces the red.
	std::unique_ptr<BBitmap> bitmap = MakeBitmap(3, 1, B_RGB32, [](int32 x, int32) {
		if (x == 0)
			return B_TRANSPARENT_32_BIT;
		if (x == 1)
			return make_color(77, 77, 77, 255);
		return make_color(0, 0, 255);
	});
	for (drawing_mode mode : { B_OP_OVER, B_OP_COPY }) {
		SCOPED_TRACE(mode);
		Canvas canvas(3, 1, kRed);
		canvas.Painter().SetDrawingMode(mode);
		canvas.Painter().DrawBitmap(bitmap->Image(), B_ORIGIN);
		EXPECT_TRUE(canvas.Is(0, 0, mode == B_OP_OVER ? kRed : make_color(77, 77, 77)));
		EXPECT_TRUE(canvas.Is(1, 0, make_color(77, 77, 77)));
		EXPECT_TRUE(canvas.Is(2, 0, make_color(0, 0, 255)));
	}
}

TEST(PainterBitmapTest, AlphaBlendsByThePixelsOrTheHighColoursAlpha)
{
	std::unique_ptr<BBitmap> bitmap = MakeBitmap(2, 1, B_RGBA32, [](int32 x, int32) {
		return x == 0 ? make_color(0, 0, 0, 128) : make_color(0, 0, 0, 0);
	});
	Canvas canvas(2, 2, kWhite);
	Painter& painter = canvas.Painter();
	painter.SetDrawingMode(B_OP_ALPHA);
	painter.DrawBitmap(bitmap->Image(), BPoint(0, 0));
	// Black at alpha 128 leaves 255 * (255 - 128) / 255 = 127 of the white. The second pixel has
	// alpha 0 and leaves the white untouched.
	EXPECT_LE(Distance(canvas.At(0, 0), make_color(127, 127, 127)), 1);
	EXPECT_TRUE(canvas.Is(1, 0, kWhite));

	painter.SetHighColor(make_color(0, 0, 0, 64));
	// With constant alpha the 64 of the high colour replaces the alpha of the pixels: both become
	// 255 * 191 / 255 = 191, even the one whose own alpha is 0. The draw goes to row 1, which the
	// first one left white.
	painter.SetBlendingMode(B_CONSTANT_ALPHA, B_ALPHA_OVERLAY);
	painter.DrawBitmap(bitmap->Image(), BPoint(0, 1));
	EXPECT_LE(Distance(canvas.At(0, 1), make_color(191, 191, 191)), 1);
	EXPECT_LE(Distance(canvas.At(1, 1), make_color(191, 191, 191)), 1);
}

// The drag image of the font list: a B_RGB32 bitmap filled in B_OP_COPY with a colour of
// alpha 196, then drawn with B_OP_ALPHA, shows at 196 / 255.
TEST(PainterBitmapTest, AlphaWrittenByCopyCarriesIntoAlphaDrawing)
{
	BBitmap image(BRect(0, 0, 9, 9), B_RGB32, true);
	ASSERT_TRUE(image.IsValid());
	// This painter writes straight into the bitmap's own pixels, so the fourth byte is there to be
	// read when the bitmap is drawn below, although B_RGB32 is not an alpha format.
	Painter onBitmap(&image.Image());
	onBitmap.SetHighColor(make_color(0, 0, 255, 196));
	onBitmap.FillRect(image.Bounds());

	Canvas canvas(10, 10, kWhite);
	canvas.Painter().SetDrawingMode(B_OP_ALPHA);
	canvas.Painter().DrawBitmap(image.Image(), B_ORIGIN);
	// 255 * 59 / 255 = 59 for red and green, blue stays 255.
	EXPECT_LE(Distance(canvas.At(5, 5), make_color(59, 59, 255)), 1);
}

TEST(PainterBitmapTest, ScalingPicksOrBlendsSourcePixels)
{
	// Nearest: twice as large repeats each pixel in a 2 x 2 block; a third as large takes the
	// pixels under the destination pixels' centres (1 and 4 of 0 ... 5).
	std::unique_ptr<BBitmap> bitmap = MakeBitmap(6, 6, B_RGBA32, Gradient);
	Canvas big(12, 12, kRed);
	// Both edges of a rectangle count, so 0 to 5 is six pixels and 0 to 11 is twelve, an exact
	// factor of two. Treating them as widths 5 and 11 would give 2.2 and break the even blocks.
	big.Painter().DrawBitmap(bitmap->Image(), BRect(0, 0, 5, 5), BRect(0, 0, 11, 11));
	for (int32 y = 0; y < 12; y++)
		for (int32 x = 0; x < 12; x++)
			EXPECT_EQ(big.At(x, y), Gradient(x / 2, y / 2)) << x << ", " << y;

	Canvas small(2, 2, kRed);
	// Each destination pixel spans three source pixels: the centres 0.5 and 1.5 map to 1.5 and
	// 4.5, which lie in pixels 1 and 4.
	small.Painter().DrawBitmap(bitmap->Image(), BRect(0, 0, 5, 5), BRect(0, 0, 1, 1));
	EXPECT_EQ(small.At(0, 0), Gradient(1, 1));
	EXPECT_EQ(small.At(1, 1), Gradient(4, 4));

	// Bilinear between black and white: the destination centres fall at 0.25, 0.75, 1.25 and
	// 1.75 source pixels; edges repeat outwards.
	std::unique_ptr<BBitmap> ramp = MakeBitmap(2, 1, B_RGB32, [](int32 x, int32) {
		return x == 0 ? make_color(0, 0, 0) : make_color(255, 255, 255);
	});
	Canvas smooth(4, 1, kRed);
	smooth.Painter().DrawBitmap(ramp->Image(), BRect(0, 0, 1, 0), BRect(0, 0, 3, 0),
		B_FILTER_BITMAP_BILINEAR);
	// The source centres are at 0.5 and 1.5. Position 0.75 is a quarter of the way, so 255 / 4
	// gives 64, and 1.25 is three quarters, giving 191. The outer two lie beyond the centres and
	// keep the pure colours.
	const int expected[] = { 0, 64, 191, 255 };
	for (int32 x = 0; x < 4; x++)
		EXPECT_LE(std::abs(smooth.At(x, 0).red - expected[x]), 2) << x;

	// Alpha scaling blends premultiplied colours: the transparent green pixel adds no green.
	std::unique_ptr<BBitmap> edge = MakeBitmap(2, 1, B_RGBA32, [](int32 x, int32) {
		return x == 0 ? make_color(255, 0, 0, 255) : make_color(0, 255, 0, 0);
	});
	Canvas blended(4, 1, kWhite);
	blended.Painter().SetDrawingMode(B_OP_ALPHA);
	blended.Painter().DrawBitmap(edge->Image(), BRect(0, 0, 1, 0), BRect(0, 0, 3, 0),
		B_FILTER_BITMAP_BILINEAR);
	for (int32 x = 0; x < 4; x++) {
		rgb_color c = blended.At(x, 0);
		// At x = 1 the red pixel weighs 3/4, giving premultiplied red 191 and alpha 191. The white
		// below adds 64 to each channel, so red is 255 and green and blue are both 64. Blending
		// without premultiplying would let green rise above blue.
		EXPECT_EQ(c.red, 255) << x;
		EXPECT_EQ(c.green, c.blue) << x;
	}
	EXPECT_LE(blended.At(0, 0).green, 1);
	EXPECT_TRUE(blended.Is(3, 0, kWhite));
}

TEST(PainterBitmapTest, SourceOutsideTheBitmapAndClippingCutTheDrawing)
{
	std::unique_ptr<BBitmap> bitmap = MakeBitmap(4, 4, B_RGBA32, Gradient);
	Canvas canvas(20, 20, kRed);
	// Two columns of the source lie left of the bitmap: they are not drawn, the rest stays
	// in place.
	canvas.Painter().DrawBitmap(bitmap->Image(), BRect(-2, 0, 3, 3), BRect(10, 10, 15, 13));
	// Six source columns map onto six destination columns, so the scale is 1 and source column 0
	// lands on column 12. Columns 10 and 11 stand for source columns -2 and -1 and keep the
	// background.
	for (int32 x = 10; x <= 15; x++) {
		if (x < 12)
			EXPECT_TRUE(canvas.Is(x, 10, kRed)) << x;
		else
			EXPECT_EQ(canvas.At(x, 10), Gradient(x - 12, 0)) << x;
	}

	BRegion clip(BRect(0, 0, 1, 19));
	for (drawing_mode mode : { B_OP_COPY, B_OP_OVER, B_OP_ALPHA }) {
		for (bool scaled : { false, true }) {
			SCOPED_TRACE(testing::Message() << "mode " << mode << " scaled " << scaled);
			Canvas clipped(8, 8, kRed);
			clipped.Painter().SetClipping(&clip);
			clipped.Painter().SetDrawingMode(mode);
			clipped.Painter().DrawBitmap(bitmap->Image(), BRect(0, 0, 3, 3),
				scaled ? BRect(0, 0, 7, 7) : BRect(0, 0, 3, 3));
			// A pixel inside the clip has to change, or the loop below would also pass if nothing
			// were drawn at all.
			EXPECT_FALSE(clipped.Is(1, 1, kRed));
			for (int32 y = 0; y < 8; y++)
				for (int32 x = 2; x < 8; x++)
					EXPECT_TRUE(clipped.Is(x, y, kRed)) << x << ", " << y;
		}
	}
}

TEST(PainterBitmapTest, HugeOrUnusableBitmapsAreHarmless)
{
	std::unique_ptr<BBitmap> bitmap = MakeBitmap(2, 2, B_RGBA32, Gradient);
	// Scaled up to far beyond the buffer: only the visible part is resampled.
	for (drawing_mode mode : { B_OP_COPY, B_OP_OVER, B_OP_ALPHA, B_OP_ADD }) {
		Canvas canvas(16, 16, kRed);
		canvas.Painter().SetDrawingMode(mode);
		canvas.Painter().DrawBitmap(bitmap->Image(), BRect(0, 0, 1, 1),
			BRect(-1e7f, -1e7f, 1e7f, 1e7f));
		// Each source pixel has blue 100, so the red background changes in all four modes. In
		// B_OP_ADD the red channel is already full, and blue is what gives the drawing away.
		EXPECT_FALSE(canvas.Is(8, 8, kRed)) << mode;
	}

	Canvas canvas(4, 4, kRed);
	Painter& painter = canvas.Painter();
	// The calls below cover an image without pixels, an invalid bitmap, a format other than
	// 32-bit, a NaN edge and a source rectangle wholly outside the 2 x 2 bitmap. All share one
	// canvas, which must still be entirely red at the end.
	BBitmap invalid(BRect(0, 0, -1, -1), B_RGB32);
	BBitmap gray(BRect(0, 0, 3, 3), B_GRAY8);
	painter.DrawBitmap(BPrivate::PixelImage(), B_ORIGIN);
	painter.DrawBitmap(invalid.Image(), B_ORIGIN);
	painter.DrawBitmap(gray.Image(), B_ORIGIN);
	painter.DrawBitmap(bitmap->Image(), BRect(0, 0, 1, 1), BRect(0, 0, NAN, 3));
	painter.DrawBitmap(bitmap->Image(), BRect(5, 5, 9, 9), BRect(0, 0, 3, 3));
	for (int32 y = 0; y < 4; y++)
		for (int32 x = 0; x < 4; x++)
			EXPECT_TRUE(canvas.Is(x, y, kRed));
}
