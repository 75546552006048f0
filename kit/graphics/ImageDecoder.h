#ifndef _IMAGE_DECODER_H
#define _IMAGE_DECODER_H

#include <SupportDefs.h>

#include <vector>

namespace BPrivate {

// A decoded picture: rows of 32-bit pixels in B_RGBA32 memory order (blue, green, red, alpha).
struct decoded_image {
	int32 width { 0 };
	int32 height { 0 };
	std::vector<uint32> pixels;
};

// Pictures larger than this in either dimension are refused rather than allocated.
constexpr int32 kMaxImageDimension = 16384;

// Decodes PNG or JPEG data, recognised by its signature. B_NO_TRANSLATOR for other data,
// B_ILLEGAL_DATA for a damaged picture, B_NO_MEMORY for one that is too large.
status_t decode_image(const void* data, size_t size, decoded_image* image);

}

#endif
