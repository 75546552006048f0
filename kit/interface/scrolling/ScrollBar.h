#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <AutoRepeat.h>
#include <String.h>
#include <View.h>

// The room a scroll view gives its bars, in pixels: a vertical bar is B_V_SCROLL_BAR_WIDTH
// pixels wide, a horizontal one B_H_SCROLL_BAR_HEIGHT pixels high. A bar made by hand draws
// whatever frame it is given.
inline constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;

// A scroll bar: a value within a range, shown as a thumb on a track between two arrows, that
// scrolls a target view.
//
// Value and range. The value always lies within the range; SetRange with max below min takes
// max = min, and moves the value into the new range (scrolling the target if that changes it).
// A range with max = min is empty: the bar is disabled then, drawn without a thumb and with
// grey arrows, and neither the mouse nor the wheel change it (SetValue still works, and keeps
// the value at min). Values that are not numbers are ignored.
//
// Scrolling. Every change of the value, by the user or by SetValue, calls ValueChanged(value),
// whose default calls the target's ScrollTo with the value as x (horizontal bar) or y (vertical
// bar) and the target's other scroll coordinate unchanged. When the target scrolls itself
// (BView::ScrollTo), the bar follows it without calling ValueChanged.
//
// The mouse. A press on an arrow moves the value by the small step and, while the button stays
// down over that arrow, again after 300 ms and then every 50 ms. A press on the track moves it
// by the large step towards the press, repeating the same way until the thumb reaches the
// pointer. Dragging the thumb moves the value with it (to whole numbers when both ends of the
// range are whole). The wheel moves the value by the small step per notch; a view with scroll
// bars gets the same from the wheel through BView's default (the vertical bar, or the
// horizontal one when the vertical bar is missing or disabled).
//
// Layout. The arrows are squares of the bar's thickness at both ends (shorter when the bar is
// too short for both), the track lies between them. The thumb is Proportion() of the track
// long, never shorter than the bar's thickness (or the track, if that is shorter), and its
// position along the rest of the track is (value - min) / (max - min).
//
// Targets. A bar registers with its target, so that the target's ScrollBar(orientation) finds
// it; a view has at most one bar of each orientation, and a bar that is displaced by another
// loses its target. A bar and its target may be deleted in either order.
class BScrollBar : public BView {
public:
	// The resizing mode follows the bar's side: a vertical bar follows its parent's top,
	// bottom and right edges, a horizontal one its left, right and bottom edges.
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
		orientation direction);
	~BScrollBar() override;

	virtual void SetValue(float value);
	float Value() const { return fValue; }
	// Default: scrolls the target (see above).
	virtual void ValueChanged(float newValue);

	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	// The visible part of the whole, from 0 to 1 (values outside are clamped, NaN is 0); it
	// sets the thumb's length. 0, the start, gives the shortest thumb.
	void SetProportion(float proportion);
	float Proportion() const { return fProportion; }
	// Steps below 0 (or NaN) count as 0. Defaults: 1 and 10.
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;

	void SetTarget(BView* target);
	// The view of that name in the bar's window, found when the bar is attached.
	void SetTarget(const char* targetName);
	BView* Target() const { return fTarget; }
	orientation Orientation() const { return fOrientation; }

	// --- Hooks ---
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;
	void FrameResized(float newWidth, float newHeight) override;

	// --- Kit internals ---
	// The parts of the bar, in its own coordinates.
	enum class Part {
		None,
		DecrementArrow,
		IncrementArrow,
		PageDecrement,
		PageIncrement,
		Thumb,
	};
	// Empty (invalid) for the thumb of a disabled bar, and for None.
	BRect _PartFrame(Part which) const;
	Part _PartAt(BPoint where) const;
	bool _IsEnabled() const { return fMax > fMin; }
	// The target scrolled to this offset by itself.
	void _TargetScrolled(BPoint offset);
	// The target is being deleted.
	void _TargetDeleted(BView* target);
	// The wheel over a view with scroll bars; false when the view has none.
	static bool _ScrollByWheel(BView* view, BMessage* wheel);

private:
	void _SetTarget(BView* target);
	void _Step(Part which);
	void _StopTracking();
	float _Thickness() const;
	float _Length() const;
	void _TrackSpan(float* start, float* length) const;
	float _ThumbLength(float trackLength) const;

	void _DrawButton(BRect frame, bool pressed);
	void _DrawArrow(BRect frame, bool increment, bool pressed);
	void _DrawThumb(BRect frame);

	float fValue { 0 };
	float fMin { 0 };
	float fMax { 0 };
	float fProportion { 0 };
	float fSmallStep { 1 };
	float fLargeStep { 10 };
	orientation fOrientation;
	BView* fTarget { nullptr };
	BString fTargetName;

	Part fTracking { Part::None };
	// Along the bar: where in the thumb the drag took it.
	float fDragOffset { 0 };
	BPoint fPointer;
	BPrivate::AutoRepeat fRepeat;
};

#endif
