/*
 * Draws a string in two phases. While the face's lock is held, layout_text reports each glyph with
 * its pen position, and render_glyph takes the glyph from the shared GlyphCache or has FreeType
 * load and rasterise it. Once the lock is released, the collected glyphs are placed in device
 * pixels and passed to the draw callback. One GlyphKey, built from font, face and scale, both
 * names the cache entry and supplies the size given to the face, so the two must stay in step.
 */
#include "FontRenderer.h"

#include <cmath>
#include <vector>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include FT_OUTLINE_H
#include "FontLayout.h"
#include "FontRendererPrivate.h"
#include "GlyphCache.h"

namespace BPrivate {

namespace {

// Glyph bitmaps beyond this in either direction are not drawn: a 1000-point glyph is well
// inside, a damaged outline with absurd coordinates is not.
constexpr int32 kMaxGlyphExtent = 4096;
// FreeType sizes are 26.6 fixed point in a long; far beyond anything drawable anyway.
constexpr float kMaxRenderSize = 16384;

FT_Fixed
to_fixed(double value)
{
	return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

void
copy_row(const FT_Bitmap& bitmap, int32 row, uint8* out)
{
	// A negative pitch means rows are stored bottom-up: with 3 rows and pitch -8, row 0 starts at
	// byte 16.
	const uint8* in = bitmap.pitch >= 0
		? bitmap.buffer + static_cast<size_t>(row) * bitmap.pitch
		: bitmap.buffer + static_cast<size_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
	int32 width = bitmap.width;
	switch (bitmap.pixel_mode) {
		case FT_PIXEL_MODE_MONO:
			// The leftmost pixel is the highest bit: x = 10 tests mask 0x20 of byte 1.
			for (int32 x = 0; x < width; x++)
				out[x] = (in[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
			break;
		case FT_PIXEL_MODE_GRAY2:
			// Four levels spread over the full range: 0, 85, 170, 255.
			for (int32 x = 0; x < width; x++)
				out[x] = ((in[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85;
			break;
		case FT_PIXEL_MODE_GRAY4:
			for (int32 x = 0; x < width; x++)
				out[x] = ((in[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17;
			break;
		case FT_PIXEL_MODE_BGRA:
			// Only alpha counts as coverage; the colour is dropped.
			for (int32 x = 0; x < width; x++)
				out[x] = in[4 * x + 3];
			break;
		default: {
			// Fewer gray levels are stretched to 255: with 17 levels, 8 becomes 8 * 255 / 16 =
			// 127.
			int32 grays = bitmap.num_grays > 1 ? bitmap.num_grays : 256;
			for (int32 x = 0; x < width; x++)
				out[x] = grays == 256 ? in[x] : static_cast<uint8>(in[x] * 255 / (grays - 1));
			break;
		}
	}
}

}	// namespace


bool
glyph_key_of(const BFont& font, const FontFace& face, float scale, GlyphKey* key,
	FT_Matrix* matrix)
{
	float renderSize = font.Size() * scale;
	bool transformed = glyph_transform(font.Shear(), font.Rotation(), matrix);
	key->face = face.Serial();
	// 26.6 fixed point: size 12 at scale 1.5 gives 18 * 64 = 1152. Zero, negative, NaN or huge
	// sizes become 0, which RenderString takes as nothing to render.
	key->size = renderSize > 0 && renderSize < kMaxRenderSize
		? static_cast<int32>(std::lround(renderSize * 64)) : 0;
	// Otherwise the key keeps the matrix it came with (identity in a fresh key) and *matrix stays
	// unset, so callers must test the result before using it.
	if (transformed) {
		key->matrix[0] = matrix->xx;
		key->matrix[1] = matrix->xy;
		key->matrix[2] = matrix->yx;
		key->matrix[3] = matrix->yy;
	}
	key->mode = (font.Flags() & B_DISABLE_ANTIALIASING) != 0 ? 1 : 0;
	return transformed;
}


bool
glyph_transform(float shear, float rotation, FT_Matrix* matrix)
{
	// Upright text needs no matrix, and returning false keeps hinting available in render_glyph.
	if (shear == 90.0f && std::fmod(rotation, 360.0f) == 0.0f)
		return false;
	double slant = 1.0 / std::tan(shear * M_PI / 180.0);
	double angle = rotation * M_PI / 180.0;
	double c = std::cos(angle);
	double s = std::sin(angle);
	// Rotation after shear, in FreeType's y-up coordinates.
	matrix->xx = to_fixed(c);
	// Shear 45 without rotation gives slant 1, so a point 10 above the baseline moves 10 to the
	// right.
	matrix->xy = to_fixed(c * slant - s);
	matrix->yx = to_fixed(s);
	matrix->yy = to_fixed(s * slant + c);
	return true;
}


// The caller must hold the face's lock and have set key.size and the matching matrix with SetSize;
// neither is applied here, and a mismatch would be cached under the wrong key. The result is never
// null: failed and blank glyphs come back without coverage and are not cached.
std::shared_ptr<const CachedGlyph>
render_glyph(FontFace& face, const GlyphKey& key, bool transformed)
{
	std::shared_ptr<const CachedGlyph> cached = GlyphCache::Default().Find(key);
	if (cached)
		return cached;

	FT_Face ftFace = face.Face();
	FT_Int32 flags = FT_LOAD_DEFAULT;
	// Hinting fits outlines to an upright pixel grid, and embedded bitmaps cannot be slanted or
	// turned, so both are off under a transform.
	if (transformed)
		flags |= FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
	else
		flags |= key.mode == 1 ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;

	auto glyph = std::make_shared<CachedGlyph>();
	if (FT_Load_Glyph(ftFace, key.glyph, flags) != 0)
		return glyph;
	FT_GlyphSlot slot = ftFace->glyph;
	// Checked before rasterising, so an absurd outline never gets a bitmap allocated. The box is
	// in 26.6 units, hence the division by 64.
	if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
		FT_BBox box;
		FT_Outline_Get_CBox(&slot->outline, &box);
		if ((box.xMax - box.xMin) / 64 > kMaxGlyphExtent
			|| (box.yMax - box.yMin) / 64 > kMaxGlyphExtent) {
			return glyph;
		}
	}
	if (slot->format != FT_GLYPH_FORMAT_BITMAP
		&& FT_Render_Glyph(slot, key.mode == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL)
			!= 0) {
		return glyph;
	}
	const FT_Bitmap& bitmap = slot->bitmap;
	int32 width = bitmap.width;
	int32 height = bitmap.rows;
	if (width <= 0 || height <= 0 || width > kMaxGlyphExtent || height > kMaxGlyphExtent
		|| bitmap.buffer == nullptr) {
		return glyph;
	}
	glyph->left = slot->bitmap_left;
	// FreeType measures bitmap_top upwards from the baseline while y grows down here: 12 above
	// becomes -12.
	glyph->top = -slot->bitmap_top;
	glyph->width = width;
	glyph->height = height;
	// The pixels must be copied because the face's slot is reused by the next load.
	glyph->coverage.reset(new uint8[static_cast<size_t>(width) * height]);
	for (int32 row = 0; row < height; row++)
		copy_row(bitmap, row, glyph->coverage.get() + static_cast<size_t>(row) * width);

	GlyphCache::Default().Insert(key, glyph);
	return glyph;
}


float
RenderString(const BFont& font, const char* utf8, int32 length, float x, float y,
	const GlyphDrawer& draw, const escapement_delta* delta, float scale)
{
	// Written as a negation so that NaN also falls back to 1.
	if (!(scale > 0) || !std::isfinite(scale))
		scale = 1.0f;
	std::shared_ptr<const FontStyleInfo> style = font_style_of(font);
	if (!style || utf8 == nullptr)
		return 0;
	std::shared_ptr<FontFace> face = FontFaceCache::Default().Acquire(style->file, style->index);
	if (face->Face() == nullptr)
		return 0;

	float size = font.Size();
	FT_Matrix matrix;
	GlyphKey key;
	bool transformed = glyph_key_of(font, *face, scale, &key, &matrix);

	struct Placed {
		std::shared_ptr<const CachedGlyph> glyph;
		float pen;
	};
	std::vector<Placed> placed;
	float advance;
	{
		std::lock_guard<std::mutex> lock(face->Lock());
		// If the size is refused, layout still runs so that the advance is returned, but no glyph
		// is collected.
		bool sized = key.size > 0 && face->SetSize(key.size, transformed ? &matrix : nullptr);
		advance = layout_text(*face, size, font.Spacing(), delta, utf8, length,
			[&](uint32, uint32 glyph, float pen, float) {
				if (!sized)
					return;
				key.glyph = glyph;
				std::shared_ptr<const CachedGlyph> rendered = render_glyph(*face, key,
					transformed);
				if (rendered->coverage)
					placed.push_back(Placed { std::move(rendered), pen });
			});
	}

	// Drawing happens without the face's lock, so a painter may measure text meanwhile.
	float originX = font.Spacing() == B_STRING_SPACING ? x : round_pixel(x);
	double angle = font.Rotation() * M_PI / 180.0;
	float c = static_cast<float>(std::cos(angle));
	float s = static_cast<float>(std::sin(angle));
	bool rotated = std::fmod(font.Rotation(), 360.0f) != 0.0f;
	for (const Placed& item : placed) {
		float penX = originX + (rotated ? item.pen * c : item.pen);
		// Subtracted because y grows down: at 90 degrees, a pen of 10 lands 10 pixels above y.
		float penY = rotated ? y - item.pen * s : y;
		GlyphBitmap bitmap;
		bitmap.left = item.glyph->left;
		bitmap.top = item.glyph->top;
		bitmap.width = item.glyph->width;
		bitmap.height = item.glyph->height;
		bitmap.pitch = item.glyph->width;
		bitmap.coverage = item.glyph->coverage.get();
		int32 px;
		int32 py;
		if (scale == 1.0f) {
			px = static_cast<int32>(round_pixel(penX)) + bitmap.left;
			py = static_cast<int32>(round_pixel(penY)) + bitmap.top;
		} else {
			px = static_cast<int32>(round_pixel(penX * scale)) + bitmap.left;
			// The baseline is rounded in logical pixels first, so glyphs of unrotated text share
			// one row: penY 10.4 at scale 1.5 gives 10, then 15, not 16.
			py = static_cast<int32>(round_pixel(round_pixel(penY) * scale)) + bitmap.top;
		}
		draw(bitmap, px, py);
	}
	return advance;
}

}	// namespace BPrivate
