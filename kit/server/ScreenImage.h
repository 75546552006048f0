#ifndef _SCREEN_IMAGE_H
#define _SCREEN_IMAGE_H

#include <GraphicsDefs.h>

#include <vector>

namespace BPrivate {

// A picture of the screen or of one window: width x height pixels, rows top to bottom, each
// pixel a uint32 0xAARRGGBB (the B_RGB32 layout). Screenshots are opaque (alpha 255).
struct ScreenImage {
	int32 width { 0 };
	int32 height { 0 };
	std::vector<uint32> pixels;

	void SetSize(int32 newWidth, int32 newHeight, uint32 fill = 0xff000000);
	bool IsValid() const { return width > 0 && height > 0; }
	// The pixel at (x, y); 0 outside the image.
	uint32 At(int32 x, int32 y) const;
	rgb_color ColorAt(int32 x, int32 y) const;
	// Writes the image as an 8-bit RGB PNG file. B_IO_ERROR when the file cannot be written,
	// B_BAD_VALUE for an empty image.
	status_t WritePNG(const char* path) const;
};

}

#endif
