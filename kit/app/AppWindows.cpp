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
