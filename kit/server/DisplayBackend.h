#ifndef _DISPLAY_BACKEND_H
#define _DISPLAY_BACKEND_H

#include <Message.h>
#include <PixelImage.h>
#include <Rect.h>
#include <String.h>
#include <WindowDefs.h>

#include <memory>

namespace BPrivate {

class DisplayServer;

// Window ids handed out by the display server; ids are never reused while the process runs.
typedef int32 server_window_id;

enum {
	// In a pointer event: the backend does not know which window the pointer is over, the
	// server decides from its own stacking order.
	B_UNKNOWN_SERVER_WINDOW = -1,
	// In a pointer event: the pointer is over none of the program's windows (another program's
	// window covers the spot, or the desktop).
	B_NO_SERVER_WINDOW = -2
};

// What a window is for, where the platform has special window kinds. The server derives it
// from the look, feel and flags unless the window asks for one.
enum server_window_role {
	B_ROLE_NORMAL = 0,
	// A small window that shows information and never takes the keyboard (help bubbles).
	B_ROLE_TOOLTIP,
	// A menu that pops up over other windows.
	B_ROLE_POPUP_MENU,
	// The program's splash screen, shown while it starts (only when the program says so).
	B_ROLE_SPLASH,
	// A dialog of another window of the program: a modal window is one.
	B_ROLE_DIALOG
};

// Input and window events, as a backend reports them: screen coordinates, BeOS buttons, key
// codes and modifier bits (Keys.h), and the wheel with positive y towards the user.
struct BackendEvent {
	enum Type {
		// The pointer moved to "where".
		B_POINTER_MOVED,
		// "button" went down or up at "where".
		B_BUTTON_DOWN,
		B_BUTTON_UP,
		// The wheel turned by deltaX, deltaY notches.
		B_WHEEL,
		// A physical key went down or up: "key" is its code, "rawChar" the character the layout
		// gives it without modifiers (0 when it has none), "repeat" marks auto-repeat.
		B_KEY_PRESSED,
		B_KEY_RELEASED,
		// Text typed, UTF-8 in "text": a printable key, or what an input method composed.
		B_TEXT,
		// The user asked to close "window" (its close box).
		B_CLOSE_REQUESTED,
		// The user (the window manager) moved or resized "window" to "frame", or maximised it
		// or brought it back ("maximized" says which it is now).
		B_WINDOW_FRAME_CHANGED,
		// The platform gave "window" the keyboard (the user clicked its frame, for one).
		B_WINDOW_FOCUSED,
		// Another program dropped "message" (B_SIMPLE_DATA) at "where".
		B_FOREIGN_DROP
	};

	Type type { B_POINTER_MOVED };
	// system_time() of the event; 0 means "now".
	bigtime_t when { 0 };
	// The window the event is for; for pointer events the window under the pointer, or one of
	// B_UNKNOWN_SERVER_WINDOW and B_NO_SERVER_WINDOW.
	server_window_id window { B_UNKNOWN_SERVER_WINDOW };
	BPoint where;
	uint32 button { 0 };
	float deltaX { 0 };
	float deltaY { 0 };
	int32 key { 0 };
	uint32 rawChar { 0 };
	bool repeat { false };
	uint32 modifiers { 0 };
	char text[32] {};
	BRect frame;
	bool maximized { false };
	std::shared_ptr<const BMessage> message;
};

// What a window is: what the program asks for (ServerWindowSpec), what the server keeps
// (ServerWindow) and what a backend is told to make (BackendWindow) all start with these.
struct WindowAttributes {
	// The content area in screen coordinates; (0, 0, 99, 99) is 100 x 100 pixels.
	BRect frame;
	window_look look { B_TITLED_WINDOW_LOOK };
	window_feel feel { B_NORMAL_WINDOW_FEEL };
	uint32 flags { 0 };
	// Asked for by the program, B_ROLE_NORMAL lets the server decide: a window with a
	// no-border or bordered look, a floating-all feel and B_AVOID_FOCUS is a tooltip.
	server_window_role role { B_ROLE_NORMAL };
	BString title;
};

// What a backend needs to know to make a window.
struct BackendWindow : WindowAttributes {
	server_window_id id { B_UNKNOWN_SERVER_WINDOW };
};

// The operations a display backend provides to the server. All of them are called on the
// server's loop thread, except those marked "any thread". Backends report input through
// NextEvent and read pixels through the server (DisplayServer::CopyWindowPixels,
// DisplayServer::ComposeScreen).
class DisplayBackend {
public:
	virtual ~DisplayBackend() = default;

	// --- Lifetime ---

	// A short name for messages: "sdl", "headless".
	virtual const char* Name() const = 0;
	// Called first, on the thread that creates the server: what the backend can find out
	// before it connects. B_OK when Scale() and ScreenFrame() hold from here on: a server made
	// with Connect later (see DisplayServer) then takes windows, which only queue work for the
	// loop, while Init() (the connection) still runs. B_NOT_SUPPORTED (the default) when they
	// are known only after Init().
	virtual status_t Prepare(DisplayServer* server) { return B_NOT_SUPPORTED; }
	// Called once, after Prepare() and before any other call, on the thread that connects
	// the server (the loop thread for a backend that needs the main thread); an error stops
	// the server.
	virtual status_t Init(DisplayServer* server) = 0;
	// What went wrong in Init(), in words, when the status code alone says too little.
	virtual BString InitError() const { return BString(); }
	// Called once on the loop thread when the server stops: every window is gone by then.
	virtual void Shutdown() = 0;
	// True when the loop has to run on the program's main thread (DisplayServer::Run); false
	// when the server may run it on a thread of its own.
	virtual bool NeedsMainThread() const = 0;

	// --- Events ---

	// Blocks until an event may be pending, Wake() was called or the timeout (microseconds,
	// B_INFINITE_TIMEOUT for none) has passed.
	virtual void WaitForEvents(bigtime_t timeout) = 0;
	// Takes the next pending event; false when there is none.
	virtual bool NextEvent(BackendEvent* event) = 0;
	// Makes WaitForEvents return soon. Any thread.
	virtual void Wake() = 0;

	// --- Screen ---

	// The screen's frame, (0, 0, width - 1, height - 1) for a single screen. Any thread.
	virtual BRect ScreenFrame() const = 0;
	// Device pixels per logical pixel of the program (DeviceScale.h), decided in Prepare() or
	// Init() and fixed from then on. Everything a backend is given or reports (frames, positions, size
	// limits, rectangles to present, the screen) is in device pixels; the server converts.
	virtual float Scale() const { return 1.0f; }

	// --- Windows ---

	// Creates the window hidden; later calls name it by its id.
	virtual status_t CreateWindow(const BackendWindow& window) = 0;
	virtual void DestroyWindow(server_window_id id) = 0;
	virtual void ShowWindow(server_window_id id) = 0;
	virtual void HideWindow(server_window_id id) = 0;
	// Moves and resizes the content area to frame (screen coordinates).
	virtual void SetWindowFrame(server_window_id id, BRect frame) = 0;
	virtual void SetWindowTitle(server_window_id id, const char* title) = 0;
	// Changes the framing and the flags (resizable or not) of an existing window.
	virtual void SetWindowStyle(server_window_id id, window_look look, uint32 flags) = 0;
	// The smallest and largest content size the user may resize to (width and height as in
	// BRect, one less than the pixel count).
	virtual void SetWindowSizeLimits(server_window_id id, float minWidth, float maxWidth,
		float minHeight, float maxHeight) = 0;
	// Changes what the window is for (splash screen, dialog) before it is first shown; parent is
	// the window a dialog belongs to, or B_NO_SERVER_WINDOW.
	virtual void SetWindowRole(server_window_id id, server_window_role role,
		server_window_id parent) = 0;
	// The program's icon, for every window made before and after (the platform may show it in
	// title bars and task bars). B_RGBA32 pixels.
	virtual void SetApplicationIcon(const PixelImage& icon) = 0;
	// Asks the window manager to maximise the window, or to give it back its normal frame; what
	// it did comes back as B_WINDOW_FRAME_CHANGED. A hidden window opens so when it is shown.
	virtual void SetWindowMaximized(server_window_id id, bool maximized) = 0;
	// Brings the window to the front of the program's windows (back from minimised); with focus
	// it also asks for the keyboard.
	virtual void RaiseWindow(server_window_id id, bool focus) = 0;
	// Shows the window's last presented pixels in the given rectangles (window coordinates,
	// inside the window).
	virtual void PresentWindow(server_window_id id, const BRect* rects, int32 count) = 0;

	// --- Drag image ---

	// Shows, moves or hides the picture that follows the pointer during a drag; rect is in
	// screen coordinates and its pixels come from DisplayServer::ComposeScreen.
	virtual void ShowDragImage(BRect rect) = 0;
	virtual void HideDragImage() = 0;

	// --- Drags to other programs (optional) ---

	// A drag of the program began with this message; the backend may offer its data to other
	// programs where the pointer leaves the program's windows.
	virtual void BeginDragOffer(const BMessage& message) {}
	// The drag ended (the buttons are up): a drop offered to another program goes there.
	virtual void EndDragOffer() {}

	// --- Clipboard ---

	// Plain text on the clipboard, with an HTML form of it where html is not null (for
	// programs that paste formatted text).
	virtual status_t SetClipboardText(const char* text, const char* html) = 0;
	virtual status_t GetClipboardText(BString* text) = 0;
};

}

#endif
