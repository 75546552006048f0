/*
 * Holds a pair of float coordinates with component-wise arithmetic; nothing here rounds to pixels.
 */
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// A declaration is enough for the by-value parameter below, and Rect.h cannot be included here
// because it needs the complete BPoint first.
class BRect;

// A point in a coordinate system whose integer values are pixel centres.
class BPoint {
public:
	float x { 0 };
	float y { 0 };

	constexpr BPoint() = default;
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	void Set(float newX, float newY) { x = newX; y = newY; }
	// Moves the point into the rectangle, edges included.
	void ConstrainTo(BRect rect);
	void PrintToStream() const;

	BPoint operator-() const { return BPoint(-x, -y); }
	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other) { x += other.x; y += other.y; return *this; }
	BPoint& operator-=(const BPoint& other) { x -= other.x; y -= other.y; return *this; }
	BPoint operator*(float factor) const { return BPoint(x * factor, y * factor); }
	BPoint operator/(float divisor) const { return BPoint(x / divisor, y / divisor); }
	// The comparison is exact, so points computed along different routes may differ in the last
	// bit, and a NaN coordinate makes a point unequal even to itself.
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }
};

extern const BPoint B_ORIGIN;

#endif
