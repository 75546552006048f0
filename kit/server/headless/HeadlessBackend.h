#ifndef _HEADLESS_BACKEND_H
#define _HEADLESS_BACKEND_H

#include <DisplayBackend.h>
#include <Keys.h>
#include <ScreenImage.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace BPrivate {

// A display without a screen: a virtual 1024 x 768 screen in memory, for tests and screenshots.
// Like every backend it works in device pixels: with a scale other than 1 (given when it is
// made) the screen, the injected positions and the user's frames below are device pixels, and
// the test harness converts from the program's logical ones.
// Windows are composed in stacking order when a picture is asked for (the server keeps their
// pixels); input is injected through the calls below, from any thread, and reaches the windows
// once the server's loop has handled it (DisplayServer::Sync waits for that).
//
// Injected events take the time of the call unless a time (system_time() microseconds) is
// given, so that tests of click counting need not wait. The injected keys follow a US layout:
// PressKey reports the key with its unshifted character, TypeKey also types the character that
// the held shift and caps lock give, as text input does on a real display.
class HeadlessBackend : public DisplayBackend {
public:
	explicit HeadlessBackend(BRect screenFrame = BRect(0, 0, 1023, 767), float scale = 1.0f);
	~HeadlessBackend() override;

	// The headless backend of a server, or null when it runs another one.
	static HeadlessBackend* Of(DisplayServer* server);

	// --- DisplayBackend ---
	const char* Name() const override { return "headless"; }
	status_t Init(DisplayServer* server) override;
	void Shutdown() override;
	bool NeedsMainThread() const override { return false; }
	void WaitForEvents(bigtime_t timeout) override;
	bool NextEvent(BackendEvent* event) override;
	void Wake() override;
	BRect ScreenFrame() const override { return fScreenFrame; }
	float Scale() const override { return fScale; }
	status_t CreateWindow(const BackendWindow& window) override;
	void DestroyWindow(server_window_id id) override;
	void ShowWindow(server_window_id id) override {}
	void HideWindow(server_window_id id) override {}
	void SetWindowFrame(server_window_id id, BRect frame) override {}
	void SetWindowTitle(server_window_id id, const char* title) override {}
	void SetWindowStyle(server_window_id id, window_look look, uint32 flags) override {}
	void SetWindowSizeLimits(server_window_id id, float minWidth, float maxWidth,
		float minHeight, float maxHeight) override {}
	// Maximising fills the screen; coming back restores the window's normal frame, as a window
	// manager does.
	void SetWindowMaximized(server_window_id id, bool maximized) override;
	void SetWindowRole(server_window_id id, server_window_role role,
		server_window_id parent) override {}
	// Kept for the tests (ApplicationIcon).
	void SetApplicationIcon(const PixelImage& icon) override;
	void RaiseWindow(server_window_id id, bool focus) override {}
	void PresentWindow(server_window_id id, const BRect* rects, int32 count) override;
	void ShowDragImage(BRect rect) override;
	void HideDragImage() override;
	status_t SetClipboardText(const char* text, const char* html) override;
	status_t GetClipboardText(BString* text) override;

	// --- The pointer ---
	void MovePointer(BPoint screenWhere, bigtime_t when = 0);
	void PressButton(uint32 button = B_PRIMARY_MOUSE_BUTTON, bigtime_t when = 0);
	void ReleaseButton(uint32 button = B_PRIMARY_MOUSE_BUTTON, bigtime_t when = 0);
	// Moves there, presses and releases.
	void Click(BPoint screenWhere, uint32 button = B_PRIMARY_MOUSE_BUTTON, bigtime_t when = 0);
	// Notches of the wheel, y positive towards the user.
	void TurnWheel(float deltaX, float deltaY);
	BPoint Pointer() const;

	// --- Keys ---
	// A physical key (Keys.h codes); modifier keys change the modifiers of later events.
	void PressKey(int32 key, bool repeat = false);
	void ReleaseKey(int32 key);
	// Text as an input method would deliver it.
	void TypeText(const char* utf8);
	// Press, the key's text when it types one (not while Ctrl or Super is held), release.
	void TypeKey(int32 key);
	uint32 Modifiers() const;

	// --- What a window manager would do ---
	void RequestClose(server_window_id id);
	void MoveWindowByUser(server_window_id id, BPoint leftTop);
	void ResizeWindowByUser(server_window_id id, float width, float height);
	void FocusWindowByUser(server_window_id id);
	// Another program drops this message at the screen point.
	void DropFromOutside(BPoint screenWhere, const BMessage& message);

	// --- Looking at the result ---
	ScreenImage Screenshot() const;
	status_t GetWindowImage(server_window_id id, ScreenImage* image) const;
	// Backend windows that exist (created and not yet destroyed).
	int32 CountWindows() const;
	int32 PresentCount() const;
	// The HTML form of the clipboard's text; empty when it has none.
	BString ClipboardHTML() const;
	// The icon the program gave for its windows; empty when none.
	PixelImage ApplicationIcon() const;
	// Whether a drag image is shown, and where.
	bool DragImageRect(BRect* rect) const;

	// The US-layout character of a key, shifted or not; 0 for keys that type none.
	static uint32 CharacterForKey(int32 key, bool shifted, bool numLock);

private:
	void _Push(BackendEvent event);
	BackendEvent _PointerEvent(BackendEvent::Type type, bigtime_t when) const;

	const BRect fScreenFrame;
	const float fScale;
	DisplayServer* fServer { nullptr };

	mutable std::mutex fLock;
	std::condition_variable fCondition;
	std::deque<BackendEvent> fEvents;
	bool fWoken { false };

	BPoint fPointer;
	uint32 fModifiers { 0 };
	BString fClipboard;
	BString fClipboardHTML;
	PixelImage fIcon;
	std::set<server_window_id> fWindows;
	int32 fPresentCount { 0 };
	bool fDragShown { false };
	BRect fDragRect;
};

}

#endif
