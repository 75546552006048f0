/*
 * Turns PNG or JPEG data in memory into 32-bit pixels. decode_image picks the decoder from the
 * leading bytes, and each decoder checks the dimensions before it allocates pixels. The output
 * image is written only once decoding has succeeded, so a failure leaves it as it was.
 */
#include "ImageDecoder.h"

#include <cstdio>
#include <cstring>
#include <csetjmp>

#include <jpeglib.h>
#include <png.h>

namespace BPrivate {

static bool
is_png(const uint8* bytes, size_t size)
{
	static const uint8 kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
	// The length is tested first so that memcmp never reads past a short input.
	return size >= 8 && memcmp(bytes, kSignature, 8) == 0;
}

static bool
is_jpeg(const uint8* bytes, size_t size)
{
	return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

static uint32
pack_bgra(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	// Opaque red becomes 0xffff0000, which a little-endian machine stores as the bytes 0, 0, 255,
	// 255: blue, green, red, alpha.
	return ((uint32)alpha << 24) | ((uint32)red << 16) | ((uint32)green << 8) | blue;
}

static status_t
decode_png(const uint8* bytes, size_t size, PixelImage* image)
{
	png_image png;
	memset(&png, 0, sizeof(png));
	png.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&png, bytes, size))
		return B_ILLEGAL_DATA;
	// A zero side counts as bad data, while an oversized image is reported as B_NO_MEMORY.
	if (png.width == 0 || png.height == 0 || png.width > (uint32)kMaxImageDimension
		|| png.height > (uint32)kMaxImageDimension) {
		png_image_free(&png);
		return png.width == 0 || png.height == 0 ? B_ILLEGAL_DATA : B_NO_MEMORY;
	}
	// BGRA in memory is exactly the 32-bit pixel layout of our bitmaps.
	png.format = PNG_FORMAT_BGRA;
	// The cast makes the product size_t, so it isn't computed in 32 bits.
	std::vector<uint32> pixels((size_t)png.width * png.height);
	if (!png_image_finish_read(&png, nullptr, pixels.data(), png.width * 4, nullptr)) {
		png_image_free(&png);
		return B_ILLEGAL_DATA;
	}
	image->width = png.width;
	image->height = png.height;
	image->rowLength = png.width;
	image->pixels = std::move(pixels);
	return B_OK;
}

namespace {

struct jpeg_failure {
	// Must stay the first member: jpeg_fail casts the manager's address back to the whole struct.
	jpeg_error_mgr manager;
	jmp_buf jump;
};

}

static void
jpeg_fail(j_common_ptr info)
{
	// libjpeg requires that error_exit does not return, so control jumps back to the setjmp in
	// decode_jpeg.
	longjmp(((jpeg_failure*)info->err)->jump, 1);
}

// Replaces libjpeg's default handler, which would print warnings to stderr.
static void
jpeg_quiet(j_common_ptr, int)
{
}

static status_t
decode_jpeg(const uint8* bytes, size_t size, PixelImage* image)
{
	jpeg_decompress_struct info;
	jpeg_failure failure;
	info.err = jpeg_std_error(&failure.manager);
	failure.manager.error_exit = jpeg_fail;
	failure.manager.emit_message = jpeg_quiet;

	// Everything that must survive a longjmp lives outside the protected part.
	std::vector<uint32> pixels;
	std::vector<uint8> row;
	status_t status = B_ILLEGAL_DATA;
	// setjmp returns 0 when first called and 1 after jpeg_fail, so this branch is the common exit
	// for libjpeg errors.
	if (setjmp(failure.jump)) {
		jpeg_destroy_decompress(&info);
		return status;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, bytes, size);
	jpeg_read_header(&info, TRUE);
	if (info.image_width == 0 || info.image_height == 0
		|| info.image_width > (JDIMENSION)kMaxImageDimension
		|| info.image_height > (JDIMENSION)kMaxImageDimension) {
		jpeg_destroy_decompress(&info);
		return info.image_width == 0 || info.image_height == 0 ? B_ILLEGAL_DATA : B_NO_MEMORY;
	}
	info.out_color_space = JCS_RGB;
	jpeg_start_decompress(&info);
	pixels.resize((size_t)info.output_width * info.output_height);
	row.resize((size_t)info.output_width * info.output_components);
	while (info.output_scanline < info.output_height) {
		JSAMPROW rows[1] = { row.data() };
		// Read before the call below, which advances output_scanline.
		uint32 y = info.output_scanline;
		jpeg_read_scanlines(&info, rows, 1);
		uint32* out = pixels.data() + (size_t)y * info.output_width;
		for (uint32 x = 0; x < info.output_width; x++) {
			const uint8* in = row.data() + x * info.output_components;
			// With fewer than three components, the first one is used as grey for all three
			// colours. JPEG has no alpha, so pixels are opaque.
			out[x] = info.output_components >= 3 ? pack_bgra(in[0], in[1], in[2], 255)
				: pack_bgra(in[0], in[0], in[0], 255);
		}
	}
	jpeg_finish_decompress(&info);
	image->width = info.output_width;
	image->height = info.output_height;
	image->rowLength = info.output_width;
	jpeg_destroy_decompress(&info);
	image->pixels = std::move(pixels);
	return B_OK;
}

status_t
decode_image(const void* data, size_t size, PixelImage* image)
{
	if (data == nullptr || image == nullptr)
		return B_BAD_VALUE;
	const uint8* bytes = (const uint8*)data;
	if (is_png(bytes, size))
		return decode_png(bytes, size, image);
	if (is_jpeg(bytes, size))
		return decode_jpeg(bytes, size, image);
	// Neither signature matched, which includes empty input.
	return B_NO_TRANSLATOR;
}

}
