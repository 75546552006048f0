// The application's bookkeeping of detail windows: opening them (with the cascade of frames
// and the alert when no font is selected), their closing notices, the settings fan-out and the
// shut-down step.

#include "Glyphra.h"

#include "Commands.h"
#include "FontList.h"
#include "Prefs.h"
#include "PropView.h"
#include "PropWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Locker.h>
#include <Message.h>

#include <cstring>

namespace {

// New windows are at least this wide and high, and each one opens this far right of and below
// the last one still open.
constexpr float kMinSide = 100;
constexpr float kCascade = 22;


BRect
AtLeastMinimal(BRect frame)
{
	return frame | BRect(frame.left, frame.top, frame.left + kMinSide, frame.top + kMinSide);
}


// A messenger to the application's window at that address; an invalid one when none of its
// windows is there any more (a detail window that has quit stays in the list until its notice
// arrives). The address is only compared, never followed.
BMessenger
MessengerOf(const BApplication* application, const void* window)
{
	for (int32 index = 0; index < application->CountWindows(); index++) {
		if (application->WindowAt(index) != window)
			continue;
		BMessenger messenger = application->WindowMessengerAt(index);
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		return looper == window ? messenger : BMessenger();
	}
	return BMessenger();
}

}	// namespace


bool
Glyphra::OpenNewPropWindow(BRect frame)
{
	if (fontList == nullptr)
		return false;

	// The list window may be rebuilding the catalogue meanwhile: the names are copied under
	// its lock.
	font_family family;
	font_style style;
	bool selected = false;
	{
		BAutolock lock(fontList->Locker());
		if (fnode* record = fontList->FontAt(fontList->GetSelected())) {
			memcpy(family, record->family, sizeof(family));
			memcpy(style, record->style, sizeof(style));
			selected = true;
		}
	}
	if (!selected) {
		BAlert* alert = new BAlert("Glyphra", "You have to select a font first!", "OK",
			nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
		alert->Go();
		return false;
	}

	PropWindow* window = new PropWindow(frame, family, style);
	detailWindows->AddItem(window);
	window->SelectChar(64);
	window->Show();
	window->Update();
	return true;
}


BRect
Glyphra::_NextDetailFrame() const
{
	// The most recently opened window that is still there; one that has closed with its
	// notice still queued is passed over, and so is one that keeps its lock longer than a
	// window that answers would.
	for (int32 index = detailWindows->CountItems() - 1; index >= 0; index--) {
		BWindow* window = static_cast<BWindow*>(detailWindows->ItemAt(index));
		if (MessengerOf(this, window).LockTargetWithTimeout(kWindowAnswerTimeout) != B_OK)
			continue;
		BRect frame = window->Frame();
		window->Unlock();
		return AtLeastMinimal(frame).OffsetByCopy(kCascade, kCascade);
	}

	BRect frame(0, 0, -1, -1);
	{
		BAutolock lock(prefs->Locker());
		prefs->GetPropsRect(frame);
	}
	return AtLeastMinimal(frame);
}


void
Glyphra::_DetailWindowClosed(BMessage* message)
{
	BRect frame(0, 0, -1, -1);
	message->FindRect("rect", &frame);
	BAutolock lock(prefs->Locker());
	if (_IsValid(frame))
		prefs->SetPropsRect(&frame);
	void* window;
	if (message->FindPointer("winptr", &window) == B_OK)
		detailWindows->RemoveItem(window);
	int16 position;
	if (message->FindInt16("sppos", &position) == B_OK)
		prefs->SetSplitPanePos(position);
}


void
Glyphra::_PostToDetailWindows(uint32 what)
{
	for (int32 index = 0; index < detailWindows->CountItems(); index++)
		MessengerOf(this, detailWindows->ItemAt(index)).SendMessage(what);
}


void
Glyphra::_QuitDetailWindows()
{
	// The last window that can be locked gives the frame and the split position for the next
	// start: the split position too, since a window quit here sends no closing notice.
	BRect frame(0, 0, -1, -1);
	int position = 0;
	bool found = false;
	for (int32 index = 0; index < detailWindows->CountItems(); index++) {
		BWindow* window = static_cast<BWindow*>(detailWindows->ItemAt(index));
		if (!_LockWindow(MessengerOf(this, window), "detail"))
			continue;
		frame = window->Frame();
		if (PropWindow* detail = dynamic_cast<PropWindow*>(window)) {
			position = detail->GetPropView()->GetSliderPos();
			found = true;
		}
		window->Quit();
	}
	detailWindows->MakeEmpty();

	BAutolock lock(prefs->Locker());
	if (_IsValid(frame))
		prefs->SetPropsRect(&frame);
	if (found)
		prefs->SetSplitPanePos(position);
}
