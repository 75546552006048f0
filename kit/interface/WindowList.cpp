// The application's windows in the order they were made, for BApplication and the harness.

#include <ApplicationWindows.h>
#include <Window.h>
#include <WindowRoot.h>

#include <algorithm>
#include <mutex>

using namespace BPrivate;


namespace {

// Guards sWindows. A std::mutex cannot be locked twice by one thread, so code holding it must not
// call the functions below that lock it.
std::mutex sWindowListLock;
std::vector<BWindow*> sWindows;


class WindowList : public ApplicationWindows {
public:
	int32 CountWindows() override { return count_windows(); }
	BWindow* WindowAt(int32 index) override { return window_at(index); }
	BMessenger WindowMessengerAt(int32 index) override
	{
		// Under the list's lock the window cannot leave the list, let alone be deleted.
		std::lock_guard<std::mutex> lock(sWindowListLock);
		if (index < 0 || index >= int32(sWindows.size()))
			return BMessenger();
		// The messenger is made before the lock is released, unlike one made from the result of
		// window_at().
		return BMessenger(nullptr, sWindows[index]);
	}
};

WindowList sApplicationWindows;

}


// Installs the adapter as well, so the first window registered makes the list available to the
// application.
void
BPrivate::register_window(BWindow* window)
{
	SetApplicationWindows(&sApplicationWindows);
	std::lock_guard<std::mutex> lock(sWindowListLock);
	sWindows.push_back(window);
}


void
BPrivate::unregister_window(BWindow* window)
{
	std::lock_guard<std::mutex> lock(sWindowListLock);
	// Keeps the order of the remaining windows, and does nothing for a window that is not listed.
	sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), window), sWindows.end());
}


int32
BPrivate::count_windows()
{
	std::lock_guard<std::mutex> lock(sWindowListLock);
	return int32(sWindows.size());
}


// The lock covers only the lookup, so the caller must make sure the window outlives its use of the
// pointer.
BWindow*
BPrivate::window_at(int32 index)
{
	std::lock_guard<std::mutex> lock(sWindowListLock);
	if (index < 0 || index >= int32(sWindows.size()))
		return nullptr;
	return sWindows[index];
}


// Returns a snapshot: windows registered later are not in it.
std::vector<BMessenger>
BPrivate::window_messengers()
{
	std::lock_guard<std::mutex> lock(sWindowListLock);
	std::vector<BMessenger> messengers;
	for (BWindow* window : sWindows)
		messengers.emplace_back(nullptr, window);
	return messengers;
}
