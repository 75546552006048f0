// BWindow: creation, the display server's side, geometry, showing and the update cycle.

#include <Window.h>

#include <Application.h>
#include <DisplayServer.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <TokenSpace.h>
#include <View.h>
#include <ViewPrivate.h>
#include <WindowRoot.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

using namespace BPrivate;


namespace {

// Counts dispatched messages (harness pings excepted) and update rounds across the windows of the
// process. Atomic, because windows run in threads of their own.
std::atomic<uint64> sWindowActivity { 0 };

// Types not listed here get the titled look with the normal feel, so Type() later reports such a
// window as B_TITLED_WINDOW.
void
LookAndFeel(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

}


// #pragma mark - Activity


uint64
BPrivate::window_activity()
{
	return sWindowActivity.load();
}


// #pragma mark - BWindow


BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	uint32 workspace)
	:
	BLooper(title)
{
	window_look look;
	window_feel feel;
	LookAndFeel(type, &look, &feel);
	_Init(frame, title, look, feel, flags, workspace);
}


BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	:
	BLooper(title)
{
	_Init(frame, title, look, feel, flags, workspace);
}


// Menus block: a window with a server role of its own (pop-up menus).
BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace, int32 serverRole)
	:
	BLooper(title),
	fServerRole(serverRole)
{
	_Init(frame, title, look, feel, flags, workspace);
}


void
BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspaces)
{
	fTitle = title;
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fWorkspaces = workspaces;
	fServer = DisplayServer::Default();
	// The root has to exist before CreateWindow, which gets it as the window's client.
	fRoot = std::make_unique<WindowRoot>(this);

	ServerWindowSpec spec;
	spec.client = fRoot.get();
	spec.owner = this;
	spec.frame = frame;
	spec.look = look;
	spec.feel = feel;
	spec.flags = flags;
	spec.workspaces = workspaces;
	spec.title = fTitle;
	spec.role = server_window_role(fServerRole);
	fServerID = fServer->CreateWindow(spec);
	// The server may round or limit the frame asked for, so the buffer and Bounds() are built from
	// its answer and not from the argument.
	fFrame = fServer->WindowFrame(fServerID);
	// BRect edges are inclusive: a frame whose Width() is 299 needs 300 pixels in a row.
	fRoot->ResizeBuffer(int32(fFrame.Width()) + 1, int32(fFrame.Height()) + 1);
	fRoot->CreateTopView();
	// Everything is drawn once, when the window's thread first runs out of messages.
	fDirty.Set(Bounds());
	register_window(this);
}


BWindow::~BWindow()
{
	// From here on the server sends nothing more.
	fServer->DeleteWindow(fServerID);
	unregister_window(this);
	// The tree goes while fRoot is still alive, since views that leave it report to their root.
	fRoot->DestroyTopView();
	fShortcuts.clear();
	fRoot.reset();
}


// #pragma mark - Looper


void
BWindow::Quit()
{
	BLooper::Quit();
}


bool
BWindow::QuitRequested()
{
	return true;
}


thread_id
BWindow::Run()
{
	return BLooper::Run();
}


void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// A ping neither marks work as pending nor raises the activity count, so asking whether the
	// window is idle does not make it look busy.
	if (message->what == B_HARNESS_PING) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	// Stays set until QueueEmptied finds nothing left to redraw, so the time between handling a
	// message and drawing its result counts as pending too.
	fWorkPending = true;
	sWindowActivity.fetch_add(1);

	// Menus block: an open menu takes the presses and keys, the key menu bar its shortcuts.
	if ((message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP
			|| message->what == B_MOUSE_MOVED || message->what == B_KEY_DOWN)
		&& _MenuFilter(message)) {
		_PresentTouched();
		return;
	}

	if (handler != this) {
		// Mouse and key messages posted to a view become its hooks, as the server's do.
		BView* view = dynamic_cast<BView*>(handler);
		// The looper's ordinary dispatch takes over for handlers that are no views, for views of
		// another window and for messages _DispatchToView declines.
		if (view == nullptr || view->Window() != this || !_DispatchToView(message, view))
			BLooper::DispatchMessage(message, handler);
		_PresentTouched();
		return;
	}
	if (message->WasDropped()) {
		_HandleDrop(message);
		_PresentTouched();
		return;
	}

	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
			_HandleMouse(message);
			break;
		case B_MOUSE_WHEEL_CHANGED:
			_HandleWheel(message);
			break;
		case B_KEY_DOWN:
		case B_KEY_UP:
			_HandleKey(message);
			break;
		case B_MODIFIERS_CHANGED:
			// Without a focus view the change of modifiers is dropped.
			if (fFocus != nullptr)
				fFocus->MessageReceived(message);
			break;
		case B_WINDOW_ACTIVATED:
		{
			bool active = message->GetBool("active", true);
			WindowActivated(active);
			_SendActivated(fRoot->TopView(), active);
			break;
		}
		case B_WINDOW_MOVED:
			// fFrame is brought up to date before the hook runs, so the hook sees the server's
			// present frame, which may be newer than this message.
			_SyncFrame();
			FrameMoved(fFrame.LeftTop());
			break;
		case B_WINDOW_RESIZED:
			_SyncFrame();
			FrameResized(fFrame.Width(), fFrame.Height());
			break;
		case B_PULSE:
			_SendPulse(fRoot->TopView());
			break;
		case B_ZOOM:
			Zoom();
			break;
		case B_MINIMIZE:
			Minimize(message->GetBool("minimize", true));
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
	_PresentTouched();
}


void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void
BWindow::QueueEmptied()
{
	// Invalidated areas are drawn here, after the waiting messages, so many invalidations end in
	// one round of drawing. What was drawn outside the update is shown afterwards.
	_Update();
	_PresentTouched();
	// A Draw that invalidated again gets another round.
	if (fDirty.CountRects() > 0)
		WakeUp();
	else
		fWorkPending = false;
}


bool
BWindow::_HasPendingWork() const
{
	// Covers the stages work passes through: a message waiting, a message handled but not yet
	// followed by an update, an area to redraw, and pixels drawn but not shown.
	return fWorkPending || fDirty.CountRects() > 0 || fRoot->HasTouched() || IsMessageWaiting();
}


// #pragma mark - Hooks


void BWindow::FrameMoved(BPoint newPosition) {}
void BWindow::FrameResized(float newWidth, float newHeight) {}
void BWindow::WindowActivated(bool active) {}


void
BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}


void
BWindow::Minimize(bool minimize)
{
	if (minimize)
		Hide();
	else
		Show();
}


// #pragma mark - Showing


void
BWindow::Show()
{
	bool locked = Lock();
	// Calls to Hide and Show nest: after two calls of Hide on a visible window it takes two of
	// Show to bring it back. The server is told when the level arrives at exactly 0.
	fShowLevel--;
	if (fShowLevel == 0) {
		// The first Show that reaches level 0 also starts the message loop; later ones find the
		// thread running.
		if (Thread() < 0)
			Run();
		fServer->ShowWindow(fServerID);
	}
	if (locked)
		Unlock();
}


void
BWindow::Hide()
{
	bool locked = Lock();
	fShowLevel++;
	// Further nested calls just raise the level; the server has hidden the window already.
	if (fShowLevel == 1)
		fServer->HideWindow(fServerID);
	if (locked)
		Unlock();
}


bool
BWindow::IsHidden() const
{
	return fShowLevel > 0;
}


void
BWindow::Activate(bool active)
{
	fServer->ActivateWindow(fServerID, active);
}


bool
BWindow::IsActive() const
{
	return fServer->IsWindowActive(fServerID);
}


// #pragma mark - Geometry


BRect
BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}


// Takes the frame the server keeps: it rounds and applies the size limits.
void
BWindow::_SyncFrame()
{
	BRect frame = fServer->WindowFrame(fServerID);
	// With no valid frame from the server, the last known one stays in force.
	if (!frame.IsValid())
		return;
	bool resized = frame.Width() != fFrame.Width() || frame.Height() != fFrame.Height();
	fFrame = frame;
	// The buffer changes first, so that the views are laid out over pixels that exist. Dirty parts
	// beyond the new bounds are dropped: shrinking from 400 to 300 pixels in width discards
	// columns 300 to 399. What the views invalidate while resizing is added after that cut.
	if (resized) {
		fRoot->ResizeBuffer(int32(frame.Width()) + 1, int32(frame.Height()) + 1);
		fDirty.IntersectWith(Bounds());
		fRoot->TopView()->ResizeTo(frame.Width(), frame.Height());
	}
}


void
BWindow::MoveTo(BPoint where)
{
	fServer->MoveWindow(fServerID, where);
	// Reading the frame back at once keeps fFrame and the coordinate conversions right without
	// waiting for the B_WINDOW_MOVED message.
	_SyncFrame();
}


void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}


void
BWindow::ResizeTo(float width, float height)
{
	fServer->ResizeWindow(fServerID, width, height);
	_SyncFrame();
}


void
BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}


void
BWindow::Zoom()
{
	if ((fFlags & B_NOT_ZOOMABLE) != 0)
		return;
	// Goes back only if the window still has the frame that zooming gave it. If it was moved or
	// resized since, it is zoomed again, and the frame it has now becomes the one to return to.
	if (fZoomed && fFrame == fZoomedFrame) {
		fZoomed = false;
		Zoom(fUnzoomedFrame.LeftTop(), fUnzoomedFrame.Width(), fUnzoomedFrame.Height());
		return;
	}
	BRect screen = fServer->ScreenFrame();
	float minWidth, maxWidth, minHeight, maxHeight;
	GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	// std::clamp needs a lower bound no greater than the upper one. With a minimum of 300 and a
	// maximum of 200 the inner std::max makes both 300, so the minimum wins.
	float width = std::clamp(screen.Width(), minWidth, std::max(minWidth, maxWidth));
	float height = std::clamp(screen.Height(), minHeight, std::max(minHeight, maxHeight));
	// Saved before the call below, which replaces fFrame.
	fUnzoomedFrame = fFrame;
	Zoom(screen.LeftTop(), width, height);
	fZoomed = true;
	// Takes the frame that resulted, not the one asked for; otherwise rounding or an overridden
	// Zoom hook would make the comparison above fail next time.
	fZoomedFrame = fFrame;
}


void
BWindow::SetMaximized(bool maximized)
{
	fServer->SetMaximized(fServerID, maximized);
}


bool
BWindow::IsMaximized() const
{
	return fServer->IsWindowMaximized(fServerID);
}


BRect
BWindow::NormalFrame() const
{
	return fServer->WindowNormalFrame(fServerID);
}


void
BWindow::SetSplashScreen(bool splash)
{
	fServer->SetSplashScreen(fServerID, splash);
}


void
BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	fServer->SetSizeLimits(fServerID, minWidth, maxWidth, minHeight, maxHeight);
	// New limits may change the window's present size, so the frame is fetched again.
	_SyncFrame();
}


void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight) const
{
	// The server fills local values, which lets callers pass null for the limits they don't need.
	float values[4] = { 0, 0, 0, 0 };
	fServer->GetSizeLimits(fServerID, &values[0], &values[1], &values[2], &values[3]);
	if (minWidth != nullptr)
		*minWidth = values[0];
	if (maxWidth != nullptr)
		*maxWidth = values[1];
	if (minHeight != nullptr)
		*minHeight = values[2];
	if (maxHeight != nullptr)
		*maxHeight = values[3];
}


BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	// Works from the cached frame without asking the server: in a window at (100, 50) the point
	// (10, 5) becomes (110, 55).
	return point + fFrame.LeftTop();
}


void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BRect
BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}


void
BWindow::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fFrame.LeftTop();
}


void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-fFrame.LeftTop());
}


void
BWindow::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}


// #pragma mark - Attributes


void
BWindow::SetTitle(const char* title)
{
	fTitle = title;
	fServer->SetTitle(fServerID, fTitle.String());
}


void
BWindow::SetLook(window_look look)
{
	fLook = look;
	fServer->SetLook(fServerID, look);
}


void
BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	fServer->SetFeel(fServerID, feel);
}


void
BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	fServer->SetFlags(fServerID, flags);
}


window_type
BWindow::Type() const
{
	// The type is derived from look and feel, not stored. Pairs that match no type give
	// B_UNTYPED_WINDOW, for example a titled look with a floating feel.
	if (fFeel == B_NORMAL_WINDOW_FEEL) {
		switch (fLook) {
			case B_TITLED_WINDOW_LOOK:
				return B_TITLED_WINDOW;
			case B_DOCUMENT_WINDOW_LOOK:
				return B_DOCUMENT_WINDOW;
			case B_BORDERED_WINDOW_LOOK:
				return B_BORDERED_WINDOW;
			default:
				return B_UNTYPED_WINDOW;
		}
	}
	if (fLook == B_MODAL_WINDOW_LOOK && fFeel == B_MODAL_APP_WINDOW_FEEL)
		return B_MODAL_WINDOW;
	if (fLook == B_FLOATING_WINDOW_LOOK && fFeel == B_FLOATING_APP_WINDOW_FEEL)
		return B_FLOATING_WINDOW;
	return B_UNTYPED_WINDOW;
}


void
BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = std::max(rate, bigtime_t(0));
	_UpdatePulse();
}


void
BWindow::_UpdatePulse()
{
	// Pulses are requested only while fPulseViews is above zero. Comparing with the rate last sent
	// spares the server repeated calls.
	bigtime_t rate = fPulseViews > 0 ? fPulseRate : 0;
	if (rate == fServerPulseRate)
		return;
	fServerPulseRate = rate;
	fServer->SetPulseRate(fServerID, rate);
}


void
BWindow::SetWorkspaces(uint32 workspaces)
{
	fWorkspaces = workspaces;
	fServer->SetWorkspaces(fServerID, workspaces);
}


// #pragma mark - Views


void
BWindow::AddChild(BView* child, BView* before)
{
	fRoot->TopView()->AddChild(child, before);
}


bool
BWindow::RemoveChild(BView* child)
{
	return fRoot->TopView()->RemoveChild(child);
}


int32
BWindow::CountChildren() const
{
	return fRoot->TopView()->CountChildren();
}


BView*
BWindow::ChildAt(int32 index) const
{
	return fRoot->TopView()->ChildAt(index);
}


BView*
BWindow::FindView(const char* name) const
{
	BView* top = fRoot->TopView();
	// The search begins at the children, so the internal top view is not found by its own name.
	for (int32 i = 0; BView* child = top->ChildAt(i); i++) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}


BView*
BWindow::FindView(BPoint point) const
{
	BView* top = fRoot->TopView();
	BView* found = top->_ViewAt(point);
	// A point over no child hits the top view, which callers must not get; they receive null.
	return found != top ? found : nullptr;
}


// #pragma mark - Updates


void
BWindow::_Update()
{
	// The flag stops a Draw hook that calls UpdateIfNeeded from starting a second update inside
	// this one.
	if (fUpdating || fDirty.CountRects() == 0)
		return;
	// The area is taken and cleared before drawing, so what Draw invalidates collects in fDirty
	// for the next round and isn't lost.
	BRegion dirty = fDirty;
	fDirty.MakeEmpty();
	fUpdating = true;
	fRoot->BeginUpdate(dirty);
	sWindowActivity.fetch_add(1);

	// The views as they are now, parents first; Draw may change the tree.
	std::vector<std::pair<BView*, int32>> views;
	std::vector<BView*> stack { fRoot->TopView() };
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		// Skipping a hidden view also skips its descendants, which are never pushed.
		if (view->fHidden)
			continue;
		views.emplace_back(view, view->_Token());
		// Pushed in reverse so that the first child is popped first: a parent A with children B
		// and C gives A, B, the descendants of B, then C. Later siblings thus paint over earlier
		// ones.
		for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it)
			stack.push_back(*it);
	}

	Painter& painter = fRoot->GetPainter();
	for (auto [view, token] : views) {
		// An earlier Draw may have deleted this view. The token is checked before the pointer is
		// followed; the top view is exempt, as it lives as long as the root's tree.
		if (view != fRoot->TopView() && !_StillHere(token))
			continue;
		if (view->_Root() != fRoot.get())
			continue;
		const BRegion& visible = view->_VisibleRegion();
		BRegion part(visible);
		part.IntersectWith(&dirty);
		if (part.CountRects() == 0)
			continue;
		// A transparent view gets no background and keeps the pixels its parents have painted.
		if (!is_transparent(view->ViewColor())) {
			painter.SetClipping(&part);
			// The painter now has a clipping that belongs to no view. Clearing the owner makes the
			// next view that draws set its own instead of trusting a stale one.
			fRoot->SetClipOwner(nullptr, 0);
			// The region is in root coordinates, so a view's origin left in the painter would
			// shift the fill.
			painter.SetOrigin(BPoint(0, 0));
			painter.SetHighColor(view->ViewColor());
			painter.SetDrawingMode(B_OP_COPY);
			painter.FillRegion(part);
		}
		if ((view->Flags() & B_WILL_DRAW) != 0) {
			// Draw gets the bounding box in its own coordinates: with the view's origin at (40,
			// 20) in the root, a box of (50, 30, 60, 40) becomes (10, 10, 20, 20).
			BRect box = part.Frame().OffsetByCopy(BPoint(0, 0) - view->_RootOrigin());
			view->Draw(box);
		}
	}

	fRoot->EndUpdate();
	fUpdating = false;
	// Presented once after all views have drawn, so the backgrounds don't appear on screen ahead
	// of the content.
	_Present(dirty);
}


void
BWindow::_Present(const BRegion& area)
{
	int32 count = area.CountRects();
	if (count == 0)
		return;
	const PixelImage& buffer = fRoot->Buffer();
	if (!buffer.IsValid())
		return;
	std::vector<BRect> rects;
	// Up to 16 rectangles are sent one by one; from 17 on their bounding box stands in, which
	// copies more pixels but keeps the list short.
	if (count > 16)
		rects.push_back(area.Frame());
	else {
		for (int32 i = 0; i < count; i++)
			rects.push_back(area.RectAt(i));
	}
	fServer->Present(fServerID, buffer.pixels.data(), buffer.BytesPerRow(), buffer.width,
		buffer.height,
		rects.data(), int32(rects.size()));
}


void
BWindow::_PresentTouched()
{
	if (!fRoot->HasTouched())
		return;
	// Taking the box also empties it, so the same pixels are not presented twice.
	clipping_rect touched = fRoot->TakeTouched();
	_Present(BRegion(touched));
}


void
BWindow::UpdateIfNeeded()
{
	// Views and buffer are not to be touched from another thread without the lock, so such a call
	// returns without drawing.
	if (find_thread(nullptr) != Thread() && !IsLocked())
		return;
	_Update();
	_PresentTouched();
}


bool
BWindow::NeedsUpdate() const
{
	return fDirty.CountRects() > 0;
}


void
BWindow::Flush() const
{
	// Shows finished pixels only; areas in fDirty still wait for _Update. The cast is needed
	// because taking the touched box changes the root.
	const_cast<BWindow*>(this)->_PresentTouched();
}


void
BWindow::Sync() const
{
	Flush();
	fServer->Sync();
}


bool
BWindow::_StillHere(int32 viewToken) const
{
	// Looks the view up by number among this window's handlers, so it can be asked about a view
	// that has been deleted or has left the window.
	return TokenSpace::HandlerIn(viewToken, _Token()) != nullptr;
}
