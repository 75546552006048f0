#ifndef _PAINTER_H
#define _PAINTER_H

// Kit-private: the engine behind every drawing call of BView. A painter draws into a 32-bit
// pixel buffer (a window's content area or a bitmap) through a clipping region, with the state
// that a view carries: high and low colour, drawing mode, blending mode, pen size, line modes
// and an origin that maps view coordinates onto buffer pixels. BView keeps its own state and
// hands it over before it draws; the painter itself knows nothing of views.
//
// THE PIXEL RULE
//
// Integer coordinates are pixel centres: pixel (i, j) of the buffer is the unit square centred
// on (i, j). A view coordinate becomes a buffer coordinate by adding the origin.
//
// Rectangles. A BRect is inclusive. A rectangle covers the pixel columns from
// floor(left + 0.5) to floor(right + 0.5) and the rows from floor(top + 0.5) to
// floor(bottom + 0.5), in buffer coordinates. So (0, 0, 9, 9) covers 10 x 10 pixels, every valid
// rectangle covers at least one pixel, an invalid one (right < left or bottom < top, or a NaN
// edge) covers none, and two boxes that share an edge line, like (0, 0, 99.667, 30) and
// (99.667, 30, 199.333, 60), both cover that line's pixel column (100) with no gap between
// them. The same rule places BRegion rectangles, bitmap destinations and clipping.
//
// Shapes. Every other shape is an area in the same plane: a rectangle (l, t, r, b) stands for
// the area from l - 0.5 to r + 0.5 and from t - 0.5 to b + 0.5, an ellipse for the ellipse
// inscribed in its rectangle's area, and so on. A pixel is covered when the point just up and
// left of its centre, (i - e, j - e) for an infinitely small e, lies inside the area (edges
// counting on the top and left side only). For the rectangle's area this is exactly the rule
// above, so FillRect, FillRoundRect with zero radii and FillEllipse of one rectangle stay
// inside the same pixels. Shapes are not anti-aliased: a pixel is drawn or not.
//
// One-pixel strokes (pen size 1 or less; 0 means 1). A line's end points are rounded to pixels
// with floor(x + 0.5) and floor(y + 0.5); the line covers both end pixels and one pixel per
// column (for lines wider than tall) or per row between them, the one nearest the ideal line
// between the rounded end points (ties go to the larger y, or for lines taller than wide to
// the larger x). Drawing from a to b or from b to a gives the same pixels. StrokeRect draws
// the outermost ring of the pixels that FillRect covers, so its edges lie on exactly the
// pixels FillRect covers on that edge;
// StrokeEllipse, StrokeRoundRect and StrokeArc likewise draw the pixels of the filled shape
// that have a 4-neighbour outside it. StrokeTriangle and StrokePolygon are one-pixel lines
// between the corners.
//
// Wide strokes (pen size p > 1). A line is the rectangle of width p centred on the segment,
// reaching half a pixel past each end point (B_BUTT_CAP, the default, so that a horizontal
// line from x0 to x1 covers what FillRect(x0, y - (p - 1) / 2, x1, y + (p - 1) / 2) covers),
// p / 2 past each end (B_SQUARE_CAP), or closed by half discs (B_ROUND_CAP). StrokeRect,
// StrokeEllipse and StrokeRoundRect draw the band between the shape grown by (p - 1) / 2 and
// that shape shrunk by p, so the band's outer edge grows around the one-pixel case evenly.
// Polygon and triangle edges are wide lines; every corner is round whatever the join mode
// (the join mode is kept for BView to report), and the two ends of an open polygon take the
// cap mode.
// Every drawing call paints each pixel at most once, so a translucent or inverting stroke does
// not darken or flip back where its pieces overlap.
//
// Filled triangles and polygons cover their area and their one-pixel outline, so a fill covers
// what its stroke draws. Polygons use the non-zero winding rule.
//
// Arcs. Angles are in degrees, counter-clockwise from 3 o'clock (with y growing downwards on
// the screen, counter-clockwise as the eye sees it). The angle of a pixel is its parametric
// angle on the ellipse: atan2(-(y - cy) / ry, (x - cx) / rx). A span of 360 or more is the whole
// ellipse; a negative span runs clockwise. FillArc is the pie slice, centre included.
//
// DRAWING MODES
//
// The source of a pixel is the high colour where the pattern bit is set and the low colour
// where it is clear (patterns repeat every 8 pixels from the view's origin). For bitmaps the
// source is the bitmap's pixel and the "set" test is "not B_TRANSPARENT_32_BIT".
//
//	B_OP_COPY      the source replaces the pixel, all four bytes.
//	B_OP_OVER      set bits draw the source; clear bits and transparent bitmap pixels are skipped.
//	B_OP_ERASE     set bits draw the low colour; clear bits are skipped.
//	B_OP_INVERT    set bits invert red, green and blue (255 - c); alpha is kept.
//	B_OP_ADD       red, green, blue = min(pixel + source, 255); alpha is kept.
//	B_OP_SUBTRACT  red, green, blue = max(pixel - source, 0); alpha is kept.
//	B_OP_BLEND     red, green, blue = (pixel + source) / 2; alpha is kept.
//	B_OP_MIN       the darker of pixel and source (rgb_color::Brightness), all four bytes.
//	B_OP_MAX       the brighter of the two.
//	B_OP_SELECT    set bits: a pixel of the high colour becomes the low colour and one of the
//	               low colour the high colour (red, green, blue compared); others are kept.
//	B_OP_ALPHA     set bits blend the source by its alpha a (the high colour's alpha for shapes
//	               and text; for bitmaps the pixel's alpha, or the high colour's with
//	               B_CONSTANT_ALPHA). B_ALPHA_OVERLAY: colour = s * a + d * (1 - a);
//	               B_ALPHA_COMPOSITE: colour = (s * a + d * da * (1 - a)) / out, where da is the
//	               pixel's alpha and out = a + da * (1 - a). In both, the new alpha is out.
//	               Clear bits are skipped.
//
// B_OP_COPY writes the colour's alpha byte too, so that a bitmap drawn in B_OP_COPY with a
// translucent colour can later be drawn with B_OP_ALPHA. In a window's buffer the alpha byte
// means nothing: the server presents window buffers as opaque.
//
// Text. Glyphs come as 8-bit coverage masks; the glyphs of one string add their coverage (up
// to full ink) where their boxes overlap, and the string is then drawn once. In B_OP_COPY the
// text replaces every pixel inside the union of the glyphs' boxes with the mix of low and high
// colour by coverage (the pixels below do not show, as on BeOS: the low colour must be the
// background the text sits on). In B_OP_OVER the
// high colour is blended onto the pixels below by coverage. In B_OP_ALPHA the weight is the
// high colour's alpha times coverage. In the other modes a pixel moves from its old value
// towards the mode's result by coverage (B_OP_ERASE draws the low colour).
//
// Bitmaps. DrawBitmap places the source rectangle's pixels (pixel rule, clipped to the bitmap)
// onto the destination rectangle's pixels (pixel rule); when the two differ in size, the bitmap
// is scaled: each destination pixel takes the source pixel under its centre (the centre of
// destination pixel i falls at (i + 0.5) x source size / destination size) or, with
// B_FILTER_BITMAP_BILINEAR, interpolates between the four whose centres surround it, edges
// repeating outwards. Only B_OP_COPY and B_OP_ALPHA interpolate: the other modes test for the
// transparent colour, which interpolation would smear. B_OP_ALPHA interpolates premultiplied
// colours, so transparent pixels leave no fringe.
//
// The target is a PixelImage (its pixel layout is written there).
//
// SCALE
//
// A painter may draw for a scaled display (DeviceScale.h): its target then holds device
// pixels while everything it is given (coordinates, the origin, the clipping region) stays in
// logical pixels, the target's logical size being its device size divided by the scale. Shapes
// and fills are laid out in logical pixels exactly as above and every logical pixel is then
// filled as its block of device pixels (patterns repeat every 8 logical pixels), so that a
// scaled drawing is the unscaled one enlarged. Text is drawn from glyphs rendered at the
// font's size times the scale, each placed at its logical pen position scaled, so that widths
// agree with BFont::StringWidth and the letters are sharp. Bitmaps are resampled onto the
// device pixels of their destination, bilinearly in B_OP_COPY, B_OP_ALPHA and B_OP_OVER (the
// transparent colour interpolated as alpha 0), so pictures are scaled smoothly. At scale 1 none
// of this changes a pixel.

#include <DeviceScale.h>
#include <GraphicsDefs.h>
#include <PixelImage.h>
#include <Rect.h>
#include <Region.h>

#include <cmath>

class BFont;
struct escapement_delta;

namespace BPrivate {

// Buffer coordinates far outside any buffer are clamped here, so that integer arithmetic on
// pixels never overflows.
inline constexpr int32 kPixelLimit = 1 << 28;

// The pixel that a coordinate falls on: floor(v + 0.5). NaN gives kPixelLimit (off every
// buffer).
inline int32
pixel_coord(double v)
{
	if (!(v > -kPixelLimit))
		return v != v ? kPixelLimit : -kPixelLimit;
	if (v > kPixelLimit)
		return kPixelLimit;
	return (int32)std::floor(v + 0.5);
}

// The pixels a rectangle covers under the pixel rule; an invalid rectangle gives an invalid
// (empty) result, right < left.
clipping_rect pixel_rect(BRect rect);
clipping_rect pixel_rect(BRect rect, BPoint offset);

class Painter {
public:
	Painter();
	// Draws into the image's pixels, which must stay where they are (no SetSize or Resize of
	// the image) until the next SetTarget.
	explicit Painter(PixelImage* target, float scale = 1.0f);
	~Painter();

	Painter(const Painter&) = delete;
	Painter& operator=(const Painter&) = delete;

	// A new target resets the clipping to the whole image. Null, an empty image or a
	// malformed one draws nothing. scale (within kMinDeviceScale ... kMaxDeviceScale) is the
	// number of the target's pixels per logical pixel.
	void SetTarget(PixelImage* target, float scale = 1.0f);
	// The image drawn into; an empty one when there is none.
	const PixelImage& Target() const { return *fTarget; }
	float Scale() const { return fScale; }
	// The target's size in logical pixels.
	int32 LogicalWidth() const { return fLogicalWidth; }
	int32 LogicalHeight() const { return fLogicalHeight; }

	// The clipping region in (logical) buffer pixels. The buffer's bounds always clip as well;
	// null clears the region (the whole buffer).
	void SetClipping(const BRegion* region);
	// What is drawn into: the region given, within the buffer.
	const BRegion& Clipping() const { return fClipping; }

	// The buffer position of the view's (0, 0).
	void SetOrigin(BPoint origin) { fOrigin = origin; }
	BPoint Origin() const { return fOrigin; }

	void SetHighColor(rgb_color color) { fHighColor = color; }
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color) { fLowColor = color; }
	rgb_color LowColor() const { return fLowColor; }
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	drawing_mode DrawingMode() const { return fDrawingMode; }
	void SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction);
	source_alpha SourceAlpha() const { return fSourceAlpha; }
	alpha_function AlphaFunction() const { return fAlphaFunction; }
	// 0 or less draws one-pixel lines, as 1 does.
	void SetPenSize(float size) { fPenSize = size; }
	float PenSize() const { return fPenSize; }
	void SetLineMode(cap_mode cap, join_mode join, float miterLimit = B_DEFAULT_MITER_LIMIT);
	cap_mode LineCapMode() const { return fCapMode; }
	join_mode LineJoinMode() const { return fJoinMode; }
	float LineMiterLimit() const { return fMiterLimit; }

	// Shapes, in view coordinates.
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	// Inverts red, green and blue of the rectangle's pixels, whatever the mode.
	void InvertRect(BRect rect);
	void StrokeLine(BPoint start, BPoint end, const pattern& p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle,
		const pattern& p = B_SOLID_HIGH);
	void FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint a, BPoint b, BPoint c, const pattern& p = B_SOLID_HIGH);
	// Fewer than three points (two for StrokePolygon) draw nothing.
	void FillPolygon(const BPoint* points, int32 count, const pattern& p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
		const pattern& p = B_SOLID_HIGH);
	// The region's pixels, in view coordinates (moved by the origin rounded to whole pixels).
	void FillRegion(const BRegion& region, const pattern& p = B_SOLID_HIGH);

	// The image's top-left pixel lands on the pixel of `where`. An empty or malformed image
	// draws nothing.
	void DrawBitmap(const PixelImage& image, BPoint where);
	// `source` in the image's pixels ((0, 0) is the first), `destination` in the view's;
	// `options` takes B_FILTER_BITMAP_BILINEAR.
	void DrawBitmap(const PixelImage& image, BRect source, BRect destination,
		uint32 options = 0);

	// Draws length bytes of UTF-8 text (all of it for a negative length, up to a NUL) with
	// its baseline starting at `where`, in the font's size, spacing and shear. Returns the
	// pen's advance along x, which agrees with BFont::StringWidth. A broken font draws
	// nothing and returns 0.
	float DrawString(const BFont& font, const char* text, int32 length, BPoint where,
		const escapement_delta* delta = nullptr);

	// Coverage masks placed at the target's own (device) pixels, not view coordinates: the
	// step of DrawString after layout, for callers that lay glyphs out themselves. Overlapping glyphs add their
	// coverage (up to full ink) before the text is drawn once in the current mode; the glyph
	// boxes of B_OP_COPY are the union of all boxes.
	struct Glyph {
		int32 x;
		int32 y;
		int32 width;
		int32 height;
		int32 pitch;
		const uint8* coverage;
	};
	void DrawGlyphs(const Glyph* glyphs, int32 count);

	// The rows of pixels a shape covers; defined in PainterPrivate.h for the rasterisers.
	struct SpanList;

private:

	struct GlyphMask;

	void _ResetClipping();
	void _UpdateDeviceClipping();
	void _DrawGlyphMask(const GlyphMask& mask);
	void _FillPixelRect(const clipping_rect& rect, const pattern& p);
	void _FillSpans(SpanList& spans, const pattern& p);
	// A box of logical pixels, filled as its device pixels.
	void _FillBox(int32 left, int32 top, int32 right, int32 bottom, const pattern& p);
	// A box of the target's own pixels.
	void _FillDeviceBox(int32 left, int32 top, int32 right, int32 bottom, const pattern& p);
	void _AddWideLine(SpanList& spans, double x0, double y0, double x1, double y1,
		cap_mode cap) const;
	void _AddThinLine(SpanList& spans, double x0, double y0, double x1, double y1) const;
	void _AddPolygonOutline(SpanList& spans, const BPoint* points, int32 count, bool closed,
		bool wide) const;
	void _FillEllipticShape(BRect rect, float xRadius, float yRadius, bool stroke,
		const pattern& p);
	void _Arc(BRect rect, float startAngle, float arcAngle, bool stroke, const pattern& p);
	bool _WidePen() const { return fPenSize > 1.0f; }

	uint32* _Row(int32 y) const { return fBits + size_t(y) * size_t(fRowLength); }
	// What text and bitmaps are clipped to, in the target's pixels.
	const BRegion& _DeviceClipping() const
	{
		return fScale == 1.0f ? fClipping : fDeviceClipping;
	}

	PixelImage fNoTarget;
	PixelImage* fTarget { &fNoTarget };
	// The target's first row and row length, kept here for the drawing loops.
	uint32* fBits { nullptr };
	int32 fRowLength { 0 };
	BRegion fClipping;
	float fScale { 1.0f };
	int32 fLogicalWidth { 0 };
	int32 fLogicalHeight { 0 };
	// fClipping in device pixels while the scale is not 1.
	BRegion fDeviceClipping;
	BPoint fOrigin;
	rgb_color fHighColor { 0, 0, 0, 255 };
	rgb_color fLowColor { 255, 255, 255, 255 };
	drawing_mode fDrawingMode { B_OP_COPY };
	source_alpha fSourceAlpha { B_PIXEL_ALPHA };
	alpha_function fAlphaFunction { B_ALPHA_OVERLAY };
	float fPenSize { 1.0f };
	cap_mode fCapMode { B_BUTT_CAP };
	join_mode fJoinMode { B_MITER_JOIN };
	float fMiterLimit { B_DEFAULT_MITER_LIMIT };
	// Text in B_OP_COPY: the 256 mixes of the low and the high colour by coverage, for the
	// colours last drawn with (a page of characters draws each glyph in the same two).
	uint32 fTextMixes[256] {};
	uint32 fTextMixLow { 0 };
	uint32 fTextMixHigh { 0 };
	bool fTextMixesValid { false };
};

}

#endif
