// PixelImage: sizes, rows longer than the width, resizing that keeps what stays inside.

#include <PixelImage.h>

#include <gtest/gtest.h>

using BPrivate::PixelImage;

TEST(PixelImageTest, SizesAndRows)
{
	struct Case {
		int32 width;
		int32 height;
		int32 rowLength;
		int32 expectedWidth;
		int32 expectedHeight;
		int32 expectedRow;
	};
	// A size of 0 or less in either direction empties the image; rows are never shorter than
	// the width.
	const Case cases[] = {
		{ 3, 2, 0, 3, 2, 3 },
		{ 3, 2, 5, 3, 2, 5 },
		{ 3, 2, 1, 3, 2, 3 },
		{ 0, 7, 0, 0, 0, 0 },
		{ 4, -1, 0, 0, 0, 0 },
	};
	for (const Case& c : cases) {
		PixelImage image;
		ASSERT_EQ(image.SetSize(c.width, c.height, 0xff102030, c.rowLength), B_OK);
		EXPECT_EQ(image.width, c.expectedWidth) << c.width << " x " << c.height;
		EXPECT_EQ(image.height, c.expectedHeight);
		EXPECT_EQ(image.RowLength(), c.expectedRow);
		EXPECT_EQ(image.pixels.size(), size_t(c.expectedRow) * size_t(c.expectedHeight));
		EXPECT_TRUE(image.IsWellFormed());
		EXPECT_EQ(image.IsValid(), c.expectedWidth > 0);
		if (image.IsValid()) {
			EXPECT_EQ(image.At(c.expectedWidth - 1, c.expectedHeight - 1), 0xff102030u);
			EXPECT_EQ(image.Row(1) - image.Row(0), c.expectedRow);
		}
		EXPECT_EQ(image.At(c.expectedWidth, 0), 0u);
		EXPECT_EQ(image.At(-1, 0), 0u);
	}
}


TEST(PixelImageTest, ResizeKeepsWhatStaysInside)
{
	PixelImage image;
	ASSERT_EQ(image.SetSize(3, 2, 0, 4), B_OK);
	for (int32 y = 0; y < 2; y++) {
		for (int32 x = 0; x < 3; x++)
			image.Row(y)[x] = uint32(y * 10 + x);
	}
	ASSERT_EQ(image.Resize(2, 3, 0xffffffff), B_OK);
	EXPECT_EQ(image.RowLength(), 2);
	const uint32 expected[3][2] = { { 0, 1 }, { 10, 11 }, { 0xffffffff, 0xffffffff } };
	for (int32 y = 0; y < 3; y++) {
		for (int32 x = 0; x < 2; x++)
			EXPECT_EQ(image.At(x, y), expected[y][x]) << x << ", " << y;
	}

	// A malformed image (fewer pixels than its rows claim) reads as nothing and resizes to
	// the fill alone.
	PixelImage broken;
	broken.width = 4;
	broken.height = 4;
	broken.pixels.assign(3, 7);
	EXPECT_FALSE(broken.IsWellFormed());
	EXPECT_EQ(broken.At(0, 0), 0u);
	ASSERT_EQ(broken.Resize(2, 2, 9), B_OK);
	EXPECT_EQ(broken.At(0, 0), 9u);

	image.MakeOpaque();
	EXPECT_EQ(image.At(1, 1), 0xff00000bu);
}
