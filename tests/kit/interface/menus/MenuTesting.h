#ifndef _TEST_MENU_TESTING_H
#define _TEST_MENU_TESTING_H

// Helpers of the menu tests: a looper that keeps the messages it gets, and the screen position
// of an item in an open menu.

#include <GuiFixture.h>

#include <DisplayServer.h>

#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

class Recorder : public BLooper {
public:
	Recorder() : BLooper("recorder") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// It stands in for the application, so it keeps the quit requests instead of quitting.
	bool QuitRequested() override
	{
		MessageReceived(CurrentMessage());
		return false;
	}

	// The messages so far.
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fMessages;
	}

	int32 Count(uint32 what)
	{
		int32 count = 0;
		for (const BMessage& message : Messages())
			count += message.what == what ? 1 : 0;
		return count;
	}

	// Waits until a message with that code came (a guard against a hung test, not a measure).
	bool WaitFor(uint32 what, BMessage* found = nullptr)
	{
		return BPrivate::TestHarness::WaitFor([&] {
			for (const BMessage& message : Messages()) {
				if (message.what == what) {
					if (found != nullptr)
						*found = message;
					return true;
				}
			}
			return false;
		});
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};


// Waits until the menu shows in its pop-up window and gives that window.
inline BWindow*
WaitForOpenMenu(BPrivate::TestHarness* harness, BMenu* menu)
{
	BWindow* shown = nullptr;
	BPrivate::TestHarness::WaitFor([&] {
		if (!menu->LockLooper())
			return false;
		BWindow* window = menu->Window();
		menu->UnlockLooper();
		if (harness->Server()->IsWindowHidden(window->_ServerID()))
			return false;
		shown = window;
		return true;
	});
	return shown;
}


// Whether the menu shows in a pop-up window (once everything is idle).
inline bool
MenuIsOpen(BMenu* menu)
{
	if (!menu->LockLooper())
		return false;
	menu->UnlockLooper();
	return true;
}


// The centre of an item of an open menu (or of a bar), in screen coordinates.
inline BPoint
ItemOnScreen(BMenuItem* item)
{
	BMenu* menu = item->Menu();
	BPoint center(-1, -1);
	if (menu->LockLooper()) {
		menu->_Layout();
		BRect frame = item->Frame();
		center = menu->ConvertToScreen(BPoint(floorf((frame.left + frame.right) / 2),
			floorf((frame.top + frame.bottom) / 2)));
		menu->UnlockLooper();
	}
	return center;
}


inline void
ClickAt(BPrivate::TestHarness* harness, BPoint screen, uint32 button = B_PRIMARY_MOUSE_BUTTON)
{
	harness->MoveMouse(screen);
	harness->PressMouse(button);
	harness->ReleaseMouse(button);
}


// Ctrl (and Shift) with a key.
inline void
TypeShortcut(BPrivate::TestHarness* harness, int32 key, bool shift = false)
{
	harness->PressKey(B_LEFT_CONTROL_KEY_CODE);
	if (shift)
		harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	harness->TypeKey(key);
	if (shift)
		harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	harness->ReleaseKey(B_LEFT_CONTROL_KEY_CODE);
}

#endif
