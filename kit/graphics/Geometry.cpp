/*
 * Implements the arithmetic of points and rectangles whose four edges are inclusive. The operators
 * work on the raw edges, and an empty result shows as right < left or bottom < top.
 */
#include <Point.h>
#include <Rect.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

const BPoint B_ORIGIN(0, 0);

void
BPoint::ConstrainTo(BRect rect)
{
	// The lower bound is applied last, so it wins in an inverted rectangle: with left 5 and right
	// 2, x becomes 5.
	x = std::max(std::min(x, rect.right), rect.left);
	y = std::max(std::min(y, rect.bottom), rect.top);
}

void
BPoint::PrintToStream() const
{
	printf("BPoint(x:%.0f, y:%.0f)\n", x, y);
}

void
BRect::PrintToStream() const
{
	printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}

int32
BRect::IntegerWidth() const
{
	// Rounds the distance between the edges up, so 10.2 gives 11. It is not a pixel count: edges 0
	// and 9 give 9.
	return (int32)std::ceil(right - left);
}

int32
BRect::IntegerHeight() const
{
	return (int32)std::ceil(bottom - top);
}

BRect
BRect::operator&(BRect other) const
{
	return BRect(std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom));
}

BRect
BRect::operator|(BRect other) const
{
	return BRect(std::min(left, other.left), std::min(top, other.top),
		std::max(right, other.right), std::max(bottom, other.bottom));
}

bool
BRect::operator==(BRect other) const
{
	return left == other.left && top == other.top && right == other.right
		&& bottom == other.bottom;
}

bool
BRect::Intersects(BRect other) const
{
	if (!IsValid() || !other.IsValid())
		return false;
	// Rectangles that only share an edge do intersect.
	return !(other.left > right || other.right < left || other.top > bottom
		|| other.bottom < top);
}

bool
BRect::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool
BRect::Contains(BRect other) const
{
	return other.left >= left && other.right <= right && other.top >= top
		&& other.bottom <= bottom;
}
