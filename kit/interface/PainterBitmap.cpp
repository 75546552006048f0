// Drawing bitmaps: copies, scaling through pixman, and the drawing modes.

#include <PainterPrivate.h>

#include <Bitmap.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace BPrivate {

namespace {

// Both formats accepted here use 32 bits a pixel, which the byte offsets of four a pixel and the
// uint32 reads in DrawBitmap rely on.
bool
drawable(const BBitmap* bitmap)
{
	return bitmap != nullptr && bitmap->IsValid()
		&& (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32);
}

// Owns one pixman reference to an image laid over the caller's memory. The pixels are not copied,
// so that memory has to outlive the object. Copying is deleted because two destructors would drop
// the same reference.
struct PixmanImage {
	pixman_image_t* image { nullptr };

	PixmanImage(pixman_format_code_t format, int32 width, int32 height, void* bits,
		int32 bytesPerRow)
		: image(pixman_image_create_bits(format, width, height,
			reinterpret_cast<uint32_t*>(bits), bytesPerRow)) {}
	~PixmanImage()
	{
		if (image != nullptr)
			pixman_image_unref(image);
	}
	PixmanImage(const PixmanImage&) = delete;
	PixmanImage& operator=(const PixmanImage&) = delete;
};

// Source pixels src (relative to the bitmap's pixels) onto destination pixels dst.
struct Placement {
	// Both rectangles include their right and bottom pixels, hence the + 1 in the sizes below.
	clipping_rect src;
	clipping_rect dst;

	int32 SourceWidth() const { return src.right - src.left + 1; }
	int32 SourceHeight() const { return src.bottom - src.top + 1; }
	int32 DestWidth() const { return dst.right - dst.left + 1; }
	int32 DestHeight() const { return dst.bottom - dst.top + 1; }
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
	// The factors come from the uncut rectangles, so they must be taken before s and d, which
	// refer into placement, are overwritten.
	double kx = (double)placement.DestWidth() / placement.SourceWidth();
	double ky = (double)placement.DestHeight() / placement.SourceHeight();
	int64 left = std::max<int64>(s.left, 0), top = std::max<int64>(s.top, 0);
	int64 right = std::min<int64>(s.right, width - 1);
	int64 bottom = std::min<int64>(s.bottom, height - 1);
	if (left > right || top > bottom)
		return false;
	// Each destination edge moves by the source pixels cut at that edge times the scale. Source
	// 0..9 onto 0..19 with a bitmap 5 wide: kx is 2, 5 pixels are cut at the right, and the
	// destination ends at 19 - 10 = 9.
	clipping_rect newDst = {
		(int32)(d.left + std::lround((left - s.left) * kx)),
		(int32)(d.top + std::lround((top - s.top) * ky)),
		(int32)(d.right - std::lround((s.right - right) * kx)),
		(int32)(d.bottom - std::lround((s.bottom - bottom) * ky)) };
	s = clipping_rect { (int32)left, (int32)top, (int32)right, (int32)bottom };
	d = newDst;
	// Strong shrinking can round the whole destination away. For 100 source pixels onto one, with
	// a bitmap 10 wide, the cut of 90 * 0.01 rounds to 1 and leaves right below left, so nothing
	// is drawn.
	return d.left <= d.right && d.top <= d.bottom;
}

void
set_scale(pixman_image_t* image, const Placement& placement, bool bilinear)
{
	pixman_transform_t transform;
	// pixman's transform leads from destination to source coordinates, so the factor is source
	// over destination: 10 pixels drawn 20 wide give 0.5.
	pixman_transform_init_scale(&transform,
		pixman_double_to_fixed((double)placement.SourceWidth() / placement.DestWidth()),
		pixman_double_to_fixed((double)placement.SourceHeight() / placement.DestHeight()));
	pixman_image_set_transform(image, &transform);
	pixman_image_set_filter(image, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
		nullptr, 0);
	// Edge pixels repeat outwards, so that filtering does not fade the border.
	pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
}

}

void
Painter::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (!drawable(bitmap))
		return;
	BRect bounds = bitmap->Bounds();
	// Placed by its left-top pixel, so that rounding can never stretch it by one.
	int32 left = pixel_coord((double)where.x + fOrigin.x);
	int32 top = pixel_coord((double)where.y + fOrigin.y);
	// The origin is taken off again because the overload called below adds fOrigin to the
	// destination itself.
	BRect destination(left - fOrigin.x, top - fOrigin.y,
		left - fOrigin.x + bounds.Width(), top - fOrigin.y + bounds.Height());
	DrawBitmap(bitmap, bounds, destination, 0);
}

void
Painter::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination, uint32 options)
{
	if (!drawable(bitmap) || !source.IsValid() || !destination.IsValid())
		return;
	BRect bounds = bitmap->Bounds();
	int32 bitmapWidth = bounds.IntegerWidth() + 1;
	int32 bitmapHeight = bounds.IntegerHeight() + 1;

	Placement placement;
	// Shifting by the bounds' corner makes the source count from the bitmap's first pixel, also
	// when Bounds() does not start at (0, 0).
	placement.src = pixel_rect(source, BPoint(-bounds.left, -bounds.top));
	placement.dst = pixel_rect(destination, fOrigin);
	if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
		// Equal sizes never scale, whatever the rounding of the two rectangles' edges.
		placement.dst.right = placement.dst.left + placement.SourceWidth() - 1;
		placement.dst.bottom = placement.dst.top + placement.SourceHeight() - 1;
	}
	if (!clip_to_bitmap(placement, bitmapWidth, bitmapHeight))
		return;

	// Works on a copy, so the painter's own clipping stays as it is for later calls. After the
	// intersection every box lies inside placement.dst, which keeps the pixel offsets below from
	// going negative.
	BRegion visible(fClipping);
	visible.IntersectWith(placement.dst);
	if (visible.CountRects() == 0)
		return;

	bool scaled = placement.Scaled();
	bool bilinear = (options & B_FILTER_BITMAP_BILINEAR) != 0;
	// Points at the first pixel of the cut source. Everything below counts from there, not from
	// the bitmap's corner, and the row length stays the whole bitmap's.
	uint8* sourceBits = static_cast<uint8*>(bitmap->Bits())
		+ (size_t)placement.src.top * bitmap->BytesPerRow() + (size_t)placement.src.left * 4;
	int32 sourceRow = bitmap->BytesPerRow();
	int32 sourceWidth = placement.SourceWidth();
	int32 sourceHeight = placement.SourceHeight();

	// A copy at equal size needs no blending, so rows are copied box by box, alpha byte included.
	// With dst.left 10 and box.left 12, each row starts 2 pixels, or 8 bytes, into the source.
	if (fDrawingMode == B_OP_COPY && !scaled) {
		for (int32 i = 0; i < visible.CountRects(); i++) {
			clipping_rect box = visible.RectAtInt(i);
			size_t bytes = (size_t)(box.right - box.left + 1) * 4;
			for (int32 y = box.top; y <= box.bottom; y++) {
				const uint8* from = sourceBits + (size_t)(y - placement.dst.top) * sourceRow
					+ (size_t)(box.left - placement.dst.left) * 4;
				memcpy(pixel_row(fBuffer, y) + box.left, from, bytes);
			}
		}
		return;
	}

	PixmanImage destinationImage(PIXMAN_a8r8g8b8, fBuffer.width, fBuffer.height, fBuffer.bits,
		fBuffer.bytesPerRow);
	if (destinationImage.image == nullptr)
		return;
	// The region is in buffer pixels, like the composite's destination, so pixman itself leaves
	// out what is not visible.
	pixman_image_set_clip_region32(destinationImage.image, RegionAccess::Get(visible));

	if (fDrawingMode == B_OP_COPY
		|| (fDrawingMode == B_OP_ALPHA && fAlphaFunction == B_ALPHA_OVERLAY)) {
		pixman_op_t op = PIXMAN_OP_SRC;
		// Declared before holder, so it is destroyed after it: the pixman image is released while
		// its pixels still exist.
		std::unique_ptr<uint32[]> premultiplied;
		PixmanImage* sourceImage = nullptr;
		std::unique_ptr<PixmanImage> holder;
		// Only scaled copies get here, since unscaled ones returned above.
		if (fDrawingMode == B_OP_COPY) {
			holder.reset(new PixmanImage(PIXMAN_a8r8g8b8, sourceWidth, sourceHeight,
				sourceBits, sourceRow));
		} else {
			// pixman blends premultiplied colours; OVER onto our unpremultiplied pixels is
			// then exactly the overlay blend (see _FillBox).
			op = PIXMAN_OP_OVER;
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
					// With constant alpha the high colour's alpha replaces the pixel's own, but
					// the transparent colour still counts as alpha 0 and leaves the destination
					// alone.
					uint32 a = constant
						? (pixel == B_TRANSPARENT_MAGIC_RGBA32 ? 0 : fHighColor.alpha)
						: pixel >> 24;
					// Each colour is multiplied by alpha and divided by 255: red 255 at alpha 128
					// becomes 128.
					out[x] = (a << 24) | (div255(((pixel >> 16) & 0xff) * a) << 16)
						| (div255(((pixel >> 8) & 0xff) * a) << 8) | div255((pixel & 0xff) * a);
				}
			}
			holder.reset(new PixmanImage(PIXMAN_a8r8g8b8, sourceWidth, sourceHeight,
				premultiplied.get(), sourceWidth * 4));
		}
		sourceImage = holder.get();
		if (sourceImage->image == nullptr)
			return;
		if (scaled)
			set_scale(sourceImage->image, placement, bilinear);
		// The source offset is 0, 0 even when the left part is covered, because the image already
		// starts at the placement's first pixel and the clip region does the rest.
		pixman_image_composite32(op, sourceImage->image, nullptr, destinationImage.image,
			0, 0, 0, 0, placement.dst.left, placement.dst.top, placement.DestWidth(),
			placement.DestHeight());
		return;
	}

	// The remaining modes look at each source pixel. A scaled bitmap is first resampled into
	// a buffer the size of the visible part; only B_OP_ALPHA may interpolate, the others test
	// for the transparent colour, which interpolation would smear.
	clipping_rect extent = visible.FrameInt();
	int32 extentWidth = extent.right - extent.left + 1;
	int32 extentHeight = extent.bottom - extent.top + 1;
	const uint8* pixels = sourceBits;
	int32 pixelsRow = sourceRow;
	int32 pixelsLeft = placement.dst.left;
	int32 pixelsTop = placement.dst.top;
	std::unique_ptr<uint32[]> resampled;
	if (scaled) {
		// Sized by the frame of the visible part, so a large magnification needs memory only for
		// what shows.
		resampled.reset(new (std::nothrow) uint32[(size_t)extentWidth * extentHeight]);
		if (!resampled)
			return;
		PixmanImage sourceImage(PIXMAN_a8r8g8b8, sourceWidth, sourceHeight, sourceBits,
			sourceRow);
		PixmanImage target(PIXMAN_a8r8g8b8, extentWidth, extentHeight, resampled.get(),
			extentWidth * 4);
		if (sourceImage.image == nullptr || target.image == nullptr)
			return;
		set_scale(sourceImage.image, placement, bilinear && fDrawingMode == B_OP_ALPHA);
		// The source offset is counted in destination pixels, because pixman applies the transform
		// after it. With dst.left 10 and extent.left 30 it is 20, which at a factor of 0.5 lies
		// about 10 pixels into the source.
		pixman_image_composite32(PIXMAN_OP_SRC, sourceImage.image, nullptr, target.image,
			extent.left - placement.dst.left, extent.top - placement.dst.top, 0, 0, 0, 0,
			extentWidth, extentHeight);
		pixels = reinterpret_cast<const uint8*>(resampled.get());
		pixelsRow = extentWidth * 4;
		// The buffer starts at the visible frame, not at the placement, so the loop's base moves
		// along with the pixel pointer.
		pixelsLeft = extent.left;
		pixelsTop = extent.top;
	}

	ModeState state = { fDrawingMode, fAlphaFunction, pack_color(fHighColor),
		pack_color(fLowColor) };
	bool constant = fSourceAlpha == B_CONSTANT_ALPHA;
	for (int32 i = 0; i < visible.CountRects(); i++) {
		clipping_rect box = visible.RectAtInt(i);
		for (int32 y = box.top; y <= box.bottom; y++) {
			const uint32* from = reinterpret_cast<const uint32*>(pixels
				+ (size_t)(y - pixelsTop) * pixelsRow);
			uint32* row = pixel_row(fBuffer, y);
			for (int32 x = box.left; x <= box.right; x++) {
				uint32 pixel = from[x - pixelsLeft];
				// The transparent colour is skipped before the mode is looked at, so it leaves the
				// destination unchanged in each mode that gets here.
				if (pixel == B_TRANSPARENT_MAGIC_RGBA32)
					continue;
				// B_ALPHA_OVERLAY returned above, so this branch serves the other alpha functions.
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
