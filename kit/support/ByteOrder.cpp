/*
 * Reverses the bytes of arrays of fixed-size values in place. swap_data asks UnitSize how wide one
 * value is and ActionSwaps whether the host's order calls for a change, then walks the buffer unit
 * by unit.
 */
#include <ByteOrder.h>

#include <cstring>

namespace {

// Width in bytes of one value that is swapped as a unit; 1 for bytes, 0 for an unknown type.
size_t
UnitSize(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_CHAR_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_RGB_COLOR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		// Points and rectangles are swapped as separate 4-byte floats, not as one block.
		case B_POINT_TYPE:
		case B_RECT_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
		case B_TIME_TYPE:
			return 8;
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_POINTER_TYPE:
			return sizeof(void*);
		default:
			return 0;
	}
}

bool
ActionSwaps(swap_action action)
{
	switch (action) {
		case B_SWAP_HOST_TO_LENDIAN:
		case B_SWAP_LENDIAN_TO_HOST:
			// On a little-endian host this is false: the data is already in the wanted order.
			return !B_HOST_IS_LENDIAN;
		case B_SWAP_HOST_TO_BENDIAN:
		case B_SWAP_BENDIAN_TO_HOST:
			return B_HOST_IS_LENDIAN;
		case B_SWAP_ALWAYS:
			return true;
	}
	return false;
}

}	// namespace


status_t
swap_data(type_code type, void* data, size_t length, swap_action action)
{
	size_t unit = UnitSize(type);
	if (unit == 0)
		return B_BAD_TYPE;
	if (data == nullptr || length % unit != 0)
		return B_BAD_VALUE;
	// Reached only after the checks above, so bad arguments give the same error on hosts of either
	// byte order.
	if (unit == 1 || !ActionSwaps(action))
		return B_OK;

	// memcpy keeps unaligned buffers (a field inside a flat message) well defined.
	char* bytes = (char*)data;
	for (size_t offset = 0; offset < length; offset += unit) {
		if (unit == 2) {
			uint16 value;
			memcpy(&value, bytes + offset, 2);
			value = B_SWAP_INT16(value);
			memcpy(bytes + offset, &value, 2);
		} else if (unit == 4) {
			// Floats pass through here as plain integers, so their bits are only reordered:
			// 0x11223344 becomes 0x44332211.
			uint32 value;
			memcpy(&value, bytes + offset, 4);
			value = B_SWAP_INT32(value);
			memcpy(bytes + offset, &value, 4);
		} else {
			uint64 value;
			memcpy(&value, bytes + offset, 8);
			value = B_SWAP_INT64(value);
			memcpy(bytes + offset, &value, 8);
		}
	}
	return B_OK;
}


bool
is_type_swapped(type_code type)
{
	return UnitSize(type) > 1;
}
