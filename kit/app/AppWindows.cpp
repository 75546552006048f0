// BApplication's view of its windows, kept by the window layer.

#include <Application.h>

#include <ApplicationWindows.h>

#include <atomic>

namespace {

// Atomic because any thread may ask for windows while the list is being installed. Each method
// below loads it once, so its null test and its call use the same pointer.
std::atomic<BPrivate::ApplicationWindows*> sWindows { nullptr };

}


void
BPrivate::SetApplicationWindows(ApplicationWindows* windows)
{
	sWindows.store(windows);
}


int32
BApplication::CountWindows() const
{
	BPrivate::ApplicationWindows* windows = sWindows.load();
	// With no list installed the count is 0, so a loop up to it never asks for a window.
	return windows != nullptr ? windows->CountWindows() : 0;
}


BWindow*
BApplication::WindowAt(int32 index) const
{
	BPrivate::ApplicationWindows* windows = sWindows.load();
	return windows != nullptr ? windows->WindowAt(index) : nullptr;
}


BMessenger
BApplication::WindowMessengerAt(int32 index) const
{
	BPrivate::ApplicationWindows* windows = sWindows.load();
	return windows != nullptr ? windows->WindowMessengerAt(index) : BMessenger();
}
