#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>

// A menu that pops up where it is asked to (Go), or from a BMenuField.
class BPopUpMenu : public BMenu {
public:
	BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);
	~BPopUpMenu() override;

	// Opens the menu with its left-top corner at the screen point (moved to stay on the
	// screen).
	//
	// Synchronous (async false): blocks the calling thread until an item is chosen, which it
	// returns, or the menu is dismissed (a click outside every menu, Escape), for which it
	// returns null. Called in a window's thread (from MouseDown, say), that window keeps drawing
	// its updates while it waits, and the pointer and keys meant for it go to the menu; the press
	// that dismisses the menu is used up. Without deliversMessage the chosen item's message is
	// not sent: the caller acts on the returned item. A radio menu marks the chosen item. A quit
	// request that reaches the waiting window (its close box, say) closes the menu (null).
	//
	// Asynchronous (async true): returns null at once; the chosen item is marked (radio) and,
	// with deliversMessage, invoked. Keep the menu alive until it closes (deleting it closes it).
	//
	// The release that ends the press which opened the menu keeps it open when it comes where
	// the press was (a click); after the pointer moved, releasing over an item chooses it, and
	// releasing outside the menus closes them unless openAnyway.
	//
	// An item without a target sends to the looper that called Go (or be_app).
	BMenuItem* Go(BPoint screenWhere, bool deliversMessage = false, bool openAnyway = false,
		bool async = false);
};

#endif
