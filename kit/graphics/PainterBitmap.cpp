// Drawing bitmaps: copies, scaling, and the drawing modes.

#include <PainterPrivate.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace BPrivate {

namespace {

bool
drawable(const PixelImage& image)
{
	return image.IsValid() && image.IsWellFormed();
}

// Rows of 32-bit pixels somewhere in memory; `left` and `top` say which destination pixel
// the first one stands for.
struct PixelSource {
	const uint8* bits { nullptr };
	int32 bytesPerRow { 0 };
	int32 left { 0 };
	int32 top { 0 };

	const uint32* Address(int32 x, int32 y) const
	{
		return reinterpret_cast<const uint32*>(bits + (size_t)(y - top) * bytesPerRow)
			+ (x - left);
	}
	uint32 At(int32 x, int32 y) const { return *Address(x, y); }
};

// Source pixels src (relative to the bitmap's pixels) onto destination pixels dst.
struct Placement {
	clipping_rect src;
	clipping_rect dst;

	int32 SourceWidth() const { return src.right - src.left + 1; }
	int32 SourceHeight() const { return src.bottom - src.top + 1; }
	int64 DestWidth() const { return (int64)dst.right - dst.left + 1; }
	int64 DestHeight() const { return (int64)dst.bottom - dst.top + 1; }
	bool Scaled() const
	{
		return SourceWidth() != DestWidth() || SourceHeight() != DestHeight();
	}
};

// Cuts the source to the bitmap and the destination along with it.
bool
clip_to_bitmap(Placement& placement, int32 width, int32 height)
{
	clipping_rect& s = placement.src;
	clipping_rect& d = placement.dst;
	if (s.right < s.left || s.bottom < s.top || d.right < d.left || d.bottom < d.top)
		return false;
	double kx = (double)placement.DestWidth() / placement.SourceWidth();
	double ky = (double)placement.DestHeight() / placement.SourceHeight();
	int64 left = std::max<int64>(s.left, 0), top = std::max<int64>(s.top, 0);
	int64 right = std::min<int64>(s.right, width - 1);
	int64 bottom = std::min<int64>(s.bottom, height - 1);
	if (left > right || top > bottom)
		return false;
	clipping_rect newDst = {
		(int32)(d.left + std::llround((left - s.left) * kx)),
		(int32)(d.top + std::llround((top - s.top) * ky)),
		(int32)(d.right - std::llround((s.right - right) * kx)),
		(int32)(d.bottom - std::llround((s.bottom - bottom) * ky)) };
	s = clipping_rect { (int32)left, (int32)top, (int32)right, (int32)bottom };
	d = newDst;
	return d.left <= d.right && d.top <= d.bottom;
}

// Where each destination column (or row) of the extent samples the source.
struct Samples {
	std::vector<int32> first;
	std::vector<int32> second;
	// Weight of `second`, 0 ... 256.
	std::vector<uint32> weight;

	// The destination pixel centre maps onto the source by the ratio of the sizes: nearest
	// takes the pixel under it, bilinear the two whose centres surround it (clamped at the
	// edges, so that borders do not fade).
	Samples(int32 extentStart, int32 extentLength, int32 destStart, int64 destLength,
		int32 sourceLength, bool bilinear)
		: first(extentLength), second(extentLength), weight(extentLength)
	{
		for (int32 i = 0; i < extentLength; i++) {
			int64 offset = (int64)extentStart + i - destStart;
			if (!bilinear) {
				int64 s = ((2 * offset + 1) * sourceLength) / (2 * destLength);
				first[i] = second[i] = (int32)std::clamp<int64>(s, 0, sourceLength - 1);
				weight[i] = 0;
				continue;
			}
			double position = (offset + 0.5) * sourceLength / destLength - 0.5;
			double base = std::floor(position);
			weight[i] = (uint32)std::lround((position - base) * 256);
			first[i] = (int32)std::clamp<double>(base, 0, sourceLength - 1);
			second[i] = (int32)std::clamp<double>(base + 1, 0, sourceLength - 1);
		}
	}
};

// a + (b - a) * weight / 256 on each byte, two bytes at a time.
inline uint32
mix_pixels(uint32 a, uint32 b, uint32 weight)
{
	if (weight == 0)
		return a;
	uint32 inverse = 256 - weight;
	uint32 redBlue = ((a & 0x00ff00ff) * inverse + (b & 0x00ff00ff) * weight + 0x00800080)
		>> 8;
	uint32 alphaGreen = (((a >> 8) & 0x00ff00ff) * inverse + ((b >> 8) & 0x00ff00ff) * weight
		+ 0x00800080) >> 8;
	return (redBlue & 0x00ff00ff) | ((alphaGreen & 0x00ff00ff) << 8);
}

// Resamples `source` (sourceWidth x sourceHeight pixels) into the extent of the destination.
std::unique_ptr<uint32[]>
resample(const uint8* source, int32 sourceRow, int32 sourceWidth, int32 sourceHeight,
	const Placement& placement, const clipping_rect& extent, bool bilinear)
{
	int32 width = extent.right - extent.left + 1;
	int32 height = extent.bottom - extent.top + 1;
	std::unique_ptr<uint32[]> out(new (std::nothrow) uint32[(size_t)width * height]);
	if (!out)
		return out;
	Samples columns(extent.left, width, placement.dst.left, placement.DestWidth(), sourceWidth,
		bilinear);
	Samples rows(extent.top, height, placement.dst.top, placement.DestHeight(), sourceHeight,
		bilinear);
	for (int32 y = 0; y < height; y++) {
		const uint32* upper = reinterpret_cast<const uint32*>(source
			+ (size_t)rows.first[y] * sourceRow);
		const uint32* lower = reinterpret_cast<const uint32*>(source
			+ (size_t)rows.second[y] * sourceRow);
		uint32* to = out.get() + (size_t)y * width;
		for (int32 x = 0; x < width; x++) {
			uint32 top = mix_pixels(upper[columns.first[x]], upper[columns.second[x]],
				columns.weight[x]);
			if (rows.weight[y] == 0) {
				to[x] = top;
				continue;
			}
			uint32 bottom = mix_pixels(lower[columns.first[x]], lower[columns.second[x]],
				columns.weight[x]);
			to[x] = mix_pixels(top, bottom, rows.weight[y]);
		}
	}
	return out;
}

}

void
Painter::DrawBitmap(const PixelImage& image, BPoint where)
{
	if (!drawable(image))
		return;
	BRect bounds = image.Bounds();
	// Placed by its left-top pixel, so that rounding can never stretch it by one.
	int32 left = pixel_coord((double)where.x + fOrigin.x);
	int32 top = pixel_coord((double)where.y + fOrigin.y);
	BRect destination(left - fOrigin.x, top - fOrigin.y,
		left - fOrigin.x + bounds.Width(), top - fOrigin.y + bounds.Height());
	DrawBitmap(image, bounds, destination, 0);
}

void
Painter::DrawBitmap(const PixelImage& image, BRect source, BRect destination, uint32 options)
{
	if (!drawable(image) || !source.IsValid() || !destination.IsValid())
		return;
	int32 bitmapWidth = image.width;
	int32 bitmapHeight = image.height;

	Placement placement;
	placement.src = pixel_rect(source);
	placement.dst = pixel_rect(destination, fOrigin);
	if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
		// Equal sizes never scale, whatever the rounding of the two rectangles' edges.
		placement.dst.right = placement.dst.left + placement.SourceWidth() - 1;
		placement.dst.bottom = placement.dst.top + placement.SourceHeight() - 1;
	}
	if (!clip_to_bitmap(placement, bitmapWidth, bitmapHeight))
		return;

	// On a scaled target the destination becomes its device pixels, and the picture is
	// interpolated there; B_OP_OVER then draws as an overlay blend in which the transparent
	// colour has alpha 0 and every other pixel is opaque, which is what it draws unscaled.
	bool deviceScaled = fScale != 1.0f;
	bool overAsAlpha = deviceScaled && fDrawingMode == B_OP_OVER;
	if (deviceScaled)
		placement.dst = device_rect(placement.dst, fScale);

	BRegion visible(_DeviceClipping());
	visible.IntersectWith(placement.dst);
	if (visible.CountRects() == 0)
		return;
	clipping_rect extent = visible.FrameInt();
	int32 extentWidth = extent.right - extent.left + 1;
	int32 extentHeight = extent.bottom - extent.top + 1;

	bool scaled = placement.Scaled();
	bool alphaOverlay = (fDrawingMode == B_OP_ALPHA && fAlphaFunction == B_ALPHA_OVERLAY)
		|| overAsAlpha;
	// Interpolation would smear the transparent colour that the other modes test for.
	bool bilinear = ((options & B_FILTER_BITMAP_BILINEAR) != 0 || deviceScaled)
		&& (fDrawingMode == B_OP_COPY || fDrawingMode == B_OP_ALPHA || overAsAlpha);
	const uint8* sourceBits = reinterpret_cast<const uint8*>(image.Row(placement.src.top))
		+ (size_t)placement.src.left * 4;
	int32 sourceRow = image.BytesPerRow();
	int32 sourceWidth = placement.SourceWidth();
	int32 sourceHeight = placement.SourceHeight();

	// B_OP_ALPHA with overlay goes through pixman, which blends premultiplied colours; scaled
	// bitmaps are then also interpolated premultiplied, so transparent pixels leave no fringe.
	std::unique_ptr<uint32[]> premultiplied;
	if (alphaOverlay) {
		premultiplied.reset(new (std::nothrow) uint32[(size_t)sourceWidth * sourceHeight]);
		if (!premultiplied)
			return;
		bool constant = fSourceAlpha == B_CONSTANT_ALPHA;
		for (int32 y = 0; y < sourceHeight; y++) {
			const uint32* row = reinterpret_cast<const uint32*>(sourceBits
				+ (size_t)y * sourceRow);
			uint32* out = premultiplied.get() + (size_t)y * sourceWidth;
			for (int32 x = 0; x < sourceWidth; x++) {
				uint32 pixel = row[x];
				uint32 a;
				if (overAsAlpha)
					a = pixel == B_TRANSPARENT_MAGIC_RGBA32 ? 0 : 255;
				else if (constant)
					a = pixel == B_TRANSPARENT_MAGIC_RGBA32 ? 0 : fHighColor.alpha;
				else
					a = pixel >> 24;
				out[x] = (a << 24) | (div255(((pixel >> 16) & 0xff) * a) << 16)
					| (div255(((pixel >> 8) & 0xff) * a) << 8) | div255((pixel & 0xff) * a);
			}
		}
		sourceBits = reinterpret_cast<const uint8*>(premultiplied.get());
		sourceRow = sourceWidth * 4;
	}

	// The source as pixels of the destination: the bitmap itself, or resampled over the
	// visible extent only, so that a bitmap scaled far beyond the buffer costs no more than
	// the buffer.
	PixelSource pixels = { sourceBits, sourceRow, placement.dst.left, placement.dst.top };
	std::unique_ptr<uint32[]> resampled;
	if (scaled) {
		resampled = resample(sourceBits, sourceRow, sourceWidth, sourceHeight, placement,
			extent, bilinear);
		if (!resampled)
			return;
		pixels = PixelSource { reinterpret_cast<const uint8*>(resampled.get()),
			extentWidth * 4, extent.left, extent.top };
	}

	if (fDrawingMode == B_OP_COPY) {
		for (int32 i = 0; i < visible.CountRects(); i++) {
			clipping_rect box = visible.RectAtInt(i);
			size_t bytes = (size_t)(box.right - box.left + 1) * 4;
			for (int32 y = box.top; y <= box.bottom; y++)
				memcpy(_Row(y) + box.left, pixels.Address(box.left, y), bytes);
		}
		return;
	}

	if (alphaOverlay) {
		// OVER with premultiplied colours onto our unpremultiplied pixels is exactly the
		// overlay blend (see _FillBox).
		pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, extentWidth,
			extentHeight, const_cast<uint32_t*>(pixels.Address(extent.left, extent.top)),
			pixels.bytesPerRow);
		pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, fTarget->width,
			fTarget->height, reinterpret_cast<uint32_t*>(fBits), fTarget->BytesPerRow());
		if (from != nullptr && to != nullptr) {
			pixman_image_set_clip_region32(to, RegionAccess::Get(visible));
			pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0,
				extent.left, extent.top, extentWidth, extentHeight);
		}
		if (from != nullptr)
			pixman_image_unref(from);
		if (to != nullptr)
			pixman_image_unref(to);
		return;
	}

	ModeState state = { fDrawingMode, fAlphaFunction, pack_color(fHighColor),
		pack_color(fLowColor) };
	bool constant = fSourceAlpha == B_CONSTANT_ALPHA;
	for (int32 i = 0; i < visible.CountRects(); i++) {
		clipping_rect box = visible.RectAtInt(i);
		for (int32 y = box.top; y <= box.bottom; y++) {
			uint32* row = _Row(y);
			for (int32 x = box.left; x <= box.right; x++) {
				uint32 pixel = pixels.At(x, y);
				if (pixel == B_TRANSPARENT_MAGIC_RGBA32)
					continue;
				if (fDrawingMode == B_OP_ALPHA) {
					row[x] = blend_alpha(row[x], pixel,
						constant ? fHighColor.alpha : pixel >> 24, fAlphaFunction);
				} else
					row[x] = apply_mode(state, row[x], pixel, true);
			}
		}
	}
}

}
