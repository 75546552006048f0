// BView: drawing state, clipping, the drawing calls and invalidation.

#include <View.h>

#include <Bitmap.h>
#include <Painter.h>
#include <Picture.h>
#include <ViewPrivate.h>
#include <ViewRoot.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BPrivate;


// Appends one replayable call to the innermost open picture. fPictures must not be empty, so
// callers ask _Recording() first. Because std::function needs a copyable callable, ops hold
// regions and bitmaps through shared_ptr, and copies of an op share one object.
template<typename Op>
void
BView::_Record(Op op)
{
	fPictures.back()->_Add(std::function<void(BView*)>(std::move(op)));
}


// #pragma mark - State


void
BView::SetHighColor(rgb_color color)
{
	// State setters both record the call and apply it here, unlike the drawing calls, which return
	// after recording. Later calls in the same recording therefore read the right pen, font and
	// origin, and the getters stay current.
	if (_Recording())
		_Record([color](BView* view) { view->SetHighColor(color); });
	fState->high = color;
}


rgb_color
BView::HighColor() const
{
	return fState->high;
}


void
BView::SetLowColor(rgb_color color)
{
	if (_Recording())
		_Record([color](BView* view) { view->SetLowColor(color); });
	fState->low = color;
}


rgb_color
BView::LowColor() const
{
	return fState->low;
}


void
BView::SetDrawingMode(drawing_mode mode)
{
	if (_Recording())
		_Record([mode](BView* view) { view->SetDrawingMode(mode); });
	fState->mode = mode;
}


drawing_mode
BView::DrawingMode() const
{
	return fState->mode;
}


void
BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	if (_Recording()) {
		_Record([srcAlpha, alphaFunc](BView* view) {
			view->SetBlendingMode(srcAlpha, alphaFunc);
		});
	}
	fState->sourceAlpha = srcAlpha;
	fState->alphaFunction = alphaFunc;
}


void
BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
	// Either pointer may be null when the caller wants only the other value.
	if (srcAlpha != nullptr)
		*srcAlpha = fState->sourceAlpha;
	if (alphaFunc != nullptr)
		*alphaFunc = fState->alphaFunction;
}


void
BView::SetPenSize(float size)
{
	if (_Recording())
		_Record([size](BView* view) { view->SetPenSize(size); });
	fState->penSize = size;
}


float
BView::PenSize() const
{
	return fState->penSize;
}


void
BView::MovePenTo(BPoint point)
{
	if (_Recording())
		_Record([point](BView* view) { view->MovePenTo(point); });
	fState->pen = point;
}


void
BView::MovePenBy(float dx, float dy)
{
	// Goes through MovePenTo(), so a picture stores the absolute result: with the pen at (10, 5),
	// a move by (3, 2) is recorded as MovePenTo((13, 7)).
	MovePenTo(BPoint(fState->pen.x + dx, fState->pen.y + dy));
}


BPoint
BView::PenLocation() const
{
	return fState->pen;
}


void
BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	if (_Recording()) {
		_Record([lineCap, lineJoin, miterLimit](BView* view) {
			view->SetLineMode(lineCap, lineJoin, miterLimit);
		});
	}
	fState->cap = lineCap;
	fState->join = lineJoin;
	fState->miterLimit = miterLimit;
}


cap_mode
BView::LineCapMode() const
{
	return fState->cap;
}


join_mode
BView::LineJoinMode() const
{
	return fState->join;
}


float
BView::LineMiterLimit() const
{
	return fState->miterLimit;
}


void
BView::SetOrigin(BPoint origin)
{
	if (_Recording())
		_Record([origin](BView* view) { view->SetOrigin(origin); });
	fState->origin = origin;
}


BPoint
BView::Origin() const
{
	return fState->origin;
}


void
BView::PushState()
{
	if (_Recording())
		_Record([](BView* view) { view->PushState(); });
	// Saves a copy of the whole state, clip and clip serial included; the current values stay in
	// force.
	fStateStack.push_back(*fState);
}


void
BView::PopState()
{
	if (_Recording())
		_Record([](BView* view) { view->PopState(); });
	// Entries below fStateFloor belong to whoever called DrawPicture(), so a pop at the floor does
	// nothing. With a floor of 0 this also absorbs a pop without a matching push.
	if (fStateStack.size() <= fStateFloor)
		return;
	*fState = std::move(fStateStack.back());
	// The restored state brings back its own clipSerial, which is how _EffectiveClip() notices
	// that the clip changed.
	fStateStack.pop_back();
}


// #pragma mark - Fonts


void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	if (_Recording()) {
		// The op owns a copy of the font, since the caller's object may be gone by the time of the
		// replay.
		BFont copy(*font);
		_Record([copy, mask](BView* view) { view->SetFont(&copy, mask); });
	}
	BFont& current = fState->font;
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		current = *font;
		return;
	}
	// The face comes with the new font here, so B_FONT_FACE is not looked at in this branch. A
	// mask of family and style plus size takes those from the argument and keeps the current
	// shear, rotation, spacing, encoding and flags.
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		// Start from the new family and style and keep what the mask leaves out.
		BFont result(*font);
		if ((mask & B_FONT_SIZE) == 0)
			result.SetSize(current.Size());
		if ((mask & B_FONT_SHEAR) == 0)
			result.SetShear(current.Shear());
		if ((mask & B_FONT_ROTATION) == 0)
			result.SetRotation(current.Rotation());
		if ((mask & B_FONT_SPACING) == 0)
			result.SetSpacing(current.Spacing());
		if ((mask & B_FONT_ENCODING) == 0)
			result.SetEncoding(current.Encoding());
		if ((mask & B_FONT_FLAGS) == 0)
			result.SetFlags(current.Flags());
		current = result;
		return;
	}
	if ((mask & B_FONT_SIZE) != 0)
		current.SetSize(font->Size());
	if ((mask & B_FONT_SHEAR) != 0)
		current.SetShear(font->Shear());
	if ((mask & B_FONT_ROTATION) != 0)
		current.SetRotation(font->Rotation());
	if ((mask & B_FONT_SPACING) != 0)
		current.SetSpacing(font->Spacing());
	if ((mask & B_FONT_ENCODING) != 0)
		current.SetEncoding(font->Encoding());
	if ((mask & B_FONT_FACE) != 0)
		current.SetFace(font->Face());
	if ((mask & B_FONT_FLAGS) != 0)
		current.SetFlags(font->Flags());
}


void
BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fState->font;
}


void
BView::SetFontSize(float size)
{
	BFont font;
	font.SetSize(size);
	// The mask lets only the size through; the other attributes of the default font are ignored.
	SetFont(&font, B_FONT_SIZE);
}


void
BView::GetFontHeight(font_height* height) const
{
	if (height != nullptr)
		fState->font.GetHeight(height);
}


float
BView::StringWidth(const char* string) const
{
	return string != nullptr ? fState->font.StringWidth(string) : 0;
}


float
BView::StringWidth(const char* string, int32 length) const
{
	return string != nullptr ? fState->font.StringWidth(string, length) : 0;
}


// #pragma mark - Clipping


void
BView::ConstrainClippingRegion(BRegion* region)
{
	// A null region is recorded as an empty shared_ptr, so get() yields null again on replay and
	// removes the clip there too.
	if (_Recording()) {
		std::shared_ptr<BRegion> copy;
		if (region != nullptr)
			copy = std::make_shared<BRegion>(*region);
		_Record([copy](BView* view) { view->ConstrainClippingRegion(copy.get()); });
	}
	State& state = *fState;
	// Null and empty differ: null turns the user clip off, while an empty region keeps it on and
	// lets nothing be drawn.
	state.hasClip = region != nullptr;
	if (region != nullptr) {
		state.clip = *region;
		// The origin in force now is baked in, so a later SetOrigin() does not move the clip. With
		// an origin of (10, 20), a region starting at (0, 0) is stored as starting at (10, 20).
		state.clip.OffsetBy(state.origin);
	} else
		state.clip.MakeEmpty();
	// A new serial is needed on each change, as _EffectiveClip() compares serials and not the
	// regions themselves.
	state.clipSerial = next_view_serial();
}


// Computes where this view may draw, in the root's coordinates: the visible region, cut by the
// root's update region and by the user clip. The result is cached and rebuilt when one of those
// three inputs changes. The returned reference points into the cache, so a later call may change
// its contents.
const BRegion&
BView::_EffectiveClip() const
{
	// Must come first: the visible region, origin and generation read below are taken from the
	// cache it brings up to date.
	_UpdateCache();
	Cache& cache = *fCache;
	if (fRoot == nullptr)
		return cache.visible;
	const State& state = *fState;
	uint64 updateSerial = fRoot->UpdateSerial();
	// Without a user clip the key is 0, so switching the clip on or off changes the key just as
	// replacing the clip does.
	uint64 stateSerial = state.hasClip ? state.clipSerial : 0;
	// A stamp of 0 forces a rebuild, whatever the other keys say.
	if (cache.stamp != 0 && cache.clipGeneration == cache.generation
		&& cache.clipUpdateSerial == updateSerial && cache.clipStateSerial == stateSerial)
		return cache.effective;

	cache.effective = cache.visible;
	if (const BRegion* update = fRoot->UpdateRegion())
		cache.effective.IntersectWith(update);
	if (state.hasClip) {
		// Works on a copy because state.clip has to stay in view coordinates; the view may move
		// within the root while the clip stays set.
		BRegion clip = state.clip;
		clip.OffsetBy(cache.origin);
		cache.effective.IntersectWith(&clip);
	}
	cache.clipGeneration = cache.generation;
	cache.clipUpdateSerial = updateSerial;
	cache.clipStateSerial = stateSerial;
	// The new stamp tells _BeginDrawing() that the clipping last given to the painter is out of
	// date.
	cache.stamp = next_view_serial();
	return cache.effective;
}


void
BView::GetClippingRegion(BRegion* region) const
{
	if (region == nullptr)
		return;
	// A view without a root cannot draw, so its clipping region is reported as empty.
	if (fRoot == nullptr) {
		region->MakeEmpty();
		return;
	}
	*region = _EffectiveClip();
	// Turns root coordinates back into those the drawing calls take. With the view at (100, 50) in
	// the root and an origin of (10, 0), a left edge at 120 becomes 10. fCache->origin is current
	// because _EffectiveClip() has just run.
	region->OffsetBy(BPoint(0, 0) - fCache->origin - fState->origin);
}


// #pragma mark - Drawing plumbing


Painter*
BView::_BeginDrawing()
{
	// Prepares the root's painter for this view, or returns null when there is no root, no valid
	// buffer or nothing left after clipping. Each drawing call asks for the painter anew, since
	// other views under the same root may have set it up differently in between.
	if (fRoot == nullptr || !fRoot->Buffer().IsValid())
		return nullptr;
	// Has to run before fCache->stamp and fCache->origin are read below, because it refreshes
	// both.
	const BRegion& clip = _EffectiveClip();
	if (clip.CountRects() == 0)
		return nullptr;
	Painter& painter = fRoot->GetPainter();
	// The clipping is handed over only if another view set it last or this view's effective clip
	// was rebuilt since. Owner and stamp must be stored together with SetClipping(), or a later
	// call would draw with the wrong clip.
	if (fRoot->ClipOwner() != this || fRoot->ClipStamp() != fCache->stamp) {
		painter.SetClipping(&clip);
		fRoot->SetClipOwner(this, fCache->stamp);
	}
	const State& state = *fState;
	// The painter's remaining settings are not tracked as the clipping is, so they are set on each
	// call. The font is not among them; it is passed along with each string.
	painter.SetOrigin(fCache->origin + state.origin);
	painter.SetHighColor(state.high);
	painter.SetLowColor(state.low);
	painter.SetDrawingMode(state.mode);
	painter.SetBlendingMode(state.sourceAlpha, state.alphaFunction);
	painter.SetPenSize(state.penSize);
	painter.SetLineMode(state.cap, state.join, state.miterLimit);
	return &painter;
}


// Notes what a drawing call outside an update may have changed, so that the window shows it.
void
BView::_Touched(BRect viewRect, float margin)
{
	// Inside an update nothing is noted. The callers have gone through _BeginDrawing() first,
	// which keeps the fCache->origin used below current.
	if (fRoot == nullptr || fRoot->UpdateRegion() != nullptr)
		return;
	// A negative inset grows the rectangle by the margin on each side.
	viewRect.InsetBy(-margin, -margin);
	clipping_rect rect = pixel_rect(viewRect, fCache->origin + fState->origin);
	_TouchedRoot(rect);
}


// Cuts a rectangle in root coordinates down to the frame of the effective clip before reporting
// it. A span of 5 to 30 against a clip frame of 10 to 100 becomes 10 to 30. It uses fRoot
// unchecked, so the caller must have made sure there is one.
void
BView::_TouchedRoot(const clipping_rect& rect)
{
	clipping_rect bounds = _EffectiveClip().FrameInt();
	clipping_rect touched = {
		std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
		std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)
	};
	fRoot->Touch(touched);
}


namespace {

// How far a stroke may reach beyond its outline: half the pen, counted as at least 1 wide, plus 1
// to spare. A pen of 4 gives 3, and a pen of 0 gives 1.5.
float
StrokeMargin(float penSize)
{
	return std::max(penSize, 1.0f) / 2 + 1;
}


// Smallest rectangle around the points. It reads points[0] unconditionally, so count must be at
// least 1; the polygon calls reject smaller counts before they get here.
BRect
PointsBounds(const BPoint* points, int32 count)
{
	BRect bounds(points[0], points[0]);
	for (int32 i = 1; i < count; i++) {
		bounds.left = std::min(bounds.left, points[i].x);
		bounds.top = std::min(bounds.top, points[i].y);
		bounds.right = std::max(bounds.right, points[i].x);
		bounds.bottom = std::max(bounds.bottom, points[i].y);
	}
	return bounds;
}

}


// #pragma mark - Lines and shapes


void
BView::StrokeLine(BPoint toPoint, const pattern& p)
{
	// The start is read from the pen now, so a recorded line keeps fixed end points.
	StrokeLine(fState->pen, toPoint, p);
}


void
BView::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	if (_Recording()) {
		// The pattern arrives by reference but is captured by value, so the op does not depend on
		// the caller's object.
		_Record([start, end, p](BView* view) { view->StrokeLine(start, end, p); });
		// The pen moves even though nothing is drawn, so that a following StrokeLine(toPoint)
		// records the right start.
		fState->pen = end;
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeLine(start, end, p);
		BPoint both[2] = { start, end };
		_Touched(PointsBounds(both, 2), StrokeMargin(fState->penSize));
	}
	// Applies also when _BeginDrawing() returned null: a hidden view's pen ends up where a visible
	// one's would.
	fState->pen = end;
}


void
BView::StrokeRect(BRect rect, const pattern& p)
{
	// While a picture is being recorded, the call goes into the picture alone and nothing reaches
	// the screen.
	if (_Recording()) {
		_Record([rect, p](BView* view) { view->StrokeRect(rect, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeRect(rect, p);
		_Touched(rect, StrokeMargin(fState->penSize));
	}
}


void
BView::FillRect(BRect rect, const pattern& p)
{
	if (_Recording()) {
		_Record([rect, p](BView* view) { view->FillRect(rect, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillRect(rect, p);
		_Touched(rect);
	}
}


void
BView::InvertRect(BRect rect)
{
	if (_Recording()) {
		_Record([rect](BView* view) { view->InvertRect(rect); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->InvertRect(rect);
		_Touched(rect);
	}
}


void
BView::FillRegion(BRegion* region, const pattern& p)
{
	if (region == nullptr)
		return;
	if (_Recording()) {
		// The region belongs to the caller, so the op keeps a copy.
		auto copy = std::make_shared<BRegion>(*region);
		_Record([copy, p](BView* view) { view->FillRegion(copy.get(), p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillRegion(*region, p);
		_Touched(region->Frame(), 1);
	}
}


void
BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (_Recording()) {
		// The capture takes rect, radii and pattern by value. The op acts on the view passed at
		// replay, which need not be the one that recorded it.
		_Record([=](BView* view) { view->StrokeRoundRect(rect, xRadius, yRadius, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeRoundRect(rect, xRadius, yRadius, p);
		_Touched(rect, StrokeMargin(fState->penSize));
	}
}


void
BView::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	if (_Recording()) {
		_Record([=](BView* view) { view->FillRoundRect(rect, xRadius, yRadius, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillRoundRect(rect, xRadius, yRadius, p);
		_Touched(rect);
	}
}


void
BView::StrokeEllipse(BRect rect, const pattern& p)
{
	if (_Recording()) {
		_Record([rect, p](BView* view) { view->StrokeEllipse(rect, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeEllipse(rect, p);
		_Touched(rect, StrokeMargin(fState->penSize));
	}
}


void
BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, const pattern& p)
{
	// The radii extend to both sides of the center: (50, 40) with radii 10 and 5 gives the
	// rectangle (40, 35, 60, 45). Recording happens in the overload called here.
	StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}


void
BView::FillEllipse(BRect rect, const pattern& p)
{
	if (_Recording()) {
		_Record([rect, p](BView* view) { view->FillEllipse(rect, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillEllipse(rect, p);
		_Touched(rect);
	}
}


void
BView::FillEllipse(BPoint center, float xRadius, float yRadius, const pattern& p)
{
	FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}


void
BView::StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (_Recording()) {
		_Record([=](BView* view) { view->StrokeArc(rect, startAngle, arcAngle, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeArc(rect, startAngle, arcAngle, p);
		// Notes the rectangle of the full ellipse, however short the arc is; that is more than
		// needed but covers any pair of angles.
		_Touched(rect, StrokeMargin(fState->penSize));
	}
}


void
BView::StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle,
	float arcAngle, const pattern& p)
{
	StrokeArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), startAngle, arcAngle, p);
}


void
BView::FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	if (_Recording()) {
		_Record([=](BView* view) { view->FillArc(rect, startAngle, arcAngle, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillArc(rect, startAngle, arcAngle, p);
		_Touched(rect);
	}
}


void
BView::FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
	const pattern& p)
{
	FillArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), startAngle, arcAngle, p);
}


void
BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, const pattern& p)
{
	if (_Recording()) {
		_Record([=](BView* view) { view->StrokeTriangle(p1, p2, p3, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokeTriangle(p1, p2, p3, p);
		BPoint all[3] = { p1, p2, p3 };
		_Touched(PointsBounds(all, 3), StrokeMargin(fState->penSize));
	}
}


void
BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, const pattern& p)
{
	if (_Recording()) {
		_Record([=](BView* view) { view->FillTriangle(p1, p2, p3, p); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillTriangle(p1, p2, p3, p);
		BPoint all[3] = { p1, p2, p3 };
		_Touched(PointsBounds(all, 3), 1);
	}
}


void
BView::StrokePolygon(const BPoint* points, int32 count, bool closed, const pattern& p)
{
	// An empty polygon is dropped before recording as well; PointsBounds() relies on at least one
	// point.
	if (points == nullptr || count <= 0)
		return;
	if (_Recording()) {
		// The caller's array need only live for this call, so the op takes its own copy of the
		// points.
		std::vector<BPoint> copy(points, points + count);
		_Record([copy, closed, p](BView* view) {
			view->StrokePolygon(copy.data(), int32(copy.size()), closed, p);
		});
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->StrokePolygon(points, count, closed, p);
		_Touched(PointsBounds(points, count), StrokeMargin(fState->penSize));
	}
}


void
BView::FillPolygon(const BPoint* points, int32 count, const pattern& p)
{
	if (points == nullptr || count <= 0)
		return;
	if (_Recording()) {
		std::vector<BPoint> copy(points, points + count);
		_Record([copy, p](BView* view) {
			view->FillPolygon(copy.data(), int32(copy.size()), p);
		});
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->FillPolygon(points, count, p);
		_Touched(PointsBounds(points, count), 1);
	}
}


void
BView::BeginLineArray(int32 count)
{
	// Starting again without EndLineArray() discards the lines collected so far.
	fLineArray.clear();
	// The count is only a hint: the reservation is capped at 4096 entries, and the vector grows if
	// more lines are added.
	if (count > 0)
		fLineArray.reserve(std::min(count, int32(4096)));
	fInLineArray = true;
}


void
BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	// Lines added outside BeginLineArray() and EndLineArray() are ignored.
	if (fInLineArray)
		fLineArray.push_back({ start, end, color });
}


void
BView::EndLineArray()
{
	if (!fInLineArray)
		return;
	fInLineArray = false;
	std::vector<LineArrayEntry> lines;
	// Takes the lines out of the member, which leaves it empty, and frees their storage when this
	// method returns.
	lines.swap(fLineArray);
	// SetHighColor() and StrokeLine() below change the color and the pen, so both are saved and
	// put back afterwards. The restoring goes through the setters, so that a recorded picture
	// restores them as well.
	rgb_color high = fState->high;
	BPoint pen = fState->pen;
	for (const LineArrayEntry& line : lines) {
		SetHighColor(line.color);
		StrokeLine(line.start, line.end);
	}
	SetHighColor(high);
	MovePenTo(pen);
}


// #pragma mark - Text


void
BView::_DrawStringAt(const char* string, int32 length, BPoint location,
	const escapement_delta* delta)
{
	// All the DrawString() and DrawChar() variants end here. A negative length means the whole
	// string up to its terminator. Drawing leaves the pen at the end of the text, on the same
	// baseline.
	if (string == nullptr)
		return;
	if (_Recording()) {
		// strnlen() stops at the terminator or at length, whichever comes first: "abc" with 10
		// gives 3 bytes, "abcdef" with 2 gives "ab". The string need not be terminated if length
		// is within it.
		std::string copy = length < 0 ? std::string(string)
			: std::string(string, strnlen(string, size_t(length)));
		// The delta is optional, so a flag goes along with the copied value and lets the replay
		// pass null again.
		bool hasDelta = delta != nullptr;
		escapement_delta deltaCopy = hasDelta ? *delta : escapement_delta { 0, 0 };
		_Record([copy, location, hasDelta, deltaCopy](BView* view) {
			view->DrawString(copy.c_str(), int32(copy.size()), location,
				hasDelta ? &deltaCopy : nullptr);
		});
		// The text is measured instead of drawn, so that the next string recorded without a
		// location starts after this one.
		fState->pen = BPoint(location.x + fState->font.StringWidth(copy.c_str(),
			int32(copy.size())), location.y);
		return;
	}
	float advance = 0;
	if (Painter* painter = _BeginDrawing()) {
		advance = painter->DrawString(fState->font, string, length, location, delta);
		// Glyphs may reach beyond the advance and the line's height; the margin is generous.
		float size = std::max(fState->font.Size(), 1.0f);
		// For size 12 at (20, 100) with an advance of 60, this notes the rectangle (8, 76, 92,
		// 112).
		_Touched(BRect(location.x - size, location.y - 2 * size, location.x + advance + size,
			location.y + size));
	} else
		advance = fState->font.StringWidth(string, length < 0 ? int32(strlen(string)) : length);
	// If nothing could be drawn, the advance comes from the font's own measurement, so the pen
	// still moves.
	fState->pen = BPoint(location.x + advance, location.y);
}


void
BView::DrawString(const char* string, const escapement_delta* delta)
{
	_DrawStringAt(string, -1, fState->pen, delta);
}


void
BView::DrawString(const char* string, BPoint location, const escapement_delta* delta)
{
	_DrawStringAt(string, -1, location, delta);
}


void
BView::DrawString(const char* string, int32 length, const escapement_delta* delta)
{
	_DrawStringAt(string, length, fState->pen, delta);
}


void
BView::DrawString(const char* string, int32 length, BPoint location,
	const escapement_delta* delta)
{
	_DrawStringAt(string, length, location, delta);
}


void
BView::PrepareGlyphs(const uint32 codes[], int32 count) const
{
	// Glyphs are prepared at the painter's scale; without a root, 1 is assumed.
	float scale = fRoot != nullptr ? fRoot->GetPainter().Scale() : 1.0f;
	fState->font.PrepareGlyphs(codes, count, scale);
}


void
BView::DrawChar(char c)
{
	// The explicit length of 1 is essential, as a single char has no terminator after it.
	_DrawStringAt(&c, 1, fState->pen, nullptr);
}


void
BView::DrawChar(char c, BPoint location)
{
	_DrawStringAt(&c, 1, location, nullptr);
}


// #pragma mark - Bitmaps


void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fState->pen);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return;
	if (_Recording()) {
		// The picture keeps its own copy: the bitmap may be gone when it is replayed.
		auto copy = std::make_shared<BBitmap>(bitmap);
		_Record([copy, where](BView* view) { view->DrawBitmap(copy.get(), where); });
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		painter->DrawBitmap(bitmap->Image(), where);
		BRect bounds = bitmap->Bounds();
		// BRect::Width() is right minus left, one less than the number of pixel columns. A bitmap
		// with bounds 0 to 15 drawn at x = 4 gives 4 to 19, and the margin of 1 is added around
		// that.
		_Touched(BRect(where.x, where.y, where.x + bounds.Width(), where.y + bounds.Height()),
			1);
	}
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
	if (bitmap == nullptr)
		return;
	// The whole bitmap is fitted into the destination; validity is checked by the overload called
	// here.
	DrawBitmap(bitmap, bitmap->Bounds(), destination);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination, uint32 options)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return;
	if (_Recording()) {
		auto copy = std::make_shared<BBitmap>(bitmap);
		_Record([copy, source, destination, options](BView* view) {
			view->DrawBitmap(copy.get(), source, destination, options);
		});
		return;
	}
	if (Painter* painter = _BeginDrawing()) {
		// The image's first pixel is the bitmap's left-top corner.
		BRect bounds = bitmap->Bounds();
		// Source coordinates are relative to the bitmap's bounds: with bounds starting at x = 10,
		// a source starting at 15 reads from image column 5.
		painter->DrawBitmap(bitmap->Image(), source.OffsetByCopy(-bounds.left, -bounds.top),
			destination, options);
		_Touched(destination, 1);
	}
}


// #pragma mark - Pictures


void
BView::BeginPicture(BPicture* picture)
{
	if (picture == nullptr)
		return;
	// Starts the picture afresh, whereas AppendToPicture() keeps the ops it has.
	picture->fOps.clear();
	// Recordings nest: calls go to the picture pushed last until EndPicture() removes it. Only the
	// pointer is kept, so the picture must outlive its recording.
	fPictures.push_back(picture);
}


void
BView::AppendToPicture(BPicture* picture)
{
	if (picture != nullptr)
		fPictures.push_back(picture);
}


BPicture*
BView::EndPicture()
{
	// Returns null when no recording is open.
	if (fPictures.empty())
		return nullptr;
	BPicture* picture = fPictures.back();
	fPictures.pop_back();
	return picture;
}


void
BView::DrawPicture(const BPicture* picture)
{
	DrawPicture(picture, fState->pen);
}


void
BView::DrawPicture(const BPicture* picture, BPoint where)
{
	// Replays the ops on this view with the origin shifted by where, then restores the state. If
	// another picture is being recorded, the ops run through the same public calls and are
	// recorded there one by one, so that picture holds no reference to this one.
	if (picture == nullptr)
		return;
	// A picture drawn into its own recording would grow while it is replayed.
	for (const BPicture* recording : fPictures) {
		if (recording == picture)
			return;
	}
	// The picture's own PushState and PopState stay within its replay.
	size_t floor = fStateFloor;
	// The push comes before the floor is raised, so the saved state lies below it and the picture
	// cannot pop it. With 2 entries on the stack, the push makes 3 and the floor becomes 3.
	PushState();
	fStateFloor = fStateStack.size();
	SetOrigin(fState->origin + where);
	for (const auto& op : picture->fOps)
		op(this);
	// Drops states the picture pushed but did not pop.
	while (fStateStack.size() > fStateFloor)
		PopState();
	// The old floor must be back before the last PopState(). With 3 entries and the floor still at
	// 3, that pop would be ignored and the picture's state would stay in force.
	fStateFloor = floor;
	PopState();
}


// #pragma mark - Updates


void
BView::Invalidate()
{
	Invalidate(Bounds());
}


void
BView::Invalidate(BRect rect)
{
	if (fRoot == nullptr || !rect.IsValid())
		return;
	// The area is moved into root coordinates, then limited to the view's inner region, before the
	// root is told.
	BRegion area(rect.OffsetByCopy(_RootOrigin()));
	area.IntersectWith(&_InnerRegion());
	fRoot->Invalidate(area);
}


void
BView::Invalidate(const BRegion* region)
{
	if (fRoot == nullptr || region == nullptr)
		return;
	// Works on a copy, so the caller's region is not shifted or cut.
	BRegion area(*region);
	area.OffsetBy(_RootOrigin());
	area.IntersectWith(&_InnerRegion());
	fRoot->Invalidate(area);
}


void
BView::Flush() const
{
	// Without a root there is nothing to flush, and the call does nothing.
	if (fRoot != nullptr)
		fRoot->Flush();
}


void
BView::Sync() const
{
	if (fRoot != nullptr)
		fRoot->Sync();
}
