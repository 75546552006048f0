#ifndef _PAINTER_PRIVATE_H
#define _PAINTER_PRIVATE_H

// Internals shared by the painter's source files: pixel packing, the per-pixel drawing modes
// and the list of spans that shapes are rasterised into.

#include <Painter.h>
#include <RegionAccess.h>

#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
	"the painter reads B_RGB32 pixels as little-endian uint32 values");

namespace BPrivate {

inline uint32
pack_color(rgb_color color)
{
	return ((uint32)color.alpha << 24) | ((uint32)color.red << 16) | ((uint32)color.green << 8)
		| color.blue;
}

inline rgb_color
unpack_color(uint32 pixel)
{
	return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
}

// Rounded x / 255 for 0 <= x <= 255 * 255.
inline uint32
div255(uint32 x)
{
	x += 128;
	return (x + (x >> 8)) >> 8;
}

inline uint8
pixel_brightness(uint32 pixel)
{
	return unpack_color(pixel).Brightness();
}

// a + (b - a) * weight / 255 on each byte.
inline uint32
lerp_pixel(uint32 a, uint32 b, uint32 weight)
{
	if (weight >= 255)
		return b;
	if (weight == 0)
		return a;
	uint32 result = 0;
	for (int shift = 0; shift < 32; shift += 8) {
		uint32 ca = (a >> shift) & 0xff;
		uint32 cb = (b >> shift) & 0xff;
		uint32 c = div255(ca * (255 - weight) + cb * weight);
		result |= c << shift;
	}
	return result;
}

// Everything a drawing mode needs to combine one source pixel with one destination pixel.
struct ModeState {
	drawing_mode mode;
	alpha_function alphaFunction;
	uint32 high;
	uint32 low;
};

// Blends src onto dst with alpha a (0 ... 255) as B_OP_ALPHA does.
uint32 blend_alpha(uint32 dst, uint32 src, uint32 alpha, alpha_function function);

// The result of the mode for one pixel. `set` is the pattern bit (for bitmaps: the pixel is not
// transparent); `src` is the high or low colour it picked (for bitmaps: the pixel).
inline uint32
apply_mode(const ModeState& state, uint32 dst, uint32 src, bool set)
{
	switch (state.mode) {
		case B_OP_COPY:
			return src;
		case B_OP_OVER:
			return set ? src : dst;
		case B_OP_ERASE:
			return set ? state.low : dst;
		case B_OP_INVERT:
			return set ? dst ^ 0x00ffffff : dst;
		case B_OP_ADD:
		case B_OP_SUBTRACT:
		case B_OP_BLEND:
		{
			uint32 result = dst & 0xff000000;
			for (int shift = 0; shift < 24; shift += 8) {
				int32 d = (dst >> shift) & 0xff;
				int32 s = (src >> shift) & 0xff;
				int32 c;
				if (state.mode == B_OP_ADD)
					c = d + s > 255 ? 255 : d + s;
				else if (state.mode == B_OP_SUBTRACT)
					c = d - s < 0 ? 0 : d - s;
				else
					c = (d + s) / 2;
				result |= (uint32)c << shift;
			}
			return result;
		}
		case B_OP_MIN:
			return pixel_brightness(src) < pixel_brightness(dst) ? src : dst;
		case B_OP_MAX:
			return pixel_brightness(src) > pixel_brightness(dst) ? src : dst;
		case B_OP_SELECT:
			if (!set)
				return dst;
			if ((dst & 0xffffff) == (state.high & 0xffffff))
				return state.low;
			if ((dst & 0xffffff) == (state.low & 0xffffff))
				return state.high;
			return dst;
		case B_OP_ALPHA:
			return set ? blend_alpha(dst, src, src >> 24, state.alphaFunction) : dst;
	}
	return dst;
}

// Rows of pixels that a shape covers, in buffer coordinates, before clipping. Spans outside
// `bounds` (the clipping's frame) are dropped or cut as they are added, so that a shape far
// larger than the buffer costs no more than the buffer.
struct Painter::SpanList {
	clipping_rect bounds;
	std::vector<pixman_box32_t> boxes;
	// Set by shapes whose spans never overlap (one ellipse, one thin line): with a clipping
	// of one rectangle they need no merging.
	bool disjoint { false };

	explicit SpanList(const clipping_rect& clipBounds) : bounds(clipBounds) {}

	// Columns left ... right (inclusive) of row y.
	void Add(int64 y, int64 left, int64 right)
	{
		if (y < bounds.top || y > bounds.bottom)
			return;
		if (left < bounds.left)
			left = bounds.left;
		if (right > bounds.right)
			right = bounds.right;
		if (left > right)
			return;
		boxes.push_back(pixman_box32_t { (int32)left, (int32)y, (int32)right + 1, (int32)y + 1 });
	}

	// The rows of `bounds` that rows from top to bottom (inclusive) meet.
	int64 FirstRow(int64 top) const { return top > bounds.top ? top : bounds.top; }
	int64 LastRow(int64 bottom) const { return bottom < bounds.bottom ? bottom : bounds.bottom; }
};

// floor(a / b) for b > 0.
inline int64
floor_div(int64 a, int64 b)
{
	int64 q = a / b;
	if ((a % b != 0) && (a < 0))
		q--;
	return q;
}

// The first and last pixel a span of the area from xa to xb covers: floor(xa) + 1 ... floor(xb).
inline int64
span_first(double xa)
{
	if (xa < -kPixelLimit)
		return -kPixelLimit;
	if (xa > kPixelLimit)
		return kPixelLimit;
	return (int64)std::floor(xa) + 1;
}

inline int64
span_last(double xb)
{
	if (xb < -kPixelLimit)
		return -kPixelLimit - 1;
	if (xb > kPixelLimit)
		return kPixelLimit;
	return (int64)std::floor(xb);
}

}

#endif
