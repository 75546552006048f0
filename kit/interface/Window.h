#ifndef _WINDOW_H
#define _WINDOW_H

#include <Looper.h>
#include <Rect.h>
#include <Region.h>
#include <String.h>
#include <WindowDefs.h>

#include <memory>
#include <vector>

class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace BPrivate {
class DisplayServer;
class WindowRoot;
}

// A window on the screen: a looper with a thread of its own (from the first Show() on), a
// 32-bit pixel buffer the size of its content area, and a tree of views that draw into it.
//
// Geometry. Frame() is the content area in screen coordinates (50, 50, 650, 485 is 601 x 436
// pixels); Bounds() is the same size at (0, 0), the window's own coordinates. MoveTo, ResizeTo
// and Zoom take effect at once (the display server keeps the size within the size limits, for
// the user's resizes too); FrameMoved and FrameResized follow as messages, after every change
// of the frame, whoever made it.
//
// The update cycle. Invalidate adds to the window's dirty region. Each time the window's queue
// runs empty (and at UpdateIfNeeded), the window takes the dirty region and walks its views,
// parents before children: a view whose visible region meets it has that part filled with its
// view colour (unless B_TRANSPARENT_COLOR) and, with B_WILL_DRAW, its Draw() called with the
// part's bounding box, clipped to the part. Then the dirty area goes to the display server.
// Drawing done outside an update (from MouseDown, say) is shown after the message that did it.
//
// Input. Mouse messages go to the view under the pointer (and to views that asked for every
// pointer event), with the transit codes of MouseMoved worked out per view: B_ENTERED_VIEW and
// B_EXITED_VIEW when the pointer changes view, B_INSIDE_VIEW while it stays. The wheel goes to
// the view under the pointer, else the focus view, as a message. Keys go to the focus view
// (KeyDown, KeyUp), after the shortcuts: the command key (Ctrl) with a key of AddShortcut sends
// that shortcut's message; Ctrl-Q asks the application to quit and Ctrl-W closes a closable
// window unless shortcuts of those keys were added. Without a focus view, Tab moves the focus
// and Enter goes to the default button. A dropped message goes to the view under the drop
// point's MessageReceived. B_PULSE reaches the Pulse() of every view with B_PULSE_NEEDED.
// The close box sends B_QUIT_REQUESTED: QuitRequested() decides.
//
// Life. A window is created hidden. Show() and Hide() nest: a window shows when Show has been
// called once more than Hide. Quit() (from any thread; another thread should hold the lock)
// ends the thread and deletes the window with its views; a window never shown is deleted at
// once. Use the window's views and state from its thread or with the window locked.
class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();

	// --- Looper ---
	void Quit() override;
	// Default: true.
	bool QuitRequested() override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	thread_id Run() override;

	// --- Hooks ---
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	// Called by Zoom() with the frame to take; the default moves and resizes the window there.
	virtual void Zoom(BPoint origin, float width, float height);
	// Default: hides the window (true) or shows it again (false).
	virtual void Minimize(bool minimize);

	// --- Showing ---
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	// B_NOT_ALLOWED (from the server) for a hidden window or one with B_AVOID_FOCUS; then
	// nothing changes.
	void Activate(bool active = true);
	bool IsActive() const;

	// --- Geometry ---
	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	// Maximises the window to the screen's frame (within the size limits) and, called again
	// while the frame is still the zoomed one, brings it back to where it was. Nothing for a
	// window with B_NOT_ZOOMABLE.
	void Zoom();
	// The window manager's maximised state (its maximise button, or SetMaximized; a hidden
	// window opens maximised). While maximised, Frame() is the maximised content area and
	// NormalFrame() the frame the window goes back to; otherwise both are the same.
	void SetMaximized(bool maximized);
	bool IsMaximized() const;
	BRect NormalFrame() const;
	// Widths and heights as in BRect (one less than pixels); they bind the user's resizes too.
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
		float* maxHeight) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BPoint* point) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertToScreen(BRect* rect) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;

	// --- Attributes ---
	void SetTitle(const char* title);
	const char* Title() const { return fTitle.String(); }
	void SetLook(window_look look);
	window_look Look() const { return fLook; }
	void SetFeel(window_feel feel);
	window_feel Feel() const { return fFeel; }
	void SetFlags(uint32 flags);
	uint32 Flags() const { return fFlags; }
	window_type Type() const;
	// Pulses reach the views with B_PULSE_NEEDED every rate microseconds (500000 to start
	// with; 0 stops them). Only a window with such views asks the server for pulses.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulseRate; }
	// Tells the desktop that the window is the program's splash screen: window managers keep
	// such a window undecorated and out of task bars. Before Show().
	void SetSplashScreen(bool splash = true);
	void SetWorkspaces(uint32 workspaces);
	uint32 Workspaces() const { return fWorkspaces; }

	// --- Views ---
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// The first view in the tree with that name (depth first), or null.
	BView* FindView(const char* name) const;
	// The deepest shown view whose frame holds the point (window coordinates), or null.
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const { return fFocus; }
	BView* LastMouseMovedView() const { return fMouseView; }

	// Runs the update now when something is invalid (in the window's thread, or with the
	// window locked).
	void UpdateIfNeeded();
	bool NeedsUpdate() const;
	// Shows what was drawn outside an update; Sync also waits until the display has it.
	void Flush() const;
	void Sync() const;

	// Enter goes to the default button when the focus view does not take it. Setting a button
	// invalidates the old and the new one, so that they can draw their default look.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const { return fDefaultButton; }

	// Ctrl with the key (lower case for letters) and the modifiers (besides B_COMMAND_KEY, which
	// is implied) posts a copy of the message to the target (the window when null). Takes the
	// message; replaces a shortcut of the same key and modifiers.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message,
		BHandler* target = nullptr);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers) const;

	// --- Menus (the block is implemented in kit/interface/menus/WindowMenus.cpp) ---
	// The menu bar whose items' shortcuts the window looks up before its own (AddShortcut) and
	// that F10 opens. The first BMenuBar attached to the window becomes it unless one was set;
	// null takes it away.
	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
	// --- End of the menus block ---

	// --- Kit internals ---
	int32 _ServerID() const { return fServerID; }
	BPrivate::DisplayServer* _Server() const { return fServer; }
	BPrivate::WindowRoot* _WindowRoot() const { return fRoot.get(); }
	// True while a message or an update is still to be handled (the test harness asks).
	bool _HasPendingWork() const;
	// Moves the focus to the next (or previous) B_NAVIGABLE view.
	void _Navigate(bool backward);
	BView* _DefaultButtonView() const { return fDefaultButtonView; }

protected:
	void QueueEmptied() override;

	// Menus block: the windows of pop-up menus ask the server for a window role
	// (BPrivate::server_window_role) that the look, feel and flags alone do not give.
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace, int32 serverRole);

private:
	struct Shortcut;
	friend class BView;
	friend class BPrivate::WindowRoot;

	void _Init(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags, uint32 workspaces);
	void _SyncFrame();
	void _Update();
	void _PresentTouched();
	void _Present(const BRegion& area);
	void _UpdatePulse();

	// Message handling (WindowInput.cpp).
	void _HandleMouse(BMessage* message);
	void _HandleMouseMoved(BMessage* message, BPoint where);
	void _HandleKey(BMessage* message);
	bool _HandleShortcut(BMessage* message);
	void _HandleDrop(BMessage* message);
	bool _DispatchToView(BMessage* message, BView* view);
	void _HandleWheel(BMessage* message);
	void _SendActivated(BView* view, bool active);
	void _SendPulse(BView* view);
	void _CollectMaskViews(BView* view, std::vector<BView*>* views);
	bool _StillHere(int32 viewToken) const;

	std::unique_ptr<BPrivate::WindowRoot> fRoot;
	BPrivate::DisplayServer* fServer { nullptr };
	int32 fServerID { -2 };

	BRect fFrame;
	BString fTitle;
	window_look fLook { B_TITLED_WINDOW_LOOK };
	window_feel fFeel { B_NORMAL_WINDOW_FEEL };
	uint32 fFlags { 0 };
	uint32 fWorkspaces { B_CURRENT_WORKSPACE };
	int32 fShowLevel { 1 };

	BRegion fDirty;
	bool fUpdating { false };
	bool fWorkPending { false };

	BView* fFocus { nullptr };
	BView* fMouseView { nullptr };
	BButton* fDefaultButton { nullptr };
	BView* fDefaultButtonView { nullptr };
	BPoint fLastPointer;

	bigtime_t fPulseRate { 500000 };
	int32 fPulseViews { 0 };
	bigtime_t fServerPulseRate { 0 };

	bool fZoomed { false };
	BRect fZoomedFrame;
	BRect fUnzoomedFrame;

	std::vector<Shortcut> fShortcuts;

	// Menus block: while a menu is open, presses and keys of every window go to it; otherwise
	// the key menu bar gets its shortcuts and F10. True when the message was used up.
	bool _MenuFilter(BMessage* message);
	BMenuBar* fKeyMenuBar { nullptr };
	int32 fServerRole { 0 };
};

#endif
