#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

enum menu_bar_border {
	B_BORDER_FRAME,
	B_BORDER_CONTENTS,
	B_BORDER_EACH_ITEM
};

// A menu whose items (usually submenus) are shown in the window as titles, in a row (or a
// column). A press on a title drops its menu down below it (beside it for a column), in a
// pop-up window of its own. The first bar attached to a window becomes its key menu bar, whose
// shortcuts the window looks up and which F10 opens.
//
// Fitting. With resizeToFit the bar takes the height its font needs (a row) and, when it is
// attached, the width of its parent, so that a frame such as (0, 0, 32767, 15) becomes a bar
// across the window; its items then keep that height as the window changes width.
class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT_RIGHT
		| B_FOLLOW_TOP, menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	~BMenuBar() override;

	void SetBorder(menu_bar_border border) { fBorder = border; }
	menu_bar_border Border() const { return fBorder; }

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;
	void GetPreferredSize(float* width, float* height) override;

	// Opens the title's menu as if clicked, with its first item selected when byKeyboard.
	void _Open(int32 index, bool byKeyboard);
	// Marks (radio menus) and invokes an item that the tracker chose in one of its menus.
	void _InvokeChosen(BMenuItem* item);

protected:
	BRect _ItemArea() const override;
	void _DrawBackground(BRect updateRect) override;

private:
	menu_bar_border fBorder { B_BORDER_FRAME };
	bool fResizeToFit;
};

#endif
