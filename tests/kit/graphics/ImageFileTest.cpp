/*
 * Writes small bitmaps to PNG files, reads them back, and checks both the pixels and the status
 * codes for good and bad input. Each test builds its file names with TempPath and removes its
 * files at the end. A bitmap that read_image hands out belongs to the caller, so the first test
 * keeps it in a unique_ptr.
 */
#include <Bitmap.h>
#include <BitmapFile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string
TempPath(const char* name)
{
	const char* dir = getenv("GLYPHRA_BUILD_DIR");
	return std::string(dir != nullptr ? dir : "/tmp") + "/ImageFileTest-" + name;
}

}

TEST(ImageFileTest, PixelsSurviveAWriteAndARead)
{
	BBitmap original(BRect(0, 0, 6, 4), B_RGBA32);
	uint32* pixels = static_cast<uint32*>(original.Bits());
	// The 7 x 5 bitmap has 35 pixels, and each channel follows its own formula, so swapped
	// channels or rows show up. No byte overflows: i = 34 gives alpha 238, red 102, green 221 and
	// blue 34. Pixel 0 has alpha 0 but green 255, so colour under full transparency must survive
	// too.
	for (int32 i = 0; i < 35; i++)
		pixels[i] = (uint32)(i * 7) << 24 | (uint32)(i * 3) << 16 | (uint32)(255 - i) << 8 | i;
	std::string path = TempPath("alpha.png");
	ASSERT_EQ(BPrivate::write_png(path.c_str(), &original), B_OK);

	BBitmap* read = nullptr;
	ASSERT_EQ(BPrivate::read_image(path.c_str(), &read), B_OK);
	std::unique_ptr<BBitmap> owner(read);
	ASSERT_EQ(read->Bounds(), original.Bounds());
	const uint32* back = static_cast<const uint32*>(read->Bits());
	for (int32 i = 0; i < 35; i++)
		EXPECT_EQ(back[i], pixels[i]) << i;

	// A window buffer is written opaque: the alpha bytes drop out.
	std::string opaquePath = TempPath("opaque.png");
	ASSERT_EQ(BPrivate::write_png(opaquePath.c_str(), original.Image(), false), B_OK);
	ASSERT_EQ(BPrivate::read_image(opaquePath.c_str(), &read), B_OK);
	// This frees the first bitmap, so the old value of back dangles until the next line fetches it
	// again.
	owner.reset(read);
	back = static_cast<const uint32*>(read->Bits());
	for (int32 i = 0; i < 35; i++)
		EXPECT_EQ(back[i], pixels[i] | 0xff000000u) << i;
	unlink(path.c_str());
	unlink(opaquePath.c_str());
}

TEST(ImageFileTest, BadFilesAndArgumentsGiveErrors)
{
	// A non-null start value proves that a failed read sets the pointer to null; it must not be
	// dereferenced.
	BBitmap* bitmap = reinterpret_cast<BBitmap*>(1);
	EXPECT_EQ(BPrivate::read_image("/nonexistent/picture.png", &bitmap), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(bitmap, nullptr);

	// A PNG cut short after its header, and a file of text.
	BBitmap small(BRect(0, 0, 15, 15), B_RGB32);
	std::string path = TempPath("damaged.png");
	ASSERT_EQ(BPrivate::write_png(path.c_str(), &small), B_OK);
	// The signature takes 8 bytes and the header chunk 25, so 40 bytes keep those 33 and only a
	// fragment of what follows.
	ASSERT_EQ(truncate(path.c_str(), 40), 0);
	EXPECT_EQ(BPrivate::read_image(path.c_str(), &bitmap), B_ILLEGAL_DATA);
	FILE* text = fopen(path.c_str(), "w");
	ASSERT_NE(text, nullptr);
	fputs("not a picture", text);
	fclose(text);
	EXPECT_EQ(BPrivate::read_image(path.c_str(), &bitmap), B_NO_TRANSLATOR);
	EXPECT_EQ(bitmap, nullptr);
	unlink(path.c_str());

	EXPECT_EQ(BPrivate::write_png("/nonexistent/folder/out.png", &small), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BPrivate::write_png(path.c_str(), (const BBitmap*)nullptr), B_BAD_VALUE);
	EXPECT_EQ(BPrivate::write_png(nullptr, &small), B_BAD_VALUE);
	EXPECT_EQ(BPrivate::read_image(nullptr, &bitmap), B_BAD_VALUE);
}
