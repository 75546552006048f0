#ifndef _PICTURE_BUTTON_H
#define _PICTURE_BUTTON_H

#include <Control.h>

class BPicture;

enum {
	B_ONE_STATE_BUTTON,
	B_TWO_STATE_BUTTON,
};

// A button drawn by pictures: an "off" and an "on" picture for the enabled state and, if given,
// two for the disabled state. Each picture is replayed with its origin at the view's left-top
// corner on the view colour. The button keeps copies of every picture it is given: the caller
// keeps (and deletes) its own.
//
// B_ONE_STATE_BUTTON shows the on picture while it is pressed (the pointer held down inside
// it) and the off picture otherwise, and invokes when let go inside, like BButton.
// B_TWO_STATE_BUTTON shows the picture of its value (on for B_CONTROL_ON); a click toggles the
// value and invokes with it, and while pressed inside it shows the picture it will switch to.
// Space and Return act as a click on the focused button.
//
// A disabled button shows its disabled pictures; without them it shows its enabled picture
// washed out with the view colour. The focus mark is a frame around the view's bounds.
class BPictureButton : public BControl {
public:
	BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
		BMessage* message, uint32 behavior = B_ONE_STATE_BUTTON,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BPictureButton();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Each takes a copy (null: none) and redraws.
	virtual void SetEnabledOn(BPicture* picture);
	virtual void SetEnabledOff(BPicture* picture);
	virtual void SetDisabledOn(BPicture* picture);
	virtual void SetDisabledOff(BPicture* picture);
	// The button's own copies (null when there is none); they stay the button's.
	BPicture* EnabledOn() const { return fEnabledOn; }
	BPicture* EnabledOff() const { return fEnabledOff; }
	BPicture* DisabledOn() const { return fDisabledOn; }
	BPicture* DisabledOff() const { return fDisabledOff; }

	virtual void SetBehavior(uint32 behavior);
	uint32 Behavior() const { return fBehavior; }

	// The preferred size is the frame's: pictures have no size of their own here.
	void GetPreferredSize(float* width, float* height) override;

protected:
	void PressChanged() override;
	void PressReleased() override;

private:
	void _Replace(BPicture** slot, const BPicture* picture);
	// Whether the picture of the "on" state shows now.
	bool _ShowsOn() const;
	void _Act();

	BPicture* fEnabledOn { nullptr };
	BPicture* fEnabledOff { nullptr };
	BPicture* fDisabledOn { nullptr };
	BPicture* fDisabledOff { nullptr };
	uint32 fBehavior;
};

#endif
