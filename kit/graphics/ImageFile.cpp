/*
 * Saves pixel buffers as PNG files and loads picture files back into them. Writing hands libpng
 * the buffer's own rows, or a packed copy when alpha is dropped. Reading pulls the whole file into
 * memory and leaves recognising the format to decode_image. Both clear errno before opening, so
 * that a failure reports the file's own error.
 */
#include <ImageFile.h>

#include <ImageDecoder.h>

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace BPrivate {

namespace {

struct FileCloser {
	void operator()(FILE* file) const { fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> File;

status_t
errno_status()
{
	return errno != 0 ? -errno : B_IO_ERROR;
}

}

status_t
write_png(const char* path, const PixelImage& buffer, bool withAlpha)
{
	// Checked before fopen, because mode "wb" truncates an existing file.
	if (path == nullptr || !buffer.IsValid() || !buffer.IsWellFormed())
		return B_BAD_VALUE;

	errno = 0;
	File file(fopen(path, "wb"));
	if (!file)
		return errno_status();

	// libpng's simplified interface reports errors through the image, not by longjmp, so
	// nothing here needs to survive a jump.
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = buffer.width;
	image.height = buffer.height;
	image.format = PNG_FORMAT_BGRA;
	std::vector<uint8> opaque;
	const void* pixels = buffer.pixels.data();
	// The row stride counts components, which are bytes here.
	png_int_32 stride = buffer.BytesPerRow();
	if (!withAlpha) {
		// PNG_FORMAT_BGR reads three bytes per pixel: pack the rows first.
		image.format = PNG_FORMAT_BGR;
		// The cast widens the product before it can overflow 32 bits.
		opaque.resize((size_t)buffer.width * buffer.height * 3);
		for (int32 y = 0; y < buffer.height; y++) {
			const uint8* from = reinterpret_cast<const uint8*>(buffer.Row(y));
			uint8* to = opaque.data() + (size_t)y * buffer.width * 3;
			// Pixels lie in memory as B, G, R, A, so copying three bytes of each four drops alpha.
			for (int32 x = 0; x < buffer.width; x++, from += 4, to += 3)
				memcpy(to, from, 3);
		}
		pixels = opaque.data();
		stride = buffer.width * 3;
	}
	if (!png_image_write_to_stdio(&image, file.get(), 0, pixels, stride, nullptr)) {
		png_image_free(&image);
		return B_IO_ERROR;
	}
	// Flushed here because FileCloser ignores what fclose returns, which would hide a late write
	// error.
	if (fflush(file.get()) != 0)
		return errno_status();
	return B_OK;
}

status_t
read_image_file(const char* path, PixelImage* image)
{
	if (path == nullptr || image == nullptr)
		return B_BAD_VALUE;

	errno = 0;
	File file(fopen(path, "rb"));
	if (!file)
		return errno_status();
	if (fseek(file.get(), 0, SEEK_END) != 0)
		return errno_status();
	long size = ftell(file.get());
	if (size < 0)
		return errno_status();
	// Exactly 268435456 bytes still passes.
	if (size > (256L << 20))
		return B_NO_MEMORY;
	rewind(file.get());
	std::vector<uint8> data((size_t)size);
	if (size > 0 && fread(data.data(), 1, data.size(), file.get()) != data.size())
		return B_IO_ERROR;

	return decode_image(data.data(), data.size(), image);
}

}
