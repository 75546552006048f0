// The application's side of the preferences window: opening it (one at most), storing its
// frame when it closes, closing it at shut-down, and passing applied settings on.

#include "Glyphra.h"

#include "BubbleHelper.h"
#include "Commands.h"
#include "Prefs.h"
#include "PrefsWindow.h"

#include <Locker.h>
#include <Message.h>
#include <Window.h>

void
Glyphra::_PrefsMessage(BMessage* message)
{
	switch (message->what) {
		case M_OPEN_PREFS:
		{
			// The window may have closed with its notice still queued: then it is gone, and
			// the notice will say so. One that keeps its lock (busy in a hook) is waited for a
			// bounded time and then left where it is, so that the application's loop, and
			// with it a quit, never waits on it for good.
			if (prefsWindow != nullptr) {
				if (fPrefsMessenger.LockTargetWithTimeout(kWindowAnswerTimeout) == B_OK) {
					prefsWindow->Activate(true);
					prefsWindow->Unlock();
				}
				break;
			}
			BRect frame(0, 0, -1, -1);
			{
				BAutolock lock(prefs->Locker());
				prefs->GetPrefsRect(frame);
			}
			prefsWindow = new PrefsWindow(frame);
			fPrefsMessenger = BMessenger(prefsWindow);
			prefsWindow->Show();
			break;
		}

		case M_PREFS_CLOSED:
		{
			BRect frame(0, 0, -1, -1);
			message->FindRect("rect", &frame);
			if (_IsValid(frame)) {
				BAutolock lock(prefs->Locker());
				prefs->SetPrefsRect(&frame);
			}
			prefsWindow = nullptr;
			fPrefsMessenger = BMessenger();
			break;
		}

		case M_APPLY_SETTINGS:
			ApplySettings(1);
			break;
	}
}


void
Glyphra::_ClosePrefsWindow()
{
	// The frame is stored as it is, unchecked. The messenger tells whether the window is still
	// there before it is touched.
	if (prefsWindow == nullptr || !_LockWindow(fPrefsMessenger, "preferences"))
		return;
	BRect frame = prefsWindow->Frame();
	{
		BAutolock lock(prefs->Locker());
		prefs->SetPrefsRect(&frame);
	}
	prefsWindow->Quit();
	prefsWindow = nullptr;
	fPrefsMessenger = BMessenger();
}


void
Glyphra::ApplySettings(int unused)
{
	bool listMarked;
	bool detailMarked;
	bool toolTips;
	{
		BAutolock lock(prefs->Locker());
		prefs->Update();
		listMarked = prefs->IsListWindowForUpdate();
		detailMarked = prefs->IsDetailWindowForUpdate();
		toolTips = prefs->GetToolTips() != 0;
	}

	if (bubbleHelper != nullptr)
		bubbleHelper->EnableHelp(toolTips);

	// A messenger, not the pointer: the window may have closed with its notice still queued.
	if (listMarked && listWindow != nullptr)
		fListMessenger.SendMessage(M_LIST_UPDATE);

	// In the order they were opened; one that has quit with its notice still queued is skipped.
	if (detailMarked)
		_PostToDetailWindows(M_DETAILS_UPDATE);

	BAutolock lock(prefs->Locker());
	prefs->FinishUpdate();
}
