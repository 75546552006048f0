// BApplication's view of its windows, kept by the window layer.

#include <Application.h>

#include <WindowRoot.h>


int32
BApplication::CountWindows() const
{
	return BPrivate::count_windows();
}


BWindow*
BApplication::WindowAt(int32 index) const
{
	return BPrivate::window_at(index);
}


BMessenger
BApplication::WindowMessengerAt(int32 index) const
{
	std::vector<BMessenger> windows = BPrivate::window_messengers();
	if (index < 0 || index >= int32(windows.size()))
		return BMessenger();
	return windows[index];
}
