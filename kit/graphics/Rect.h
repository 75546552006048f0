#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

// A rectangle of four float edges, inclusive: (0, 0, 9, 9) is 10 x 10 pixels. A rectangle is
// valid when right >= left and bottom >= top; (0, 0, -1, -1), the default, stands for "none".
// Width() and Height() are right - left and bottom - top, so a one-pixel rectangle has width 0.
// All operations here are plain float geometry; which pixels a rectangle with fractional edges
// covers when it is drawn or put into a BRegion is the pixel rule written in Painter.h.
class BRect {
public:
	float left { 0 };
	float top { 0 };
	float right { -1 };
	float bottom { -1 };

	constexpr BRect() = default;
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}
	constexpr BRect(BPoint leftTop, float width, float height)
		: left(leftTop.x), top(leftTop.y), right(leftTop.x + width), bottom(leftTop.y + height) {}

	void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
	void PrintToStream() const;

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint p) { left = p.x; top = p.y; }
	void SetRightBottom(BPoint p) { right = p.x; bottom = p.y; }
	void SetLeftBottom(BPoint p) { left = p.x; bottom = p.y; }
	void SetRightTop(BPoint p) { right = p.x; top = p.y; }

	// Insetting by negative values grows the rectangle.
	void InsetBy(float dx, float dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
	void InsetBy(BPoint d) { InsetBy(d.x, d.y); }
	void OffsetBy(float dx, float dy) { left += dx; right += dx; top += dy; bottom += dy; }
	void OffsetBy(BPoint d) { OffsetBy(d.x, d.y); }
	void OffsetTo(float x, float y) { right += x - left; bottom += y - top; left = x; top = y; }
	void OffsetTo(BPoint p) { OffsetTo(p.x, p.y); }
	BRect& InsetBySelf(float dx, float dy) { InsetBy(dx, dy); return *this; }
	BRect& InsetBySelf(BPoint d) { InsetBy(d); return *this; }
	BRect& OffsetBySelf(float dx, float dy) { OffsetBy(dx, dy); return *this; }
	BRect& OffsetBySelf(BPoint d) { OffsetBy(d); return *this; }
	BRect& OffsetToSelf(float x, float y) { OffsetTo(x, y); return *this; }
	BRect& OffsetToSelf(BPoint p) { OffsetTo(p); return *this; }
	BRect InsetByCopy(float dx, float dy) const { BRect r = *this; r.InsetBy(dx, dy); return r; }
	BRect InsetByCopy(BPoint d) const { return InsetByCopy(d.x, d.y); }
	BRect OffsetByCopy(float dx, float dy) const { BRect r = *this; r.OffsetBy(dx, dy); return r; }
	BRect OffsetByCopy(BPoint d) const { return OffsetByCopy(d.x, d.y); }
	BRect OffsetToCopy(float x, float y) const { BRect r = *this; r.OffsetTo(x, y); return r; }
	BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Whole pixels covered, for integer edges.
	int32 IntegerWidth() const;
	int32 IntegerHeight() const;
	// False when an edge is NaN.
	bool IsValid() const { return left <= right && top <= bottom; }

	// Intersection; invalid when the two do not meet.
	BRect operator&(BRect other) const;
	// The smallest rectangle holding both (an invalid operand still counts with its edges).
	BRect operator|(BRect other) const;
	BRect& operator&=(BRect other) { return *this = *this & other; }
	BRect& operator|=(BRect other) { return *this = *this | other; }
	bool operator==(BRect other) const;
	bool operator!=(BRect other) const { return !(*this == other); }

	// Edges count as inside. Invalid rectangles intersect nothing.
	bool Intersects(BRect other) const;
	bool Contains(BPoint point) const;
	bool Contains(BRect other) const;
};

#endif
