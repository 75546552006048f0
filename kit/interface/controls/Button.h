#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

// A push button: a bevelled face with its label centred, invoked when the user lets go of it.
//
// Tracking. A press inside the button shows it pressed and follows the pointer (wherever it
// goes, until the button is up): the button looks pressed while the pointer is inside and
// raised while it is outside; letting go inside invokes, letting go outside does not. While
// pressed, Value() is B_CONTROL_ON, otherwise B_CONTROL_OFF, so "be:value" of the invocation
// is 0. Space and Return invoke the focused button at once (Return too when another button is
// the window's default button).
//
// Default button. MakeDefault(true) makes the button its window's default button (at once
// when attached, otherwise when it is attached): Return pressed anywhere in the window goes
// to it, unless the focus view uses Return itself (a text view). The default button draws a
// second, darker ring inside its frame; the frame it was given does not change.
class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BButton();

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Disabling a pressed button lets it go without invoking.
	void SetEnabled(bool enabled) override;

	virtual void MakeDefault(bool flag);
	bool IsDefault() const;

	// The label's width plus 12 pixels each side (at least 60 wide), the font's height plus 10.
	void GetPreferredSize(float* width, float* height) override;

protected:
	void PressChanged() override;
	void PressReleased() override;

private:
	bool fDefault { false };
};

#endif
