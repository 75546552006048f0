#ifndef _MENU_TRACKER_H
#define _MENU_TRACKER_H

// The open menus of the program. One tracker at a time runs a menu session: from the press on a
// bar title, a menu field or a BPopUpMenu::Go until an item is chosen or the menus are closed.
//
// Every pointer and key event meant for the open menus is posted to the tracker, which has a
// thread of its own (it is a hidden window, so that the test harness waits for it too): the
// pop-up windows of the menus post theirs, every other window passes on its presses, releases,
// moves and keys (BWindow's menu filter), and a window blocked in Go hands over what is queued
// for it. The tracker alone changes the session's state and the menus' windows; it never locks
// a window other than the menus' own, so a window that waits for a menu cannot block it.

#include <Messenger.h>
#include <Rect.h>
#include <Window.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class BMenu;
class BMenuItem;

namespace BPrivate {

// What a waiting Go learns.
struct MenuSession {
	std::mutex lock;
	std::condition_variable changed;
	bool done { false };
	BMenuItem* item { nullptr };
};

// How a session starts.
struct MenuOpening {
	enum Kind {
		// A menu bar: level 0 is the bar in its window, the title's menu drops down from it.
		B_BAR_OPENING,
		// A menu field's menu, below its box.
		B_FIELD_OPENING,
		// BPopUpMenu::Go.
		B_POPUP_OPENING
	};

	Kind kind { B_POPUP_OPENING };
	// The menu that opens at `where` (a field's or a pop-up), or the bar.
	BMenu* menu { nullptr };
	// Screen point of the menu's left-top corner (field, pop-up).
	BPoint where;
	// The bar or field view: it is told which bar title to highlight and which item was chosen.
	BMessenger owner;
	// Where items without a target send.
	BMessenger defaultTarget;
	// Asynchronous pop-ups: the tracker marks (radio) and, with deliver, invokes the chosen
	// item, as nobody waits for it.
	bool async { false };
	bool deliver { false };
	bool openAnyway { false };
	bool byKeyboard { false };
	// Where the pointer was when the menu opened (screen).
	BPoint pressPoint;
	// Bars: the title items, their screen frames, their submenus, whether they can open, the bar's frame
	// and the title to open.
	std::vector<BMenuItem*> items;
	std::vector<BRect> titles;
	std::vector<BMenu*> submenus;
	std::vector<bool> enabled;
	BRect barFrame;
	int32 title { -1 };
};

// Private message codes.
enum {
	B_MENU_POINTER_EVENT = '_mPT',
	B_MENU_KEY_EVENT = '_mKY',
	B_MENU_CLOSE = '_mCL',
	B_MENU_START = '_mST',
	// To a bar: "index" is the title to highlight (-1 for none).
	B_MENU_BAR_SELECT = '_mBS',
	// To a bar or field: "item" (pointer) was chosen.
	B_MENU_CHOSEN = '_mCH',
	// To a menu or field: redraw.
	B_MENU_REFRESH = '_mRF'
};

class MenuTracker : public BWindow {
public:
	// Closes the open session, if any, and starts a new one. Any thread.
	static std::shared_ptr<MenuSession> Open(const MenuOpening& opening);
	// True while a session runs.
	static bool IsOpen();
	// Passes a pointer or key message to the open session; false when none runs.
	static bool Forward(const BMessage* message);
	// Closes the open session (the chosen item is null). With wait, returns once the menus are
	// closed. Any thread but the tracker's.
	static void Close(bool wait);
	// Called by ~BMenu: when the menu is open, closes the session and waits.
	static void MenuDeleted(BMenu* menu);
	// Whether the bar has the open session (its presses go to the tracker).
	static bool IsOpenFor(const BMenu* bar);

	// Waits for the session while the calling thread's window (if it is one) keeps drawing and
	// hands its pointer and key messages to the tracker.
	static void Wait(const std::shared_ptr<MenuSession>& session);

	void MessageReceived(BMessage* message) override;

private:
	// One open menu: the bar or a pop-up window's menu.
	struct Level {
		BMenu* menu { nullptr };
		// The menu's pop-up window; invalid for a bar, which stays in its own window.
		BMessenger window;
		// Screen coordinates.
		BRect frame;
		std::vector<BRect> items;
		std::vector<bool> selectable;
		std::vector<BMenu*> submenus;
		bool row { false };
		int32 selected { -1 };
	};

	explicit MenuTracker(const MenuOpening& opening);
	~MenuTracker() override;

	void _Start();
	void _Pointer(BMessage* message);
	void _Key(BMessage* message);
	bool _OpenMenu(BMenu* menu, BPoint where, BRect avoid, bool beside);
	void _CloseFrom(int32 level);
	void _Select(int32 level, int32 index, bool openSubmenu);
	void _SelectNext(int32 level, int32 direction);
	void _OpenSubmenu(int32 level, bool selectFirst);
	void _SwitchTitle(int32 title, bool selectFirst);
	bool _HitTest(BPoint screen, int32* level, int32* index) const;
	void _Choose(int32 level, int32 index);
	void _Finish(BMenuItem* item);

	MenuOpening fOpening;
	std::shared_ptr<MenuSession> fSession;
	std::vector<Level> fLevels;
	BPoint fOpenPoint;
	BPoint fLastWhere;
	bool fPressSeen { false };
	bool fReleaseSeen { false };
	bool fMovedAway { false };
	bool fFinished { false };
};

}

#endif
