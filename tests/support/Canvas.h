#ifndef _TEST_CANVAS_H
#define _TEST_CANVAS_H

// A pixel buffer with a painter on it, for tests that draw and read pixels back. On failure a
// test can save the buffer as a PNG (SaveForFailure) and name the file in its message.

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
		: fWidth(width), fHeight(height), fPixels((size_t)width * height)
	{
		BPrivate::PixelBuffer buffer;
		buffer.bits = reinterpret_cast<uint8*>(fPixels.data());
		buffer.width = width;
		buffer.height = height;
		buffer.bytesPerRow = width * 4;
		fPainter.SetTarget(buffer);
		Clear(background);
	}

	BPrivate::Painter& Painter() { return fPainter; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

	void Clear(rgb_color color)
	{
		for (uint32& pixel : fPixels)
			pixel = Pack(color);
	}

	rgb_color At(int32 x, int32 y) const
	{
		uint32 pixel = fPixels[(size_t)y * fWidth + x];
		return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
	}
	uint32 Raw(int32 x, int32 y) const { return fPixels[(size_t)y * fWidth + x]; }
	void Set(int32 x, int32 y, rgb_color color) { fPixels[(size_t)y * fWidth + x] = Pack(color); }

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
		BPrivate::PixelBuffer buffer;
		buffer.bits = reinterpret_cast<uint8*>(const_cast<uint32*>(fPixels.data()));
		buffer.width = fWidth;
		buffer.height = fHeight;
		buffer.bytesPerRow = fWidth * 4;
		BPrivate::write_png(path.c_str(), buffer, false);
		return path;
	}

	static uint32 Pack(rgb_color c)
	{
		return ((uint32)c.alpha << 24) | ((uint32)c.red << 16) | ((uint32)c.green << 8) | c.blue;
	}

private:
	int32 fWidth;
	int32 fHeight;
	std::vector<uint32> fPixels;
	BPrivate::Painter fPainter;
};

#endif
