#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <SupportDefs.h>

// A colour of four bytes in this order: red, green, blue, alpha (255 is opaque).
struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r; green = g; blue = b; alpha = a;
		return *this;
	}
	// Perceived brightness, 0 (black) to 255 (white), from the Rec. 601 weights
	// (0.299, 0.587, 0.114). B_OP_MIN and B_OP_MAX compare colours by it.
	uint8 Brightness() const
	{
		return (uint8)((red * 299 + green * 587 + blue * 114 + 500) / 1000);
	}
	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}
	bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color
make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	rgb_color color = { red, green, blue, alpha };
	return color;
}

// Mixes two colours component by component, alpha included: amount 0 gives a, 255 gives b.
rgb_color mix_color(rgb_color a, rgb_color b, uint8 amount);

// The colour that marks "nothing here": as a view colour it stops the system from erasing the
// view before Draw; in a 32-bit bitmap, pixels of exactly these four bytes are skipped by
// B_OP_OVER (and by the other modes except B_OP_COPY).
inline constexpr rgb_color B_TRANSPARENT_COLOR = { 77, 77, 77, 0 };
inline constexpr rgb_color B_TRANSPARENT_32_BIT = { 77, 77, 77, 0 };
// The same colour as one pixel of a B_RGB32 buffer (bytes B, G, R, A; read as a little-endian
// uint32 it is 0xAARRGGBB).
inline constexpr uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x004D4D4D;

// An 8 x 8 one-bit pattern: data[row], the most significant bit is the leftmost pixel. A set
// bit draws in the high colour, a clear bit in the low colour.
struct pattern {
	uint8 data[8];

	bool operator==(const pattern& other) const
	{
		for (int i = 0; i < 8; i++) {
			if (data[i] != other.data[i])
				return false;
		}
		return true;
	}
	bool operator!=(const pattern& other) const { return !(*this == other); }
};

inline constexpr pattern B_SOLID_HIGH = { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } };
inline constexpr pattern B_SOLID_LOW = { { 0, 0, 0, 0, 0, 0, 0, 0 } };
inline constexpr pattern B_MIXED_COLORS = { { 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55 } };

// Pixel formats. Only B_RGB32 and B_RGBA32 are drawn into; both store a pixel as the bytes
// blue, green, red, alpha. The others name formats that bitmaps can import from.
enum color_space {
	B_NO_COLOR_SPACE = 0x0000,

	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_RGB24 = 0x0003,
	B_RGB16 = 0x0005,
	B_RGB15 = 0x0010,
	B_RGBA15 = 0x2010,
	B_CMAP8 = 0x0004,
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,

	// Byte order red, green, blue (and alpha) in memory.
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008,
	B_RGB24_BIG = 0x1003,
	B_RGB16_BIG = 0x1005,
	B_RGB15_BIG = 0x1010,
	B_RGBA15_BIG = 0x3010,

	B_RGB32_LITTLE = B_RGB32,
	B_RGBA32_LITTLE = B_RGBA32,
	B_RGB24_LITTLE = B_RGB24,
};

// How a drawing call combines its source (the high or low colour of the pattern, a glyph's
// coverage, a bitmap's pixel) with the pixel it lands on. The painter (Painter.h) documents
// each mode exactly.
enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA,
};

// For B_OP_ALPHA: where the alpha comes from (a bitmap's own pixels, or the high colour's alpha
// for everything) and how it is applied.
enum source_alpha {
	B_PIXEL_ALPHA = 0,
	B_CONSTANT_ALPHA = 1,
};

enum alpha_function {
	// The destination counts as opaque: colour = source * a + destination * (1 - a).
	B_ALPHA_OVERLAY = 0,
	// Porter-Duff "over" on unpremultiplied colours: the destination's own alpha weighs in.
	B_ALPHA_COMPOSITE = 1,
};

// Ends and corners of lines wider than one pixel.
enum cap_mode {
	B_ROUND_CAP,
	B_BUTT_CAP,
	B_SQUARE_CAP,
};

enum join_mode {
	B_ROUND_JOIN,
	B_MITER_JOIN,
	B_BEVEL_JOIN,
	B_BUTT_JOIN,
	B_SQUARE_JOIN,
};

inline constexpr float B_DEFAULT_MITER_LIMIT = 10.0f;

// Options of DrawBitmap: without B_FILTER_BITMAP_BILINEAR a scaled bitmap takes the nearest
// source pixel.
enum bitmap_drawing_options {
	B_FILTER_BITMAP_BILINEAR = 0x00000100,
	B_WAIT_FOR_RETRACE = 0x00000800,
};

#endif
