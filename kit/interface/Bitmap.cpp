/*
 * Allocates a bitmap's pixels and converts other pixel layouts into them. The constructors go
 * through _Init, which sets fInitStatus to B_OK only after the image has its memory, so the
 * importing methods test IsValid() first. SetBits and the bitmap-to-bitmap ImportBits both end in
 * the raw ImportBits, which converts pixel by pixel. Nothing here takes the bitmap's lock; a
 * caller sharing the bitmap between threads must hold it.
 */
#include <Bitmap.h>

#include <Painter.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

static const int32 kMaxSide = 32768;
static const int64 kMaxBytes = 1LL << 30;

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
{
	_Init(bounds, (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0), space);
}

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	_Init(bounds, flags, space, bytesPerRow);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
{
	if (source == nullptr || !source->IsValid()) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	_Init(source->Bounds(), (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
		| (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0), source->ColorSpace());
	if (IsValid())
		ImportBits(source);
}

BBitmap::~BBitmap()
{
	// Deleted in the body, while fImage still exists: members are destroyed only afterwards, and a
	// host may hold a pointer to the image.
	delete fViewHost;
}

void
BBitmap::_Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	fFlags = flags;
	fColorSpace = space;
	clipping_rect pixels = BPrivate::pixel_rect(bounds);
	int64 width = (int64)pixels.right - pixels.left + 1;
	int64 height = (int64)pixels.bottom - pixels.top + 1;
	if ((space != B_RGB32 && space != B_RGBA32) || width <= 0 || height <= 0) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	if (width > kMaxSide || height > kMaxSide || width * height * 4 > kMaxBytes) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	// Longer rows than the pixels need, when asked for in whole pixels.
	int64 rowLength = bytesPerRow > width * 4 && bytesPerRow % 4 == 0 ? bytesPerRow / 4 : width;
	// Tested again because padding counts too: at 100 pixels wide, bytesPerRow 512 gives rows of
	// 128 pixels, while 510 is no multiple of 4 and falls back to 100. Passing also keeps
	// rowLength within int32 for the cast below.
	if (rowLength * height * 4 > kMaxBytes) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	uint32 fill = (flags & B_BITMAP_CLEAR_TO_WHITE) != 0 ? 0xffffffff : 0;
	if (fImage.SetSize((int32)width, (int32)height, fill, (int32)rowLength) != B_OK) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBounds = BRect(pixels.left, pixels.top, pixels.right, pixels.bottom);
	fInitStatus = B_OK;
}

void
BBitmap::SetViewHost(BPrivate::BitmapViewHost* host)
{
	// Without this test, setting the current host again would delete it and keep a dangling
	// pointer.
	if (host == fViewHost)
		return;
	delete fViewHost;
	fViewHost = host;
}

static int32
bytes_per_pixel(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_GRAY8:
			return 1;
		default:
			// Zero marks a space that ImportBits refuses. A space added here needs its case in
			// convert_pixel too, or its pixels are left unwritten.
			return 0;
	}
}

// One pixel of `space` as B, G, R, A bytes.
static inline void
convert_pixel(const uint8* in, uint8* out, color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
			memcpy(out, in, 4);
			break;
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			out[0] = in[2]; out[1] = in[1]; out[2] = in[0]; out[3] = in[3];
			break;
		case B_RGB24:
			out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = 255;
			break;
		case B_RGB24_BIG:
			out[0] = in[2]; out[1] = in[1]; out[2] = in[0]; out[3] = 255;
			break;
		case B_GRAY8:
			out[0] = out[1] = out[2] = in[0]; out[3] = 255;
			break;
		default:
			break;
	}
}

status_t
BBitmap::ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
	color_space space)
{
	if (!IsValid())
		return B_NO_INIT;
	int32 pixelSize = bytes_per_pixel(space);
	if (data == nullptr || length < 0 || pixelSize == 0 || offset < 0 || offset % 4 != 0)
		return B_BAD_VALUE;
	int64 width = (int64)Bounds().IntegerWidth() + 1;
	int64 height = (int64)Bounds().IntegerHeight() + 1;
	// The offset counts destination pixels of 4 bytes, whatever the source space, and leaves row
	// padding out.
	int64 firstPixel = offset / 4;
	if (firstPixel >= width * height)
		return B_BAD_VALUE;
	int64 rowLength = bytesPerRow > 0 ? bytesPerRow : width * pixelSize;
	if (rowLength < pixelSize)
		return B_BAD_VALUE;

	const uint8* source = static_cast<const uint8*>(data);
	for (int64 row = 0;; row++) {
		int64 rowStart = row * rowLength;
		if (rowStart >= length)
			break;
		// The last row may be cut short, and a partial pixel is dropped: 50 bytes of B_RGB24 at
		// width 10 give one row of 10 pixels, then 20 bytes, which make 6.
		int64 columns = std::min<int64>(width, (std::min<int64>(rowLength, length - rowStart))
			/ pixelSize);
		for (int64 column = 0; column < columns; column++) {
			// Pixels are numbered through the whole bitmap, so an offset shifts every row and
			// wraps: at width 10 and offset 12, source column 7 of row 0 lands in column 0 of row
			// 1. Data beyond the last pixel is ignored.
			int64 pixel = firstPixel + row * width + column;
			if (pixel >= width * height)
				return B_OK;
			uint8* out = reinterpret_cast<uint8*>(fImage.Row(int32(pixel / width)) + pixel % width);
			convert_pixel(source + rowStart + column * pixelSize, out, space);
		}
	}
	return B_OK;
}

void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	ImportBits(data, length, 0, offset, space);
}

status_t
BBitmap::ImportBits(const BBitmap* source)
{
	if (!IsValid())
		return B_NO_INIT;
	// Only the sizes must agree; bitmaps with different left-top corners copy corner to corner.
	if (source == nullptr || !source->IsValid()
		|| source->Bounds().IntegerWidth() != Bounds().IntegerWidth()
		|| source->Bounds().IntegerHeight() != Bounds().IntegerHeight())
		return B_BAD_VALUE;
	return ImportBits(source->Bits(), source->BitsLength(), source->BytesPerRow(), 0,
		source->ColorSpace());
}
