#ifndef _DESKTOP_CLIPBOARD_H
#define _DESKTOP_CLIPBOARD_H

#include <SupportDefs.h>

class BString;

namespace BPrivate {

// The desktop's clipboard as the "system" BClipboard reaches it. The display server installs
// one; without it (no display server in the process) the system clipboard stays within the
// process.
class DesktopClipboard {
public:
	virtual ~DesktopClipboard() = default;

	// Plain text on the desktop's clipboard, with its HTML form when html is not null. Both
	// may be called from any thread and may wait for the thread that talks to the desktop.
	// B_NO_INIT while there is no desktop to ask.
	virtual status_t SetText(const char* text, const char* html) = 0;
	virtual status_t GetText(BString* text) = 0;
};

// Installs the clipboard (null: none). Not owned; it must live as long as the process.
void SetDesktopClipboard(DesktopClipboard* clipboard);
DesktopClipboard* GetDesktopClipboard();

}

#endif
