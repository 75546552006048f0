#ifndef _FONT_RENDERER_H
#define _FONT_RENDERER_H

// Kit-private: turns UTF-8 text in a BFont into anti-aliased glyph coverage for the painter.

#include <functional>

#include <Font.h>

namespace BPrivate {

// One rendered glyph. left and top are the offset of the bitmap's top-left pixel from the pen on
// the baseline (y grows down, so top is usually negative). coverage holds height rows of width
// bytes, pitch bytes apart: 0 is no ink, 255 full ink. An empty glyph (a space) has width and
// height 0 and a null coverage. The bitmap belongs to the glyph cache and is valid during the
// draw call only.
struct GlyphBitmap {
	int32 left;
	int32 top;
	int32 width;
	int32 height;
	int32 pitch;
	const uint8* coverage;
};

typedef std::function<void(const GlyphBitmap& glyph, int32 px, int32 py)> GlyphDrawer;

// Lays out length bytes of UTF-8 (stopping early at a NUL; length < 0 means up to the NUL) in
// the font, with the pen starting at (x, y) on the baseline, and calls draw once per glyph that
// has ink, with its bitmap and the integer device position (px, py) of the bitmap's top-left
// pixel. Returns the pen's advance, which equals font.StringWidth for the same text, spacing
// and delta.
//
// Placement follows the spacing mode (see BFont::StringWidth): in B_CHAR_SPACING,
// B_BITMAP_SPACING and B_FIXED_SPACING the pen starts at the rounded x and moves by whole
// pixels, so text looks the same at every x; in B_STRING_SPACING the pen moves by fractional
// advances and kerning and each glyph is put at the pen rounded to the nearest pixel. y is
// rounded to the nearest pixel. Shear slants the glyphs (x += (y above baseline) * cot(shear)).
// Rotation turns glyphs and pen direction counter-clockwise about (x, y); the advance returned
// is along the rotated baseline.
//
// Glyphs come from a bounded cache shared by all threads (see GlyphCache.h); glyphs larger than
// 4096 pixels in either direction are not drawn. Thread-safe. A font without a face (missing or
// broken file, size <= 0) draws nothing and returns 0.
//
// With a scale other than 1 (a scaled display, DeviceScale.h) the text is laid out as above in
// logical pixels, and the glyphs are rendered at the font's size times the scale and placed at
// their pen positions times the scale (the baseline at the device row of the rounded y), in
// device pixels. The advance returned stays logical.
float RenderString(const BFont& font, const char* utf8, int32 length, float x, float y,
	const GlyphDrawer& draw, const escapement_delta* delta = nullptr, float scale = 1.0f);

}

#endif
