#include <PainterPrivate.h>

#include <algorithm>

namespace BPrivate {

clipping_rect
pixel_rect(BRect rect)
{
	if (!rect.IsValid())
		return clipping_rect { 0, 0, -1, -1 };
	return clipping_rect { pixel_coord(rect.left), pixel_coord(rect.top),
		pixel_coord(rect.right), pixel_coord(rect.bottom) };
}

clipping_rect
pixel_rect(BRect rect, BPoint offset)
{
	if (!rect.IsValid())
		return clipping_rect { 0, 0, -1, -1 };
	return clipping_rect { pixel_coord((double)rect.left + offset.x),
		pixel_coord((double)rect.top + offset.y), pixel_coord((double)rect.right + offset.x),
		pixel_coord((double)rect.bottom + offset.y) };
}

Painter::Painter()
{
	_ResetClipping();
}

Painter::Painter(PixelImage* target, float scale)
{
	SetTarget(target, scale);
}

Painter::~Painter() = default;

void
Painter::SetTarget(PixelImage* target, float scale)
{
	fTarget = target != nullptr && target->IsValid() && target->IsWellFormed()
		? target : &fNoTarget;
	fBits = fTarget->IsValid() ? fTarget->pixels.data() : nullptr;
	fRowLength = fTarget->RowLength();
	fScale = scale >= kMinDeviceScale && scale <= kMaxDeviceScale ? scale : 1.0f;
	// The logical pixels whose device blocks lie wholly inside the target.
	fLogicalWidth = logical_coord(fTarget->width, fScale);
	fLogicalHeight = logical_coord(fTarget->height, fScale);
	_ResetClipping();
}

void
Painter::_ResetClipping()
{
	if (!fTarget->IsValid() || fLogicalWidth <= 0 || fLogicalHeight <= 0)
		fClipping.MakeEmpty();
	else
		fClipping.Set(clipping_rect { 0, 0, fLogicalWidth - 1, fLogicalHeight - 1 });
	_UpdateDeviceClipping();
}

void
Painter::_UpdateDeviceClipping()
{
	if (fScale == 1.0f)
		return;
	fDeviceClipping.MakeEmpty();
	for (int32 i = 0; i < fClipping.CountRects(); i++)
		fDeviceClipping.Include(device_rect(fClipping.RectAtInt(i), fScale));
}

void
Painter::SetClipping(const BRegion* region)
{
	_ResetClipping();
	if (region != nullptr) {
		fClipping.IntersectWith(region);
		_UpdateDeviceClipping();
	}
}

void
Painter::SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction)
{
	fSourceAlpha = sourceAlpha;
	fAlphaFunction = alphaFunction;
}

void
Painter::SetLineMode(cap_mode cap, join_mode join, float miterLimit)
{
	fCapMode = cap;
	fJoinMode = join;
	fMiterLimit = miterLimit;
}

void
Painter::_FillBox(int32 left, int32 top, int32 right, int32 bottom, const pattern& p)
{
	if (fScale == 1.0f) {
		_FillDeviceBox(left, top, right, bottom, p);
		return;
	}
	if (right < left || bottom < top)
		return;
	bool solid = true;
	for (int i = 1; i < 8; i++)
		solid = solid && p.data[i] == p.data[0];
	if (solid && (p.data[0] == 0x00 || p.data[0] == 0xff)) {
		clipping_rect box = device_rect(clipping_rect { left, top, right, bottom }, fScale);
		_FillDeviceBox(box.left, box.top, box.right, box.bottom, p);
		return;
	}
	// A pattern picks high or low per logical pixel, from the view's origin; each pixel's block
	// then takes that colour alone.
	int32 patternX = pixel_coord(fOrigin.x);
	int32 patternY = pixel_coord(fOrigin.y);
	for (int32 y = top; y <= bottom; y++) {
		uint8 bits = p.data[(y - patternY) & 7];
		for (int32 x = left; x <= right; x++) {
			bool set = (bits >> (7 - ((x - patternX) & 7))) & 1;
			clipping_rect box = device_rect(clipping_rect { x, y, x, y }, fScale);
			_FillDeviceBox(box.left, box.top, box.right, box.bottom,
				set ? B_SOLID_HIGH : B_SOLID_LOW);
		}
	}
}

// Fills the clipped part of a pixel rectangle (buffer coordinates).
void
Painter::_FillPixelRect(const clipping_rect& rect, const pattern& p)
{
	if (rect.right < rect.left || rect.bottom < rect.top)
		return;
	const pixman_region32_t* clip = RegionAccess::Get(fClipping);
	int count = 0;
	const pixman_box32_t* boxes
		= pixman_region32_rectangles(const_cast<pixman_region32_t*>(clip), &count);
	for (int i = 0; i < count; i++) {
		const pixman_box32_t& box = boxes[i];
		if (box.y1 > rect.bottom)
			break;
		int32 left = std::max(box.x1, rect.left);
		int32 top = std::max(box.y1, rect.top);
		int32 right = std::min(box.x2 - 1, rect.right);
		int32 bottom = std::min(box.y2 - 1, rect.bottom);
		if (left <= right && top <= bottom)
			_FillBox(left, top, right, bottom, p);
	}
}

// Merges the spans into a region, so that no pixel is drawn twice, and fills it clipped.
void
Painter::_FillSpans(SpanList& spans, const pattern& p)
{
	if (spans.boxes.empty())
		return;
	if (spans.disjoint && fClipping.CountRects() == 1) {
		// The spans were cut to the clipping's frame as they were added.
		for (const pixman_box32_t& box : spans.boxes)
			_FillBox(box.x1, box.y1, box.x2 - 1, box.y2 - 1, p);
		return;
	}
	BRegion shape;
	pixman_region32_t* region = RegionAccess::Get(shape);
	pixman_region32_fini(region);
	pixman_region32_init_rects(region, spans.boxes.data(), (int)spans.boxes.size());
	shape.IntersectWith(&fClipping);

	int count = 0;
	const pixman_box32_t* boxes = pixman_region32_rectangles(region, &count);
	for (int i = 0; i < count; i++)
		_FillBox(boxes[i].x1, boxes[i].y1, boxes[i].x2 - 1, boxes[i].y2 - 1, p);
}

void
Painter::FillRect(BRect rect, const pattern& p)
{
	_FillPixelRect(pixel_rect(rect, fOrigin), p);
}

void
Painter::StrokeRect(BRect rect, const pattern& p)
{
	if (!rect.IsValid())
		return;
	// The band between the rectangle grown by (pen - 1) / 2 and that shrunk by the pen; for a
	// one-pixel pen the outermost ring of what FillRect covers.
	float pen = _WidePen() ? fPenSize : 1.0f;
	float grow = (pen - 1.0f) / 2.0f;
	BRect outer = rect.InsetByCopy(-grow, -grow);
	BRect inner = outer.InsetByCopy(pen, pen);

	// The inner edges are rounded one by one even when they cross, so that the ring is always
	// the outermost ring of the pixels: (0, 0, 1.6, 5) keeps column 1 free between its edges.
	BRegion band(pixel_rect(outer, fOrigin));
	band.Exclude(clipping_rect { pixel_coord((double)inner.left + fOrigin.x),
		pixel_coord((double)inner.top + fOrigin.y), pixel_coord((double)inner.right + fOrigin.x),
		pixel_coord((double)inner.bottom + fOrigin.y) });
	band.IntersectWith(&fClipping);
	for (int32 i = 0; i < band.CountRects(); i++) {
		clipping_rect box = band.RectAtInt(i);
		_FillBox(box.left, box.top, box.right, box.bottom, p);
	}
}

void
Painter::InvertRect(BRect rect)
{
	drawing_mode mode = fDrawingMode;
	fDrawingMode = B_OP_INVERT;
	FillRect(rect, B_SOLID_HIGH);
	fDrawingMode = mode;
}

void
Painter::FillRegion(const BRegion& region, const pattern& p)
{
	BRegion shape(region);
	shape.OffsetBy(fOrigin);
	shape.IntersectWith(&fClipping);
	for (int32 i = 0; i < shape.CountRects(); i++) {
		clipping_rect box = shape.RectAtInt(i);
		_FillBox(box.left, box.top, box.right, box.bottom, p);
	}
}

}
