#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>
#include <String.h>

class BTextView;

namespace BPrivate {
class TextControlInput;
}

// A label and, right of the divider, a one-line text field: a sunken bevel and a frame around
// a BTextView child (TextView()) in which the user edits the text.
//
// Layout. The label sits left of the divider (Divider(), in the control's coordinates: half
// the width when the control is made with a label, 0 without one; SetLabel leaves it alone), in
// the control's font, aligned left (from x = 1), centred or flush right (4 pixels before the
// divider), on the text's baseline, and cut with an ellipsis where it would come closer to the
// divider than that. The field spans from the divider to the right edge; it is
// one line of the text view's font high plus 6 pixels, centred vertically (cut to the bounds).
// The field's frame turns B_KEYBOARD_NAVIGATION_COLOR while the text view is the focus.
//
// Messages. The model message (Message(), sent by Invoke with BControl's "when", "source" and
// "be:value") goes out when the user commits the text: Return, or the focus leaving the field,
// each only when the text differs from what it was at the last commit or SetText. Return with
// nothing to commit goes on to the window's default button. The modification message
// (SetModificationMessage) goes out, the same way, once for every action of the user that
// changes the text: each character typed (also one that replaces the selection), each
// deletion, cut, paste, drop and undo. SetText sends neither; edits the program makes through
// TextView() send the modification message, one per change.
//
// Keyboard. The text view, not the control, takes part in Tab navigation (when the control
// was made B_NAVIGABLE); Tab and Shift+Tab leave the field, and entering it by the keyboard
// selects all of the text. Line breaks typed, pasted or dropped become spaces.
//
// Disabled. The text view takes no input (neither editable nor selectable), gives up the focus
// (committing first) and leaves the Tab order; the field and the text grey out. Nothing is sent.
class BTextControl : public BControl {
public:
	// The control takes the message (null: none); label and text are copied (null: none).
	BTextControl(BRect frame, const char* name, const char* label, const char* text,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BTextControl();

	// --- Hooks ---
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	// Focus goes to (and comes from) the text view.
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;

	// --- Text ---
	virtual void SetText(const char* text);
	const char* Text() const;
	int32 TextLength() const;
	BTextView* TextView() const;

	// --- Messages ---
	// Takes the message (null: none) and deletes the previous one.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage; }

	// --- Appearance ---
	virtual void SetAlignment(alignment forLabel, alignment forText);
	void GetAlignment(alignment* forLabel, alignment* forText) const;
	virtual void SetDivider(float position);
	float Divider() const { return fDivider; }
	void SetEnabled(bool enabled) override;
	void SetLabel(const char* label) override;
	// The label's width, a gap and room for a few characters; the field's height.
	void GetPreferredSize(float* width, float* height) override;

private:
	friend class BPrivate::TextControlInput;

	BRect _FieldFrame() const;
	void _LayoutTextView();
	void _UpdateColors();
	// From the text view.
	void _TextEdited();
	bool _Commit();
	void _FocusChanged(bool focus);

	BPrivate::TextControlInput* fText;
	BMessage* fModificationMessage { nullptr };
	BString fCommittedText;
	float fDivider { 0 };
	alignment fLabelAlignment { B_ALIGN_LEFT };
	bool fNavigable { false };
	bool fSettingText { false };
};

#endif
