#ifndef _APPLICATION_WINDOWS_H
#define _APPLICATION_WINDOWS_H

#include <Messenger.h>
#include <SupportDefs.h>

class BWindow;

namespace BPrivate {

// BApplication's view of the program's windows (CountWindows, WindowAt, WindowMessengerAt). The window layer
// keeps the list and installs itself here when its first window is made; until then the
// application has no windows.
class ApplicationWindows {
public:
	virtual ~ApplicationWindows() = default;

	// Both may be called from any thread.
	virtual int32 CountWindows() = 0;
	// Null outside 0 .. CountWindows() - 1.
	virtual BWindow* WindowAt(int32 index) = 0;
	// A messenger to that window, made while the window is sure to exist; an invalid one
	// outside the range.
	virtual BMessenger WindowMessengerAt(int32 index) = 0;
};

// Installs the list (null: none). Not owned; it must live as long as the process.
void SetApplicationWindows(ApplicationWindows* windows);

}

#endif
