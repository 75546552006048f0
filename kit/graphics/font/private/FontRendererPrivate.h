#ifndef _FONT_RENDERER_PRIVATE_H
#define _FONT_RENDERER_PRIVATE_H

// Kit-private helpers of FontRenderer shared with BFont.

#include <memory>

#include <Font.h>

#include "FontFaceCache.h"
#include "GlyphCache.h"

namespace BPrivate {

// The FreeType matrix for a shear (degrees, 90 upright) and rotation (degrees counter-
// clockwise); false when the glyphs are upright and unrotated.
bool glyph_transform(float shear, float rotation, FT_Matrix* matrix);

// The cache key of the font's glyphs drawn from face at scale device pixels per logical pixel
// (key->glyph left as it was), and the transform to size the face with (see
// FontFace::SetSize); false, and the matrix unused, when the glyphs are not transformed.
bool glyph_key_of(const BFont& font, const FontFace& face, float scale, GlyphKey* key,
	FT_Matrix* matrix);

// The glyph of key.glyph from the cache, rendered into it when missing. The face must be locked
// and sized (FontFace::SetSize) for key. A glyph that does not load or render comes back
// without coverage. face may be another face of the same file as the one key.face names
// (FontFaceCache::OpenCopy): FreeType renders the same pixels from both.
std::shared_ptr<const CachedGlyph> render_glyph(FontFace& face, const GlyphKey& key,
	bool transformed);

// Renders the glyphs that the code points take in the font at scale into the glyph cache,
// those it does not hold yet, on a few worker threads and the calling thread, and returns when
// they are done. Each worker renders through a face of its own (FontFaceCache::OpenCopy): one
// FT_Face is never used by two threads at once. A few glyphs the calling thread renders alone.
void prerender_glyphs(const BFont& font, const uint32 codes[], int32 count, float scale);

}

#endif
