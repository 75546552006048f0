/*
 * Keeps sets of pixels in pixman's 32-bit regions, which live inside BRegion's own storage. A
 * BRect is first turned into whole pixels by pixel_rect, then to_box makes it a half-open pixman
 * box, and results lose that extra pixel again on the way out. The constructors initialise the
 * storage before other pixman calls touch it, and the destructor releases it. Set operations with
 * a rectangle go through combine, those with a region call pixman directly.
 */
#include <Region.h>

#include <Painter.h>
#include <RegionAccess.h>

#include <algorithm>
#include <cstdio>

using BPrivate::RegionAccess;
using BPrivate::kPixelLimit;

// The region struct is placed in raw bytes whose size is fixed in the header, so a larger struct
// must stop the build here instead of writing past them.
static_assert(sizeof(pixman_region32_t) <= 24, "BRegion's storage is too small");
static_assert(alignof(pixman_region32_t) <= 8, "BRegion's storage is not aligned enough");

static inline pixman_region32_t*
R(BRegion& region)
{
	return RegionAccess::Get(region);
}

static inline const pixman_region32_t*
R(const BRegion& region)
{
	return RegionAccess::Get(region);
}

// Pixel rectangles are kept within kPixelLimit, so that moving and growing them cannot overflow.
static bool
to_box(const clipping_rect& rect, pixman_box32_t& box)
{
	// This is tested before clamping, which could turn an inverted rectangle beyond the limit into
	// a valid one-pixel one.
	if (rect.right < rect.left || rect.bottom < rect.top)
		return false;
	box.x1 = std::clamp(rect.left, -kPixelLimit, kPixelLimit);
	box.y1 = std::clamp(rect.top, -kPixelLimit, kPixelLimit);
	// Pixman's right and bottom edges are exclusive: (0, 0, 9, 9) becomes (0, 0, 10, 10). The 1 is
	// added after the clamp, so an edge at the int32 maximum does not overflow.
	box.x2 = std::clamp(rect.right, -kPixelLimit, kPixelLimit) + 1;
	box.y2 = std::clamp(rect.bottom, -kPixelLimit, kPixelLimit) + 1;
	return true;
}

// Overwrites the struct without freeing what it held, so the region must be raw storage or already
// finished. An inverted rectangle gives an empty region.
static void
init_with(pixman_region32_t* region, const clipping_rect& rect)
{
	pixman_box32_t box;
	if (to_box(rect, box))
		pixman_region32_init_with_extents(region, &box);
	else
		pixman_region32_init(region);
}

// Wraps the rectangle in a temporary region and writes the result over the first operand. An
// inverted rectangle acts as an empty operand: union and subtraction change nothing, intersection
// clears the region.
static void
combine(pixman_region32_t* region, const clipping_rect& rect,
	pixman_bool_t (*op)(pixman_region32_t*, const pixman_region32_t*, const pixman_region32_t*))
{
	pixman_region32_t other;
	init_with(&other, rect);
	op(region, region, &other);
	pixman_region32_fini(&other);
}

BRegion::BRegion()
{
	pixman_region32_init(R(*this));
}

BRegion::BRegion(const BRegion& other)
{
	// The copy treats its destination as a live region whose old rectangles it may free, so the
	// raw storage has to be initialised first.
	pixman_region32_init(R(*this));
	pixman_region32_copy(R(*this), const_cast<pixman_region32_t*>(R(other)));
}

BRegion::BRegion(BRect rect)
{
	init_with(R(*this), BPrivate::pixel_rect(rect));
}

BRegion::BRegion(const clipping_rect& rect)
{
	init_with(R(*this), rect);
}

BRegion::~BRegion()
{
	pixman_region32_fini(R(*this));
}

BRegion&
BRegion::operator=(const BRegion& other)
{
	if (this != &other)
		pixman_region32_copy(R(*this), const_cast<pixman_region32_t*>(R(other)));
	return *this;
}

bool
BRegion::operator==(const BRegion& other) const
{
	// Pixman keeps its bands in one canonical form, so equal pixels mean equal rectangle lists,
	// whatever order they were added in.
	return pixman_region32_equal(const_cast<pixman_region32_t*>(R(*this)),
		const_cast<pixman_region32_t*>(R(other)));
}

void
BRegion::Set(BRect rect)
{
	Set(BPrivate::pixel_rect(rect));
}

void
BRegion::Set(clipping_rect rect)
{
	// The old rectangle list is released first, since init_with would overwrite the pointer to it.
	pixman_region32_fini(R(*this));
	init_with(R(*this), rect);
}

void
BRegion::MakeEmpty()
{
	pixman_region32_clear(R(*this));
}

BRect
BRegion::Frame() const
{
	clipping_rect frame = FrameInt();
	return BRect(frame.left, frame.top, frame.right, frame.bottom);
}

clipping_rect
BRegion::FrameInt() const
{
	pixman_region32_t* region = const_cast<pixman_region32_t*>(R(*this));
	// An empty region has no meaningful extents, so it is answered with the inverted rectangle
	// that to_box in turn reads as "nothing".
	if (!pixman_region32_not_empty(region))
		return clipping_rect { 0, 0, -1, -1 };
	const pixman_box32_t* box = pixman_region32_extents(region);
	return clipping_rect { box->x1, box->y1, box->x2 - 1, box->y2 - 1 };
}

int32
BRegion::CountRects() const
{
	return pixman_region32_n_rects(const_cast<pixman_region32_t*>(R(*this)));
}

BRect
BRegion::RectAt(int32 index) const
{
	clipping_rect rect = RectAtInt(index);
	return BRect(rect.left, rect.top, rect.right, rect.bottom);
}

clipping_rect
BRegion::RectAtInt(int32 index) const
{
	int count = 0;
	const pixman_box32_t* boxes
		= pixman_region32_rectangles(const_cast<pixman_region32_t*>(R(*this)), &count);
	if (index < 0 || index >= count)
		return clipping_rect { 0, 0, -1, -1 };
	const pixman_box32_t& box = boxes[index];
	return clipping_rect { box.x1, box.y1, box.x2 - 1, box.y2 - 1 };
}

bool
BRegion::Intersects(BRect rect) const
{
	return Intersects(BPrivate::pixel_rect(rect));
}

bool
BRegion::Intersects(clipping_rect rect) const
{
	pixman_box32_t box;
	if (!to_box(rect, box))
		return false;
	// Pixman answers out, in or partly in; the last two both mean that at least one pixel is
	// shared.
	return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(R(*this)), &box)
		!= PIXMAN_REGION_OUT;
}

bool
BRegion::Contains(BPoint point) const
{
	return Contains(BPrivate::pixel_coord(point.x), BPrivate::pixel_coord(point.y));
}

bool
BRegion::Contains(int32 x, int32 y) const
{
	return pixman_region32_contains_point(const_cast<pixman_region32_t*>(R(*this)), x, y,
		nullptr);
}

void
BRegion::PrintToStream() const
{
	BRect frame = Frame();
	printf("BRegion: frame (l:%.0f, t:%.0f, r:%.0f, b:%.0f), %d rects\n", frame.left,
		frame.top, frame.right, frame.bottom, (int)CountRects());
	for (int32 i = 0; i < CountRects(); i++) {
		clipping_rect rect = RectAtInt(i);
		printf("  (l:%d, t:%d, r:%d, b:%d)\n", (int)rect.left, (int)rect.top,
			(int)rect.right, (int)rect.bottom);
	}
}

void
BRegion::OffsetBy(int32 dx, int32 dy)
{
	if (dx == 0 && dy == 0)
		return;
	// Pixels pushed past the limit fall off, instead of wrapping around.
	dx = std::clamp(dx, -2 * kPixelLimit, 2 * kPixelLimit);
	dy = std::clamp(dy, -2 * kPixelLimit, 2 * kPixelLimit);
	pixman_region32_translate(R(*this), dx, dy);
	// Brings the region back within the limit. One shift can carry an edge to about three times
	// kPixelLimit, and without this trim repeated shifts would add up.
	IntersectWith(clipping_rect { -kPixelLimit, -kPixelLimit, kPixelLimit, kPixelLimit });
}

void
BRegion::OffsetBy(BPoint offset)
{
	OffsetBy(BPrivate::pixel_coord(offset.x), BPrivate::pixel_coord(offset.y));
}

void
BRegion::Include(BRect rect)
{
	Include(BPrivate::pixel_rect(rect));
}

void
BRegion::Include(clipping_rect rect)
{
	combine(R(*this), rect, pixman_region32_union);
}

void
BRegion::Include(const BRegion* region)
{
	if (region == nullptr)
		return;
	pixman_region32_union(R(*this), R(*this), const_cast<pixman_region32_t*>(R(*region)));
}

void
BRegion::Exclude(BRect rect)
{
	Exclude(BPrivate::pixel_rect(rect));
}

void
BRegion::Exclude(clipping_rect rect)
{
	combine(R(*this), rect, pixman_region32_subtract);
}

void
BRegion::Exclude(const BRegion* region)
{
	if (region == nullptr)
		return;
	pixman_region32_subtract(R(*this), R(*this), const_cast<pixman_region32_t*>(R(*region)));
}

void
BRegion::IntersectWith(BRect rect)
{
	IntersectWith(BPrivate::pixel_rect(rect));
}

void
BRegion::IntersectWith(clipping_rect rect)
{
	combine(R(*this), rect, pixman_region32_intersect);
}

void
BRegion::IntersectWith(const BRegion* region)
{
	if (region == nullptr) {
		// Intersecting with nothing leaves nothing, whereas Include and Exclude leave the region
		// as it is for null.
		MakeEmpty();
		return;
	}
	pixman_region32_intersect(R(*this), R(*this), const_cast<pixman_region32_t*>(R(*region)));
}

void
BRegion::ExclusiveInclude(const BRegion* region)
{
	if (region == nullptr)
		return;
	pixman_region32_t* other = const_cast<pixman_region32_t*>(R(*region));
	pixman_region32_t both;
	pixman_region32_init(&both);
	// The common part must be taken before the union overwrites this region. Columns 0 to 9 with 5
	// to 14 share 5 to 9; the union is 0 to 14, and subtracting leaves 0 to 4 and 10 to 14.
	// Passing the region itself leaves it empty.
	pixman_region32_intersect(&both, R(*this), other);
	pixman_region32_union(R(*this), R(*this), other);
	pixman_region32_subtract(R(*this), R(*this), &both);
	pixman_region32_fini(&both);
}
