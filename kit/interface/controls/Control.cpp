// BControl: label, value, enabled state, focus and the invocation of the model message.

#include <Control.h>

#include <ControlLook.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <cmath>

using namespace BPrivate;


BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	BInvoker(message, nullptr, nullptr),
	fLabel(label != nullptr ? label : ""),
	fHasLabel(label != nullptr),
	fWantsNavigation((flags & B_NAVIGABLE) != 0)
{
}


BControl::~BControl()
{
}


void
BControl::AttachedToWindow()
{
	// A child of a transparent parent copies that transparency; the low colour is then left alone,
	// and BackgroundColor() falls back on it.
	rgb_color color = Parent() != nullptr ? Parent()->ViewColor() : ControlLook::PanelColor();
	SetViewColor(color);
	if (color != B_TRANSPARENT_COLOR)
		SetLowColor(color);
	// Goes straight to BInvoker, so fTargetSet stays false: a control moved to another window
	// takes that window as its target on the next attach.
	if (!fTargetSet && Window() != nullptr)
		BInvoker::SetTarget(Window());
	BView::AttachedToWindow();
}


void
BControl::DetachedFromWindow()
{
	// No release may reach a view that has left its window, so the press is dropped here.
	// fPressedInside can stay set, since IsPressedInside() also asks for fTracking.
	fTracking = false;
	BView::DetachedFromWindow();
}


void
BControl::MakeFocus(bool focus)
{
	// The view that loses the focus hears of it after the window has moved it on, so the
	// state cannot be compared here: redraw either way.
	BView::MakeFocus(focus);
	Invalidate();
}


void
BControl::WindowActivated(bool active)
{
	// Only the focused control is redrawn, as its focus mark is what may depend on the window
	// being active.
	if (IsFocus())
		Invalidate();
	BView::WindowActivated(active);
}


bool
BControl::_ReturnGoesToDefaultButton() const
{
	BWindow* window = Window();
	if (window == nullptr)
		return false;
	BView* button = window->_DefaultButtonView();
	return button != nullptr && button != static_cast<const BView*>(this);
}


void
BControl::_ToggleAndInvoke()
{
	// Anything but 0 counts as on: 0 becomes 1, and 5 becomes 0. The value is set before Invoke()
	// so that "be:value" carries the new one.
	SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
	Invoke();
}


void
BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && IsEnabled()
		&& (bytes[0] == B_SPACE || (bytes[0] == B_ENTER && !_ReturnGoesToDefaultButton()))) {
		_ToggleAndInvoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


void
BControl::SetLabel(const char* label)
{
	bool hasLabel = label != nullptr;
	// The flag is compared as well as the text, because no label and an empty label both store ""
	// in fLabel but differ in Label().
	if (hasLabel == fHasLabel && (!hasLabel || fLabel == label))
		return;
	fHasLabel = hasLabel;
	fLabel = hasLabel ? label : "";
	Invalidate();
}


void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}


bool
BControl::TrackPressDown(BPoint where)
{
	if (!IsEnabled())
		return false;
	fTracking = true;
	// Both flags must be set before PressChanged(), since overrides read IsPressedInside() there.
	fPressedInside = true;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	PressChanged();
	return true;
}


bool
BControl::TrackPressMoved(BPoint where)
{
	if (!fTracking)
		return false;
	bool inside = Bounds().Contains(where);
	// The hook runs only when the pointer crosses the edge, not on each move.
	if (inside != fPressedInside) {
		fPressedInside = inside;
		PressChanged();
	}
	return true;
}


bool
BControl::TrackPressUp(BPoint where)
{
	if (!fTracking)
		return false;
	// Tracking ends before the hooks run, so a redraw asked for by PressChanged() shows the
	// released state. A release outside ends the press without PressReleased().
	fTracking = false;
	fPressedInside = false;
	PressChanged();
	if (Bounds().Contains(where))
		PressReleased();
	return true;
}


void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// Ends a press under way: the release that follows finds fTracking false, so TrackPressUp()
	// refuses it and nothing is invoked.
	if (!enabled) {
		fTracking = false;
		fPressedInside = false;
	}
	// Disabled controls are skipped by Tab.
	if (fWantsNavigation) {
		uint32 flags = Flags();
		SetFlags(enabled ? flags | B_NAVIGABLE : flags & ~uint32(B_NAVIGABLE));
	}
	Invalidate();
}


rgb_color
BControl::BackgroundColor() const
{
	rgb_color color = ViewColor();
	if (color == B_TRANSPARENT_COLOR)
		color = LowColor();
	color.alpha = 255;
	return color;
}


void
BControl::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	float labelWidth = fHasLabel ? std::ceil(StringWidth(fLabel.String())) : 0;
	if (width != nullptr)
		*width = labelWidth + 3;
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent) + std::ceil(fontHeight.descent) + 3;
}


void
BControl::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


status_t
BControl::Invoke(BMessage* message)
{
	if (!fEnabled)
		return B_NOT_ALLOWED;
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	// The fields go into a copy, so the caller's message stays as it was. Removing each name first
	// matters because the Add calls append: without it, a reused message would carry two values
	// under one name.
	BMessage copy(*message);
	copy.RemoveName("when");
	copy.RemoveName("source");
	copy.RemoveName("be:value");
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}


status_t
BControl::SetTarget(const BHandler* handler, const BLooper* looper)
{
	status_t status = BInvoker::SetTarget(handler, looper);
	// Clearing with two nulls resets the flag even when the call succeeds, so the next attach
	// picks the window again.
	fTargetSet = status == B_OK && (handler != nullptr || looper != nullptr);
	return status;
}


status_t
BControl::SetTarget(BMessenger messenger)
{
	status_t status = BInvoker::SetTarget(messenger);
	fTargetSet = messenger.IsValid();
	return status;
}
