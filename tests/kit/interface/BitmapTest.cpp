/*
 * Checks BBitmap without drawing: how a requested rectangle becomes bounds, row length and zeroed
 * pixels, which requests are refused, how ImportBits converts foreign pixel layouts, and whom the
 * lock counts as owner. Table-driven cases build or refill a bitmap, then read its memory directly
 * through Bits(). SCOPED_TRACE names the case when an assertion inside a loop fails.
 */
#include <Bitmap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

TEST(BitmapTest, BoundsCoverThePixelsOfTheRequestedRectangle)
{
	// Each edge is rounded to a whole pixel, with halves going up: 0.4 becomes 0, 0.5 becomes 1,
	// 15.5 becomes 16 and 99.6 becomes 100.
	struct Case {
		BRect requested;
		BRect bounds;
	} cases[] = {
		{ BRect(0, 0, 9, 9), BRect(0, 0, 9, 9) },
		{ BRect(0, 0, 99.6f, 9), BRect(0, 0, 100, 9) },
		{ BRect(10, 10, 19, 19), BRect(10, 10, 19, 19) },
		{ BRect(0.4f, 0.5f, 45.4f, 15.5f), BRect(0, 1, 45, 16) },
		{ BRect(0, 0, 0, 0), BRect(0, 0, 0, 0) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.requested.right << " x " << c.requested.bottom);
		for (color_space space : { B_RGB32, B_RGBA32 }) {
			BBitmap bitmap(c.requested, space);
			ASSERT_EQ(bitmap.InitCheck(), B_OK);
			EXPECT_TRUE(bitmap.IsValid());
			EXPECT_EQ(bitmap.Bounds(), c.bounds);
			EXPECT_EQ(bitmap.ColorSpace(), space);
			// Bounds name the first and last pixel, so the count is one more than the difference:
			// BRect(0, 0, 0, 0) is one pixel of 4 bytes.
			int32 width = (int32)c.bounds.Width() + 1;
			int32 height = (int32)c.bounds.Height() + 1;
			EXPECT_EQ(bitmap.BytesPerRow(), width * 4);
			EXPECT_EQ(bitmap.BitsLength(), width * height * 4);
			// New pixels are zero bytes; every byte is ours to write.
			const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
			ASSERT_NE(bits, nullptr);
			for (int32 i = 0; i < bitmap.BitsLength(); i++)
				ASSERT_EQ(bits[i], 0) << i;
			memset(bitmap.Bits(), 0xab, bitmap.BitsLength());
		}
	}

	BBitmap white(BRect(0, 0, 3, 3), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
	EXPECT_EQ(static_cast<const uint32*>(white.Bits())[15], 0xffffffffu);
	// Three pixels need 12 bytes, but the requested row length of 64 wins, so two rows take 128
	// bytes.
	BBitmap padded(BRect(0, 0, 2, 1), 0, B_RGBA32, 64);
	EXPECT_EQ(padded.BytesPerRow(), 64);
	EXPECT_EQ(padded.BitsLength(), 128);
}

TEST(BitmapTest, UnusableRequestsGiveAnInvalidBitmap)
{
	// Malformed rectangles and unsupported colour spaces give B_BAD_VALUE, excessive sizes
	// B_NO_MEMORY. The 40001 by 1 case needs just 160004 bytes, so a long side alone is enough for
	// refusal.
	struct Case {
		BRect bounds;
		color_space space;
		status_t status;
	} cases[] = {
		{ BRect(), B_RGB32, B_BAD_VALUE },
		{ BRect(0, 0, NAN, 5), B_RGBA32, B_BAD_VALUE },
		{ BRect(0, 0, 9, 9), B_GRAY8, B_BAD_VALUE },
		{ BRect(0, 0, 9, 9), B_CMAP8, B_BAD_VALUE },
		{ BRect(0, 0, 9, 9), B_NO_COLOR_SPACE, B_BAD_VALUE },
		{ BRect(0, 0, 40000, 0), B_RGB32, B_NO_MEMORY },
		{ BRect(0, 0, 20000, 20000), B_RGB32, B_NO_MEMORY },
		{ BRect(0, 0, 1e30f, 1e30f), B_RGB32, B_NO_MEMORY },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.bounds.right << " space " << c.space);
		BBitmap bitmap(c.bounds, c.space);
		EXPECT_EQ(bitmap.InitCheck(), c.status);
		EXPECT_FALSE(bitmap.IsValid());
		EXPECT_EQ(bitmap.Bits(), nullptr);
		EXPECT_EQ(bitmap.BitsLength(), 0);
		// One whole pixel in a supported space: the error comes from the bitmap's failed setup,
		// not from the arguments.
		EXPECT_EQ(bitmap.ImportBits("abcd", 4, 0, 0, B_RGB32), B_NO_INIT);
		BBitmap copy(&bitmap);
		EXPECT_FALSE(copy.IsValid());
	}
	BBitmap fromNothing(nullptr);
	EXPECT_FALSE(fromNothing.IsValid());
}

TEST(BitmapTest, ImportConvertsToBlueGreenRedAlpha)
{
	BBitmap bitmap(BRect(0, 0, 1, 1), B_RGBA32);
	// Read as little-endian words, blue is the lowest byte and alpha the highest. Sources without
	// alpha must come out with 0xff there.
	const uint32* pixels = static_cast<const uint32*>(bitmap.Bits());
	struct Case {
		color_space space;
		std::vector<uint8> data;
		int32 bytesPerRow;
		uint32 first, second, third;
	} cases[] = {
		{ B_RGB32, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, 0,
			0x04030201, 0x08070605, 0x0c0b0a09 },
		{ B_RGBA32_BIG, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, 0,
			0x04010203, 0x08050607, 0x0c090a0b },
		{ B_RGB24, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 0, 0xff030201, 0xff060504, 0xff090807 },
		{ B_RGB24_BIG, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 0, 0xff010203, 0xff040506, 0xff070809 },
		// Rows of three bytes: one gray pixel each, padding skipped.
		{ B_GRAY8, { 10, 20, 99, 30, 40, 99 }, 3, 0xff0a0a0a, 0xff141414, 0xff1e1e1e },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.space);
		// Clearing first keeps pixels of the previous case from satisfying this one.
		memset(bitmap.Bits(), 0, bitmap.BitsLength());
		ASSERT_EQ(bitmap.ImportBits(c.data.data(), (int32)c.data.size(), c.bytesPerRow, 0,
			c.space), B_OK);
		EXPECT_EQ(pixels[0], c.first);
		EXPECT_EQ(pixels[1], c.second);
		EXPECT_EQ(pixels[2], c.third);
	}

	// An offset starts at a later pixel; data running past the end stops there.
	memset(bitmap.Bits(), 0, bitmap.BitsLength());
	const uint8 gray[] = { 1, 2, 3, 4, 5, 6 };
	// The offset counts destination bytes: 8 / 4 is pixel 2. Two of the four pixels remain, so the
	// last four gray values are dropped and the call still succeeds.
	EXPECT_EQ(bitmap.ImportBits(gray, 6, 0, 8, B_GRAY8), B_OK);
	EXPECT_EQ(pixels[0], 0u);
	EXPECT_EQ(pixels[2], 0xff010101u);
	EXPECT_EQ(pixels[3], 0xff020202u);

	EXPECT_EQ(bitmap.ImportBits(nullptr, 4, 0, 0, B_RGB32), B_BAD_VALUE);
	// Offset 2 falls inside a pixel, and 16 equals BitsLength(), one past the last pixel; both are
	// refused rather than adjusted.
	EXPECT_EQ(bitmap.ImportBits(gray, 6, 0, 2, B_GRAY8), B_BAD_VALUE);
	EXPECT_EQ(bitmap.ImportBits(gray, 6, 0, 16, B_GRAY8), B_BAD_VALUE);
	EXPECT_EQ(bitmap.ImportBits(gray, 6, 0, 0, B_CMAP8), B_BAD_VALUE);
	EXPECT_EQ(bitmap.ImportBits(gray, -1, 0, 0, B_GRAY8), B_BAD_VALUE);

	BBitmap copy(&bitmap);
	ASSERT_TRUE(copy.IsValid());
	EXPECT_EQ(memcmp(copy.Bits(), bitmap.Bits(), bitmap.BitsLength()), 0);
	// Same colour space but three columns instead of two: importing a whole bitmap does not crop
	// or scale.
	BBitmap other(BRect(0, 0, 2, 1), B_RGBA32);
	EXPECT_EQ(other.ImportBits(&bitmap), B_BAD_VALUE);
}

TEST(BitmapTest, TheLockBelongsToOneThreadAtATime)
{
	BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32, true);
	EXPECT_TRUE(bitmap.AcceptsViews());
	EXPECT_FALSE(bitmap.IsLocked());
	ASSERT_TRUE(bitmap.Lock());
	EXPECT_TRUE(bitmap.IsLocked());
	// Starts as true so that the test passes only if the thread stores false. IsLocked() answers
	// for the calling thread, and join() completes the write before it is read.
	bool lockedElsewhere = true;
	std::thread other([&] { lockedElsewhere = bitmap.IsLocked(); });
	other.join();
	EXPECT_FALSE(lockedElsewhere);
	bitmap.Unlock();
	EXPECT_FALSE(bitmap.IsLocked());
}
