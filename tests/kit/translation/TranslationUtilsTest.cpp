/*
 * Builds small PNG and JPEG pictures in memory with libpng and libjpeg and checks what
 * BTranslationUtils makes of them: bounds, channel order and alpha. The two encoders supply the
 * bytes, and pixel() reads single pixels back from the decoded bitmap. The remaining tests expect
 * null for damaged data and unknown names, and load one picture through a temporary file.
 */
#include <Bitmap.h>
#include <TranslationUtils.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

// Small pictures made here, so that the expected pixels are known exactly.

static std::vector<uint8> make_png(int width, int height, bool withAlpha)
{
	png_image image;
	// libpng needs the struct zeroed and its version set before the write call.
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = width;
	image.height = height;
	image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
	int channels = withAlpha ? 4 : 3;
	std::vector<uint8> pixels(width * height * channels);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8* p = &pixels[(y * width + x) * channels];
			// Bytes wrap past 255: row 19 of a 20 x 20 picture holds 380 - 256 = 124 here. Tests
			// that compare colours stay below that.
			p[0] = x * 10;
			p[1] = y * 20;
			p[2] = 200;
			if (withAlpha)
				p[3] = 128;
		}
	}
	// The first call has no buffer and only reports the room needed; the second writes and sets
	// size to the bytes really used, hence the resize.
	png_alloc_size_t size = 0;
	png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
	std::vector<uint8> out(size);
	EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0,
		nullptr));
	out.resize(size);
	return out;
}

static std::vector<uint8> make_jpeg(int width, int height)
{
	jpeg_compress_struct info;
	jpeg_error_mgr error;
	info.err = jpeg_std_error(&error);
	jpeg_create_compress(&info);
	// Starting from null makes libjpeg allocate the buffer itself. Pointer and size are final only
	// after jpeg_finish_compress, and freeing the buffer is left to the caller.
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&info, &buffer, &size);
	info.image_width = width;
	info.image_height = height;
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 100, TRUE);
	jpeg_start_compress(&info, TRUE);
	// One flat colour for the whole picture leaves no edges to blur, so decoded values stay within
	// a small tolerance.
	std::vector<uint8> row(width * 3);
	for (int x = 0; x < width; x++) {
		row[x * 3] = 0;
		row[x * 3 + 1] = 128;
		row[x * 3 + 2] = 255;
	}
	while (info.next_scanline < info.image_height) {
		JSAMPROW rows[1] = { row.data() };
		jpeg_write_scanlines(&info, rows, 1);
	}
	jpeg_finish_compress(&info);
	std::vector<uint8> out(buffer, buffer + size);
	jpeg_destroy_compress(&info);
	free(buffer);
	return out;
}

static const uint8* pixel(const BBitmap* bitmap, int x, int y)
{
	// Steps by BytesPerRow because rows may be padded; the 4 holds only for 32-bit pixels.
	return (const uint8*)bitmap->Bits() + y * bitmap->BytesPerRow() + x * 4;
}

TEST(TranslationUtils, DecodesPngIntoBgraPixels)
{
	for (bool alpha : { false, true }) {
		std::vector<uint8> data = make_png(7, 3, alpha);
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(data.data(), data.size()));
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 6, 2));
		EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
		// Column 5, row 2 was made with red 5 * 10 = 50 and green 2 * 20 = 40.
		const uint8* p = pixel(bitmap.get(), 5, 2);
		EXPECT_EQ(p[0], 200);	// blue
		EXPECT_EQ(p[1], 40);	// green
		EXPECT_EQ(p[2], 50);	// red
		EXPECT_EQ(p[3], alpha ? 128 : 255);
	}
}

TEST(TranslationUtils, DecodesJpegOpaque)
{
	std::vector<uint8> data = make_jpeg(16, 8);
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(data.data(), data.size()));
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 15, 7));
	const uint8* p = pixel(bitmap.get(), 3, 4);
	EXPECT_NEAR(p[0], 255, 3);
	EXPECT_NEAR(p[1], 128, 3);
	EXPECT_NEAR(p[2], 0, 3);
	EXPECT_EQ(p[3], 255);
}

TEST(TranslationUtils, DamagedOrForeignDataGivesNull)
{
	std::vector<uint8> png = make_png(20, 20, true);
	std::vector<uint8> jpeg = make_jpeg(20, 20);
	std::vector<uint8> truncatedPng(png.begin(), png.begin() + png.size() / 2);
	// 40 bytes end inside the first quantization table, before any picture size.
	std::vector<uint8> truncatedJpeg(jpeg.begin(), jpeg.begin() + 40);
	std::vector<uint8> text = { 'G', 'I', 'F', '8', '9', 'a', 0, 0 };
	std::vector<uint8> headerOnly(png.begin(), png.begin() + 8);

	for (const std::vector<uint8>* data : { &truncatedPng, &truncatedJpeg, &text, &headerOnly }) {
		BBitmap* bitmap = BTranslationUtils::GetBitmap(data->data(), data->size());
		EXPECT_EQ(bitmap, nullptr);
		delete bitmap;
	}
	EXPECT_EQ(BTranslationUtils::GetBitmap(nullptr, 0), nullptr);
}

TEST(TranslationUtils, UnknownNamesAndFilesGiveNull)
{
	EXPECT_EQ(BTranslationUtils::GetBitmap("no such picture"), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap((const char*)nullptr), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmapFile("/nonexistent/picture.png"), nullptr);
}

TEST(TranslationUtils, ReadsPictureFiles)
{
	std::vector<uint8> data = make_png(4, 4, false);
	// A writable array, since mkstemp replaces the X's in place. The name has no extension to hint
	// at the format.
	char path[] = "/tmp/glyphra-picture-XXXXXX";
	int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(write(fd, data.data(), data.size()), (ssize_t)data.size());
	close(fd);
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmapFile(path));
	// Removed before the assertion, which would leave the test early on failure.
	unlink(path);
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 3, 3));
}
