// The window registry of the display server: creation, frames, stacking and activation.

#include <DisplayServer.h>

#include <DeviceScale.h>

#include <OS.h>
#include <ServerWindow.h>
#include <ServerWindowClient.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BPrivate {

namespace {

// The largest content size in either direction; larger requests are cut to it, so that a
// hostile frame cannot make the server allocate without bound.
constexpr float kMaxWindowDimension = 8191;

// More rectangles than this waiting for the backend are merged into their bounding box.
constexpr size_t kMaxPendingRects = 32;


// The limit holds for device pixels: on a scaled display a window may have fewer logical ones.
float
MaxDimension(float scale)
{
	return floorf((kMaxWindowDimension + 1) / scale) - 1;
}


float
ClampDimension(float value, float scale)
{
	if (!(value >= 0))	// also catches NaN
		return 0;
	return std::min(value, MaxDimension(scale));
}


// Frames have whole-pixel edges: the left-top corner rounded, the size rounded.
BRect
RoundFrame(BPoint leftTop, float width, float height, float scale)
{
	float left = std::isfinite(leftTop.x) ? roundf(leftTop.x) : 0;
	float top = std::isfinite(leftTop.y) ? roundf(leftTop.y) : 0;
	left = std::clamp(left, -1e6f, 1e6f);
	top = std::clamp(top, -1e6f, 1e6f);
	return BRect(left, top, left + roundf(ClampDimension(width, scale)),
		top + roundf(ClampDimension(height, scale)));
}

}


void
ServerWindow::ResizePixels(float scale)
{
	int32 newWidth = device_coord(int32(frame.Width()) + 1, scale);
	int32 newHeight = device_coord(int32(frame.Height()) + 1, scale);
	if (newWidth == pixels.width && newHeight == pixels.height)
		return;
	pixels.Resize(newWidth, newHeight, kInitialPixel);
	pendingPresent.clear();
}


// #pragma mark - Creation


server_window_id
DisplayServer::CreateWindow(const ServerWindowSpec& spec)
{
	auto window = std::make_unique<ServerWindow>();
	static_cast<ServerWindowSpec&>(*window) = spec;
	if (window->role == B_ROLE_NORMAL && (spec.flags & B_AVOID_FOCUS) != 0
		&& spec.feel == B_FLOATING_ALL_WINDOW_FEEL
		&& (spec.look == B_NO_BORDER_WINDOW_LOOK || spec.look == B_BORDERED_WINDOW_LOOK))
		window->role = B_ROLE_TOOLTIP;
	if (window->role == B_ROLE_NORMAL && _IsModal(window.get()))
		window->role = B_ROLE_DIALOG;
	window->frame = RoundFrame(spec.frame.LeftTop(), spec.frame.Width(), spec.frame.Height(),
		fScale);
	window->normalFrame = window->frame;
	window->ResizePixels(fScale);

	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* raw = window.get();
	raw->id = fNextID++;
	fWindows[raw->id] = std::move(window);
	_BringToFront(raw);

	BackendWindow created;
	static_cast<WindowAttributes&>(created) = *raw;
	created.frame = device_frame(raw->frame, fScale);
	created.id = raw->id;
	_Queue([this, created] { fBackend->CreateWindow(created); });
	return raw->id;
}


void
DisplayServer::DeleteWindow(server_window_id id)
{
	std::unique_ptr<ServerWindow> doomed;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fWindows.find(id);
		if (found == fWindows.end())
			return;
		ServerWindow* window = found->second.get();
		// The window leaves the display before another is activated in its place: a window
		// manager asked to focus a window while the focused one (a modal splash screen) is
		// still there refuses, and once that one is gone it may give the focus to nobody.
		_Queue([this, id] { fBackend->DestroyWindow(id); });
		_ForgetWindowState(window);
		fStack.erase(std::remove(fStack.begin(), fStack.end(), window), fStack.end());
		doomed = std::move(found->second);
		fWindows.erase(found);
	}
}


// Drops every reference the pointer, key and drag state hold to a window that goes away.
void
DisplayServer::_ForgetWindowState(ServerWindow* window)
{
	window->client = nullptr;
	// Gone, it no longer blocks the windows below it (a modal splash screen that quits).
	window->hidden = true;
	if (fActive == window)
		_ActivateNext(window);
	if (fActive == window)
		fActive = nullptr;
	if (fCapture == window)
		fCapture = nullptr;
	if (fHover == window)
		fHover = nullptr;
	if (fLastClickWindow == window->id)
		fLastClickWindow = B_NO_SERVER_WINDOW;
}


ServerWindow*
DisplayServer::_Find(server_window_id id) const
{
	auto found = fWindows.find(id);
	return found == fWindows.end() ? nullptr : found->second.get();
}


void
DisplayServer::_Post(ServerWindow* window, BMessage* message)
{
	if (window != nullptr && window->client != nullptr)
		window->client->ServerPost(message);
	else
		delete message;
}


// #pragma mark - Visibility


status_t
DisplayServer::ShowWindow(server_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	if (!window->hidden)
		return B_OK;
	window->hidden = false;
	if (window->role == B_ROLE_DIALOG)
		_ChooseParent(window);
	_BringToFront(window);
	_Queue([this, id] { fBackend->ShowWindow(id); });
	bool activate = _CanActivate(window);
	_RaiseInBackend(window, activate);
	if (activate)
		_SetActive(window);
	return B_OK;
}


status_t
DisplayServer::HideWindow(server_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	if (window->hidden)
		return B_OK;
	window->hidden = true;
	window->pointerInside = false;
	if (fHover == window)
		fHover = nullptr;
	// Hidden before another window is activated, as a window that goes (DeleteWindow).
	_Queue([this, id] { fBackend->HideWindow(id); });
	if (fActive == window)
		_ActivateNext(window);
	else if (_IsModal(window) && fActive == nullptr)
		_ActivateNext(window);
	return B_OK;
}


// #pragma mark - Frames


void
DisplayServer::_ClampSize(const ServerWindow* window, float* width, float* height) const
{
	*width = std::clamp(*width, window->minWidth, std::max(window->minWidth, window->maxWidth));
	*height = std::clamp(*height, window->minHeight,
		std::max(window->minHeight, window->maxHeight));
}


// Takes a new frame, brought within the size limits, tells the window what changed and, unless
// the backend itself reported exactly this frame, passes it on.
void
DisplayServer::_ApplyFrame(ServerWindow* window, BRect frame, bool fromUser)
{
	float width = frame.Width();
	float height = frame.Height();
	_ClampSize(window, &width, &height);
	BRect clamped = RoundFrame(frame.LeftTop(), width, height, fScale);
	BRect old = window->frame;
	window->frame = clamped;
	if (!window->maximized)
		window->normalFrame = clamped;

	bigtime_t now = system_time();
	if (clamped.LeftTop() != old.LeftTop()) {
		BMessage* moved = new BMessage(B_WINDOW_MOVED);
		moved->AddInt64("when", now);
		moved->AddPoint("where", clamped.LeftTop());
		_Post(window, moved);
	}
	if (clamped.Width() != old.Width() || clamped.Height() != old.Height()) {
		window->ResizePixels(fScale);
		BMessage* resized = new BMessage(B_WINDOW_RESIZED);
		resized->AddInt64("when", now);
		resized->AddFloat("width", clamped.Width());
		resized->AddFloat("height", clamped.Height());
		_Post(window, resized);
	}
	if (!fromUser || clamped != frame) {
		server_window_id id = window->id;
		BRect device = device_frame(clamped, fScale);
		_Queue([this, id, device] { fBackend->SetWindowFrame(id, device); });
	}
}


status_t
DisplayServer::MoveWindow(server_window_id id, BPoint leftTop)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	_ApplyFrame(window,
		RoundFrame(leftTop, window->frame.Width(), window->frame.Height(), fScale), false);
	return B_OK;
}


status_t
DisplayServer::ResizeWindow(server_window_id id, float width, float height)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	_ApplyFrame(window, RoundFrame(window->frame.LeftTop(), width, height, fScale), false);
	return B_OK;
}


status_t
DisplayServer::SetSizeLimits(server_window_id id, float minWidth, float maxWidth,
	float minHeight, float maxHeight)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	float wanted[4] = { ClampDimension(minWidth, fScale), ClampDimension(maxWidth, fScale),
		ClampDimension(minHeight, fScale), ClampDimension(maxHeight, fScale) };
	// Telling a window manager of new limits may raise the window (SDL on X11 does), so
	// limits that did not change are not passed on.
	if (wanted[0] == window->minWidth && wanted[1] == window->maxWidth
		&& wanted[2] == window->minHeight && wanted[3] == window->maxHeight)
		return B_OK;
	window->minWidth = wanted[0];
	window->maxWidth = wanted[1];
	window->minHeight = wanted[2];
	window->maxHeight = wanted[3];
	// The backend's limits are in device pixels: a width w (w + 1 pixels) becomes D(w + 1) - 1.
	float limits[4] = { window->minWidth, std::max(window->minWidth, window->maxWidth),
		window->minHeight, std::max(window->minHeight, window->maxHeight) };
	for (float& limit : limits)
		limit = float(device_coord(int32(limit) + 1, fScale) - 1);
	_Queue([this, id, limits] {
		fBackend->SetWindowSizeLimits(id, limits[0], limits[1], limits[2], limits[3]);
	});
	BRect frame = window->frame;
	float width = frame.Width();
	float height = frame.Height();
	_ClampSize(window, &width, &height);
	if (width != frame.Width() || height != frame.Height())
		_ApplyFrame(window, RoundFrame(frame.LeftTop(), width, height, fScale), false);
	return B_OK;
}


status_t
DisplayServer::GetSizeLimits(server_window_id id, float* minWidth, float* maxWidth,
	float* minHeight, float* maxHeight) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	if (minWidth != nullptr)
		*minWidth = window->minWidth;
	if (maxWidth != nullptr)
		*maxWidth = window->maxWidth;
	if (minHeight != nullptr)
		*minHeight = window->minHeight;
	if (maxHeight != nullptr)
		*maxHeight = window->maxHeight;
	return B_OK;
}


// #pragma mark - Attributes


status_t
DisplayServer::SetTitle(server_window_id id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	window->title = title != nullptr ? title : "";
	BString copy = window->title;
	_Queue([this, id, copy] { fBackend->SetWindowTitle(id, copy.String()); });
	return B_OK;
}


status_t
DisplayServer::SetLook(server_window_id id, window_look look)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	window->look = look;
	uint32 flags = window->flags;
	_Queue([this, id, look, flags] { fBackend->SetWindowStyle(id, look, flags); });
	return B_OK;
}


status_t
DisplayServer::SetFeel(server_window_id id, window_feel feel)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	window->feel = feel;
	_BringToFront(window);
	if (!window->hidden) {
		bool activate = _IsModal(window) && _CanActivate(window);
		_RaiseInBackend(window, activate);
		if (activate)
			_SetActive(window);
	}
	return B_OK;
}


status_t
DisplayServer::SetFlags(server_window_id id, uint32 flags)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	window->flags = flags;
	if ((flags & B_AVOID_FOCUS) != 0 && fActive == window)
		_ActivateNext(window);
	window_look look = window->look;
	_Queue([this, id, look, flags] { fBackend->SetWindowStyle(id, look, flags); });
	return B_OK;
}


status_t
DisplayServer::SetWorkspaces(server_window_id id, uint32 workspaces)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	window->workspaces = workspaces;
	return B_OK;
}


status_t
DisplayServer::SetPulseRate(server_window_id id, bigtime_t rate)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr || rate < 0)
		return B_BAD_VALUE;
	window->pulseRate = rate;
	window->nextPulse = system_time() + rate;
	// Wakes the loop, which then waits for the new pulse.
	_Queue([] {});
	return B_OK;
}


// #pragma mark - Presenting


status_t
DisplayServer::Present(server_window_id id, const void* bits, int32 bytesPerRow, int32 width,
	int32 height, const BRect* rects, int32 count)
{
	if (bits == nullptr || width < 0 || height < 0 || bytesPerRow < width * 4 || count < 0
		|| (rects == nullptr && count > 0))
		return B_BAD_VALUE;

	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	bool wasPending = !window->pendingPresent.empty();
	int32 maxX = std::min(width, window->pixels.width) - 1;
	int32 maxY = std::min(height, window->pixels.height) - 1;
	for (int32 i = 0; i < count; i++) {
		const BRect& rect = rects[i];
		if (!rect.IsValid())
			continue;
		// Whole pixels: the columns from floor(left + 0.5) to floor(right + 0.5), and then
		// their device pixels.
		clipping_rect pixels = device_rect(clipping_rect { int32(floorf(rect.left + 0.5f)),
			int32(floorf(rect.top + 0.5f)), int32(floorf(rect.right + 0.5f)),
			int32(floorf(rect.bottom + 0.5f)) }, fScale);
		int32 left = std::max(pixels.left, int32(0));
		int32 top = std::max(pixels.top, int32(0));
		int32 right = std::min(pixels.right, maxX);
		int32 bottom = std::min(pixels.bottom, maxY);
		if (left > right || top > bottom)
			continue;
		for (int32 y = top; y <= bottom; y++) {
			memcpy(window->pixels.Row(y) + left,
				(const uint8*)bits + size_t(y) * bytesPerRow + size_t(left) * 4,
				size_t(right - left + 1) * 4);
		}
		window->pendingPresent.push_back(BRect(left, top, right, bottom));
	}
	if (window->pendingPresent.size() > kMaxPendingRects) {
		BRect all = window->pendingPresent[0];
		for (const BRect& rect : window->pendingPresent)
			all = all | rect;
		window->pendingPresent.assign(1, all);
	}
	if (!wasPending && !window->pendingPresent.empty()) {
		_Queue([this, id] {
			std::vector<BRect> rects;
			{
				std::lock_guard<std::mutex> lock(fLock);
				ServerWindow* window = _Find(id);
				if (window == nullptr)
					return;
				rects.swap(window->pendingPresent);
			}
			if (!rects.empty())
				fBackend->PresentWindow(id, rects.data(), int32(rects.size()));
		});
	}
	return B_OK;
}


// #pragma mark - Stacking and activation


// Layers, bottom to top: normal; floating app; modal app; floating all; modal all.
int32
DisplayServer::_Layer(const ServerWindow* window) const
{
	switch (window->feel) {
		case B_FLOATING_SUBSET_WINDOW_FEEL:
		case B_FLOATING_APP_WINDOW_FEEL:
			return 1;
		case B_MODAL_SUBSET_WINDOW_FEEL:
		case B_MODAL_APP_WINDOW_FEEL:
			return 2;
		case B_FLOATING_ALL_WINDOW_FEEL:
			return 3;
		case B_MODAL_ALL_WINDOW_FEEL:
			return 4;
		default:
			return 0;
	}
}


bool
DisplayServer::_IsModal(const ServerWindow* window) const
{
	return window->feel == B_MODAL_APP_WINDOW_FEEL || window->feel == B_MODAL_SUBSET_WINDOW_FEEL
		|| window->feel == B_MODAL_ALL_WINDOW_FEEL;
}


ServerWindow*
DisplayServer::_TopModal() const
{
	for (ServerWindow* window : fStack) {
		if (!window->hidden && _IsModal(window))
			return window;
	}
	return nullptr;
}


// A window is blocked when a shown modal window stands in front of it.
bool
DisplayServer::_IsBlocked(const ServerWindow* window) const
{
	for (ServerWindow* other : fStack) {
		if (other == window)
			return false;
		if (!other->hidden && _IsModal(other))
			return true;
	}
	return false;
}


bool
DisplayServer::_CanActivate(const ServerWindow* window) const
{
	return window != nullptr && !window->hidden && (window->flags & B_AVOID_FOCUS) == 0
		&& !_IsBlocked(window);
}


// Puts the window in front of the others of its layer.
void
DisplayServer::_BringToFront(ServerWindow* window)
{
	fStack.erase(std::remove(fStack.begin(), fStack.end(), window), fStack.end());
	int32 layer = _Layer(window);
	auto position = std::find_if(fStack.begin(), fStack.end(),
		[this, layer](const ServerWindow* other) { return _Layer(other) <= layer; });
	fStack.insert(position, window);
}


// Raises the window in the backend, then every shown window that stands in front of it, nearest
// first, so that the platform's stacking keeps the server's layers even without a window manager.
void
DisplayServer::_RaiseInBackend(ServerWindow* window, bool focus)
{
	std::vector<server_window_id> order;
	auto position = std::find(fStack.begin(), fStack.end(), window);
	if (position == fStack.end())
		return;
	order.push_back(window->id);
	for (auto it = std::make_reverse_iterator(position); it != fStack.rend(); ++it) {
		if (!(*it)->hidden)
			order.push_back((*it)->id);
	}
	_Queue([this, order, focus] {
		for (size_t i = 0; i < order.size(); i++)
			fBackend->RaiseWindow(order[i], focus && i == 0);
	});
}


void
DisplayServer::_SetActive(ServerWindow* window)
{
	if (fActive == window)
		return;
	ServerWindow* old = fActive;
	fActive = window;
	bigtime_t now = system_time();
	if (old != nullptr) {
		BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
		message->AddInt64("when", now);
		message->AddBool("active", false);
		_Post(old, message);
	}
	if (window != nullptr) {
		BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
		message->AddInt64("when", now);
		message->AddBool("active", true);
		_Post(window, message);
	}
}


// Gives activation to the front-most window that may take it, other than the one leaving.
void
DisplayServer::_ActivateNext(const ServerWindow* leaving)
{
	for (ServerWindow* window : fStack) {
		if (window != leaving && _CanActivate(window)) {
			_SetActive(window);
			_RaiseInBackend(window, true);
			return;
		}
	}
	_SetActive(nullptr);
}


status_t
DisplayServer::ActivateWindow(server_window_id id, bool active)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	if (!active) {
		if (fActive == window)
			_ActivateNext(window);
		return B_OK;
	}
	if (!_CanActivate(window))
		return B_NOT_ALLOWED;
	_BringToFront(window);
	_RaiseInBackend(window, true);
	_SetActive(window);
	return B_OK;
}


// #pragma mark - Queries


BRect
DisplayServer::WindowFrame(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->frame : BRect();
}


bool
DisplayServer::IsWindowHidden(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window == nullptr || window->hidden;
}


bool
DisplayServer::IsWindowActive(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fActive != nullptr && fActive->id == id;
}


BString
DisplayServer::WindowTitle(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->title : BString();
}


window_feel
DisplayServer::WindowFeel(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->feel : B_NORMAL_WINDOW_FEEL;
}


server_window_id
DisplayServer::ActiveWindow() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fActive != nullptr ? fActive->id : B_NO_SERVER_WINDOW;
}


std::vector<server_window_id>
DisplayServer::StackingOrder() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<server_window_id> order;
	for (const ServerWindow* window : fStack)
		order.push_back(window->id);
	return order;
}


server_window_id
DisplayServer::WindowForOwner(const void* owner) const
{
	std::lock_guard<std::mutex> lock(fLock);
	if (owner == nullptr)
		return B_NO_SERVER_WINDOW;
	for (auto& entry : fWindows) {
		if (entry.second->owner == owner)
			return entry.first;
	}
	return B_NO_SERVER_WINDOW;
}


server_window_id
DisplayServer::WindowAt(BPoint screenPoint) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _WindowAt(screenPoint);
	return window != nullptr ? window->id : B_NO_SERVER_WINDOW;
}


ServerWindow*
DisplayServer::_WindowAt(BPoint screenPoint) const
{
	for (ServerWindow* window : fStack) {
		if (!window->hidden && window->frame.Contains(screenPoint))
			return window;
	}
	return nullptr;
}

}
