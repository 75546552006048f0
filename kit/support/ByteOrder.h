#ifndef _BYTE_ORDER_H
#define _BYTE_ORDER_H

#include <SupportDefs.h>
#include <TypeConstants.h>

// Byte-order conversion. The macros take and give integers of the named width; a conversion that
// matches the host's order is the identity.

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define B_HOST_IS_LENDIAN 1
#define B_HOST_IS_BENDIAN 0
#else
#define B_HOST_IS_LENDIAN 0
#define B_HOST_IS_BENDIAN 1
#endif

#define B_SWAP_INT16(value) ((uint16)__builtin_bswap16((uint16)(value)))
#define B_SWAP_INT32(value) ((uint32)__builtin_bswap32((uint32)(value)))
#define B_SWAP_INT64(value) ((uint64)__builtin_bswap64((uint64)(value)))

#if B_HOST_IS_LENDIAN
#define B_HOST_TO_LENDIAN_INT16(value) ((uint16)(value))
#define B_HOST_TO_LENDIAN_INT32(value) ((uint32)(value))
#define B_HOST_TO_LENDIAN_INT64(value) ((uint64)(value))
#define B_HOST_TO_BENDIAN_INT16(value) B_SWAP_INT16(value)
#define B_HOST_TO_BENDIAN_INT32(value) B_SWAP_INT32(value)
#define B_HOST_TO_BENDIAN_INT64(value) B_SWAP_INT64(value)
#else
#define B_HOST_TO_LENDIAN_INT16(value) B_SWAP_INT16(value)
#define B_HOST_TO_LENDIAN_INT32(value) B_SWAP_INT32(value)
#define B_HOST_TO_LENDIAN_INT64(value) B_SWAP_INT64(value)
#define B_HOST_TO_BENDIAN_INT16(value) ((uint16)(value))
#define B_HOST_TO_BENDIAN_INT32(value) ((uint32)(value))
#define B_HOST_TO_BENDIAN_INT64(value) ((uint64)(value))
#endif

// Swapping is its own inverse, so the way back is the way there.
#define B_LENDIAN_TO_HOST_INT16(value) B_HOST_TO_LENDIAN_INT16(value)
#define B_LENDIAN_TO_HOST_INT32(value) B_HOST_TO_LENDIAN_INT32(value)
#define B_LENDIAN_TO_HOST_INT64(value) B_HOST_TO_LENDIAN_INT64(value)
#define B_BENDIAN_TO_HOST_INT16(value) B_HOST_TO_BENDIAN_INT16(value)
#define B_BENDIAN_TO_HOST_INT32(value) B_HOST_TO_BENDIAN_INT32(value)
#define B_BENDIAN_TO_HOST_INT64(value) B_HOST_TO_BENDIAN_INT64(value)

typedef enum {
	B_SWAP_HOST_TO_LENDIAN,
	B_SWAP_HOST_TO_BENDIAN,
	B_SWAP_LENDIAN_TO_HOST,
	B_SWAP_BENDIAN_TO_HOST,
	B_SWAP_ALWAYS
} swap_action;

// Swaps an array of values of a fixed-size type in place: the integer types, B_FLOAT_TYPE,
// B_DOUBLE_TYPE, B_POINT_TYPE and B_RECT_TYPE (as floats), B_SIZE_T_TYPE, B_SSIZE_T_TYPE,
// B_OFF_T_TYPE, B_TIME_TYPE, B_POINTER_TYPE. Bytes (int8, bool, char, B_RGB_COLOR_TYPE) are
// left as they are. B_BAD_VALUE for null data or a length that is not a whole number of values,
// B_BAD_TYPE for any other type.
status_t swap_data(type_code type, void* data, size_t length, swap_action action);

// True for the types whose values swap_data reorders (the multi-byte types above).
bool is_type_swapped(type_code type);

#endif
