#ifndef _DEVICE_SCALE_H
#define _DEVICE_SCALE_H

// Kit-private: the arithmetic between the program's pixels and the display's when the display
// is scaled (a HiDPI screen). The program, its views and the display server all work in
// logical pixels; window buffers, the painter's target and the backends hold device pixels.
//
// With scale s, logical pixel i covers the device pixels from D(i) to D(i + 1) - 1, where
// D(i) = floor(i * s + 0.5). So logical pixels tile the device without gaps or overlaps, a
// block of n logical pixels from 0 is D(n) device pixels wide, and at s = 2 every logical
// pixel is a 2 x 2 block. At s = 1 every function here is the identity.

#include <Point.h>
#include <Rect.h>
#include <Region.h>
#include <SupportDefs.h>

#include <cmath>

namespace BPrivate {

// The scales the kit accepts; anything else is brought within them.
inline constexpr float kMinDeviceScale = 1.0f;
inline constexpr float kMaxDeviceScale = 4.0f;

// D(i): the first device pixel of logical pixel i.
inline int32
device_coord(int32 logical, float scale)
{
	if (scale == 1.0f)
		return logical;
	return (int32)std::floor((double)logical * scale + 0.5);
}

// The logical pixel that device pixel x belongs to: the largest i with D(i) <= x.
inline int32
logical_coord(int32 device, float scale)
{
	if (scale == 1.0f)
		return device;
	return (int32)std::ceil(((double)device + 0.5) / scale) - 1;
}

// The device pixels of an inclusive rectangle of logical pixels; an empty one stays empty.
inline clipping_rect
device_rect(const clipping_rect& rect, float scale)
{
	if (scale == 1.0f || rect.right < rect.left || rect.bottom < rect.top)
		return rect;
	return clipping_rect { device_coord(rect.left, scale), device_coord(rect.top, scale),
		device_coord(rect.right + 1, scale) - 1, device_coord(rect.bottom + 1, scale) - 1 };
}

// A window frame (whole-pixel edges, screen coordinates) on the device: the left-top corner
// moves to its device pixel and the size becomes D(pixel count).
inline BRect
device_frame(BRect frame, float scale)
{
	if (scale == 1.0f)
		return frame;
	int32 left = device_coord((int32)std::lround(frame.left), scale);
	int32 top = device_coord((int32)std::lround(frame.top), scale);
	int32 width = device_coord((int32)std::lround(frame.Width()) + 1, scale);
	int32 height = device_coord((int32)std::lround(frame.Height()) + 1, scale);
	return BRect(left, top, left + width - 1, top + height - 1);
}

// The inverse of device_frame for frames a device reports: the corner to its logical pixel and
// the size rounded to whole logical pixels (at least one).
inline BRect
logical_frame(BRect frame, float scale)
{
	if (scale == 1.0f)
		return frame;
	int32 left = logical_coord((int32)std::lround(frame.left), scale);
	int32 top = logical_coord((int32)std::lround(frame.top), scale);
	int32 width = (int32)std::lround((frame.Width() + 1) / scale);
	int32 height = (int32)std::lround((frame.Height() + 1) / scale);
	if (width < 1)
		width = 1;
	if (height < 1)
		height = 1;
	return BRect(left, top, left + width - 1, top + height - 1);
}

// A logical point on the device: the first device pixel of the logical pixel it falls on.
inline BPoint
device_point(BPoint point, float scale)
{
	if (scale == 1.0f)
		return point;
	return BPoint(device_coord((int32)std::floor(point.x + 0.5), scale),
		device_coord((int32)std::floor(point.y + 0.5), scale));
}

// A device point (the pointer) in logical coordinates: the logical pixel it falls on.
inline BPoint
logical_point(BPoint point, float scale)
{
	if (scale == 1.0f)
		return point;
	return BPoint(logical_coord((int32)std::floor(point.x + 0.5), scale),
		logical_coord((int32)std::floor(point.y + 0.5), scale));
}

}

#endif
