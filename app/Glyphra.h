#ifndef GLYPHRA_H
#define GLYPHRA_H

#include <Application.h>
#include <List.h>
#include <Messenger.h>
#include <Rect.h>

#include <condition_variable>
#include <mutex>
#include <thread>

class BubbleHelper;
class FontList;
class ListWindow;
class Prefs;
class PrefsWindow;

// The application signature; the kit starts no second instance of it while one runs.
#define GLYPHRA_SIGNATURE "application/x-vnd.kestrel.glyphra"

// The application object: it owns the settings model, the font catalogue and the tooltip
// helper, keeps track of the program's windows and runs until the list window has closed.
// Windows reach it through be_app and never call one another: they post the command messages
// of Commands.h to it.
//
// Start-up (the constructor, in the main thread): the settings are read, the splash screen is
// shown when the settings ask for it (it is on the screen before the catalogue is built), the
// catalogue is built (without a splash screen, on a helper thread while the display is being
// connected), the tooltip helper starts (enabled as the stored "tooltips" setting
// says), and the list window opens at its stored frame. Shut-down (the destructor, after Run):
// the windows still open are closed and their frames stored, the settings are saved, the
// tooltip helper stops, and the settings file is written. The shut-down waits a bounded time
// for each window (_LockWindow): when one does not answer, the settings are still written and
// the process ends at the end of the destructor.
//
// Threads. prefs and the catalogue are read by every window from its own thread. Readers of
// the catalogue in a thread other than the list window's (which rebuilds it) hold its lock
// while they read a record (FontList.h); the settings are read and changed under the model's
// lock by the list window and by this object (Prefs.h).
class Glyphra : public BApplication {
public:
	Glyphra();
	~Glyphra() override;

	void MessageReceived(BMessage* message) override;
	// Always true: a quit request that reaches the application ends Run at once, and the
	// destructor closes the windows that are still open.
	bool QuitRequested() override;

	// The catalogue, or null.
	FontList* GetFontList() const { return fontList; }
	// Rebuilds the catalogue unconditionally; called by the list window in its own thread.
	void RefreshFontList();
	// Opens a new about window: in splash mode it closes itself on its third one-second pulse,
	// in about mode it stays until clicked. The application keeps no pointer to it.
	void ShowSplashScreen(bool splash);
	// Opens a detail window at the frame for the catalogue's selected font, with U+0040
	// selected, and adds it to the open ones; true when it opened. Without a selection the alert
	// "You have to select a font first!" is shown (and waited for) and nothing opens.
	bool OpenNewPropWindow(BRect frame);
	// Passes applied settings on to the windows marked for an update. The argument is unused.
	void ApplySettings(int unused);

	// The list window, or null once it has reported that it closed. Read it in the
	// application's thread.
	ListWindow* GetListWindow() const { return listWindow; }
	// The open detail windows, in the order they were opened. Use it in the application's
	// thread (or with the application locked).
	BList* DetailWindows() const { return detailWindows; }

	// Read by the windows from their own threads; owned.
	Prefs* prefs { nullptr };
	// The tooltip helper, shared by every window; it follows the "tooltips" setting from
	// start-up on. Owned.
	BubbleHelper* bubbleHelper { nullptr };

private:
	// Detail windows (GlyphraDetails.cpp).
	// The frame for a new detail window: the last open one's moved by 22 pixels, else the
	// stored one, at least 100 x 100 pixels either way.
	BRect _NextDetailFrame() const;
	// M_DETAILS_CLOSED: stores the frame and split position, forgets the window.
	void _DetailWindowClosed(BMessage* message);
	// Posts the command to every open detail window, in the order they were opened.
	void _PostToDetailWindows(uint32 what);
	// At shut-down: quits the detail windows still open and stores the frame and split
	// position of the last of them.
	void _QuitDetailWindows();
	// The list window and the tooltips, at start-up (Glyphra.cpp).
	void _MakeListWindow();
	// Runs on a thread of its own while the constructor does: a quit signal beyond the count
	// given writes the settings file and ends the program (Glyphra.cpp).
	void _WatchStartUp(int32 quitSignals);
	// M_OPEN_PREFS, M_PREFS_CLOSED and M_APPLY_SETTINGS (GlyphraPrefs.cpp).
	void _PrefsMessage(BMessage* message);
	// At shut-down: stores the preferences window's frame and quits it, when it is open.
	void _ClosePrefsWindow();
	// Frames of closed windows count only when right >= left and bottom >= top.
	static bool _IsValid(const BRect& frame);
	// Locks a window for the shut-down, waiting at most kWindowAnswerTimeout. A window that
	// holds its lock longer does not answer: that is said on standard error, and the shut-down
	// then saves the settings and ends the process with status 1, without tearing down what
	// the window's thread may still use.
	bool _LockWindow(const BMessenger& window, const char* name);
	// The longest the application waits for a window's lock, at shut-down and in its commands
	// (bringing the preferences window forward, the frame of the last detail window).
	static constexpr bigtime_t kWindowAnswerTimeout = 2000000;

	ListWindow* listWindow { nullptr };
	PrefsWindow* prefsWindow { nullptr };
	// The open detail windows, in the order they were opened; the list is owned, the windows
	// are not.
	BList* detailWindows { nullptr };
	FontList* fontList { nullptr };

	// Addresses the list window without touching it, so that the destructor can tell whether
	// it is still there.
	BMessenger fListMessenger;
	// The same for the preferences window.
	BMessenger fPrefsMessenger;
	// True while the constructor runs, before the display server's loop has started; changed
	// under fStartUpLock.
	bool fStarting { true };
	std::mutex fStartUpLock;
	std::condition_variable fStartUpDone;
	std::thread fStartUpWatch;
	// A window did not answer during the shut-down.
	bool fUnanswered { false };
	// Gets the first fonts ready during start-up (Glyphra.cpp).
	std::thread fPrepare;
};

#endif
