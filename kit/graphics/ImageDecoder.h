#ifndef _IMAGE_DECODER_H
#define _IMAGE_DECODER_H

#include <PixelImage.h>

namespace BPrivate {

// Pictures larger than this in either dimension are refused rather than allocated.
constexpr int32 kMaxImageDimension = 16384;

// Decodes PNG or JPEG data, recognised by its signature, into rows without padding, the alpha
// bytes as the picture has them (opaque for JPEG). B_NO_TRANSLATOR for other data,
// B_ILLEGAL_DATA for a damaged picture, B_NO_MEMORY for one that is too large.
status_t decode_image(const void* data, size_t size, PixelImage* image);

}

#endif
