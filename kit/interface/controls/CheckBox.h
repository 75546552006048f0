#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <Control.h>

// A check box: a 12 x 12 box at the left, vertically centred, with a check mark while the
// value is B_CONTROL_ON, and the label to its right.
//
// A click (press and release inside the view; the box darkens while the pointer is held inside)
// toggles the value and invokes, so "be:value" carries the new value. Letting go outside
// changes nothing. Space (and Return, see BControl) toggles the focused box and invokes.
// SetValue changes the mark without invoking. Any non-zero value counts as on.
class BCheckBox : public BControl {
public:
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BCheckBox();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;

	// The box, 6 pixels, the label; at least as high as the box.
	void GetPreferredSize(float* width, float* height) override;

	// Where the box is drawn (view coordinates).
	BRect BoxFrame() const;

protected:
	void PressChanged() override;
	void PressReleased() override;

private:
};

#endif
