#ifndef _SDL_BACKEND_PRIVATE_H
#define _SDL_BACKEND_PRIVATE_H

// The SDL backend's own declarations; only the files of kit/server/sdl include this.

#include <DisplayBackend.h>
#include <SDLX11Clipboard.h>
#include <WindowPlacement.h>

#include <SDL.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace BPrivate {

// Physical key codes and modifier bits (Keys.h) for SDL's.
int32 KeyForScancode(SDL_Scancode scancode);
uint32 ModifiersForSDL(Uint16 modifiers);

class SDLBackend : public DisplayBackend {
public:
	SDLBackend() = default;
	~SDLBackend() override;

	const char* Name() const override { return "sdl"; }
	status_t Prepare(DisplayServer* server) override;
	status_t Init(DisplayServer* server) override;
	BString InitError() const override { return fInitError; }
	void Shutdown() override;
	bool NeedsMainThread() const override { return true; }
	void WaitForEvents(bigtime_t timeout) override;
	bool NextEvent(BackendEvent* event) override;
	void Wake() override;
	BRect ScreenFrame() const override;
	float Scale() const override { return fScale; }
	status_t CreateWindow(const BackendWindow& window) override;
	void DestroyWindow(server_window_id id) override;
	void ShowWindow(server_window_id id) override;
	void HideWindow(server_window_id id) override;
	void SetWindowFrame(server_window_id id, BRect frame) override;
	void SetWindowTitle(server_window_id id, const char* title) override;
	void SetWindowStyle(server_window_id id, window_look look, uint32 flags) override;
	void SetWindowSizeLimits(server_window_id id, float minWidth, float maxWidth,
		float minHeight, float maxHeight) override;
	void SetWindowRole(server_window_id id, server_window_role role,
		server_window_id parent) override;
	void SetApplicationIcon(const PixelImage& icon) override;
	void SetWindowMaximized(server_window_id id, bool maximized) override;
	void RaiseWindow(server_window_id id, bool focus) override;
	void PresentWindow(server_window_id id, const BRect* rects, int32 count) override;
	void ShowDragImage(BRect rect) override;
	void HideDragImage() override;
	void BeginDragOffer(const BMessage& message) override;
	void EndDragOffer() override;
	status_t SetClipboardText(const char* text, const char* html) override;
	status_t GetClipboardText(BString* text) override;

private:
	struct Window {
		SDL_Window* window { nullptr };
		server_window_id id { B_NO_SERVER_WINDOW };
		server_window_role role { B_ROLE_NORMAL };
		bool onTop { false };
		// Pixels of window manager free frame around the content: one logical pixel for the
		// bordered look.
		int border { 0 };
		// The content area in screen coordinates, as far as the backend knows.
		BRect frame;
		// Positions and sizes the program set and SDL has not reported back yet: their
		// events are no user action.
		std::deque<BPoint> pendingPositions;
		std::deque<BPoint> pendingSizes;
		// When the program last asked for the keyboard for this window.
		Uint32 focusRequested { 0 };
		// Whether the window manager decorates it, and whether it has been shown once.
		bool decorated { false };
		bool shownOnce { false };
		// Whether the program has presented its first frame.
		bool presented { false };
		// Maximised by the program before it was shown.
		bool maximizeWhenShown { false };
		// The window manager's maximised state as last reported, the last frame the window had
		// while not maximised, and how many more frame reports may still be the window
		// manager bringing it back there.
		bool maximized { false };
		BRect normalFrame;
		int restoring { 0 };
		// The decorations while not maximised, once known.
		bool extentsKnown { false };
		FrameExtents extents;
		// The size limits in SDL's terms (minimum and maximum width, minimum and maximum
		// height), and whether SDL has yet to be told them.
		int limits[4] {};
		bool limitsPending { false };
	};

	// Tells SDL the window's size limits, when they changed since it was last told.
	void _ApplySizeLimits(Window& window);
	Window* _Find(server_window_id id);
	Window* _FindSDL(Uint32 windowID);
	void _PresentAll(Window& window);
	void _PrepareSurface(Window& window);
	// Copies the rectangles of the server's pixels to the window's surface and shows them.
	void _Present(Window& window, const BRect* rects, int32 count);
	void _DrawBorder(Window& window, SDL_Surface* surface);
	void _UpdateScreenFrame();
	float _ChooseScale(const char* resources, float displayDpi, bool x11) const;
	int _BorderWidth(window_look look) const;
	// Moves the SDL window so that the content lands at frame's left-top corner.
	void _MoveSDL(Window& window, BPoint leftTop);
	// Before a decorated window first shows: a frame whose title bar would be out of reach is
	// moved onto the nearest screen, and the server told.
	void _PlaceOnScreen(Window& window);
	FrameExtents _Extents(Window& window);
	// A frame report for the server, after the window manager moved, resized, maximised or
	// restored the window (SDLEvents.cpp).
	BackendEvent _FrameEvent(Window& window);

	// An event taken from SDL's queue: the backend's wake-up, or one to translate.
	void _TranslateQueued(const SDL_Event& event);
	// Events (SDLEvents.cpp).
	void _Translate(const SDL_Event& event);
	void _TranslateWindowEvent(const SDL_WindowEvent& event);
	void _TranslateDrop(const SDL_DropEvent& drop);
	BackendEvent _PointerEvent(BackendEvent::Type type, Window* window, int x, int y);
	void _Emit(const BackendEvent& event) { fPending.push_back(event); }

	// The buttons as the display has them (SDLButtons.cpp). X reports a release outside the
	// program's windows only while the pointer is grabbed, and SDL's grab can end while a
	// button is held (the drag image's window takes the pointer, the window it grabbed for
	// goes). So while a button is held, and while SDL still counts a button whose release it
	// never saw, the backend asks the display for the pointer every kButtonWatchInterval
	// milliseconds and reports what the events missed.
	static constexpr Uint32 kButtonWatchInterval = 20;
	bool _WatchesButtons() const;
	// The pointer's screen position and the buttons down (an SDL mask), as the display has
	// them now; SDL's own answer (SDL_GetGlobalMouseState) where X cannot be asked.
	Uint32 _GlobalMouseState(int* x, int* y) const;
	void _CheckButtons();
	// An SDL press or release of a button, with what SDL may have dropped put back.
	void _TranslateButton(const SDL_MouseButtonEvent& press, bool down);

	DisplayServer* fServer { nullptr };
	BString fInitError;
	// Device pixels per logical pixel, chosen once in Init (ScaleFactor.h).
	float fScale { 1.0f };
	bool fInitialized { false };
	Uint32 fWakeEventType { 0 };
	std::atomic<bool> fWakePending { false };

	mutable std::mutex fScreenLock;
	BRect fScreenFrame { 0, 0, 1023, 767 };

	std::map<server_window_id, Window> fWindows;
	std::deque<BackendEvent> fPending;
	BPoint fPointer;
	uint32 fButtons { 0 };
	// Buttons whose release the backend reported itself while SDL still counts them as held;
	// SDL drops the next press of such a button and reports only its release.
	uint32 fStaleButtons { 0 };
	Uint32 fLastButtonCheck { 0 };

	// The X11 selections the backend holds itself (the clipboard); null off X11.
	std::unique_ptr<X11SelectionOwner> fSelections;
	// The selection owner's connection made in Prepare(), served once SDL has connected.
	std::unique_ptr<X11SelectionOwner> fEarlySelections;
	// Prepare() found the scale and the screen.
	bool fPrepared { false };
	// Whether a drag of the program's is offered to other programs.
	bool fOfferingDrag { false };
	// What another program drops, gathered from SDL's drop events until the drop completes.
	std::shared_ptr<BMessage> fForeignDrop;

	// The program's icon, for every window; null until there is one.
	SDL_Surface* fIcon { nullptr };
	PixelImage fIconPixels;

	// The window manager's decorations, once a decorated window has shown them.
	bool fExtentsKnown { false };
	FrameExtents fExtents;

	SDL_Window* fDragWindow { nullptr };
	BRect fDragRect;
};

}

#endif
