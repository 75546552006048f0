/*
 * Keeps a picture as one array of 32-bit pixels, row after row: SetSize allocates and fills it, At
 * and ColorAt read single pixels, and WritePNG passes the same memory to the PNG writer.
 */
#include <ScreenImage.h>

#include <ImageFile.h>

namespace BPrivate {

void
ScreenImage::SetSize(int32 newWidth, int32 newHeight, uint32 fill)
{
	width = newWidth > 0 ? newWidth : 0;
	height = newHeight > 0 ? newHeight : 0;
	pixels.assign(size_t(width) * size_t(height), fill);
}


uint32
ScreenImage::At(int32 x, int32 y) const
{
	// Outside the picture the result is 0, which ColorAt turns into black with alpha 0.
	if (x < 0 || y < 0 || x >= width || y >= height)
		return 0;
	return pixels[size_t(y) * size_t(width) + size_t(x)];
}


rgb_color
ScreenImage::ColorAt(int32 x, int32 y) const
{
	uint32 pixel = At(x, y);
	return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
}


status_t
ScreenImage::WritePNG(const char* path) const
{
	if (!IsValid() || path == nullptr)
		return B_BAD_VALUE;
	PixelBuffer buffer;
	buffer.bits = (uint8*)pixels.data();
	buffer.width = width;
	buffer.height = height;
	buffer.bytesPerRow = width * 4;
	return write_png(path, buffer, false) == B_OK ? B_OK : B_IO_ERROR;
}

}
