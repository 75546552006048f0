#ifndef BUBBLE_HELPER_H
#define BUBBLE_HELPER_H

#include <List.h>
#include <Locker.h>
#include <Messenger.h>
#include <OS.h>
#include <Point.h>
#include <String.h>

#include <atomic>

class BTextView;
class BView;
class BWindow;

// Tooltips for any view of the application. Views are registered with a help text; a thread of
// the helper's own ("helper") polls the pointer every 100 ms and, when it has rested over a
// registered view or a child of one (BubbleWatch.h has the rules), shows the text in a small
// bordered window beside the pointer (the bubble), which floats above every window and never
// takes the focus. The application makes the one helper at start-up and deletes it at the end.
//
// Looking for the view under the pointer walks the application's windows in the order they
// were made, through messengers, each locked for at most a second; a window that closes
// meanwhile is skipped. The help text is that of the deepest shown view whose visible part
// holds the point, or of its nearest ancestor with one.
//
// Threads. SetHelp, GetHelp and EnableHelp may be called from any thread; the list of texts has
// a lock of its own, which the helper thread takes only while it also holds the window of the
// view concerned (so a window's thread registering its views never waits on the helper for
// long). The helper thread touches the bubble window only while holding its lock. The
// destructor stops the thread, waits for it to end and then quits the bubble window.
class BubbleHelper {
public:
	// Only one helper may exist: a second one is reported through debugger() and does nothing.
	BubbleHelper();
	virtual ~BubbleHelper();

	// Registers the text for the view, replacing an earlier one (the helper keeps a copy); a
	// null text unregisters the view. Nothing for a null view. The view is only a key: it is
	// never touched unless it is found in a window under the pointer.
	void SetHelp(BView* view, const char* text);
	// The view's own text, or null; valid until the view's next SetHelp.
	const char* GetHelp(BView* view);
	// Off: no new bubble is shown (one on show still runs its course). Read at each poll.
	void EnableHelp(bool enable = true);
	bool IsHelpEnabled() const { return enabled.load(); }
	// How many polls the helper thread has finished (those made while help is off included),
	// for tests and diagnostics: what a poll shows is on the screen once it is counted.
	int32 CountPolls() const { return fPolls.load(); }

	// How many helpers exist (changed with atomic_add only).
	static int32 runcount;

private:
	struct Entry {
		BView* view;
		char* text;
	};

	static int32 _helper(void* helper);
	void Helper();
	// One poll of the pointer (BubbleWatch decides what it means).
	void _Poll(class BubbleWatch& watch);
	bool _CreateBubble();
	// The help text at a screen point, copied into *text; false for none.
	bool FindView(BPoint where, BString* text);
	// The text of the view or its nearest registered ancestor; the view's window is locked.
	bool _HelpOf(BView* view, BString* text);
	// With the list locked.
	int32 _IndexOf(BView* view) const;
	void DisplayHelp(const char* text, BPoint where);
	void ShowBubble(BPoint where);
	void HideBubble();

	thread_id helperThread { -1 };
	BList* helpList { nullptr };
	BWindow* textWindow { nullptr };
	BTextView* textView { nullptr };
	std::atomic<bool> enabled { false };

	BLocker fListLock { "help texts" };
	// Set once by the helper thread; the bubble window is reached through it only.
	BMessenger fBubble;
	std::atomic<int32> fPolls { 0 };
};

#endif
