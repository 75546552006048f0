#ifndef _PIXEL_IMAGE_H
#define _PIXEL_IMAGE_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <vector>

namespace BPrivate {

// A picture in memory, the one pixel type of the kit: the painter draws into one and draws
// one onto another, and bitmaps, decoded picture files, screenshots, drag images and the
// display server's window buffers are made of it.
//
// width x height pixels, rows top to bottom, each row rowLength pixels long (0: width, rows
// follow each other without padding); a pixel is a uint32 0xAARRGGBB, in memory blue, green,
// red, alpha: the layout of B_RGB32 and B_RGBA32, pixman's a8r8g8b8 and SDL's ARGB8888.
// An image whose pixels are fewer than its rows need is malformed and draws nothing.
struct PixelImage {
	int32 width { 0 };
	int32 height { 0 };
	int32 rowLength { 0 };
	std::vector<uint32> pixels;

	// Makes the image width x height pixels of `fill`, with rows of rowLength pixels (width
	// when less). A size of 0 or less in either direction gives an empty image; B_NO_MEMORY
	// when the memory cannot be had, the image then empty too.
	status_t SetSize(int32 width, int32 height, uint32 fill = 0xff000000, int32 rowLength = 0);
	// Changes the size, keeping the pixels that stay inside; new pixels are `fill`. Rows
	// become width pixels long.
	status_t Resize(int32 width, int32 height, uint32 fill);

	bool IsValid() const { return width > 0 && height > 0; }
	// Whether pixels holds every row, so that Row() may be used for all of them.
	bool IsWellFormed() const
	{
		return width >= 0 && height >= 0 && RowLength() >= width
			&& pixels.size() >= size_t(RowLength()) * size_t(height);
	}
	int32 RowLength() const { return rowLength > 0 ? rowLength : width; }
	int32 BytesPerRow() const { return RowLength() * 4; }
	BRect Bounds() const { return BRect(0, 0, width - 1, height - 1); }

	uint32* Row(int32 y) { return pixels.data() + size_t(y) * size_t(RowLength()); }
	const uint32* Row(int32 y) const
	{
		return pixels.data() + size_t(y) * size_t(RowLength());
	}

	// The pixel at (x, y); 0 outside the image.
	uint32 At(int32 x, int32 y) const;
	rgb_color ColorAt(int32 x, int32 y) const;

	// Sets every pixel's alpha to 255.
	void MakeOpaque();

	// Writes the image as an 8-bit RGB PNG file (the alpha bytes dropped). B_IO_ERROR when the
	// file cannot be written, B_BAD_VALUE for an empty image or no path.
	status_t WritePNG(const char* path) const;
};

}

#endif
