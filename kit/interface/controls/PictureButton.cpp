// BPictureButton: the four pictures, one-state and two-state behaviour.

#include <PictureButton.h>

#include <ControlLook.h>
#include <Picture.h>

using namespace BPrivate;


BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
	BMessage* message, uint32 behavior, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, nullptr, message, resizingMode, flags),
	fBehavior(behavior)
{
	// The slots start out null, so the delete in _Replace() has nothing to free here.
	_Replace(&fEnabledOff, off);
	_Replace(&fEnabledOn, on);
}


BPictureButton::~BPictureButton()
{
	delete fEnabledOn;
	delete fEnabledOff;
	delete fDisabledOn;
	delete fDisabledOff;
}


void
BPictureButton::_Replace(BPicture** slot, const BPicture* picture)
{
	// Copied before the old picture is deleted, so that a button may be given its own picture, as
	// in SetEnabledOn(EnabledOn()).
	BPicture* copy = picture != nullptr ? new BPicture(*picture) : nullptr;
	delete *slot;
	*slot = copy;
}


void
BPictureButton::SetEnabledOn(BPicture* picture)
{
	_Replace(&fEnabledOn, picture);
	Invalidate();
}


void
BPictureButton::SetEnabledOff(BPicture* picture)
{
	_Replace(&fEnabledOff, picture);
	Invalidate();
}


void
BPictureButton::SetDisabledOn(BPicture* picture)
{
	_Replace(&fDisabledOn, picture);
	Invalidate();
}


void
BPictureButton::SetDisabledOff(BPicture* picture)
{
	_Replace(&fDisabledOff, picture);
	Invalidate();
}


void
BPictureButton::SetBehavior(uint32 behavior)
{
	if (behavior == fBehavior)
		return;
	fBehavior = behavior;
	Invalidate();
}


bool
BPictureButton::_ShowsOn() const
{
	bool pressed = IsPressedInside();
	// The comparison acts as an exclusive or: a press inside inverts what the value shows. Value 1
	// shows on, and off while pressed; value 0 does the reverse.
	if (fBehavior == B_TWO_STATE_BUTTON)
		return (Value() != B_CONTROL_OFF) != pressed;
	return pressed;
}


void
BPictureButton::Draw(BRect updateRect)
{
	bool on = _ShowsOn();
	BPicture* picture = on ? fEnabledOn : fEnabledOff;
	bool washOut = false;
	if (!IsEnabled()) {
		// Each disabled picture is looked up on its own: a button with only one of the two is
		// washed out just in the state that lacks it.
		BPicture* disabled = on ? fDisabledOn : fDisabledOff;
		if (disabled != nullptr)
			picture = disabled;
		else
			washOut = true;
	}
	if (picture != nullptr)
		DrawPicture(picture, BPoint(0, 0));
	if (washOut) {
		// Half of the view colour over the picture: still recognisable, clearly inactive.
		rgb_color veil = BackgroundColor();
		// At 160 of 255 the veil weighs about 63 per cent: a black pixel under a view colour of
		// 216 ends up near 136. B_CONSTANT_ALPHA takes this alpha from the high colour for the
		// whole fill.
		veil.alpha = 160;
		SetDrawingMode(B_OP_ALPHA);
		SetBlendingMode(B_CONSTANT_ALPHA, B_ALPHA_OVERLAY);
		SetHighColor(veil);
		FillRect(Bounds());
	}
	// Drawn last so that the picture does not cover it.
	if (IsFocus() && IsEnabled())
		ControlLook::DrawFocusFrame(this, Bounds());
}


void
BPictureButton::_Act()
{
	// Shared by mouse and keys. A one-state button invokes without touching its value.
	if (fBehavior == B_TWO_STATE_BUTTON)
		_ToggleAndInvoke();
	else
		Invoke();
}


void
BPictureButton::MouseDown(BPoint where)
{
	// A refusal means the button is disabled; the event then goes up to the base class.
	if (!TrackPressDown(where))
		BControl::MouseDown(where);
}


void
BPictureButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!TrackPressMoved(where))
		BControl::MouseMoved(where, transit, dragMessage);
}


void
BPictureButton::MouseUp(BPoint where)
{
	if (!TrackPressUp(where))
		BControl::MouseUp(where);
}


void
BPictureButton::PressChanged()
{
	// _ShowsOn() depends on the press, so the picture may change at its start, at each crossing of
	// the edge and at its end.
	Invalidate();
}


void
BPictureButton::PressReleased()
{
	// Tracking is already over, so the toggle leaves the button showing the picture that the press
	// previewed.
	_Act();
}


void
BPictureButton::KeyDown(const char* bytes, int32 numBytes)
{
	// A focused button takes Return itself, even when another button is the default one.
	if (numBytes == 1 && IsEnabled() && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		_Act();
		return;
	}
	// The toggle in BControl::KeyDown() is not reached from here: an enabled button has taken both
	// keys above, and a disabled one is refused there too.
	BControl::KeyDown(bytes, numBytes);
}


void
BPictureButton::GetPreferredSize(float* width, float* height)
{
	// Based on the current bounds, so ResizeToPreferred() leaves the size unchanged.
	if (width != nullptr)
		*width = Bounds().Width();
	if (height != nullptr)
		*height = Bounds().Height();
}
