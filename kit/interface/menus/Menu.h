#ifndef _MENU_H
#define _MENU_H

#include <Messenger.h>
#include <View.h>

#include <atomic>
#include <vector>

class BMenuField;
class BMenuItem;

namespace BPrivate {
class MenuTracker;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

// A list of menu items shown in a row (menu bars) or a column (the menus that drop down and
// pop up; B_ITEMS_IN_MATRIX is laid out as a column).
//
// The menu owns its items, and an item owns its submenu: deleting a menu deletes everything
// below it. A menu that is not a bar shows only while it is open, in a pop-up window of its own
// above every other window (B_ROLE_POPUP_MENU on the display server); it is opened from its
// bar or field, or by BPopUpMenu::Go. While open it is that window's only view.
//
// Using a menu. With the mouse: a press on a bar title opens its menu; dragging onto an item
// and releasing chooses it, a release where the press was keeps the menu open so that a later
// click chooses (or a click outside every menu closes it). Hovering over an item with a
// submenu opens the submenu. With the keyboard, while a menu is open: the arrows move through
// the enabled items (Left and Right switch the bar's titles and open or close submenus),
// Return or Space chooses, Escape closes every menu. F10 opens the window's key menu bar.
// Only one menu (with its submenus) is open in the program at a time.
//
// Radio mode. Marking an item unmarks the others; choosing an item marks it. Label from
// marked: the superitem (the bar title, or the menu field's box) shows the marked item's label;
// turning it on turns on radio mode too, and turning radio mode off turns it off.
class BMenu : public BView {
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	~BMenu() override;

	// --- Items ---
	// False for a null item or one that is in a menu already. The menu takes the item.
	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	// Adds an item that opens the submenu (labelled with its name).
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddSeparatorItem();
	// Takes the item out without deleting it (the caller owns it again).
	bool RemoveItem(BMenuItem* item);
	// Takes the item at the index out and gives it to the caller, or null.
	BMenuItem* RemoveItem(int32 index);
	// Takes out the item of that submenu; the submenu then belongs to the caller.
	bool RemoveItem(BMenu* submenu);
	// Removes and deletes count items from index on.
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const { return int32(fItems.size()); }
	int32 IndexOf(const BMenuItem* item) const;
	int32 IndexOf(const BMenu* submenu) const;
	// The first item with that label (or command), searched depth first through submenus.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindMarked() const;
	int32 FindMarkedIndex() const;

	// Sets the target of every item of this menu (not of its submenus).
	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);

	// --- State ---
	virtual void SetEnabled(bool enabled);
	// False for a disabled menu and for a menu whose superitem is disabled.
	bool IsEnabled() const;
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const { return fRadioMode; }
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const { return fLabelFromMarked; }
	menu_layout Layout() const { return fLayout; }

	// The item that opens this menu, or null.
	BMenuItem* Superitem() const { return fSuperitem; }
	// The menu of the superitem, or null.
	BMenu* Supermenu() const;

	// --- Geometry ---
	// The size the items need (BRect width and height: one less than pixels).
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	// Lays the items out again after they changed.
	void InvalidateLayout();

	// --- View hooks ---
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;

	// --- Kit internals ---
	// The highlighted item (-1 for none); the tracker changes it.
	int32 _Selected() const { return fSelected; }
	void _Select(int32 index);
	// The item index whose frame holds the point (menu coordinates), or -1.
	int32 _ItemAt(BPoint where) const;
	// Lays the items out for a size (called before the menu is shown).
	void _Layout();
	// The marked item changed in a radio menu, or an item's look changed: redraw what shows it.
	void _ItemChanged(BMenuItem* item);
	void _MarkChanged(BMenuItem* item);
	// Invalidates from any thread: directly under the window's lock, else through a message.
	void _Refresh(BRect rect);
	void _RefreshAll() { _Refresh(Bounds()); }
	void _SetSuperitem(BMenuItem* item) { fSuperitem = item; }
	void _SetField(BMenuField* field) { fField = field; }
	BMenuField* _Field() const { return fField; }
	// Where a chosen item without a target sends its message (see BMenuItem).
	BMessenger _DefaultTarget() const;
	void _SetDefaultTarget(BMessenger target) { fDefaultTarget = target; }
	// The top of the menu chain (this menu when it has no supermenu).
	BMenu* _Root() const;
	// Item metrics in the menu's font.
	float _ItemHeight() const;
	float _LabelInset() const;
	float _Padding() const;
	void _SetTracked(bool tracked) { fTracked = tracked; }
	bool _IsTracked() const { return fTracked; }
	// Shown in a pop-up window of the tracker rather than as a view of the program's own.
	void _SetInPopUp(bool inPopUp) { fInPopUp = inPopUp; }

protected:
	// Where a bar keeps a frame around its items, and pop-up menus their border.
	virtual BRect _ItemArea() const;
	// Draws the border of a column menu or the bar's bevel.
	virtual void _DrawBackground(BRect updateRect);

private:
	friend class BMenuItem;

	bool _AddItem(BMenuItem* item, int32 index);
	BMenuItem* _Remove(int32 index);

	std::vector<BMenuItem*> fItems;
	menu_layout fLayout;
	BMenuItem* fSuperitem { nullptr };
	BMenuField* fField { nullptr };
	BMessenger fDefaultTarget;
	int32 fSelected { -1 };
	bool fEnabled { true };
	bool fRadioMode { false };
	bool fLabelFromMarked { false };
	bool fLayoutValid { false };
	std::atomic<bool> fTracked { false };
	bool fInPopUp { false };
};

#endif
