// Filling pixel boxes with a pattern in every drawing mode.

#include <PainterPrivate.h>

#include <pixman.h>

namespace BPrivate {

uint32
blend_alpha(uint32 dst, uint32 src, uint32 alpha, alpha_function function)
{
	if (alpha == 0)
		return dst;
	uint32 dstAlpha = dst >> 24;
	// out = a + da * (1 - a), in 0 ... 255 * 255.
	uint32 outScaled = alpha * 255 + dstAlpha * (255 - alpha);
	uint32 result = div255(outScaled) << 24;
	if (function == B_ALPHA_COMPOSITE && alpha != 255) {
		for (int shift = 0; shift < 24; shift += 8) {
			uint32 s = (src >> shift) & 0xff;
			uint32 d = (dst >> shift) & 0xff;
			uint32 numerator = s * alpha * 255 + d * dstAlpha * (255 - alpha);
			uint32 c = (numerator + outScaled / 2) / outScaled;
			result |= (c > 255 ? 255 : c) << shift;
		}
		return result;
	}
	for (int shift = 0; shift < 24; shift += 8) {
		uint32 s = (src >> shift) & 0xff;
		uint32 d = (dst >> shift) & 0xff;
		result |= div255(s * alpha + d * (255 - alpha)) << shift;
	}
	return result;
}

static bool
is_solid(const pattern& p, uint8 value)
{
	for (int i = 0; i < 8; i++) {
		if (p.data[i] != value)
			return false;
	}
	return true;
}

static pixman_image_t*
wrap_buffer(PixelImage& image)
{
	return pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width, image.height,
		reinterpret_cast<uint32_t*>(image.pixels.data()), image.BytesPerRow());
}

// Solid fills in the modes where one colour lands on every pixel go through pixman; everything
// else walks the pixels.
void
Painter::_FillDeviceBox(int32 left, int32 top, int32 right, int32 bottom, const pattern& p)
{
	int32 width = right - left + 1;
	int32 height = bottom - top + 1;
	if (width <= 0 || height <= 0)
		return;

	bool solidHigh = is_solid(p, 0xff);
	bool solidLow = is_solid(p, 0x00);
	uint32 high = pack_color(fHighColor);
	uint32 low = pack_color(fLowColor);

	int32 fillWith = -1;
	uint32 fillColor = 0;
	if (fDrawingMode == B_OP_COPY && (solidHigh || solidLow)) {
		fillWith = 1;
		fillColor = solidHigh ? high : low;
	} else if ((fDrawingMode == B_OP_OVER && solidHigh)
		|| (fDrawingMode == B_OP_ALPHA && solidHigh && fHighColor.alpha == 255)) {
		fillWith = 1;
		fillColor = high;
	} else if (fDrawingMode == B_OP_ERASE && solidHigh) {
		fillWith = 1;
		fillColor = low;
	} else if (solidLow && (fDrawingMode == B_OP_OVER || fDrawingMode == B_OP_ERASE
		|| fDrawingMode == B_OP_INVERT || fDrawingMode == B_OP_SELECT
		|| fDrawingMode == B_OP_ALPHA)) {
		// These modes skip the clear bits: nothing to do.
		return;
	}

	if (fillWith == 1) {
		if (width * height <= 16) {
			// A call into pixman costs more than a few pixels.
			for (int32 y = top; y <= bottom; y++) {
				uint32* row = _Row(y);
				for (int32 x = left; x <= right; x++)
					row[x] = fillColor;
			}
			return;
		}
		pixman_fill(reinterpret_cast<uint32_t*>(fBits), fRowLength, 32,
			left, top, width, height, fillColor);
		return;
	}

	if (fDrawingMode == B_OP_ALPHA && solidHigh && fAlphaFunction == B_ALPHA_OVERLAY) {
		// pixman's OVER with a premultiplied colour on unpremultiplied pixels is exactly the
		// overlay blend: c = s * a + d * (1 - a), alpha = a + da * (1 - a).
		uint32 a = fHighColor.alpha;
		pixman_color_t color;
		color.red = (uint16)(div255(fHighColor.red * a) * 257);
		color.green = (uint16)(div255(fHighColor.green * a) * 257);
		color.blue = (uint16)(div255(fHighColor.blue * a) * 257);
		color.alpha = (uint16)(a * 257);
		pixman_image_t* image = wrap_buffer(*fTarget);
		if (image != nullptr) {
			pixman_box32_t box = { left, top, right + 1, bottom + 1 };
			pixman_image_fill_boxes(PIXMAN_OP_OVER, image, &color, 1, &box);
			pixman_image_unref(image);
			return;
		}
	}

	if (fDrawingMode == B_OP_INVERT && solidHigh) {
		for (int32 y = top; y <= bottom; y++) {
			uint32* row = _Row(y);
			for (int32 x = left; x <= right; x++)
				row[x] ^= 0x00ffffff;
		}
		return;
	}

	ModeState state = { fDrawingMode, fAlphaFunction, high, low };
	// Patterns repeat from the view's origin.
	int32 patternX = pixel_coord(fOrigin.x);
	int32 patternY = pixel_coord(fOrigin.y);
	for (int32 y = top; y <= bottom; y++) {
		uint32* row = _Row(y);
		uint8 bits = p.data[(y - patternY) & 7];
		for (int32 x = left; x <= right; x++) {
			bool set = (bits >> (7 - ((x - patternX) & 7))) & 1;
			row[x] = apply_mode(state, row[x], set ? high : low, set);
		}
	}
}

}
