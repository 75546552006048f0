#include <ScreenImage.h>

#include <png.h>

#include <cstdio>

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
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return B_IO_ERROR;

	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		fclose(file);
		return B_NO_MEMORY;
	}
	std::vector<png_byte> row(size_t(width) * 3);
	// libpng reports errors by jumping back here; nothing above holds C++ objects that the
	// jump would skip, the row buffer lives outside.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return B_IO_ERROR;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int32 y = 0; y < height; y++) {
		const uint32* source = &pixels[size_t(y) * size_t(width)];
		for (int32 x = 0; x < width; x++) {
			row[x * 3] = (source[x] >> 16) & 0xff;
			row[x * 3 + 1] = (source[x] >> 8) & 0xff;
			row[x * 3 + 2] = source[x] & 0xff;
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return fclose(file) == 0 ? B_OK : B_IO_ERROR;
}

}
