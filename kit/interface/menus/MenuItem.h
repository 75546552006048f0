#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Invoker.h>
#include <Rect.h>
#include <String.h>

class BMenu;
class BMessage;

// One entry of a menu: a label with a model message (BInvoker), or a submenu.
//
// Choosing. A chosen item sends a copy of its message with "when" (int64, system_time()),
// "source" (pointer, the item) and "index" (int32, its position in its menu) added. An item
// whose target was never set sends to the window of its top menu (a menu bar's or a menu
// field's window); in a pop-up menu opened with Go, to the looper that called Go. A disabled
// item, or one in a disabled menu, cannot be chosen: by click, key or shortcut, and Invoke
// refuses it with B_NOT_ALLOWED.
//
// Shortcuts. The shortcut is a character typed with the command key (Ctrl) and the modifiers
// given (B_SHIFT_KEY, B_OPTION_KEY for Alt, B_CONTROL_KEY for Super); letters match either
// case. The window looks them up in its key menu bar (BWindow::SetKeyMenuBar). The menu shows
// it beside the label as text in the Linux way: "Ctrl+P", "Ctrl+Shift+P", "Ctrl+Alt+X".
//
// Marks. A marked item shows a check mark. In a radio-mode menu marking one item unmarks the
// others and, with label-from-marked, gives the menu's superitem the marked item's label.
//
// Threads. Change an item of a menu that is open (or of a bar in a window) with that window
// locked; a closed pop-up menu may be changed from any one thread at a time.
class BMenuItem : public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	// An item that opens the submenu; its label is the submenu's name. Takes the submenu.
	BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.String(); }

	virtual void SetEnabled(bool enabled);
	// False for a disabled item and for an item of a disabled menu.
	bool IsEnabled() const;
	virtual void SetMarked(bool marked);
	bool IsMarked() const { return fMarked; }
	// Highlighted in an open menu.
	bool IsSelected() const { return fSelected; }

	virtual void SetShortcut(char shortcut, uint32 modifiers);
	// The shortcut character (0 for none) and, through modifiers, the modifiers besides the
	// command key.
	char Shortcut(uint32* modifiers = nullptr) const;
	// The shortcut as shown: "Ctrl+Shift+P", or empty.
	BString ShortcutLabel() const;

	BMenu* Submenu() const { return fSubmenu; }
	// The menu the item is in, or null.
	BMenu* Menu() const { return fSuper; }
	// In the menu's coordinates; valid while the item is in a menu that laid it out.
	BRect Frame() const { return fFrame; }

	status_t Invoke(BMessage* message = nullptr) override;
	status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr) override;
	status_t SetTarget(BMessenger messenger) override;
	bool HasTarget() const { return fTargetSet; }

	// The width and height of the content (mark, label, shortcut, submenu arrow), in the
	// menu's font.
	virtual void GetContentSize(float* width, float* height);
	// Draws the item into its menu: background, then DrawContent.
	virtual void Draw();
	virtual void DrawContent();
	virtual void Highlight(bool highlight);

	// Kit internals.
	void _SetSuper(BMenu* menu) { fSuper = menu; }
	void _SetFrame(BRect frame) { fFrame = frame; }
	void _SetSelected(bool selected) { fSelected = selected; }
	// Sets the label without telling anyone (a radio menu's superitem, while the menu changes).
	void _SetLabelQuietly(const char* label) { fLabel = label; }
	virtual bool _IsSeparator() const { return false; }
	void _SetMarkedQuietly(bool marked) { fMarked = marked; }
	// Forgets the submenu without deleting it (it went back to its owner).
	void _DropSubmenu() { fSubmenu = nullptr; }
	// Tells whoever shows the item that it changed.
	void _Changed();

private:
	BString fLabel;
	BMenu* fSubmenu { nullptr };
	BMenu* fSuper { nullptr };
	BRect fFrame;
	char fShortcut { 0 };
	uint32 fModifiers { 0 };
	bool fEnabled { true };
	bool fMarked { false };
	bool fSelected { false };
	bool fTargetSet { false };
};

#endif
