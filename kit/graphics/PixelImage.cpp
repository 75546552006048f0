#include <PixelImage.h>

#include <ImageFile.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Smaller images are not worth the system call.
constexpr size_t kPrefaultBytes = 256 * 1024;


void
PrefaultPages(void* start, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
	long pageSize = sysconf(_SC_PAGESIZE);
	if (pageSize <= 0)
		return;
	uintptr_t first = uintptr_t(start) & ~uintptr_t(pageSize - 1);
	madvise((void*)first, uintptr_t(start) + bytes - first, MADV_POPULATE_WRITE);
#endif
}

}


status_t
PixelImage::SetSize(int32 newWidth, int32 newHeight, uint32 fill, int32 newRowLength)
{
	if (newWidth <= 0 || newHeight <= 0)
		newWidth = newHeight = 0;
	int32 length = std::max(newRowLength, newWidth);
	size_t count = size_t(length) * size_t(newHeight);
	try {
		if (count > pixels.capacity() && count * 4 >= kPrefaultBytes) {
			// A window's buffer: its fresh pages are asked for at once instead of one fault
			// at a time as the fill first touches them, about a third less time for a
			// megabyte (an older kernel refuses the hint and the fill faults them in).
			std::vector<uint32> fresh;
			fresh.reserve(count);
			PrefaultPages(fresh.data(), count * 4);
			pixels = std::move(fresh);
		}
		pixels.assign(count, fill);
	} catch (const std::bad_alloc&) {
		*this = PixelImage();
		return B_NO_MEMORY;
	}
	width = newWidth;
	height = newHeight;
	rowLength = length;
	return B_OK;
}


status_t
PixelImage::Resize(int32 newWidth, int32 newHeight, uint32 fill)
{
	PixelImage resized;
	status_t status = resized.SetSize(newWidth, newHeight, fill);
	if (status != B_OK)
		return status;
	if (IsWellFormed()) {
		int32 copyWidth = std::min(width, resized.width);
		for (int32 y = 0; y < std::min(height, resized.height); y++)
			memcpy(resized.Row(y), Row(y), size_t(copyWidth) * 4);
	}
	*this = std::move(resized);
	return B_OK;
}


uint32
PixelImage::At(int32 x, int32 y) const
{
	if (x < 0 || y < 0 || x >= width || y >= height || !IsWellFormed())
		return 0;
	return Row(y)[x];
}


rgb_color
PixelImage::ColorAt(int32 x, int32 y) const
{
	uint32 pixel = At(x, y);
	return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
}


void
PixelImage::MakeOpaque()
{
	for (uint32& pixel : pixels)
		pixel |= 0xff000000;
}


status_t
PixelImage::WritePNG(const char* path) const
{
	if (!IsValid() || path == nullptr)
		return B_BAD_VALUE;
	return write_png(path, *this, false) == B_OK ? B_OK : B_IO_ERROR;
}

}
