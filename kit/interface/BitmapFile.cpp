/*
 * Connects BBitmap to the picture-file functions, which work on PixelImage: writing passes the
 * bitmap's own image, reading decodes into a temporary image and copies that into a new bitmap.
 */
#include <BitmapFile.h>

#include <Bitmap.h>

#include <cstring>
#include <new>

namespace BPrivate {

status_t
write_png(const char* path, const BBitmap* bitmap)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return B_BAD_VALUE;
	return write_png(path, bitmap->Image(), bitmap->ColorSpace() == B_RGBA32);
}


status_t
read_image(const char* path, BBitmap** _bitmap)
{
	if (path == nullptr || _bitmap == nullptr)
		return B_BAD_VALUE;
	*_bitmap = nullptr;

	PixelImage decoded;
	status_t status = read_image_file(path, &decoded);
	if (status != B_OK)
		return status;

	BBitmap* bitmap = new (std::nothrow) BBitmap(
		BRect(0, 0, decoded.width - 1, decoded.height - 1), B_RGBA32);
	if (bitmap == nullptr)
		return B_NO_MEMORY;
	if (!bitmap->IsValid()) {
		status = bitmap->InitCheck();
		delete bitmap;
		return status;
	}
	// Copied row by row, as the two images need not share a row length.
	for (int32 y = 0; y < decoded.height; y++)
		memcpy(bitmap->Image().Row(y), decoded.Row(y), (size_t)decoded.width * 4);
	*_bitmap = bitmap;
	return B_OK;
}

}
