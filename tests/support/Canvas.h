#ifndef _TEST_CANVAS_H
#define _TEST_CANVAS_H

// A pixel image with a painter on it, for tests that draw and read pixels back. On failure a
// test can save the image as a PNG (SaveForFailure) and name the file in its message.

#include <GraphicsDefs.h>
#include <ImageFile.h>
#include <Painter.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

class Canvas {
public:
	Canvas(int32 width, int32 height, rgb_color background = make_color(255, 255, 255))
		: fWidth(width), fHeight(height)
	{
		fImage.SetSize(width, height);
		fPainter.SetTarget(&fImage);
		Clear(background);
	}

	BPrivate::Painter& Painter() { return fPainter; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

	void Clear(rgb_color color)
	{
		for (uint32& pixel : fImage.pixels)
			pixel = Pack(color);
	}

	rgb_color At(int32 x, int32 y) const
	{
		uint32 pixel = fImage.pixels[(size_t)y * fWidth + x];
		return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
	}
	uint32 Raw(int32 x, int32 y) const { return fImage.pixels[(size_t)y * fWidth + x]; }
	void Set(int32 x, int32 y, rgb_color color)
	{
		fImage.pixels[(size_t)y * fWidth + x] = Pack(color);
	}

	// Same red, green and blue (alpha ignored).
	bool Is(int32 x, int32 y, rgb_color color) const
	{
		rgb_color c = At(x, y);
		return c.red == color.red && c.green == color.green && c.blue == color.blue;
	}

	// The pixels for which `test` holds, as a bit map (row-major).
	std::vector<bool> Mask(const std::function<bool(rgb_color)>& test) const
	{
		std::vector<bool> mask((size_t)fWidth * fHeight);
		for (int32 y = 0; y < fHeight; y++) {
			for (int32 x = 0; x < fWidth; x++)
				mask[(size_t)y * fWidth + x] = test(At(x, y));
		}
		return mask;
	}
	std::vector<bool> MaskOf(rgb_color color) const
	{
		return Mask([color](rgb_color c) {
			return c.red == color.red && c.green == color.green && c.blue == color.blue;
		});
	}

	// Writes the buffer under $GLYPHRA_BUILD_DIR/test-output and returns the path.
	std::string SaveForFailure(const std::string& name) const
	{
		const char* dir = getenv("GLYPHRA_BUILD_DIR");
		std::string folder = std::string(dir != nullptr ? dir : ".") + "/test-output";
		mkdir(folder.c_str(), 0755);
		std::string path = folder + "/" + name + ".png";
		BPrivate::write_png(path.c_str(), fImage, false);
		return path;
	}

	static uint32 Pack(rgb_color c)
	{
		return ((uint32)c.alpha << 24) | ((uint32)c.red << 16) | ((uint32)c.green << 8) | c.blue;
	}

private:
	int32 fWidth;
	int32 fHeight;
	BPrivate::PixelImage fImage;
	BPrivate::Painter fPainter;
};

#endif
