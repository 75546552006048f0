#ifndef _IMAGE_FILE_H
#define _IMAGE_FILE_H

// Kit-private: pixels to and from picture files, for screenshots and the tests' expected
// images. BitmapFile.h does the same for bitmaps.

#include <PixelImage.h>

namespace BPrivate {

// Writes the image as an 8-bit PNG: RGBA with the image's alpha bytes, or RGB (the alpha
// bytes dropped, as a window's buffer should be). B_BAD_VALUE for an empty or malformed image
// or no path;
// the file's error (B_PERMISSION_DENIED, B_ENTRY_NOT_FOUND, ...) when it cannot be written.
status_t write_png(const char* path, const PixelImage& image, bool withAlpha);

// Reads a PNG or JPEG file. B_ENTRY_NOT_FOUND and the other file errors as they come;
// B_NO_TRANSLATOR for a file that is neither, B_ILLEGAL_DATA for a damaged one, B_NO_MEMORY for
// one too large (files over 256 MiB, or pictures beyond the decoder's limits).
status_t read_image_file(const char* path, PixelImage* image);

}

#endif
