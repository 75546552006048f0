#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <String.h>
#include <View.h>

// Values of two-state controls (check boxes, two-state picture buttons).
enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

// A view that the user operates and that reports through a model message: the base of
// buttons, check boxes, sliders, colour controls and text controls.
//
// Invoking. Invoke() sends a copy of the given message (or of the model message) to the
// target with three fields added, each replacing a field of that name the message already has:
//	"when"      int64    system_time() of the invocation
//	"source"    pointer  the control
//	"be:value"  int32    Value()
// A disabled control sends nothing: Invoke gives B_NOT_ALLOWED. Without a message it gives
// B_BAD_VALUE, without a target B_BAD_PORT_ID (BInvoker).
//
// Target. AttachedToWindow makes the window the target when none has been set (or it was
// cleared with SetTarget(nullptr, nullptr)); a target set before or after stays.
//
// Colours. AttachedToWindow takes the parent's view colour, or the panel colour for a view at
// the top of a window, as the view colour and the low colour; the control then blends with
// the box that holds it. Set another view colour after attaching to change it.
//
// Keyboard. Controls are made B_NAVIGABLE by default (flags without it stay as given); a
// disabled control leaves the Tab order until it is enabled again. The focus mark is drawn
// while the control is the focus view. Space acts on the focused control; so does Return,
// unless the window has a default button other than this control, which Return then presses
// (a focused button takes Return itself). The base action toggles the value between
// B_CONTROL_OFF and B_CONTROL_ON and invokes; buttons, sliders and colour controls replace it.
//
// Value. SetValue stores the value and redraws the control when it changed;
// SetValueNoUpdate only stores it.
class BControl : public BView, public BInvoker {
public:
	// The control takes the message (null: none). The label is copied (null: no label).
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	// --- Hooks ---
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void MakeFocus(bool focus = true) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void WindowActivated(bool active) override;

	// --- Label ---
	virtual void SetLabel(const char* label);
	// Null when the control has no label.
	const char* Label() const { return fHasLabel ? fLabel.String() : nullptr; }

	// --- Value ---
	virtual void SetValue(int32 value);
	void SetValueNoUpdate(int32 value) { fValue = value; }
	int32 Value() const { return fValue; }

	// --- State ---
	// Redraws when the state changes; a disabled control stops any tracking in progress.
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	// --- Size ---
	// The size (width and height, one less than pixels, as BRect) that fits the label in the
	// view's font; subclasses add what they draw beside it.
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// --- Invoking ---
	status_t Invoke(BMessage* message = nullptr) override;
	status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr) override;
	status_t SetTarget(BMessenger messenger) override;

protected:
	// True while the pointer (or a key) is operating the control.
	bool IsTracking() const { return fTracking; }
	void SetTracking(bool tracking) { fTracking = tracking; }

	// The press of a push control (BButton, BCheckBox, BPictureButton): a press on an enabled
	// control starts it and keeps the pointer's events coming until the release;
	// PressChanged() follows whether a release would act (IsPressedInside), and a release
	// inside the bounds calls PressReleased() after tracking has ended. Each returns false
	// when it did not take the event (disabled, or no press under way): pass it on then.
	bool TrackPressDown(BPoint where);
	bool TrackPressMoved(BPoint where);
	bool TrackPressUp(BPoint where);
	bool IsPressedInside() const { return fTracking && fPressedInside; }
	virtual void PressChanged() {}
	virtual void PressReleased() {}
	// The colour the control sits on (its view colour, unless that is transparent).
	rgb_color BackgroundColor() const;
	// The base action of Space and Return.
	void _ToggleAndInvoke();
	// Whether Return should go on to the window's default button rather than act here.
	bool _ReturnGoesToDefaultButton() const;

private:
	BString fLabel;
	bool fHasLabel { false };
	int32 fValue { 0 };
	bool fEnabled { true };
	bool fTracking { false };
	bool fPressedInside { false };
	bool fTargetSet { false };
	// Whether the flags asked for B_NAVIGABLE, restored when the control is enabled again.
	bool fWantsNavigation { false };
};

#endif
