// The menu session: starting and closing it, and the menus' pop-up windows.

#include <MenuTracker.h>

#include <Application.h>
#include <DisplayBackend.h>
#include <Keys.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <ModalWait.h>
#include <Screen.h>

#include <algorithm>

namespace BPrivate {

namespace {

std::mutex sLock;
MenuTracker* sTracker = nullptr;
BMessenger sMessenger;


// The pop-up window that shows one open menu. It never takes the keyboard; its pointer events
// go to the tracker through BWindow's menu filter.
class MenuWindow : public BWindow {
public:
	explicit MenuWindow(BRect frame)
		:
		BWindow(frame, "menu", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
			B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE
				| B_NOT_MINIMIZABLE,
			B_CURRENT_WORKSPACE, B_ROLE_POPUP_MENU)
	{
	}

	~MenuWindow() override
	{
		// The menu belongs to its superitem, not to the window (which may be quit from outside).
		while (BView* child = ChildAt(0))
			RemoveChild(child);
	}
};


BWindow*
LockWindow(const BMessenger& messenger)
{
	if (!messenger.LockTarget())
		return nullptr;
	BLooper* looper = nullptr;
	messenger.Target(&looper);
	return static_cast<BWindow*>(looper);
}

}


// #pragma mark - Session control (any thread)


MenuTracker::MenuTracker(const MenuOpening& opening)
	:
	BWindow(BRect(0, 0, 0, 0), "menu tracker", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
		B_AVOID_FOCUS),
	fOpening(opening),
	fSession(std::make_shared<MenuSession>())
{
	// First in the queue, before any event that is forwarded once the tracker is known.
	PostMessage(B_MENU_START);
}


MenuTracker::~MenuTracker()
{
	// Quit from outside (the harness, at the end): close what is open and wake a waiting Go.
	_Finish(nullptr);
}


std::shared_ptr<MenuSession>
MenuTracker::Open(const MenuOpening& opening)
{
	// A menu may only be in one window at a time: the old session closes first.
	Close(true);
	MenuTracker* tracker = new MenuTracker(opening);
	std::shared_ptr<MenuSession> session = tracker->fSession;
	{
		std::lock_guard<std::mutex> guard(sLock);
		sTracker = tracker;
		sMessenger = BMessenger(nullptr, tracker);
	}
	tracker->Run();
	return session;
}


bool
MenuTracker::IsOpen()
{
	std::lock_guard<std::mutex> guard(sLock);
	return sTracker != nullptr;
}


bool
MenuTracker::IsOpenFor(const BMenu* bar)
{
	std::lock_guard<std::mutex> guard(sLock);
	return sTracker != nullptr && sTracker->fOpening.kind == MenuOpening::B_BAR_OPENING
		&& sTracker->fOpening.menu == bar;
}


bool
MenuTracker::Forward(const BMessage* message)
{
	BMessenger messenger;
	{
		std::lock_guard<std::mutex> guard(sLock);
		if (sTracker == nullptr)
			return false;
		messenger = sMessenger;
	}
	BMessage event(message->what == B_KEY_DOWN ? B_MENU_KEY_EVENT : B_MENU_POINTER_EVENT);
	event.AddInt32("what", int32(message->what));
	if (message->what == B_KEY_DOWN) {
		event.AddString("bytes", message->GetString("bytes", ""));
		event.AddInt32("key", message->GetInt32("key", 0));
		event.AddInt32("modifiers", message->GetInt32("modifiers", 0));
	} else {
		BPoint where;
		message->FindPoint("screen_where", &where);
		event.AddPoint("screen_where", where);
		event.AddInt32("buttons", message->GetInt32("buttons", 0));
	}
	return messenger.SendMessage(&event) == B_OK;
}


void
MenuTracker::Close(bool wait)
{
	BMessenger messenger;
	{
		std::lock_guard<std::mutex> guard(sLock);
		if (sTracker == nullptr || sTracker->Thread() == find_thread(nullptr))
			return;
		messenger = sMessenger;
	}
	if (wait) {
		// Answered once the menus are closed; a tracker that quits meanwhile answers too.
		BMessage reply;
		messenger.SendMessage(B_MENU_CLOSE, &reply);
	} else
		messenger.SendMessage(B_MENU_CLOSE);
}


void
MenuTracker::MenuDeleted(BMenu* menu)
{
	// The session a menu opens marks it tracked only once the tracker's thread starts it: a
	// menu deleted before that (its window quit right after the press) closes the session too,
	// so that the tracker never starts on the freed menu.
	bool opening;
	{
		std::lock_guard<std::mutex> guard(sLock);
		opening = sTracker != nullptr && sTracker->fOpening.menu == menu;
	}
	if (opening || menu->_IsTracked())
		Close(true);
}


void
MenuTracker::Wait(const std::shared_ptr<MenuSession>& session)
{
	std::unique_lock<std::mutex> lock(session->lock);
	// A window asked to quit while its pop-up menu is open closes the menu, then quits.
	wait_keeping_window_alive(lock, session->changed, [&] { return session->done; }, true,
		[] { Close(false); });
}


// #pragma mark - The tracker's thread


void
MenuTracker::MessageReceived(BMessage* message)
{
	if (fFinished) {
		if (message->what == B_MENU_CLOSE && message->IsSourceWaiting())
			message->SendReply(B_REPLY);
		return;
	}
	switch (message->what) {
		case B_MENU_START:
			_Start();
			break;
		case B_MENU_POINTER_EVENT:
			_Pointer(message);
			break;
		case B_MENU_KEY_EVENT:
			_Key(message);
			break;
		case B_MENU_CLOSE:
			_Finish(nullptr);
			if (message->IsSourceWaiting())
				message->SendReply(B_REPLY);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
	if (fFinished)
		Quit();
}


void
MenuTracker::_Start()
{
	fOpenPoint = fOpening.pressPoint;
	fLastWhere = fOpenPoint;
	if (fOpening.kind == MenuOpening::B_BAR_OPENING) {
		Level bar;
		bar.menu = fOpening.menu;
		bar.frame = fOpening.barFrame;
		bar.items = fOpening.titles;
		bar.selectable = fOpening.enabled;
		bar.submenus = fOpening.submenus;
		bar.row = fOpening.menu->Layout() == B_ITEMS_IN_ROW;
		bar.menu->_SetTracked(true);
		fLevels.push_back(bar);
		_SwitchTitle(fOpening.title, fOpening.byKeyboard);
		return;
	}
	if (!_OpenMenu(fOpening.menu, fOpening.where, BRect(), false)) {
		_Finish(nullptr);
		return;
	}
	if (fOpening.byKeyboard) {
		int32 marked = fOpening.menu->FindMarkedIndex();
		if (marked >= 0 && fLevels[0].selectable[marked])
			_Select(0, marked, false);
		else
			_SelectNext(0, 1);
	}
}


// Shows the menu in a pop-up window with its left-top corner at `where`, kept on the screen:
// a submenu (beside) that does not fit on the right opens left of its item (`avoid`), a menu
// that drops down from a title and does not fit below opens above it.
bool
MenuTracker::_OpenMenu(BMenu* menu, BPoint where, BRect avoid, bool beside)
{
	if (menu == nullptr || menu->Window() != nullptr)
		return false;
	menu->_SetTracked(true);
	float width;
	float height;
	menu->GetPreferredSize(&width, &height);
	BRect frame(where.x, where.y, where.x + width, where.y + height);
	BRect screen = BScreen().Frame();
	if (frame.right > screen.right) {
		if (beside && avoid.IsValid())
			frame.OffsetTo(avoid.left - width - 1, frame.top);
		else
			frame.OffsetBy(screen.right - frame.right, 0);
	}
	if (frame.bottom > screen.bottom) {
		if (!beside && avoid.IsValid() && avoid.top - height - 1 >= screen.top)
			frame.OffsetTo(frame.left, avoid.top - height - 1);
		else
			frame.OffsetBy(0, screen.bottom - frame.bottom);
	}
	frame.OffsetBy(std::max(screen.left - frame.left, 0.0f),
		std::max(screen.top - frame.top, 0.0f));

	MenuWindow* window = new MenuWindow(frame);
	window->Lock();
	menu->MoveTo(0, 0);
	menu->ResizeTo(width, height);
	menu->_Select(-1);
	menu->_SetInPopUp(true);
	window->AddChild(menu);
	menu->_Layout();
	Level level;
	level.menu = menu;
	level.window = BMessenger(nullptr, window);
	level.frame = frame;
	level.row = menu->Layout() == B_ITEMS_IN_ROW;
	for (int32 i = 0; BMenuItem* item = menu->ItemAt(i); i++) {
		level.items.push_back(item->Frame().OffsetByCopy(frame.LeftTop()));
		level.selectable.push_back(item->IsEnabled() && !item->_IsSeparator());
		level.submenus.push_back(item->Submenu());
	}
	window->Unlock();
	window->Show();
	fLevels.push_back(level);
	return true;
}


void
MenuTracker::_CloseFrom(int32 first)
{
	while (int32(fLevels.size()) > std::max(first, int32(0))) {
		Level& level = fLevels.back();
		if (level.window.IsValid()) {
			if (BWindow* window = LockWindow(level.window)) {
				level.menu->_Select(-1);
				window->RemoveChild(level.menu);
				window->Quit();
			}
			level.menu->_SetInPopUp(false);
		} else {
			BMessage select(B_MENU_BAR_SELECT);
			select.AddInt32("index", -1);
			fOpening.owner.SendMessage(&select);
		}
		level.menu->_SetTracked(false);
		fLevels.pop_back();
	}
}


void
MenuTracker::_Select(int32 levelIndex, int32 index, bool openSubmenu)
{
	Level& level = fLevels[levelIndex];
	if (level.selected == index)
		return;
	_CloseFrom(levelIndex + 1);
	Level& same = fLevels[levelIndex];
	same.selected = index;
	if (same.window.IsValid()) {
		if (BWindow* window = LockWindow(same.window)) {
			same.menu->_Select(index);
			window->Unlock();
		}
	} else {
		BMessage select(B_MENU_BAR_SELECT);
		select.AddInt32("index", index);
		fOpening.owner.SendMessage(&select);
	}
	if (openSubmenu && index >= 0)
		_OpenSubmenu(levelIndex, false);
}


// Moves the selection of a level to the next selectable item in the direction, wrapping.
void
MenuTracker::_SelectNext(int32 levelIndex, int32 direction)
{
	Level& level = fLevels[levelIndex];
	int32 count = int32(level.items.size());
	int32 index = level.selected;
	for (int32 step = 0; step < count; step++) {
		if (index < 0)
			index = direction > 0 ? 0 : count - 1;
		else
			index = (index + direction + count) % count;
		if (level.selectable[index]) {
			_Select(levelIndex, index, false);
			return;
		}
	}
}


void
MenuTracker::_OpenSubmenu(int32 levelIndex, bool selectFirst)
{
	Level& level = fLevels[levelIndex];
	int32 index = level.selected;
	if (index < 0 || level.submenus[index] == nullptr || !level.selectable[index])
		return;
	BMenu* submenu = level.submenus[index];
	if (int32(fLevels.size()) > levelIndex + 1 && fLevels[levelIndex + 1].menu == submenu) {
		if (selectFirst && fLevels[levelIndex + 1].selected < 0)
			_SelectNext(levelIndex + 1, 1);
		return;
	}
	_CloseFrom(levelIndex + 1);
	BRect item = fLevels[levelIndex].items[index];
	BRect frame = fLevels[levelIndex].frame;
	bool row = fLevels[levelIndex].row;
	BPoint where = row ? BPoint(item.left, frame.bottom + 1) : BPoint(frame.right + 1, item.top - 2);
	if (_OpenMenu(submenu, where, row ? frame : item, !row) && selectFirst)
		_SelectNext(levelIndex + 1, 1);
}


void
MenuTracker::_SwitchTitle(int32 title, bool selectFirst)
{
	if (title < 0 || title >= int32(fLevels[0].items.size()))
		return;
	_Select(0, title, false);
	_OpenSubmenu(0, selectFirst);
}


void
MenuTracker::_Choose(int32 levelIndex, int32 index)
{
	BMenuItem* item = nullptr;
	const Level& level = fLevels[levelIndex];
	if (!level.window.IsValid())
		item = fOpening.items[index];
	else if (BWindow* window = LockWindow(level.window)) {
		item = level.menu->ItemAt(index);
		window->Unlock();
	}
	_Finish(item);
}


void
MenuTracker::_Finish(BMenuItem* item)
{
	if (fFinished)
		return;
	fFinished = true;
	_CloseFrom(0);
	{
		std::lock_guard<std::mutex> guard(sLock);
		if (sTracker == this) {
			sTracker = nullptr;
			sMessenger = BMessenger();
		}
	}
	if (item != nullptr) {
		if (fOpening.kind != MenuOpening::B_POPUP_OPENING) {
			// The bar or field marks and invokes it in its own window's thread.
			BMessage chosen(B_MENU_CHOSEN);
			chosen.AddPointer("item", item);
			fOpening.owner.SendMessage(&chosen);
		} else if (fOpening.async) {
			if (item->Menu() != nullptr && item->Menu()->IsRadioMode())
				item->SetMarked(true);
			if (fOpening.deliver)
				item->Invoke();
		}
	}
	{
		std::lock_guard<std::mutex> guard(fSession->lock);
		fSession->item = item;
		fSession->done = true;
	}
	fSession->changed.notify_all();
}

}
