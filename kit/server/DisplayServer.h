#ifndef _DISPLAY_SERVER_H
#define _DISPLAY_SERVER_H

#include <DisplayBackend.h>
#include <Message.h>
#include <ScreenImage.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace BPrivate {

class Painter;
class ServerWindowClient;
struct ServerWindow;

// What a window asks for when it is created.
struct ServerWindowSpec : WindowAttributes {
	// Receives the window's messages; must stay valid until DeleteWindow.
	ServerWindowClient* client { nullptr };
	// The object the window belongs to (the BWindow), so that it can be found again by
	// WindowForOwner (BScreen(BWindow*) does that). May be null.
	const void* owner { nullptr };
	uint32 workspaces { B_CURRENT_WORKSPACE };
};

// How a drag image is laid over the screen.
enum drag_image_mode {
	// Every pixel opaque.
	B_DRAG_IMAGE_COPY,
	// Pixels of alpha 0 are left out, the others are opaque.
	B_DRAG_IMAGE_OVER,
	// Each pixel blended by its alpha.
	B_DRAG_IMAGE_ALPHA
};

// The picture that follows the pointer during a drag: either pixels (rows without padding) or,
// when pixels is empty, the outline of a width x height rectangle, drawn by inverting
// the screen under it. offset is the point of the picture that stays under the pointer; the
// dropped message reports it as its drop offset.
struct DragImage : PixelImage {
	drag_image_mode mode { B_DRAG_IMAGE_ALPHA };
	BPoint offset;
};

// The display server: one per process (Default()), or one per test. It keeps every window's
// frame, look, feel, flags, visibility, stacking order, title, size limits and last presented
// pixels, and turns backend input into kit messages for the windows (ServerWindowClient).
//
// Threads. All backend calls happen on the server's loop thread: the program's main thread inside
// Run() for the SDL backend, a thread of the server's own for the headless one. Windows call the
// server from their own threads: state changes and queries take effect at once under the
// server's lock, backend work is queued to the loop thread, which is woken for it.
//
// Pointer input. Positions are screen coordinates; the window under the pointer is the front-most
// shown window whose frame contains it. A press goes to the window under the pointer, raises
// it in its layer, makes it the active window (unless it has B_AVOID_FOCUS) and captures the
// pointer: until every button is up, moves and releases go to that window alone, also outside
// its frame. A press within 500 ms of the previous press of the same button on the same window,
// and at most 4 pixels away from it in x and in y, counts one click more (2 for a double click),
// else the count starts again at 1. While a modal window is shown, presses, moves, the wheel,
// keys and close boxes of the windows below its layer are ignored (a press there activates the
// modal window).
//
// Mouse messages carry "when" (int64), "where" (BPoint, window coordinates), "screen_where"
// (BPoint), "buttons" (int32, the buttons held after the event), "modifiers" (int32) and, on
// B_MOUSE_DOWN, "clicks" (int32). B_MOUSE_MOVED also carries "be:transit" (int32, B_ENTERED_VIEW,
// B_INSIDE_VIEW, B_EXITED_VIEW or B_OUTSIDE_VIEW: the pointer relative to the window's frame)
// and, during a drag, "be:drag_message" (BMessage, a copy of the dragged message).
// B_MOUSE_WHEEL_CHANGED goes to the window under the pointer (or the capturing one) with
// "be:wheel_delta_x" and "be:wheel_delta_y" (float, notches; y positive towards the user).
//
// Keys go to the active window only; their fields are described in Keys.h. Modifier keys alone
// send B_MODIFIERS_CHANGED with "modifiers" and "be:old_modifiers".
//
// Drags. StartDrag, called while a button is held, shows the drag image at the pointer. While
// it lasts, moves go to the window under the pointer with the dragged message attached; the
// release sends the source window its B_MOUSE_UP and then delivers the message, marked as
// dropped, to the window under the pointer. A drag started when no button is held any more drops
// at once where the pointer is. A drop outside the program's windows is discarded by the
// server; the backend may have offered it to another program there (BeginDragOffer). Drops
// from other programs arrive as B_SIMPLE_DATA messages, delivered as dropped to the window
// under the drop point.
//
// Pulses are sent by the server: B_PULSE at each window's pulse rate, shown or hidden.
//
// Scale. The server, its windows and the program work in logical pixels; a backend works in
// the display's device pixels, Scale() of them per logical pixel (DeviceScale.h), fixed when
// the backend starts. The server converts at the boundary: frames, size limits and the drag
// image's rectangle go to the backend as device pixels, positions and frames the backend
// reports come back as logical ones, and each window's pixels are kept at the device size.
// Pictures (CopyWindowPixels, ComposeScreen, Screenshot, GetWindowImage) are device pixels.
class DisplayServer {
public:
	// Makes the server for the given backend and initialises the backend on the calling thread.
	// For a backend that needs the main thread, create it there.
	explicit DisplayServer(std::unique_ptr<DisplayBackend> backend);
	// The same in two steps, for a backend whose Prepare() knows the scale and the screen
	// before it connects: the server takes windows at once, from any thread, and their work
	// waits in the queue until Connect() (on the thread that runs the loop) has initialised the
	// backend. With any other backend it connects here, and Connect() only returns the result.
	struct ConnectLater {};
	DisplayServer(std::unique_ptr<DisplayBackend> backend, ConnectLater);
	status_t Connect();
	~DisplayServer();

	DisplayServer(const DisplayServer&) = delete;
	DisplayServer& operator=(const DisplayServer&) = delete;

	// B_OK, or the backend's error from Init().
	status_t InitCheck() const { return fInitStatus; }
	DisplayBackend* Backend() const { return fBackend.get(); }

	// --- The process's server ---

	// The server of the process, created on first use with the backend the environment asks
	// for: "headless" when GLYPHRA_BACKEND is headless (or UseBackend asked for it); SDL when
	// GLYPHRA_BACKEND is sdl, or when it is unset and DISPLAY or WAYLAND_DISPLAY is set and SDL
	// starts. Without a usable backend it prints one line on standard error and exits with
	// status 1. Create it on the main thread (BApplication's constructor does).
	static DisplayServer* Default();
	// The process's server if it exists, else null; never creates one.
	static DisplayServer* DefaultIfExists();
	// Waits until another thread's Default() has made the process's server, which may still be
	// connecting to the display, and returns it.
	static DisplayServer* WaitForDefault();
	// Picks the backend ("headless" or "sdl") before Default() makes the server. B_BAD_VALUE
	// for another name, B_NOT_ALLOWED when the server exists with another backend.
	static status_t UseBackend(const char* name);
	// The scale of the headless backend that Default() makes (1 unless asked; the SDL
	// backend takes its scale from the environment, see ScaleFactor.h). B_BAD_VALUE outside
	// kMinDeviceScale ... kMaxDeviceScale, B_NOT_ALLOWED once the server exists with another.
	static status_t UseHeadlessScale(float scale);

	// --- The loop ---

	// Runs the backend's event loop on the calling thread until Quit() (a backend with a thread
	// of its own only waits for Quit()). Returns at once when the loop already runs elsewhere.
	void Run();
	// Ends Run(); the server keeps its windows and can Run() again.
	void Quit();
	// Waits until every request made and every input event queued before the call has been
	// handled by the loop thread (and so posted to the windows), with the backend work that
	// handling caused. Returns at once when no loop runs, or on the loop thread.
	void Sync();
	// Before Run: runs the loop's work on the calling thread (the main thread) until what was
	// queued so far, and what that queued in turn, has been done, then returns. A program can so
	// put a window (a splash screen) on the display while its start-up goes on. Waits like
	// Sync() for a backend with a thread of its own; returns at once while Run() runs.
	// (DisplayServerRunPending.cpp)
	void RunPending();
	// Raises every shown window, keeping their order, and gives the keys to the front-most one
	// that may take them (a second launch of the program asks for this).
	void BringAllToFront();

	// --- Windows ---

	// Registers a hidden window; its pixels start white. Returns its id.
	server_window_id CreateWindow(const ServerWindowSpec& spec);
	// Forgets the window: after this returns its client is never called again.
	void DeleteWindow(server_window_id id);

	// Each of these gives B_BAD_VALUE for an unknown id.
	status_t ShowWindow(server_window_id id);
	status_t HideWindow(server_window_id id);
	// Moves the left-top corner of the content area to a screen point.
	status_t MoveWindow(server_window_id id, BPoint leftTop);
	// Sets the content size (BRect width and height: one less than the pixel count), kept within
	// the size limits; the left-top corner stays.
	status_t ResizeWindow(server_window_id id, float width, float height);
	// Limits for program and user resizes; the current size is brought within them.
	status_t SetSizeLimits(server_window_id id, float minWidth, float maxWidth,
		float minHeight, float maxHeight);
	status_t GetSizeLimits(server_window_id id, float* minWidth, float* maxWidth,
		float* minHeight, float* maxHeight) const;
	// Activating raises the window to the front of its layer and gives it the keys; it fails
	// with B_NOT_ALLOWED for a window with B_AVOID_FOCUS, a hidden one or one below a shown modal
	// window. Deactivating the active window passes activation to the front-most window that
	// may take it.
	status_t ActivateWindow(server_window_id id, bool active = true);
	// Asks the platform to maximise the window or to bring it back to its normal frame; a hidden
	// window opens maximised when shown. The frame follows when the platform has done it (the
	// headless backend does it at once, over the whole screen). (ServerWindowState.cpp)
	status_t SetMaximized(server_window_id id, bool maximized);
	// Marks the window as the program's splash screen (B_ROLE_SPLASH) or takes that back;
	// before it is shown. A modal window is a dialog of the front-most shown normal window of
	// the program when it shows. (ServerWindowState.cpp)
	status_t SetSplashScreen(server_window_id id, bool splash);
	server_window_role WindowRole(server_window_id id) const;
	// The window a dialog belongs to, or B_NO_SERVER_WINDOW.
	server_window_id WindowParent(server_window_id id) const;
	// The program's icon for every window, as the platform shows it. (ServerWindowState.cpp)
	void SetApplicationIcon(const PixelImage& icon);
	status_t SetTitle(server_window_id id, const char* title);
	status_t SetLook(server_window_id id, window_look look);
	status_t SetFeel(server_window_id id, window_feel feel);
	status_t SetFlags(server_window_id id, uint32 flags);
	status_t SetWorkspaces(server_window_id id, uint32 workspaces);
	// B_PULSE every rate microseconds; 0 stops the pulses.
	status_t SetPulseRate(server_window_id id, bigtime_t rate);

	// Takes the given rectangles (window coordinates, clipped to the window) of a width x height
	// pixel buffer with rows of bytesPerRow bytes, B_RGB32 layout, and shows them. The buffer
	// holds device pixels (the window's size times Scale()); the rectangles are logical. Only
	// the rectangles are copied, at once: the caller may draw again when this returns.
	status_t Present(server_window_id id, const void* bits, int32 bytesPerRow, int32 width,
		int32 height, const BRect* rects, int32 count);

	// --- Queries ---

	BRect WindowFrame(server_window_id id) const;
	// Whether the window is maximised, and the frame it has when it is not (its frame while it
	// is not maximised). (ServerWindowState.cpp)
	bool IsWindowMaximized(server_window_id id) const;
	BRect WindowNormalFrame(server_window_id id) const;
	bool IsWindowHidden(server_window_id id) const;
	bool IsWindowActive(server_window_id id) const;
	BString WindowTitle(server_window_id id) const;
	window_feel WindowFeel(server_window_id id) const;
	// The active window, or B_NO_SERVER_WINDOW.
	server_window_id ActiveWindow() const;
	// The windows, shown and hidden, front to back.
	std::vector<server_window_id> StackingOrder() const;
	// The window registered for an owner, or B_NO_SERVER_WINDOW.
	server_window_id WindowForOwner(const void* owner) const;
	// The front-most shown window whose frame contains the screen point, or B_NO_SERVER_WINDOW.
	server_window_id WindowAt(BPoint screenPoint) const;
	// The pointer's last known screen position and the buttons held.
	void GetMouse(BPoint* screenWhere, uint32* buttons) const;
	uint32 Modifiers() const;
	// The screen in logical pixels.
	BRect ScreenFrame() const;
	// Device pixels per logical pixel.
	float Scale() const { return fScale; }

	// --- Drag and drop ---

	// Starts a drag of a copy of message from the window, showing image.
	status_t StartDrag(server_window_id source, const BMessage& message, const DragImage& image);
	bool IsDragging() const;

	// --- Clipboard ---

	// Plain text on the platform's clipboard. These wait for the loop thread.
	status_t SetClipboardText(const char* text, const char* html = nullptr);
	status_t GetClipboardText(BString* text);

	// --- Pictures ---

	// Copies the window's last presented pixels in rect (window device pixels, clipped) to
	// dest, whose first pixel is the rect's left-top corner. Backends use it while presenting.
	void CopyWindowPixels(server_window_id id, BRect rect, void* dest, int32 destBytesPerRow)
		const;
	// Draws the program's shown windows in stacking order over black, and the drag image over
	// them, into dest, which becomes the size of the screen rectangle rect (integer edges, in
	// device pixels as the backend has them).
	void ComposeScreen(BRect rect, PixelImage* dest) const;
	ScreenImage Screenshot() const;
	status_t GetWindowImage(server_window_id id, ScreenImage* image) const;

private:
	struct DragSession {
		BMessage message;
		DragImage image;
		server_window_id source { B_NO_SERVER_WINDOW };
	};

	void _StartLoopThread();
	void _TakeScale();
	// Wakes the backend's loop once it is connected; before, the loop's first pass after
	// Init() takes what was queued.
	void _Wake();
	void _WaitConnected();
	void _Loop();
	bool _LoopIteration(bigtime_t timeout);
	void _Queue(std::function<void()> work);
	bool _OnLoopThread() const;

	// Everything below runs with fLock held.
	ServerWindow* _Find(server_window_id id) const;
	int32 _Layer(const ServerWindow* window) const;
	bool _IsModal(const ServerWindow* window) const;
	bool _IsBlocked(const ServerWindow* window) const;
	bool _CanActivate(const ServerWindow* window) const;
	ServerWindow* _TopModal() const;
	void _BringToFront(ServerWindow* window);
	void _RaiseInBackend(ServerWindow* window, bool focus);
	void _SetActive(ServerWindow* window);
	void _ActivateNext(const ServerWindow* leaving);
	void _Post(ServerWindow* window, BMessage* message);
	void _ApplyFrame(ServerWindow* window, BRect frame, bool fromUser);
	// Before a dialog shows: finds the window it belongs to and tells the backend.
	void _ChooseParent(ServerWindow* window);
	void _ClampSize(const ServerWindow* window, float* width, float* height) const;
	void _ForgetWindowState(ServerWindow* window);
	ServerWindow* _WindowAt(BPoint screenPoint) const;
	ServerWindow* _PointerTarget(const BackendEvent& event) const;

	// Input (ServerInput.cpp, ServerKeys.cpp).
	void _HandleEvent(const BackendEvent& deviceEvent);
	void _HandlePointerMoved(const BackendEvent& event);
	void _HandleButtonDown(const BackendEvent& event);
	void _HandleButtonUp(const BackendEvent& event);
	void _HandleWheel(const BackendEvent& event);
	void _HandleKey(const BackendEvent& event);
	void _HandleText(const BackendEvent& event);
	void _HandleWindowEvent(const BackendEvent& event);
	void _UpdateHover(ServerWindow* under, bigtime_t when);
	void _SendMoved(ServerWindow* window, int32 transit, bigtime_t when);
	BMessage* _MouseMessage(uint32 what, const ServerWindow* window, bigtime_t when) const;
	void _PostKey(uint32 what, const char* bytes, int32 key, uint32 rawChar, uint32 modifiers,
		bigtime_t when, int32 repeat);
	void _SetModifiers(uint32 modifiers, bigtime_t when);

	// Drags (ServerDrag.cpp).
	const BMessage& _DragMessage() const;
	BRect _DragRect() const;
	void _MoveDrag();
	void _FinishDrag(bigtime_t when);
	void _DeliverDrop(ServerWindow* target, const BMessage& message, BPoint offset);
	void _EndDragImage();
	void _DrawDragImage(Painter& painter, BRect rect) const;

	// Pulses.
	bigtime_t _SendPulses(bigtime_t now);

	std::unique_ptr<DisplayBackend> fBackend;
	status_t fInitStatus { B_NO_INIT };
	float fScale { 1.0f };
	// Prepare() told the scale and the screen; Connect() has run Init() (whatever its result).
	bool fPrepared { false };
	std::atomic<bool> fConnected { false };
	std::condition_variable fConnectedCondition;

	mutable std::mutex fLock;
	std::map<server_window_id, std::unique_ptr<ServerWindow>> fWindows;
	// Front to back; sorted by layer, highest first.
	std::vector<ServerWindow*> fStack;
	server_window_id fNextID { 1 };
	ServerWindow* fActive { nullptr };

	// Pointer state.
	BPoint fPointer;
	uint32 fButtons { 0 };
	uint32 fModifiers { 0 };
	ServerWindow* fCapture { nullptr };
	ServerWindow* fHover { nullptr };
	server_window_id fLastClickWindow { B_NO_SERVER_WINDOW };
	uint32 fLastClickButton { 0 };
	bigtime_t fLastClickTime { 0 };
	BPoint fLastClickWhere;
	int32 fClicks { 0 };

	// Keys: a printable key waits for its text; the text each key typed, for its release.
	struct PendingKey {
		int32 key { 0 };
		uint32 rawChar { 0 };
		uint32 modifiers { 0 };
		int32 repeat { 0 };
	};
	bool fHasPendingKey { false };
	PendingKey fPendingKey;
	std::map<int32, BString> fKeyText;
	std::map<int32, int32> fKeyRepeats;

	std::unique_ptr<DragSession> fDrag;

	// Requests for the loop thread.
	std::deque<std::function<void()>> fRequests;
	bool fQuitRequested { false };
	bool fStopThread { false };
	bool fLoopRunning { false };
	std::thread::id fLoopThreadID;
	std::thread fThread;
	std::condition_variable fQuitCondition;
};

}

#endif
