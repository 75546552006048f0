// BWindow's menus block: the key menu bar, its shortcuts and F10, and the filter that hands the
// presses and keys of every window to an open menu.

#include <Window.h>

#include <DisplayBackend.h>
#include <Keys.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <MenuTracker.h>
#include <Message.h>

#include <cctype>

using namespace BPrivate;


namespace {

// The modifiers that tell shortcuts apart, besides the command key.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY | B_MENU_KEY;


BMenuItem*
FindShortcut(BMenu* menu, uint32 key, uint32 modifiers)
{
	for (int32 i = 0; BMenuItem* item = menu->ItemAt(i); i++) {
		uint32 itemModifiers = 0;
		char shortcut = item->Shortcut(&itemModifiers);
		if (shortcut != 0 && uint32(tolower(uint8(shortcut))) == key
			&& (itemModifiers & kShortcutModifiers) == modifiers)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = FindShortcut(item->Submenu(), key, modifiers))
				return found;
		}
	}
	return nullptr;
}

}


void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fKeyMenuBar = bar;
}


bool
BWindow::_MenuFilter(BMessage* message)
{
	bool popUp = fServerRole == B_ROLE_POPUP_MENU;
	if (MenuTracker::IsOpen()) {
		// A menu's own window gives it everything; other windows give it presses, releases
		// and keys (used up) and let their views see the moves too.
		MenuTracker::Forward(message);
		return popUp || message->what != B_MOUSE_MOVED;
	}
	if (popUp)
		return true;
	if (message->what != B_KEY_DOWN || fKeyMenuBar == nullptr || fKeyMenuBar->Window() != this)
		return false;

	int32 modifiers = message->GetInt32("modifiers", 0);
	const char* bytes = message->GetString("bytes", "");
	if ((modifiers & B_COMMAND_KEY) == 0) {
		if (bytes[0] == B_FUNCTION_KEY && message->GetInt32("key", 0) == B_F10_KEY
			&& fKeyMenuBar->IsEnabled() && fKeyMenuBar->CountItems() > 0) {
			fKeyMenuBar->_Open(0, true);
			return true;
		}
		return false;
	}
	int32 rawChar = message->GetInt32("raw_char", 0);
	if (rawChar == 0)
		rawChar = uint8(bytes[0]);
	uint32 key = rawChar < 128 ? uint32(tolower(rawChar)) : uint32(rawChar);
	BMenuItem* item = FindShortcut(fKeyMenuBar, key, uint32(modifiers) & kShortcutModifiers);
	if (item == nullptr)
		return false;
	// A disabled item's shortcut does nothing, not even the window's own use of the key.
	if (item->IsEnabled())
		fKeyMenuBar->_InvokeChosen(item);
	return true;
}
