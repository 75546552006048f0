#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Locker.h>
#include <PixelImage.h>
#include <Rect.h>

class BView;

namespace BPrivate {

// What a bitmap that accepts views keeps of its offscreen view tree. The view layer derives
// from it; the bitmap only owns it and deletes it with itself.
class BitmapViewHost {
public:
	virtual ~BitmapViewHost() = default;
};

}

enum {
	B_BITMAP_ACCEPTS_VIEWS = 0x00000001,
	B_BITMAP_IS_CONTIGUOUS = 0x00000008,
	// The pixels start white (255, 255, 255, 255) instead of all zero bytes.
	B_BITMAP_CLEAR_TO_WHITE = 0x00000080,
};

enum {
	B_ANY_BYTES_PER_ROW = -1,
};

// Pixels in memory. A bitmap covers the pixels that its bounds rectangle covers under the
// pixel rule (Painter.h): BBitmap(BRect(0, 0, 99.6, 9)) is 101 x 10 pixels, and Bounds() gives
// those pixels back with integer edges, (0, 0, 100, 9). The left-top corner keeps its place:
// BRect(10, 10, 19, 19) gives Bounds() (10, 10, 19, 19), and source rectangles of DrawBitmap
// are in that system.
//
// B_RGB32 and B_RGBA32 are supported (four bytes per pixel, blue, green, red, alpha; rows
// follow each other without padding, BytesPerRow() is 4 x width, unless the flags constructor
// asks for longer rows, a multiple of 4 bytes). Any other colour space,
// invalid bounds and sizes beyond 32768 pixels a side or 1 GiB in all give an invalid bitmap
// (InitCheck B_BAD_VALUE, or B_NO_MEMORY when the memory cannot be had), with no bits.
// New pixels are all zero bytes (transparent black) unless B_BITMAP_CLEAR_TO_WHITE is given.
class BBitmap {
public:
	BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
		bool needsContiguous = false);
	BBitmap(BRect bounds, uint32 flags, color_space space,
		int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
	// A copy of the other bitmap's pixels (an invalid source gives an invalid copy).
	BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
	virtual ~BBitmap();

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	status_t InitCheck() const { return fInitStatus; }
	bool IsValid() const { return fInitStatus == B_OK; }

	// Null for an invalid bitmap.
	void* Bits() const
	{
		return fImage.pixels.empty() ? nullptr : const_cast<uint32*>(fImage.pixels.data());
	}
	int32 BitsLength() const { return int32(fImage.pixels.size() * 4); }
	int32 BytesPerRow() const { return fImage.pixels.empty() ? 0 : fImage.BytesPerRow(); }
	BRect Bounds() const { return fBounds; }
	color_space ColorSpace() const { return fColorSpace; }
	uint32 Flags() const { return fFlags; }

	// The bitmap's lock: drawing into a bitmap that accepts views happens under it.
	bool Lock() { return fLock.Lock(); }
	void Unlock() { fLock.Unlock(); }
	// True when the calling thread holds the lock.
	bool IsLocked() const { return fLock.IsLocked(); }

	// Copies `length` bytes of pixels in `space` into the bitmap, from pixel offset / 4 on,
	// converting them; the data is read as rows of the bitmap's width. Supported sources:
	// B_RGB32, B_RGBA32, B_RGB32_BIG, B_RGBA32_BIG (alpha byte copied), B_RGB24, B_RGB24_BIG and
	// B_GRAY8 (opaque). Unsupported input is ignored.
	void SetBits(const void* data, int32 length, int32 offset, color_space space);
	// As SetBits, with source rows of `bytesPerRow` bytes (0 or less: packed rows). B_BAD_VALUE
	// for null data, an offset that is not a whole pixel or outside the bitmap, or an
	// unsupported colour space; B_NO_INIT for an invalid bitmap.
	status_t ImportBits(const void* data, int32 length, int32 bytesPerRow, int32 offset,
		color_space space);
	// The other bitmap's pixels; B_BAD_VALUE unless it is valid and of the same size.
	status_t ImportBits(const BBitmap* source);

	// ---- Offscreen view tree (seam for the view layer) -------------------------------------
	// A bitmap made with acceptsViews holds views that draw into its pixels. These are
	// declared here and defined by the view layer (kit/interface, beside BView), which keeps
	// its state in ViewHost(). Calling them before that layer exists fails at link time.
	bool AcceptsViews() const { return (fFlags & B_BITMAP_ACCEPTS_VIEWS) != 0; }
	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;

	BPrivate::BitmapViewHost* ViewHost() const { return fViewHost; }
	// The pixels as the painter draws into and from them, (0, 0) being the left-top corner
	// of Bounds(); empty for an invalid bitmap.
	BPrivate::PixelImage& Image() { return fImage; }
	const BPrivate::PixelImage& Image() const { return fImage; }
	// Takes ownership; the previous host is deleted.
	void SetViewHost(BPrivate::BitmapViewHost* host);
	// ---- end of the offscreen view tree ----------------------------------------------------

private:
	void _Init(BRect bounds, uint32 flags, color_space space,
		int32 bytesPerRow = B_ANY_BYTES_PER_ROW);

	mutable BLocker fLock { "bitmap" };
	BPrivate::PixelImage fImage;
	BRect fBounds;
	color_space fColorSpace { B_NO_COLOR_SPACE };
	uint32 fFlags { 0 };
	status_t fInitStatus { B_NO_INIT };
	BPrivate::BitmapViewHost* fViewHost { nullptr };
};

#endif
