// Drawing text: glyph coverage from the font renderer, gathered into one mask per string and
// composited in the drawing mode.

#include <PainterPrivate.h>

#include <FontRenderer.h>

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace BPrivate {

// The coverage of one string within the clipping's frame, and the union of its glyph boxes.
struct Painter::GlyphMask {
	// Starts out empty, with right and bottom before left and top, so Add() does nothing until
	// Allocate() has run.
	clipping_rect frame { 0, 0, -1, -1 };
	int32 stride { 0 };
	std::unique_ptr<uint8[]> coverage;
	BRegion boxes;

	// The area must not be empty; the callers check that the region has rectangles first.
	bool Allocate(const clipping_rect& area)
	{
		frame = area;
		int32 width = area.right - area.left + 1;
		int32 height = area.bottom - area.top + 1;
		// Rounded up to a multiple of 4, which pixman requires of a row: a width of 10 takes 12
		// bytes.
		stride = (width + 3) & ~3;
		coverage.reset(new (std::nothrow) uint8[(size_t)stride * height]);
		if (!coverage)
			return false;
		// Add() sums onto what is there, so the mask has to start at zero.
		memset(coverage.get(), 0, (size_t)stride * height);
		return true;
	}

	// Adds a glyph's coverage, saturating at full ink.
	void Add(int32 x, int32 y, int32 width, int32 height, int32 pitch, const uint8* source)
	{
		if (source == nullptr || width <= 0 || height <= 0)
			return;
		// 64 bits, so that a position near the limit of int32 plus the glyph's size cannot
		// overflow.
		int64 left = std::max<int64>(x, frame.left);
		int64 top = std::max<int64>(y, frame.top);
		int64 right = std::min<int64>((int64)x + width - 1, frame.right);
		int64 bottom = std::min<int64>((int64)y + height - 1, frame.bottom);
		for (int64 row = top; row <= bottom; row++) {
			// Skips the rows and columns of the glyph that the frame cuts off.
			const uint8* from = source + (row - y) * pitch + (left - x);
			uint8* to = coverage.get() + (row - frame.top) * stride + (left - frame.left);
			for (int64 column = left; column <= right; column++, from++, to++) {
				uint32 sum = (uint32)*to + *from;
				*to = sum > 255 ? 255 : (uint8)sum;
			}
		}
	}
};

static clipping_rect
glyph_box(int32 x, int32 y, int32 width, int32 height)
{
	// Edges are inclusive: x = 10 and width 5 end at 14. The sum is made in 64 bits and capped
	// before it is narrowed.
	int64 right = std::min<int64>((int64)x + width - 1, kPixelLimit);
	int64 bottom = std::min<int64>((int64)y + height - 1, kPixelLimit);
	return clipping_rect { x, y, (int32)right, (int32)bottom };
}

float
Painter::DrawString(const BFont& font, const char* text, int32 length, BPoint where,
	const escapement_delta* delta)
{
	if (text == nullptr || length == 0)
		return 0;
	float x = (float)((double)where.x + fOrigin.x);
	float y = (float)((double)where.y + fOrigin.y);

	// One pass over the layout: the glyph boxes, and a copy of the visible part of each
	// glyph's coverage (the renderer's bitmaps live only during the call). Should the copies
	// outgrow kCopyBudget (huge glyphs piled up), a second pass adds the coverage straight
	// into the mask instead; the glyph cache makes that pass cheap.
	const size_t kCopyBudget = 4 << 20;
	const BRegion& deviceClipping = _DeviceClipping();
	const clipping_rect clip = deviceClipping.FrameInt();
	GlyphMask mask;
	// `glyphs` and `offsets` run in parallel: entry i of `offsets` is where the coverage of glyph
	// i starts in `copies`.
	std::vector<Glyph> glyphs;
	std::vector<size_t> offsets;
	std::vector<uint8> copies;
	bool overflow = false;
	float advance = RenderString(font, text, length, x, y,
		[&](const GlyphBitmap& glyph, int32 px, int32 py) {
			if (glyph.coverage == nullptr || glyph.width <= 0 || glyph.height <= 0)
				return;
			clipping_rect box = glyph_box(px, py, glyph.width, glyph.height);
			// Comes before the early returns below, so the boxes are complete even for glyphs that
			// are not copied. In B_OP_COPY they decide which pixels are painted.
			mask.boxes.Include(box);
			int32 left = std::max(box.left, clip.left);
			int32 top = std::max(box.top, clip.top);
			int32 right = std::min(box.right, clip.right);
			int32 bottom = std::min(box.bottom, clip.bottom);
			if (overflow || left > right || top > bottom)
				return;
			int32 width = right - left + 1;
			int32 height = bottom - top + 1;
			size_t offset = copies.size();
			// After the first glyph that does not fit, no more are copied, and the copies made so
			// far go unused: the second pass adds the whole string again.
			if (offset + (size_t)width * height > kCopyBudget) {
				overflow = true;
				return;
			}
			copies.resize(offset + (size_t)width * height);
			for (int32 row = 0; row < height; row++) {
				// Starts at the first visible row and column: for a glyph at py = -3 with the
				// clip's top at 0, copying begins at its row 3. The copy is packed, so its pitch
				// is its width.
				memcpy(copies.data() + offset + (size_t)row * width,
					glyph.coverage + (size_t)(top - py + row) * glyph.pitch + (left - px), width);
			}
			// The copies may still move: the coverage is found by its offset below.
			glyphs.push_back(Glyph { left, top, width, height, width, nullptr });
			offsets.push_back(offset);
		}, delta, fScale);
	// From here on the boxes hold visible pixels only, and the mask is no larger than their frame.
	mask.boxes.IntersectWith(&deviceClipping);
	// The advance is returned even when nothing shows or the mask cannot be allocated, so the
	// caller can still place what follows.
	if (mask.boxes.CountRects() == 0 || !mask.Allocate(mask.boxes.FrameInt()))
		return advance;

	if (overflow) {
		// Needs the same arguments as the first pass, or the glyphs would miss their boxes.
		RenderString(font, text, length, x, y,
			[&](const GlyphBitmap& glyph, int32 px, int32 py) {
				mask.Add(px, py, glyph.width, glyph.height, glyph.pitch, glyph.coverage);
			}, delta, fScale);
	} else {
		for (size_t i = 0; i < glyphs.size(); i++) {
			const Glyph& glyph = glyphs[i];
			mask.Add(glyph.x, glyph.y, glyph.width, glyph.height, glyph.pitch,
				copies.data() + offsets[i]);
		}
	}
	_DrawGlyphMask(mask);
	return advance;
}

void
Painter::DrawGlyphs(const Glyph* glyphs, int32 count)
{
	if (glyphs == nullptr || count <= 0)
		return;
	GlyphMask mask;
	for (int32 i = 0; i < count; i++) {
		const Glyph& glyph = glyphs[i];
		// Mask.Add() skips the same glyphs below, so they get neither a box nor ink. Positions are
		// used as they are, without adding fOrigin.
		if (glyph.coverage != nullptr && glyph.width > 0 && glyph.height > 0)
			mask.boxes.Include(glyph_box(glyph.x, glyph.y, glyph.width, glyph.height));
	}
	mask.boxes.IntersectWith(&_DeviceClipping());
	if (mask.boxes.CountRects() == 0 || !mask.Allocate(mask.boxes.FrameInt()))
		return;
	for (int32 i = 0; i < count; i++) {
		const Glyph& glyph = glyphs[i];
		mask.Add(glyph.x, glyph.y, glyph.width, glyph.height, glyph.pitch, glyph.coverage);
	}
	_DrawGlyphMask(mask);
}

void
Painter::_DrawGlyphMask(const GlyphMask& mask)
{
	const clipping_rect& frame = mask.frame;
	auto coverageAt = [&](int32 x, int32 y) {
		return (uint32)mask.coverage[(size_t)(y - frame.top) * mask.stride + (x - frame.left)];
	};
	uint32 high = pack_color(fHighColor);
	uint32 low = pack_color(fLowColor);

	if (fDrawingMode == B_OP_COPY) {
		// Inside the glyph boxes the text replaces the pixels: low colour where there is no
		// ink, high colour where there is full ink. Only 256 mixes exist.
		if (!fTextMixesValid || fTextMixLow != low || fTextMixHigh != high) {
			// The table is kept between calls and rebuilt only when one of the two colours has
			// changed.
			for (uint32 i = 0; i < 256; i++)
				fTextMixes[i] = lerp_pixel(low, high, i);
			fTextMixLow = low;
			fTextMixHigh = high;
			fTextMixesValid = true;
		}
		const uint32* mixes = fTextMixes;
		// Walks the boxes and not the frame: the gaps between glyph boxes have no coverage either,
		// and would be painted in the low colour.
		for (int32 i = 0; i < mask.boxes.CountRects(); i++) {
			clipping_rect box = mask.boxes.RectAtInt(i);
			for (int32 y = box.top; y <= box.bottom; y++) {
				uint32* row = _Row(y);
				const uint8* coverage = &mask.coverage[(size_t)(y - frame.top) * mask.stride
					+ (box.left - frame.left)];
				for (int32 x = box.left; x <= box.right; x++)
					row[x] = mixes[*coverage++];
			}
		}
		return;
	}

	bool overlay = fDrawingMode == B_OP_OVER
		|| (fDrawingMode == B_OP_ALPHA && fAlphaFunction == B_ALPHA_OVERLAY);
	if (overlay) {
		// B_OP_OVER ignores the high colour's alpha; only coverage makes its text translucent.
		uint32 a = fDrawingMode == B_OP_OVER ? 255 : fHighColor.alpha;
		pixman_color_t color;
		// Premultiplied, then widened to 16 bits; 257 maps 255 to 65535. Red 200 with alpha 128
		// gives 100, then 25700.
		color.red = (uint16)(div255(fHighColor.red * a) * 257);
		color.green = (uint16)(div255(fHighColor.green * a) * 257);
		color.blue = (uint16)(div255(fHighColor.blue * a) * 257);
		color.alpha = (uint16)(a * 257);
		pixman_image_t* solid = pixman_image_create_solid_fill(&color);
		// Wraps the mask's bytes without copying them, so the mask has to outlive this image.
		pixman_image_t* coverage = pixman_image_create_bits(PIXMAN_a8,
			frame.right - frame.left + 1, frame.bottom - frame.top + 1,
			reinterpret_cast<uint32_t*>(mask.coverage.get()), mask.stride);
		pixman_image_t* destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, fTarget->width,
			fTarget->height, reinterpret_cast<uint32_t*>(fBits), fTarget->BytesPerRow());
		// Stays false when an image could not be created; the loop at the end then draws these
		// modes pixel by pixel.
		bool done = false;
		if (solid != nullptr && coverage != nullptr && destination != nullptr) {
			pixman_image_set_clip_region32(destination,
				RegionAccess::Get(const_cast<BRegion&>(mask.boxes)));
			// The mask begins at the frame's corner, so it is read from 0, 0 and lands at
			// frame.left, frame.top.
			pixman_image_composite32(PIXMAN_OP_OVER, solid, coverage, destination, 0, 0, 0, 0,
				frame.left, frame.top, frame.right - frame.left + 1,
				frame.bottom - frame.top + 1);
			done = true;
		}
		// Releases whichever images exist, also when one of the others failed.
		for (pixman_image_t* image : { solid, coverage, destination }) {
			if (image != nullptr)
				pixman_image_unref(image);
		}
		if (done)
			return;
	}

	// The other modes: each pixel moves towards the mode's result by its coverage.
	ModeState state = { fDrawingMode, fAlphaFunction, high, low };
	for (int32 i = 0; i < mask.boxes.CountRects(); i++) {
		clipping_rect box = mask.boxes.RectAtInt(i);
		for (int32 y = box.top; y <= box.bottom; y++) {
			uint32* row = _Row(y);
			for (int32 x = box.left; x <= box.right; x++) {
				uint32 weight = coverageAt(x, y);
				if (weight == 0)
					continue;
				// Coverage scales the alpha here instead of mixing afterwards: alpha 128 at
				// coverage 128 blends with 64.
				if (fDrawingMode == B_OP_ALPHA) {
					row[x] = blend_alpha(row[x], high, div255(fHighColor.alpha * weight),
						fAlphaFunction);
				} else
					row[x] = lerp_pixel(row[x], apply_mode(state, row[x], high, true), weight);
			}
		}
	}
}

}
