#ifndef _MENU_FIELD_H
#define _MENU_FIELD_H

#include <String.h>
#include <View.h>

class BMenu;
class BMenuItem;

// A label and, right of the divider, a box that shows a menu's label (the marked item's, for a
// menu with label-from-marked) and opens the menu below itself on a click, or on Space, Return
// or the down arrow while it has the keyboard focus. Chosen items send their messages; those
// without a target send to the field's window. Disabled, the field greys out and does not
// open.
class BMenuField : public BView {
public:
	// Takes the menu.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BMenuField() override;

	void SetLabel(const char* label);
	const char* Label() const;
	// The x coordinate (field coordinates) where the box starts; the label lies left of it.
	// Starts as half the width when there is a label, 0 without one.
	void SetDivider(float divider);
	float Divider() const { return fDivider; }
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	BMenu* Menu() const { return fMenu; }
	// The item that holds the menu; its label is what the box shows.
	BMenuItem* MenuItem() const { return fMenuItem; }

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;

	// Kit internals.
	void _Refresh();
	// The box, in field coordinates.
	BRect _Box() const;
	void _InvokeChosen(BMenuItem* item);

private:
	void _Open(bool byKeyboard);

	BString fLabel;
	BMenu* fMenu;
	BMenuItem* fMenuItem;
	float fDivider;
	bool fEnabled { true };
};

#endif
