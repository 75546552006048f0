// BScrollBar: value, range, target, input and geometry.

#include <ScrollBar.h>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


namespace {

// Posted to the bar by its repeat clock while an arrow or the track is held.
constexpr uint32 kRepeatMessage = '_SBR';
// Both times are in microseconds, the unit AutoRepeat::_Run waits in.
constexpr bigtime_t kRepeatDelay = 300000;
constexpr bigtime_t kRepeatInterval = 50000;


uint32
DefaultResizingMode(orientation direction)
{
	return direction == B_VERTICAL ? uint32(B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT)
		: uint32(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
}


bool
IsWhole(float value)
{
	return std::floor(value) == value;
}

}


BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	:
	BView(frame, name, DefaultResizingMode(direction),
		B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE),
	fOrientation(direction)
{
	// Draw() covers every pixel.
	SetViewColor(B_TRANSPARENT_COLOR);
	// A NaN min leaves fMin at 0, and a NaN max or one below min gives an empty range, so the
	// bounds that SetValue passes to std::clamp are in order.
	if (!std::isnan(min))
		fMin = min;
	fMax = std::isnan(max) ? fMin : std::max(fMin, max);
	fValue = fMin;
	_SetTarget(target);
}


BScrollBar::~BScrollBar()
{
	// The clock thread is joined first; then the target is made to forget this bar, so that it
	// keeps no pointer to a deleted one.
	fRepeat.Stop();
	_SetTarget(nullptr);
}


// #pragma mark - Value and range


void
BScrollBar::SetValue(float value)
{
	if (std::isnan(value))
		return;
	value = std::clamp(value, fMin, fMax);
	if (value == fValue)
		return;
	// Stored before ValueChanged scrolls the target: if the target reports back through
	// _TargetScrolled, the value already matches and the exchange ends there.
	fValue = value;
	Invalidate();
	ValueChanged(value);
}


void
BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == nullptr)
		return;
	BRect bounds = fTarget->Bounds();
	if (fOrientation == B_HORIZONTAL)
		fTarget->ScrollTo(BPoint(newValue, bounds.top));
	else
		fTarget->ScrollTo(BPoint(bounds.left, newValue));
}


void
BScrollBar::SetRange(float min, float max)
{
	if (std::isnan(min) || std::isnan(max))
		return;
	// An inverted range collapses onto min: 10 to 5 becomes 10 to 10, which disables the bar.
	max = std::max(min, max);
	if (min == fMin && max == fMax)
		return;
	fMin = min;
	fMax = max;
	// A range that becomes empty during a press ends the press, as there is no thumb left to drag
	// and no value to step to.
	if (!_IsEnabled())
		_StopTracking();
	Invalidate();
	// A value outside the new range moves in, and the target scrolls with it.
	SetValue(fValue);
}


void
BScrollBar::GetRange(float* min, float* max) const
{
	if (min != nullptr)
		*min = fMin;
	if (max != nullptr)
		*max = fMax;
}


void
BScrollBar::SetProportion(float proportion)
{
	if (std::isnan(proportion))
		proportion = 0;
	proportion = std::clamp(proportion, 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}


void
BScrollBar::SetSteps(float smallStep, float largeStep)
{
	// NaN fails the comparison, so it ends up as 0 just like a negative step.
	fSmallStep = smallStep > 0 ? smallStep : 0;
	fLargeStep = largeStep > 0 ? largeStep : 0;
}


void
BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != nullptr)
		*smallStep = fSmallStep;
	if (largeStep != nullptr)
		*largeStep = fLargeStep;
}


// #pragma mark - Target


void
BScrollBar::SetTarget(BView* target)
{
	// Forgetting the name keeps AttachedToWindow from replacing an explicit null target with a
	// view looked up by an old name.
	fTargetName = "";
	_SetTarget(target);
}


void
BScrollBar::SetTarget(const char* targetName)
{
	fTargetName = targetName != nullptr ? targetName : "";
	// The old target is released even if the new name finds nothing; without a window the lookup
	// waits for AttachedToWindow.
	_SetTarget(nullptr);
	if (Window() != nullptr && fTargetName.Length() > 0)
		_SetTarget(Window()->FindView(fTargetName.String()));
}


void
BScrollBar::_SetTarget(BView* target)
{
	if (fTarget != nullptr && fTarget->ScrollBar(fOrientation) == this)
		fTarget->_SetScrollBar(fOrientation, nullptr);
	fTarget = target;
	if (target == nullptr)
		return;
	BScrollBar* previous = target->ScrollBar(fOrientation);
	// The displaced bar loses its pointer, so it no longer scrolls a view that now reports to this
	// bar.
	if (previous != nullptr && previous != this)
		previous->fTarget = nullptr;
	target->_SetScrollBar(fOrientation, this);
}


void
BScrollBar::_TargetScrolled(BPoint offset)
{
	float value = fOrientation == B_HORIZONTAL ? offset.x : offset.y;
	if (std::isnan(value))
		return;
	// A target scrolled beyond the range pins the thumb at the end; the target itself is not
	// scrolled back.
	value = std::clamp(value, fMin, fMax);
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


void
BScrollBar::_TargetDeleted(BView* target)
{
	// Cleared directly, because _SetTarget would call into the view that is being deleted.
	if (fTarget == target)
		fTarget = nullptr;
}


bool
BScrollBar::_ScrollByWheel(BView* view, BMessage* wheel)
{
	BScrollBar* vertical = view->ScrollBar(B_VERTICAL);
	BScrollBar* horizontal = view->ScrollBar(B_HORIZONTAL);
	if (vertical == nullptr && horizontal == nullptr)
		return false;
	float dx = wheel->GetFloat("be:wheel_delta_x", 0);
	float dy = wheel->GetFloat("be:wheel_delta_y", 0);
	if (dy != 0) {
		// With only a horizontal bar, both deltas add up on it: dy 2 and dx 1 at a small step of
		// 15 move it by 30 and then by 15, within the range.
		BScrollBar* bar = vertical != nullptr && vertical->_IsEnabled() ? vertical : horizontal;
		if (bar != nullptr && bar->_IsEnabled())
			bar->SetValue(bar->fValue + dy * bar->fSmallStep);
	}
	if (dx != 0 && horizontal != nullptr && horizontal->_IsEnabled())
		horizontal->SetValue(horizontal->fValue + dx * horizontal->fSmallStep);
	// True even if no bar moved: having a bar is enough, enabled or not.
	return true;
}


// #pragma mark - Hooks


void
BScrollBar::AttachedToWindow()
{
	if (fTarget == nullptr && fTargetName.Length() > 0)
		_SetTarget(Window()->FindView(fTargetName.String()));
}


void
BScrollBar::DetachedFromWindow()
{
	// Without this, fTracking could stay set after leaving the window in mid-press, and MouseDown
	// would refuse the next press.
	_StopTracking();
}


void
BScrollBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kRepeatMessage:
		{
			// Acknowledged before any early exit, or _Run would wait on fPending until Stop.
			fRepeat.Acknowledge();
			// A message left in the queue after Stop ends here, with nothing tracked or with a
			// thumb drag begun since.
			if (fTracking == Part::None || fTracking == Part::Thumb)
				break;
			// The display's own state: a release on its way to MouseUp ends the repeat now.
			uint32 buttons = 0;
			GetMouse(&fPointer, &buttons, false);
			// Arrows repeat while the pointer stays on them; the track until the thumb has
			// come under the pointer.
			if (buttons != 0 && _PartAt(fPointer) == fTracking)
				_Step(fTracking);
			break;
		}
		case B_MOUSE_WHEEL_CHANGED:
		{
			if (!_IsEnabled())
				break;
			float dx = message->GetFloat("be:wheel_delta_x", 0);
			float dy = message->GetFloat("be:wheel_delta_y", 0);
			// A horizontal bar answers to both wheel axes, a vertical one only to dy.
			float notches = fOrientation == B_VERTICAL ? dy : dx + dy;
			SetValue(fValue + notches * fSmallStep);
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}


void
BScrollBar::FrameResized(float newWidth, float newHeight)
{
	Invalidate();
}


void
BScrollBar::MouseDown(BPoint where)
{
	// A further press during tracking is ignored, so the first keeps its part, drag offset and
	// repeat clock.
	if (!_IsEnabled() || fTracking != Part::None)
		return;
	Part part = _PartAt(where);
	if (part == Part::None)
		return;
	fTracking = part;
	fPointer = where;
	// Keeps pointer events coming when the pointer leaves the bar, so that a drag goes on and the
	// release is still seen.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	Invalidate();
	if (part == Part::Thumb) {
		BRect thumb = _PartFrame(Part::Thumb);
		// Remembers where the thumb was gripped so that it does not jump: a thumb starting at 30
		// and pressed at 37 gives 7, which MouseMoved subtracts.
		fDragOffset = fOrientation == B_VERTICAL ? where.y - thumb.top : where.x - thumb.left;
		return;
	}
	_Step(part);
	fRepeat.Start(BMessenger(this), kRepeatMessage, kRepeatDelay, kRepeatInterval);
}


void
BScrollBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fTracking == Part::None)
		return;
	// For an arrow or the track the position is only noted; further steps come from the repeat
	// message.
	fPointer = where;
	if (fTracking != Part::Thumb)
		return;

	float trackStart;
	float trackLength;
	_TrackSpan(&trackStart, &trackLength);
	// The distance the thumb can travel. A vertical bar 14 wide and 100 long has a track of 72
	// starting at 14; proportion 0.25 makes the thumb 18, leaving 54. With a grip of 7, a pointer
	// at 48 gives (48 - 7 - 14) / 54 = 0.5, which is 100 in a range of 0 to 200.
	float room = trackLength - _ThumbLength(trackLength);
	// A thumb that fills the track cannot move, and dividing by this room would fail.
	if (room <= 0)
		return;
	BRect bounds = Bounds();
	float along = fOrientation == B_VERTICAL ? where.y - bounds.top : where.x - bounds.left;
	float fraction = (along - fDragOffset - trackStart) / room;
	float value = fMin + std::clamp(fraction, 0.0f, 1.0f) * (fMax - fMin);
	if (IsWhole(fMin) && IsWhole(fMax))
		value = std::round(value);
	SetValue(value);
}


void
BScrollBar::MouseUp(BPoint where)
{
	_StopTracking();
}


void
BScrollBar::_Step(Part which)
{
	// A step may overshoot, since SetValue clamps it: from 95 in a range of 0 to 100, a large step
	// of 10 lands on 100, and a repeat there changes nothing.
	switch (which) {
		case Part::DecrementArrow:
			SetValue(fValue - fSmallStep);
			break;
		case Part::IncrementArrow:
			SetValue(fValue + fSmallStep);
			break;
		case Part::PageDecrement:
			SetValue(fValue - fLargeStep);
			break;
		case Part::PageIncrement:
			SetValue(fValue + fLargeStep);
			break;
		default:
			break;
	}
}


void
BScrollBar::_StopTracking()
{
	// Stop returns at once if no thread was started, so this also suits thumb drags and an idle
	// bar.
	fRepeat.Stop();
	if (fTracking == Part::None)
		return;
	fTracking = Part::None;
	Invalidate();
}


// #pragma mark - Geometry


float
BScrollBar::_Thickness() const
{
	BRect bounds = Bounds();
	// Bounds name the first and last pixel, so a width of 13 covers 14 pixels.
	return (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
}


float
BScrollBar::_Length() const
{
	BRect bounds = Bounds();
	return (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
}


// The track in pixels along the bar, from the bar's start.
void
BScrollBar::_TrackSpan(float* start, float* length) const
{
	// Arrows are square until the bar is too short for two: at 14 thick and 21 long each gets 10,
	// leaving a track of 1.
	float arrow = std::min(_Thickness(), std::floor(_Length() / 2));
	*start = arrow;
	*length = _Length() - 2 * arrow;
}


float
BScrollBar::_ThumbLength(float trackLength) const
{
	// The minimum is capped at the track so that the clamp's bounds stay in order. On a track of
	// 72 with a thickness of 14, proportion 0.1 rounds to 7 and is raised to 14.
	float shortest = std::min(_Thickness(), trackLength);
	return std::clamp(std::round(fProportion * trackLength), shortest, trackLength);
}


BRect
BScrollBar::_PartFrame(Part which) const
{
	float trackStart;
	float trackLength;
	_TrackSpan(&trackStart, &trackLength);
	float length = _Length();

	// The span of pixels [first, last] along the bar.
	float first = 0;
	// A last below first marks an empty span; parts that set nothing keep it and get an invalid
	// rectangle.
	float last = -1;
	float thumbLength = _ThumbLength(trackLength);
	float thumbStart = trackStart;
	// The check also guards the division, as an empty range would make the divisor 0. With a track
	// of 72 from 14 and a thumb of 18, value 50 in 0 to 200 gives round(0.25 * 54) = 14, so the
	// thumb covers 28 to 45.
	if (_IsEnabled()) {
		thumbStart += std::round((fValue - fMin) / (fMax - fMin) * (trackLength - thumbLength));
	}
	switch (which) {
		case Part::DecrementArrow:
			first = 0;
			last = trackStart - 1;
			break;
		case Part::IncrementArrow:
			first = trackStart + trackLength;
			last = length - 1;
			break;
		case Part::Thumb:
			if (_IsEnabled() && thumbLength > 0) {
				first = thumbStart;
				last = thumbStart + thumbLength - 1;
			}
			break;
		case Part::PageDecrement:
			first = trackStart;
			// On a disabled bar this part takes the whole track and PageIncrement stays empty, so
			// the parts still cover the bar without gaps.
			last = _IsEnabled() ? thumbStart - 1 : trackStart + trackLength - 1;
			break;
		case Part::PageIncrement:
			if (_IsEnabled()) {
				first = thumbStart + thumbLength;
				last = trackStart + trackLength - 1;
			}
			break;
		case Part::None:
			break;
	}
	if (last < first)
		return BRect();
	BRect bounds = Bounds();
	if (fOrientation == B_VERTICAL)
		return BRect(bounds.left, bounds.top + first, bounds.right, bounds.top + last);
	return BRect(bounds.left + first, bounds.top, bounds.left + last, bounds.bottom);
}


BScrollBar::Part
BScrollBar::_PartAt(BPoint where) const
{
	if (!Bounds().Contains(where))
		return Part::None;
	static const Part kParts[] = { Part::DecrementArrow, Part::IncrementArrow, Part::Thumb,
		Part::PageDecrement, Part::PageIncrement };
	// A point between pixel centres belongs to the pixel it rounds to.
	BPoint pixel(std::floor(where.x + 0.5f), std::floor(where.y + 0.5f));
	// Neighbouring frames end and start one apart, such as 0 to 13 and 14 onwards; a point at 13.4
	// would lie in neither without the rounding to 13.
	for (Part part : kParts) {
		BRect frame = _PartFrame(part);
		if (frame.IsValid() && frame.Contains(pixel))
			return part;
	}
	return Part::None;
}
