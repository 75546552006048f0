/*
 * Checks the byte-swapping macros on fixed constants and swap_data() on buffers it changes in
 * place. Stored values are read back with memcpy, so the real layout in memory is tested and not
 * only the arithmetic. In the second test one integer carries its value from check to check, so
 * the order of those calls matters.
 */
#include <ByteOrder.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteOrderTest, Macros)
{
	EXPECT_EQ(B_SWAP_INT16(0x1234), 0x3412);
	EXPECT_EQ(B_SWAP_INT32(0x12345678), 0x78563412u);
	EXPECT_EQ(B_SWAP_INT64(0x0102030405060708ULL), 0x0807060504030201ULL);

	// The host's order, read back byte by byte.
	uint32 value = 0x11223344;
	uint8 first;
	memcpy(&first, &value, 1);
	EXPECT_EQ(B_HOST_IS_LENDIAN, first == 0x44);

	uint32 big = B_HOST_TO_BENDIAN_INT32(0x11223344);
	uint8 bytes[4];
	memcpy(bytes, &big, 4);
	EXPECT_EQ(bytes[0], 0x11);
	EXPECT_EQ(bytes[3], 0x44);
	EXPECT_EQ(B_BENDIAN_TO_HOST_INT32(big), 0x11223344u);

	uint16 little = B_HOST_TO_LENDIAN_INT16(0xABCD);
	memcpy(bytes, &little, 2);
	EXPECT_EQ(bytes[0], 0xCD);
	EXPECT_EQ(B_LENDIAN_TO_HOST_INT16(little), 0xABCD);
	EXPECT_EQ(B_BENDIAN_TO_HOST_INT64(B_HOST_TO_BENDIAN_INT64(0x0102030405060708ULL)),
		0x0102030405060708ULL);
}


TEST(ByteOrderTest, SwapData)
{
	struct Case {
		type_code type;
		size_t unit;
	};
	// The unit is the piece whose bytes are reversed, not the size of the type: a rectangle swaps
	// in fours, and a unit of 1 leaves the bytes as they were.
	const Case cases[] = {
		{ B_INT16_TYPE, 2 }, { B_UINT32_TYPE, 4 }, { B_FLOAT_TYPE, 4 }, { B_RECT_TYPE, 4 },
		{ B_DOUBLE_TYPE, 8 }, { B_INT64_TYPE, 8 }, { B_INT8_TYPE, 1 }, { B_BOOL_TYPE, 1 },
		{ B_RGB_COLOR_TYPE, 1 },
	};
	for (const Case& test : cases) {
		// Two values of the type, at an odd address so that alignment is not assumed.
		uint8 storage[17];
		uint8* data = storage + 1;
		for (int i = 0; i < 16; i++)
			data[i] = (uint8)i;
		size_t length = test.unit * 2;
		ASSERT_EQ(swap_data(test.type, data, length, B_SWAP_ALWAYS), B_OK);
		for (size_t i = 0; i < length; i++) {
			// Integer division rounds down to the start of the unit. For unit 4 and i = 5 the
			// start is 4 and the expected byte is 4 + 4 - 1 - 1 = 6, since 4 5 6 7 turns into 7 6
			// 5 4.
			size_t unitStart = i / test.unit * test.unit;
			EXPECT_EQ(data[i], unitStart + test.unit - 1 - (i - unitStart)) << test.unit;
		}
		EXPECT_EQ(is_type_swapped(test.type), test.unit > 1);
	}

	// The actions that match the host's order leave the data alone.
	uint32 value = 0x01020304;
	swap_action native = B_HOST_IS_LENDIAN ? B_SWAP_HOST_TO_LENDIAN : B_SWAP_HOST_TO_BENDIAN;
	swap_action foreign = B_HOST_IS_LENDIAN ? B_SWAP_BENDIAN_TO_HOST : B_SWAP_LENDIAN_TO_HOST;
	EXPECT_EQ(swap_data(B_INT32_TYPE, &value, 4, native), B_OK);
	EXPECT_EQ(value, 0x01020304u);
	EXPECT_EQ(swap_data(B_INT32_TYPE, &value, 4, foreign), B_OK);
	EXPECT_EQ(value, 0x04030201u);

	// Three bytes are not a whole number of 4-byte integers.
	EXPECT_EQ(swap_data(B_INT32_TYPE, &value, 3, B_SWAP_ALWAYS), B_BAD_VALUE);
	EXPECT_EQ(swap_data(B_INT32_TYPE, nullptr, 4, B_SWAP_ALWAYS), B_BAD_VALUE);
	EXPECT_EQ(swap_data(B_STRING_TYPE, &value, 4, B_SWAP_ALWAYS), B_BAD_TYPE);
	EXPECT_EQ(value, 0x04030201u);
}
