#ifndef _BITMAP_FILE_H
#define _BITMAP_FILE_H

// Kit-private: bitmaps to and from picture files (ImageFile.h for the rules).

#include <ImageFile.h>

class BBitmap;

namespace BPrivate {

// A B_RGBA32 bitmap keeps its alpha; a B_RGB32 one is written opaque. B_BAD_VALUE for no
// bitmap or an invalid one.
status_t write_png(const char* path, const BBitmap* bitmap);

// Reads a PNG or JPEG file into a new B_RGBA32 bitmap that the caller owns, with the errors of
// read_image_file.
status_t read_image(const char* path, BBitmap** _bitmap);

}

#endif
