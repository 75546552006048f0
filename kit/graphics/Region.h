#ifndef _REGION_H
#define _REGION_H

#include <Rect.h>

// A rectangle of whole pixels, edges included: (0, 0, 9, 9) is 10 x 10 pixels.
struct clipping_rect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
};

namespace BPrivate { struct RegionAccess; }

// A set of pixels, kept as a list of non-overlapping pixel rectangles in y-x bands.
//
// A BRect enters a region through the pixel rule of Painter.h: it covers the columns from
// floor(left + 0.5) to floor(right + 0.5) and the rows from floor(top + 0.5) to
// floor(bottom + 0.5); an invalid rectangle covers nothing. What comes out (Frame, RectAt) are
// the pixel rectangles as BRects with integer edges, which map back onto the same pixels. So
// Set(BRect(0.4, 0, 9.6, 9)) holds columns 0 ... 10 and Frame() is (0, 0, 10, 9).
//
// A point is inside when the pixel it falls on is: Contains(BPoint(x, y)) tests the pixel
// (floor(x + 0.5), floor(y + 0.5)).
class BRegion {
public:
	BRegion();
	BRegion(const BRegion& other);
	BRegion(BRect rect);
	BRegion(const clipping_rect& rect);
	~BRegion();

	BRegion& operator=(const BRegion& other);
	// Same pixels.
	bool operator==(const BRegion& other) const;
	bool operator!=(const BRegion& other) const { return !(*this == other); }

	void Set(BRect rect);
	void Set(clipping_rect rect);
	void MakeEmpty();

	// The bounding rectangle; (0, 0, -1, -1) for an empty region.
	BRect Frame() const;
	clipping_rect FrameInt() const;

	int32 CountRects() const;
	// The rectangles in y-x order; an index out of range gives (0, 0, -1, -1).
	BRect RectAt(int32 index) const;
	clipping_rect RectAtInt(int32 index) const;

	bool Intersects(BRect rect) const;
	bool Intersects(clipping_rect rect) const;
	bool Contains(BPoint point) const;
	bool Contains(int32 x, int32 y) const;

	void PrintToStream() const;

	// Moves every pixel. The BPoint form rounds each offset to the nearest whole pixel
	// (floor(d + 0.5)).
	void OffsetBy(int32 dx, int32 dy);
	void OffsetBy(BPoint offset);

	// A null region counts as an empty one.
	void Include(BRect rect);
	void Include(clipping_rect rect);
	void Include(const BRegion* region);
	void Exclude(BRect rect);
	void Exclude(clipping_rect rect);
	void Exclude(const BRegion* region);
	void IntersectWith(BRect rect);
	void IntersectWith(clipping_rect rect);
	void IntersectWith(const BRegion* region);
	// Keeps what lies in exactly one of the two.
	void ExclusiveInclude(const BRegion* region);

private:
	friend struct BPrivate::RegionAccess;

	// A pixman_region32_t lives here; the kit's headers do not show library types.
	alignas(8) unsigned char fStorage[24];
};

#endif
