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

Painter::Painter(PixelImage* target)
{
	SetTarget(target);
}

Painter::~Painter() = default;

void
Painter::SetTarget(PixelImage* target)
{
	fTarget = target != nullptr && target->IsValid() && target->IsWellFormed()
		? target : &fNoTarget;
	fBits = fTarget->IsValid() ? fTarget->pixels.data() : nullptr;
	fRowLength = fTarget->RowLength();
	_ResetClipping();
}

void
Painter::_ResetClipping()
{
	if (!fTarget->IsValid())
		fClipping.MakeEmpty();
	else
		fClipping.Set(clipping_rect { 0, 0, fTarget->width - 1, fTarget->height - 1 });
}

void
Painter::SetClipping(const BRegion* region)
{
	_ResetClipping();
	if (region != nullptr)
		fClipping.IntersectWith(region);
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
