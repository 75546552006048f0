// BSlider: limits, value and position, layout, the mouse and the keys.

#include <Slider.h>

#include <ControlLook.h>
#include <Message.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;

namespace {

// Room above and below the bar for hash marks and the thumb.
const float kAboveBar = 5;
// ThumbFrame() reaches at most 4 pixels above the bar and 6 below it, so both margins leave one
// spare pixel. A larger thumb needs larger margins.
const float kBelowBar = 7;
// The thumb's centre stays this far inside the bar's ends.
const float kThumbInset = 6;

}


BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fStyle(thumbType)
{
	_Init(minValue, maxValue);
}


BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, orientation posture, thumb_style thumbType,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fStyle(thumbType),
	fOrientation(posture)
{
	_Init(minValue, maxValue);
}


BSlider::~BSlider()
{
	delete fModificationMessage;
}


void
BSlider::_Init(int32 minValue, int32 maxValue)
{
	fBarColor = tint_color(ControlLook::PanelColor(), B_DARKEN_1_TINT);
	fFillColor = ui_color(B_CONTROL_HIGHLIGHT_COLOR);
	// Limits given in the wrong order are swapped; the rest of the class relies on minimum <=
	// maximum.
	fMinValue = std::min(minValue, maxValue);
	fMaxValue = std::max(minValue, maxValue);
	// Stored without SetValue(), which is virtual: called from a constructor, it would not reach a
	// subclass's override.
	SetValueNoUpdate(fMinValue);
}


const char*
BSlider::UpdateText() const
{
	// Null means no text. A subclass that returns one makes _Layout() reserve the text row even
	// without a label.
	return nullptr;
}


// #pragma mark - Value


int32
BSlider::_Clamped(int64 value) const
{
	// Takes 64 bits so that sums past the int32 range are clamped before they are narrowed:
	// 2147483640 + 10 gives the maximum, not a negative number.
	return int32(std::clamp<int64>(value, fMinValue, fMaxValue));
}


void
BSlider::SetValue(int32 value)
{
	// Clamped before the comparison, so a value beyond a limit causes no redraw when the slider is
	// already at that limit.
	value = _Clamped(value);
	if (value == Value())
		return;
	SetValueNoUpdate(value);
	Invalidate();
}


float
BSlider::Position() const
{
	if (fMaxValue == fMinValue)
		return 0;
	// Computed in double because the span can exceed int32: the full range is 4294967295 wide.
	// Equal limits were handled above, as they would divide by zero.
	return float((double(Value()) - fMinValue) / (double(fMaxValue) - fMinValue));
}


void
BSlider::SetPosition(float position)
{
	// NaN would pass through the clamp, and llround() has no defined result for it.
	if (std::isnan(position))
		return;
	double fraction = std::clamp(double(position), 0.0, 1.0);
	// Rounds to the nearest value: with limits 10 to 20, position 0.26 gives 10 + round(2.6) = 13.
	SetValue(_Clamped(fMinValue + std::llround(fraction * (double(fMaxValue) - fMinValue))));
}


void
BSlider::SetLimits(int32 minimum, int32 maximum)
{
	fMinValue = std::min(minimum, maximum);
	fMaxValue = std::max(minimum, maximum);
	// The value stays within the new limits.
	SetValueNoUpdate(_Clamped(Value()));
	// Redrawn even when the value is unchanged, since its place between the limits may have moved.
	Invalidate();
}


void
BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != nullptr)
		*minimum = fMinValue;
	if (maximum != nullptr)
		*maximum = fMaxValue;
}


void
BSlider::SetModificationMessage(BMessage* message)
{
	// The slider owns the message. Without this test, setting the same one again would delete it
	// and keep a dangling pointer.
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}


// #pragma mark - Look


void
BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel)
{
	// The flags keep a null label apart from an empty one; an empty label still reserves its row
	// in _Layout().
	fHasMinLimitLabel = minLabel != nullptr;
	fMinLimitLabel = minLabel != nullptr ? minLabel : "";
	fHasMaxLimitLabel = maxLabel != nullptr;
	fMaxLimitLabel = maxLabel != nullptr ? maxLabel : "";
	Invalidate();
}


const char*
BSlider::MinLimitLabel() const
{
	return fHasMinLimitLabel ? fMinLimitLabel.String() : nullptr;
}


const char*
BSlider::MaxLimitLabel() const
{
	return fHasMaxLimitLabel ? fMaxLimitLabel.String() : nullptr;
}


void
BSlider::SetHashMarkCount(int32 count)
{
	fHashMarkCount = std::max(count, int32(0));
	Invalidate();
}


void
BSlider::SetHashMarks(hash_mark_location where)
{
	fHashMarks = where;
	Invalidate();
}


void
BSlider::SetStyle(thumb_style style)
{
	fStyle = style;
	Invalidate();
}


void
BSlider::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}


void
BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFillColor = useFill;
	// A null colour keeps the earlier fill colour, whether filling is being turned on or off.
	if (color != nullptr)
		fFillColor = *color;
	Invalidate();
}


bool
BSlider::FillColor(rgb_color* color) const
{
	// The colour is handed out even while filling is off; the result tells whether it is in use.
	if (color != nullptr)
		*color = fFillColor;
	return fUseFillColor;
}


void
BSlider::SetOrientation(orientation posture)
{
	fOrientation = posture;
	Invalidate();
}


void
BSlider::SetBarThickness(float thickness)
{
	if (std::isnan(thickness))
		return;
	// Whole pixels, at least one: 0.3 becomes 1 and 6.5 becomes 7.
	fBarThickness = std::max(1.0f, std::round(thickness));
	Invalidate();
}


// #pragma mark - Geometry


BSlider::Layout
BSlider::_Layout() const
{
	// "Along" is the axis on which the thumb travels and "across" the one at right angles to it,
	// so that most code can ignore the orientation. Drawing and hit testing must both start from
	// this layout to agree.
	Layout layout;
	font_height height;
	GetFontHeight(&height);
	layout.ascent = std::ceil(height.ascent);
	layout.lineHeight = layout.ascent + std::ceil(height.descent);
	layout.textRow = Label() != nullptr || UpdateText() != nullptr;
	layout.limitRow = fHasMinLimitLabel || fHasMaxLimitLabel;

	BRect bounds = Bounds();
	float y = bounds.top;
	layout.textTop = y;
	if (layout.textRow)
		y += layout.lineHeight + 1;

	if (fOrientation == B_HORIZONTAL) {
		// Both ends are inclusive. With bounds 200 pixels wide from (0, 0), no text row and a
		// thickness of 6, the bar covers rows 5 to 10, the limit row starts at 18 and the thumb's
		// centre travels from 6 to 193.
		layout.across0 = y + kAboveBar;
		layout.across1 = layout.across0 + fBarThickness - 1;
		layout.limitTop = layout.across1 + 1 + kBelowBar;
		layout.along0 = bounds.left;
		layout.along1 = bounds.right;
		layout.travelMin = layout.along0 + kThumbInset;
		layout.travelMax = layout.along1 - kThumbInset;
	} else {
		// A vertical slider sets aside two limit rows, one above the bar and one below it, even if
		// only one label is set.
		layout.limitTop = y;
		if (layout.limitRow)
			y += layout.lineHeight + 1;
		float bottom = bounds.bottom;
		layout.minLabelTop = bottom - layout.lineHeight + 1;
		if (layout.limitRow)
			bottom -= layout.lineHeight + 1;
		// Centred on a whole pixel: a bar 6 thick in a view 40 pixels wide covers columns 17 to
		// 22.
		layout.across0 = std::floor(bounds.left + (bounds.Width() + 1 - fBarThickness) / 2);
		layout.across1 = layout.across0 + fBarThickness - 1;
		layout.along0 = y;
		layout.along1 = bottom;
		// The minimum lies at the bottom.
		layout.travelMin = layout.along1 - kThumbInset;
		// travelMin is normally the larger of the two here, so the travel is negative; the
		// conversions below rely on that sign to make values grow upwards.
		layout.travelMax = layout.along0 + kThumbInset;
	}
	return layout;
}


BRect
BSlider::_Rect(float along0, float across0, float along1, float across1) const
{
	// Sorted because a vertical travel runs from a larger to a smaller coordinate, and a BRect
	// with its edges reversed is not valid.
	float a0 = std::min(along0, along1);
	float a1 = std::max(along0, along1);
	float c0 = std::min(across0, across1);
	float c1 = std::max(across0, across1);
	if (fOrientation == B_HORIZONTAL)
		return BRect(a0, c0, a1, c1);
	return BRect(c0, a0, c1, a1);
}


BPoint
BSlider::_Point(float along, float across) const
{
	if (fOrientation == B_HORIZONTAL)
		return BPoint(along, across);
	return BPoint(across, along);
}


float
BSlider::_Along(BPoint point) const
{
	return fOrientation == B_HORIZONTAL ? point.x : point.y;
}


float
BSlider::_AlongForValue(int32 value, const Layout& layout) const
{
	double fraction = 0;
	if (fMaxValue != fMinValue)
		fraction = (double(value) - fMinValue) / (double(fMaxValue) - fMinValue);
	double along = layout.travelMin + fraction * (layout.travelMax - layout.travelMin);
	// Rounded to a whole pixel: with limits 0 to 100 and travel 6 to 193, value 50 lies at 99.5
	// and is placed at 100.
	return float(std::floor(along + 0.5));
}


int32
BSlider::_ValueForAlong(float along, const Layout& layout) const
{
	double travel = layout.travelMax - layout.travelMin;
	// A view too short for any travel gives the minimum instead of dividing by almost nothing. The
	// absolute value is needed because vertical travel is negative.
	if (std::fabs(travel) < 1 || std::isnan(along))
		return fMinValue;
	// Points beyond the travel count as its nearer end. With travel 6 to 193 and limits 0 to 100,
	// pixel 100 gives 94 / 187 = 0.503, so value 50.
	double fraction = std::clamp((along - layout.travelMin) / travel, 0.0, 1.0);
	return _Clamped(fMinValue + std::llround(fraction * (double(fMaxValue) - fMinValue)));
}


int32
BSlider::ValueForPoint(BPoint point) const
{
	return _ValueForAlong(_Along(point), _Layout());
}


BRect
BSlider::BarFrame() const
{
	Layout layout = _Layout();
	return _Rect(layout.along0, layout.across0, layout.along1, layout.across1);
}


BRect
BSlider::HashMarksFrame() const
{
	Layout layout = _Layout();
	// Spans the thumb's travel rather than the whole bar, so its ends lie where the thumb's centre
	// stands at the two limits.
	return _Rect(layout.travelMin, layout.across0 - kAboveBar, layout.travelMax,
		layout.across1 + kBelowBar);
}


BRect
BSlider::ThumbFrame() const
{
	Layout layout = _Layout();
	float at = _AlongForValue(Value(), layout);
	// With the bar on rows 5 to 10, the block covers rows 1 to 14; the other thumb starts at the
	// bar's middle, row 8, and ends at row 16.
	if (fStyle == B_BLOCK_THUMB)
		return _Rect(at - 5, layout.across0 - 4, at + 5, layout.across1 + 4);
	return _Rect(at - 6, layout.across0 + std::floor(fBarThickness / 2), at + 6,
		layout.across1 + 6);
}


void
BSlider::GetPreferredSize(float* width, float* height)
{
	Layout layout = _Layout();
	const char* label = Label();
	const char* text = UpdateText();
	float top = (label != nullptr ? StringWidth(label) : 0)
		+ (text != nullptr ? StringWidth(text) : 0) + 10;
	float bottom = StringWidth(fMinLimitLabel.String()) + StringWidth(fMaxLimitLabel.String())
		+ 10;
	float rows = (layout.textRow ? layout.lineHeight + 1 : 0)
		+ (layout.limitRow ? layout.lineHeight + 1 : 0);
	// Sizes are one less than pixels, hence each - 1 below. A horizontal slider with a label, a
	// line height of 15 and a thickness of 6 needs 16 + 18 rows, so its height is 33.
	float bar = kAboveBar + fBarThickness + kBelowBar;
	if (fOrientation == B_HORIZONTAL) {
		if (width != nullptr)
			*width = std::ceil(std::max({ top, bottom, 100.0f })) - 1;
		if (height != nullptr)
			*height = rows + bar - 1;
	} else {
		if (width != nullptr)
			*width = std::ceil(std::max({ top, bottom / 2, bar })) - 1;
		// rows already holds one limit row; the vertical layout needs the second one too. The 100
		// is the length left for the bar.
		if (height != nullptr)
			*height = rows + (layout.limitRow ? layout.lineHeight + 1 : 0) + 100 - 1;
	}
}


void
BSlider::FrameResized(float width, float height)
{
	// The layout is computed from the bounds, so a new size can move everything, not just the
	// newly exposed part.
	Invalidate();
	BControl::FrameResized(width, height);
}


// #pragma mark - Input


void
BSlider::_TrackTo(BPoint where)
{
	int32 value = _ValueForAlong(_Along(where) + fGrabOffset, _Layout());
	// Moves that stay within the same value neither redraw nor send anything.
	if (value == Value())
		return;
	SetValue(value);
	// Sent after SetValue(), so the target hears of the new value while the drag goes on; the
	// model message waits for the release.
	if (fModificationMessage != nullptr)
		InvokeNotify(fModificationMessage, B_CONTROL_MODIFIED);
}


void
BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled()) {
		BControl::MouseDown(where);
		return;
	}
	SetTracking(true);
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS | B_NO_POINTER_HISTORY);
	// Cleared for each press: an offset left from an earlier grab would shift a press on the bar.
	fGrabOffset = 0;
	if (ThumbFrame().Contains(where)) {
		// Grabbed where it was pressed: measured from the value's exact place rather than the
		// thumb's pixel, so that the press itself changes nothing.
		Layout layout = _Layout();
		double fraction = 0;
		if (fMaxValue != fMinValue)
			fraction = (double(Value()) - fMinValue) / (double(fMaxValue) - fMinValue);
		double exact = layout.travelMin + fraction * (layout.travelMax - layout.travelMin);
		// For example, value 50 lies exactly at 99.5. A press at 103 gives an offset of -3.5, and
		// _TrackTo() at 103 then computes 99.5 again, which is still 50.
		fGrabOffset = float(exact - _Along(where));
		return;
	}
	// A press off the thumb moves its centre to the pointer, and the drag continues from there.
	_TrackTo(where);
}


void
BSlider::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking()) {
		BControl::MouseMoved(where, transit, dragMessage);
		return;
	}
	_TrackTo(where);
}


void
BSlider::MouseUp(BPoint where)
{
	if (!IsTracking()) {
		BControl::MouseUp(where);
		return;
	}
	// The release point counts as the last move. Invoke() then runs once, even if the value never
	// changed.
	_TrackTo(where);
	SetTracking(false);
	Invoke();
}


void
BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || !IsEnabled()) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	// Held in 64 bits so that adding the increment near the int32 limits cannot overflow before
	// _Clamped().
	int64 value = Value();
	switch (bytes[0]) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			// Left and down lower the value in either orientation.
			value -= fKeyIncrement;
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			value += fKeyIncrement;
			break;
		case B_HOME:
			value = fMinValue;
			break;
		case B_END:
			value = fMaxValue;
			break;
		case B_SPACE:
			// Swallowed, because the base class would toggle the value between 0 and 1.
			return;
		default:
			// Not the base class: Return must not toggle a slider's value.
			BView::KeyDown(bytes, numBytes);
			return;
	}
	int32 clamped = _Clamped(value);
	// A key press at the limit invokes nothing. Otherwise each key press sends the model message,
	// not the modification message.
	if (clamped == Value())
		return;
	SetValue(clamped);
	Invoke();
}
