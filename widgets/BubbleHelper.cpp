/*
 * Runs a thread that samples the pointer and shows a registered text in one reused window. Helper
 * waits for the application, makes the window and then calls _Poll in a loop; a look-up goes
 * through FindView and _HelpOf to DisplayHelp and ShowBubble. DisplayHelp, ShowBubble and
 * HideBubble expect the bubble window to be locked, which _Poll does for its whole round. Locks
 * nest in the order bubble window, application window, text list.
 */
#include "BubbleHelper.h"

#include "BubbleWatch.h"

#include <Application.h>
#include <Region.h>
#include <Screen.h>
#include <TextView.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const bigtime_t kPollInterval = 100000;
const bigtime_t kStartInterval = 200000;
const bigtime_t kWindowLockTimeout = 1000000;
const rgb_color kBubbleColor = { 250, 250, 200, 255 };
const rgb_color kTextColor = { 0, 0, 0, 255 };

}	// namespace


int32 BubbleHelper::runcount = 0;


BubbleHelper::BubbleHelper()
{
	// atomic_add returns the old count, so non-zero means another helper exists. The early return
	// leaves helpList null and helperThread at -1, which SetHelp, GetHelp and the destructor test
	// for.
	if (atomic_add(&runcount, 1) != 0) {
		debugger("only one BubbleHelper instance allowed/necessary");
		return;
	}

	// The list has to exist before the thread runs, because _IndexOf uses it without a null test.
	helpList = new BList(30);
	helperThread = spawn_thread(_helper, "helper", B_NORMAL_PRIORITY, this);
	if (helperThread >= 0)
		resume_thread(helperThread);
	enabled = true;
}


BubbleHelper::~BubbleHelper()
{
	if (helperThread >= 0) {
		// The kit's kill_thread only asks the thread to stop; it is waited for, so that it is
		// out of every lock and done with this object before anything goes away.
		kill_thread(helperThread);
		status_t result;
		wait_for_thread(helperThread, &result);
	}
	// Without a bubble window the messenger has no target and the lock fails, so a null textWindow
	// is not used. Quit needs the lock and also deletes the window with its text view.
	if (fBubble.LockTarget())
		textWindow->Quit();
	textWindow = nullptr;
	textView = nullptr;

	if (helpList != nullptr) {
		for (int32 index = helpList->CountItems() - 1; index >= 0; index--) {
			Entry* entry = static_cast<Entry*>(helpList->RemoveItem(index));
			free(entry->text);
			delete entry;
		}
		delete helpList;
		helpList = nullptr;
	}
	atomic_add(&runcount, -1);
}


int32
BubbleHelper::_IndexOf(BView* view) const
{
	for (int32 index = 0; index < helpList->CountItems(); index++) {
		// Addresses are compared and the key is not dereferenced, so a view deleted since its
		// registration is not touched.
		if (static_cast<Entry*>(helpList->ItemAt(index))->view == view)
			return index;
	}
	return -1;
}


void
BubbleHelper::SetHelp(BView* view, const char* text)
{
	if (view == nullptr || helpList == nullptr)
		return;
	BAutolock lock(fListLock);
	int32 index = _IndexOf(view);
	// The old entry goes first, so a view has at most one: "a" and then "b" leave just "b", and a
	// null text leaves none.
	if (index >= 0) {
		Entry* entry = static_cast<Entry*>(helpList->RemoveItem(index));
		free(entry->text);
		delete entry;
	}
	if (text != nullptr)
		helpList->AddItem(new Entry { view, strdup(text) });
}


const char*
BubbleHelper::GetHelp(BView* view)
{
	if (helpList == nullptr)
		return nullptr;
	BAutolock lock(fListLock);
	int32 index = _IndexOf(view);
	return index >= 0 ? static_cast<Entry*>(helpList->ItemAt(index))->text : nullptr;
}


void
BubbleHelper::EnableHelp(bool enable)
{
	enabled = enable;
}


int32
BubbleHelper::_helper(void* helper)
{
	static_cast<BubbleHelper*>(helper)->Helper();
	return 0;
}


void
BubbleHelper::Helper()
{
	while (!be_app_messenger.IsValid()) {
		if (snooze(kStartInterval) != B_OK || has_stop_request())
			return;
	}
	// The bubble window is made a poll later: at start-up the program's first windows reach the
	// display before it, and no bubble shows before the pointer has rested for several polls.
	if (snooze(kPollInterval) != B_OK || has_stop_request() || !_CreateBubble())
		return;

	BubbleWatch watch;
	while (!has_stop_request() && be_app_messenger.IsValid()) {
		_Poll(watch);
		fPolls++;
		snooze(kPollInterval);
	}
}


bool
BubbleHelper::_CreateBubble()
{
	textWindow = new BWindow(BRect(-100, -100, -50, -50), "", B_BORDERED_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE | B_AVOID_FOCUS, B_CURRENT_WORKSPACE);
	textView = new BTextView(BRect(0, 0, 50, 50), "", BRect(2, 2, 48, 48), B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW);
	textView->MakeEditable(false);
	textView->MakeSelectable(false);
	textView->SetWordWrap(false);
	textView->SetViewColor(kBubbleColor);
	textView->SetLowColor(kBubbleColor);
	textView->SetHighColor(kTextColor);
	BFont font;
	textView->GetFontAndColor(0, &font);
	textView->SetFontAndColor(&font, B_FONT_ALL, &kTextColor);
	textWindow->AddChild(textView);
	fBubble = BMessenger(nullptr, textWindow);
	if (textWindow->Run() < 0) {
		// The messenger is cleared along with both pointers, so the destructor's LockTarget fails
		// and it leaves the window alone.
		textWindow->Quit();
		textWindow = nullptr;
		textView = nullptr;
		fBubble = BMessenger();
		return false;
	}
	if (fBubble.LockTarget()) {
		textWindow->Activate(false);
		rename_thread(textWindow->Thread(), "bubble");
		textWindow->Unlock();
	}
	return true;
}


void
BubbleHelper::_Poll(BubbleWatch& watch)
{
	if (watch.IsWatching() && !enabled.load())
		return;
	if (!fBubble.LockTarget()) {
		watch.Reset();
		return;
	}

	BPoint where;
	uint32 buttons = 0;
	textView->GetMouse(&where, &buttons, true);
	// The bubble moves between polls, so a still pointer would seem to move in the view's own
	// coordinates; screen coordinates stay comparable.
	textView->ConvertToScreen(&where);

	switch (watch.Poll(where, buttons)) {
		case BubbleWatch::LOOK_UP:
		{
			BString text;
			// Without a text the watch stays in its watching state and asks again after seven more
			// matching polls.
			if (FindView(where, &text)) {
				DisplayHelp(text.String(), where);
				watch.Shown(where, text.Length());
			}
			break;
		}
		case BubbleWatch::HIDE:
			HideBubble();
			break;
		case BubbleWatch::STAY:
			break;
	}
	textWindow->Unlock();
}


bool
BubbleHelper::FindView(BPoint where, BString* text)
{
	for (int32 index = 0; index < be_app->CountWindows(); index++) {
		BMessenger messenger = be_app->WindowMessengerAt(index);
		if (!messenger.IsValid() || messenger == fBubble)
			continue;
		if (messenger.LockTargetWithTimeout(kWindowLockTimeout) != B_OK)
			continue;
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		BWindow* window = dynamic_cast<BWindow*>(looper);
		BView* view = nullptr;
		// A window covered at the point would otherwise answer for the window in front of it,
		// whose views the user sees there.
		if (window != nullptr && !window->IsHidden() && window->Frame().Contains(where)
			&& window->IsFrontmostAt(where)) {
			// FindView takes window coordinates: screen point (130, 90) in a window at (100, 50)
			// becomes (30, 40).
			view = window->FindView(where - window->Frame().LeftTop());
			if (view != nullptr) {
				BRegion clipping;
				view->GetClippingRegion(&clipping);
				if (!clipping.Contains(view->ConvertFromScreen(where)))
					view = nullptr;
			}
		}
		// The climb through the parents needs the window locked, so it comes before the unlock.
		bool found = view != nullptr && _HelpOf(view, text);
		if (looper != nullptr)
			looper->Unlock();
		// After the unlock the pointer is tested but not followed. A view without a text ends the
		// search too, so later windows cannot answer for it.
		if (view != nullptr)
			return found;
	}
	return false;
}


bool
BubbleHelper::_HelpOf(BView* view, BString* text)
{
	BAutolock lock(fListLock);
	for (; view != nullptr; view = view->Parent()) {
		int32 index = _IndexOf(view);
		if (index >= 0) {
			text->SetTo(static_cast<Entry*>(helpList->ItemAt(index))->text);
			return true;
		}
	}
	return false;
}


void
BubbleHelper::DisplayHelp(const char* text, BPoint where)
{
	textView->SetText(text);
	// The huge line number takes in the whole text; the 4 makes room for 2 pixels above and below.
	float height = textView->TextHeight(0, 2000000) + 4;
	float width = 0;
	for (int32 line = 0; line < textView->CountLines(); line++)
		width = std::max(width, truncf(textView->LineWidth(line)));

	// A widest line of 83.6 counts as 83, giving a window width of 87 and a text rectangle from 2
	// to 85.
	textWindow->ResizeTo(width + 4, height);
	textView->SetTextRect(BRect(2, 2, width + 2, height + 2));

	ShowBubble(BubbleWatch::Placement(where, width + 4, height,
		BScreen(B_MAIN_SCREEN_ID).Frame()));
}


void
BubbleHelper::ShowBubble(BPoint where)
{
	textWindow->MoveTo(where);
	textWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
	// Show and Hide calls nest, so the test keeps them paired; a second Show would outlast the
	// next Hide.
	if (textWindow->IsHidden())
		textWindow->Show();
}


void
BubbleHelper::HideBubble()
{
	textWindow->MoveTo(-1000, -1000);
	if (!textWindow->IsHidden())
		textWindow->Hide();
}
