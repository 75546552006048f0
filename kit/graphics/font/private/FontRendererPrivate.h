#ifndef _FONT_RENDERER_PRIVATE_H
#define _FONT_RENDERER_PRIVATE_H

// Kit-private helpers of FontRenderer shared with BFont.

#include <memory>

#include "FontFaceCache.h"
#include "GlyphCache.h"

namespace BPrivate {

// The FreeType matrix for a shear (degrees, 90 upright) and rotation (degrees counter-
// clockwise); false when the glyphs are upright and unrotated.
bool glyph_transform(float shear, float rotation, FT_Matrix* matrix);

// The glyph of key.glyph from the cache, rendered into it when missing. The face must be locked
// and sized (FontFace::SetSize) for key. A glyph that does not load or render comes back
// without coverage.
std::shared_ptr<const CachedGlyph> render_glyph(FontFace& face, const GlyphKey& key,
	bool transformed);

}

#endif
