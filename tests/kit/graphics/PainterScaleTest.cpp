// The painter on a scaled target: shapes are the unscaled drawing enlarged pixel for pixel,
// text is rendered at the larger size in the same place, pictures are interpolated.

#include <DeviceScale.h>
#include <Font.h>
#include <ImageFile.h>
#include <Painter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using BPrivate::Painter;
using BPrivate::PixelImage;
using BPrivate::device_coord;
using BPrivate::logical_coord;

namespace {

const uint32 kWhite = 0xffffffff;

// A logical width x height target at the scale, white.
PixelImage
Target(int32 width, int32 height, float scale)
{
	PixelImage image;
	image.SetSize(device_coord(width, scale), device_coord(height, scale), kWhite);
	return image;
}

std::string
Saved(const PixelImage& image, const std::string& name)
{
	const char* dir = getenv("GLYPHRA_BUILD_DIR");
	std::string path = std::string(dir != nullptr ? dir : ".") + "/test-output/" + name + ".png";
	BPrivate::write_png(path.c_str(), image, false);
	return "saved as " + path;
}

// Every shape the painter has, with fractional edges, a pattern, wide pens, modes that read
// the pixels below, a clipping region with a hole and an origin.
void
DrawShapes(Painter& painter)
{
	BRegion clip(BRect(0, 0, 69, 49));
	clip.Exclude(BRect(50, 5, 60, 15));
	painter.SetClipping(&clip);
	painter.SetOrigin(BPoint(3, 2));
	painter.SetHighColor(make_color(20, 40, 200));
	painter.FillRect(BRect(0.4, 0.6, 20.5, 9.49));
	painter.SetLowColor(make_color(250, 240, 0));
	painter.FillRect(BRect(22, 0, 40, 12), B_MIXED_COLORS);
	painter.SetHighColor(make_color(200, 0, 0));
	painter.StrokeRect(BRect(42.3, 1, 62.7, 20));
	painter.StrokeLine(BPoint(0, 14), BPoint(37, 45));
	painter.FillEllipse(BRect(5, 20, 25, 40));
	painter.SetPenSize(3);
	painter.StrokeLine(BPoint(30, 44), BPoint(60, 26));
	painter.StrokeEllipse(BRect(40, 22, 62, 42));
	painter.SetPenSize(1);
	BPoint triangle[] = { BPoint(10, 44), BPoint(28, 30), BPoint(26, 46) };
	painter.FillPolygon(triangle, 3);
	painter.SetDrawingMode(B_OP_ALPHA);
	painter.SetHighColor(make_color(0, 150, 0, 120));
	painter.FillRoundRect(BRect(15, 5, 55, 35), 6, 4);
	painter.SetDrawingMode(B_OP_COPY);
	painter.InvertRect(BRect(0, 30, 15, 47));
	BRegion region(BRect(60, 30, 64, 46));
	region.Include(BRect(55, 44, 66, 47));
	painter.SetHighColor(make_color(90, 90, 90));
	painter.FillRegion(region);
}

}

TEST(PainterScaleTest, ShapesAtAnyScaleAreTheUnscaledDrawingEnlarged)
{
	PixelImage unscaled = Target(70, 50, 1);
	Painter painter(&unscaled);
	DrawShapes(painter);

	for (float scale : { 2.0f, 3.0f, 1.5f, 1.25f }) {
		PixelImage scaled = Target(70, 50, scale);
		Painter big(&scaled, scale);
		EXPECT_EQ(big.LogicalWidth(), 70);
		EXPECT_EQ(big.LogicalHeight(), 50);
		DrawShapes(big);
		// Each device pixel shows the logical pixel it belongs to.
		int32 wrong = 0;
		for (int32 y = 0; y < scaled.height && wrong == 0; y++) {
			for (int32 x = 0; x < scaled.width; x++) {
				uint32 expected = unscaled.pixels[size_t(logical_coord(y, scale)) * 70
					+ logical_coord(x, scale)];
				if (scaled.pixels[size_t(y) * scaled.width + x] != expected) {
					ADD_FAILURE() << "scale " << scale << ": device pixel (" << x << ", " << y
						<< ") " << Saved(scaled, "PainterScale-shapes");
					wrong++;
					break;
				}
			}
		}
	}
}

TEST(PainterScaleTest, TextIsRenderedLargerInTheSamePlace)
{
	BFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
	font.SetSize(14);
	const char* text = "Hamburgefonstiv";
	PixelImage unscaled = Target(150, 24, 1);
	Painter painter(&unscaled);
	float advance = painter.DrawString(font, text, -1, BPoint(4.3, 17));

	PixelImage scaled = Target(150, 24, 2);
	Painter big(&scaled, 2);
	EXPECT_EQ(big.DrawString(font, text, -1, BPoint(4.3, 17)), advance);

	// Halved (each 2 x 2 block averaged), the text is where and how dark it is unscaled...
	int64 difference = 0;
	int64 ink = 0;
	int32 blockyBlocks = 0;
	for (int32 y = 0; y < 24; y++) {
		for (int32 x = 0; x < 150; x++) {
			uint32 sum = 0;
			uint32 first = scaled.pixels[size_t(2 * y) * 300 + 2 * x] & 0xff;
			bool uniform = true;
			for (int32 dy = 0; dy < 2; dy++) {
				for (int32 dx = 0; dx < 2; dx++) {
					uint32 value = scaled.pixels[size_t(2 * y + dy) * 300 + 2 * x + dx] & 0xff;
					sum += value;
					uniform = uniform && value == first;
				}
			}
			int32 one = unscaled.pixels[size_t(y) * 150 + x] & 0xff;
			difference += std::abs(int32(sum / 4) - one);
			ink += 255 - one;
			if (!uniform)
				blockyBlocks++;
		}
	}
	ASSERT_GT(ink, 0);
	EXPECT_LT(double(difference) / ink, 0.15) << Saved(scaled, "PainterScale-text");
	// ... and it is not the unscaled text enlarged: the blocks of ink have detail inside.
	EXPECT_GT(blockyBlocks, 100) << Saved(scaled, "PainterScale-text");
}

TEST(PainterScaleTest, PicturesAreInterpolatedAndTheTransparentColourStaysOut)
{
	// A black pixel beside a white one, and a red one beside a transparent one.
	PixelImage picture;
	picture.SetSize(4, 1, kWhite);
	picture.pixels = { 0xff000000, 0xffffffff, 0xffff0000, B_TRANSPARENT_MAGIC_RGBA32 };

	PixelImage scaled = Target(4, 1, 4);
	for (uint32& pixel : scaled.pixels)
		pixel = 0xff0000ff;
	Painter painter(&scaled, 4);
	painter.DrawBitmap(picture, BRect(0, 0, 1, 0), BRect(0, 0, 1, 0));
	painter.SetDrawingMode(B_OP_OVER);
	painter.DrawBitmap(picture, BRect(2, 0, 3, 0), BRect(2, 0, 3, 0));

	const uint32* row = &scaled.pixels[size_t(2) * 16];
	// Black to white: greys between the two pixels' centres, flat beyond them.
	EXPECT_EQ(row[0], 0xff000000u);
	EXPECT_EQ(row[7], 0xffffffffu);
	for (int32 x = 2; x < 6; x++) {
		uint32 grey = row[x] & 0xff;
		EXPECT_GT(grey, 0u) << x;
		EXPECT_LT(grey, 255u) << x;
		EXPECT_GT(grey, row[x - 1] & 0xff) << x;
	}
	// Red over blue fades towards the transparent pixel, whose colour never shows.
	EXPECT_EQ(row[8], 0xffff0000u);
	EXPECT_EQ(row[15], 0xff0000ffu);
	for (int32 x = 10; x < 14; x++) {
		uint32 red = (row[x] >> 16) & 0xff;
		uint32 green = (row[x] >> 8) & 0xff;
		EXPECT_EQ(green, 0u) << x;
		EXPECT_GT(red, 0u) << x;
		EXPECT_LT(red, 255u) << x;
	}
}
