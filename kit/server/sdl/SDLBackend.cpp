#include <SDLBackend.h>
#include <SDLBackendPrivate.h>
#include <SDLLibrary.h>
#include <SDLX11.h>

#include <DeviceScale.h>
#include <DisplayServer.h>
#include <ScaleFactor.h>
#include <ServerWindow.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace BPrivate {

std::unique_ptr<DisplayBackend>
CreateSDLBackend()
{
	return std::make_unique<SDLBackend>();
}


namespace {

int
SDLSize(float width)
{
	return std::max(int(width) + 1, 1);
}


// Tooltips and menus: windows no window manager decorates, places or activates.
bool
IsPopup(server_window_role role)
{
	return role == B_ROLE_TOOLTIP || role == B_ROLE_POPUP_MENU;
}


bool
IsDirectFormat(Uint32 format)
{
	// Both store a pixel as the uint32 0x??RRGGBB, like B_RGB32.
	return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}


SDLBackend::~SDLBackend()
{
	Shutdown();
}


status_t
SDLBackend::Prepare(DisplayServer* server)
{
	fServer = server;
	// On X11 the selection owner's connection is made while SDL loads. It brings what the
	// scale and the screen need, the resource database (Xft.dpi) and, through RandR, the
	// display that SDL will call its first; the server then takes the program's windows while
	// SDL connects (about 25 ms, most of it Xlib reading the Compose table).
	const char* requestedDriver = getenv("SDL_VIDEODRIVER");
	bool likelyX11 = getenv("DISPLAY") != nullptr
		&& (requestedDriver == nullptr || strcmp(requestedDriver, "x11") == 0);
	std::thread connecting;
	if (likelyX11)
		connecting = std::thread([this] { fEarlySelections = X11SelectionOwner::Connect(); });
	bool loaded = LoadSDLLibrary(nullptr);
	if (connecting.joinable())
		connecting.join();
	BRect bounds;
	float displayDpi = 0;
	if (!loaded || !fEarlySelections || !fEarlySelections->PrimaryDisplay(&bounds, &displayDpi))
		return B_NOT_SUPPORTED;
	{
		std::lock_guard<std::mutex> lock(fScreenLock);
		fScreenFrame = bounds;
	}
	fScale = _ChooseScale(fEarlySelections->Resources().String(), displayDpi, true);
	fPrepared = true;
	return B_OK;
}


status_t
SDLBackend::Init(DisplayServer* server)
{
	fServer = server;
	if (!LoadSDLLibrary(&fInitError))
		return B_ERROR;
	// Ctrl-C ends the program as usual; closing the last window is the program's business.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
	// Windows present through the plain window surface (shared memory on X11): a texture
	// framebuffer would load the OpenGL driver, tens of megabytes and milliseconds at start.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// SDL would fall back to drivers that show nothing; ask for the display that is there,
	// unless the user chose a driver.
	if (getenv("SDL_VIDEODRIVER") == nullptr) {
		if (getenv("DISPLAY") != nullptr)
			SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		else if (getenv("WAYLAND_DISPLAY") != nullptr)
			SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
	}
	if (SDL_Init(SDL_INIT_VIDEO) != 0) {
		fInitError = SDL_GetError();
		// What SDL started on the way (its D-Bus connection) is let go again.
		SDL_Quit();
		return B_ERROR;
	}
	fInitialized = true;
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0) {
		fInitError.SetToFormat("no display (SDL found only its %s driver)",
			driver != nullptr ? driver : "null");
		return B_ERROR;
	}
	fWakeEventType = SDL_RegisterEvents(1);
	if (fWakeEventType == (Uint32)-1) {
		fInitError = "SDL has no user event left";
		return B_ERROR;
	}
	SDL_StartTextInput();
	_UpdateScreenFrame();
	bool x11 = strcmp(driver, "x11") == 0;
	if (x11) {
		fSelections = fEarlySelections ? std::move(fEarlySelections)
			: X11SelectionOwner::Connect();
		if (fSelections)
			fSelections->Serve();
	}
	fEarlySelections.reset();
	if (!fPrepared) {
		float displayDpi = 0;
		if (SDL_GetDisplayDPI(0, &displayDpi, nullptr, nullptr) != 0)
			displayDpi = 0;
		BString resources = !x11 ? BString()
			: fSelections ? fSelections->Resources() : X11ResourceDatabase();
		fScale = _ChooseScale(resources.String(), displayDpi, x11);
	}
	return B_OK;
}


void
SDLBackend::Shutdown()
{
	if (!fInitialized)
		return;
	if (fDragWindow != nullptr)
		SDL_DestroyWindow(fDragWindow);
	fDragWindow = nullptr;
	for (auto& entry : fWindows)
		SDL_DestroyWindow(entry.second.window);
	fWindows.clear();
	fSelections.reset();
	if (fIcon != nullptr)
		SDL_FreeSurface(fIcon);
	fIcon = nullptr;
	SDL_StopTextInput();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
	fInitialized = false;
}


// The line around the bordered look: one logical pixel.
int
SDLBackend::_BorderWidth(window_look look) const
{
	return look == B_BORDERED_WINDOW_LOOK ? device_coord(1, fScale) : 0;
}


// The scale from the environment, the resource database's Xft.dpi and the display's DPI.
float
SDLBackend::_ChooseScale(const char* resources, float displayDpi, bool x11) const
{
	BString xftDpi = xft_dpi_from_resources(resources);
	ScaleSources sources = scale_sources_from_environment(
		xftDpi.IsEmpty() ? nullptr : xftDpi.String(), displayDpi);
	if (!x11) {
		// A Wayland compositor enlarges the windows of a program that does not tell it it
		// draws for the output's scale, as SDL2 does not here: only an explicit factor counts.
		const char* explicitScale = sources.glyphraScale;
		sources = ScaleSources();
		sources.glyphraScale = explicitScale;
	}
	ScaleChoice choice = choose_scale(sources);
	if (!choice.warnings.IsEmpty())
		fputs(choice.warnings.String(), stderr);
	return choice.scale;
}


BRect
SDLBackend::ScreenFrame() const
{
	std::lock_guard<std::mutex> lock(fScreenLock);
	return fScreenFrame;
}


void
SDLBackend::_UpdateScreenFrame()
{
	SDL_Rect bounds;
	if (SDL_GetDisplayBounds(0, &bounds) != 0)
		return;
	std::lock_guard<std::mutex> lock(fScreenLock);
	fScreenFrame.Set(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
}


// #pragma mark - Events


void
SDLBackend::WaitForEvents(bigtime_t timeout)
{
	if (!fPending.empty())
		return;
	if (_WatchesButtons()) {
		bigtime_t watch = bigtime_t(kButtonWatchInterval) * 1000;
		if (timeout == B_INFINITE_TIMEOUT || timeout > watch)
			timeout = watch;
	}
	if (timeout == B_INFINITE_TIMEOUT)
		SDL_WaitEvent(nullptr);
	else {
		bigtime_t milliseconds = std::min<bigtime_t>((timeout + 999) / 1000, INT_MAX);
		SDL_WaitEventTimeout(nullptr, int(milliseconds));
	}
}


bool
SDLBackend::NextEvent(BackendEvent* event)
{
	SDL_Event sdlEvent;
	while (fPending.empty() && SDL_PollEvent(&sdlEvent))
		_TranslateQueued(sdlEvent);
	if (fPending.empty() && _WatchesButtons()
		&& SDL_GetTicks() - fLastButtonCheck >= kButtonWatchInterval) {
		_CheckButtons();
	}
	if (fPending.empty())
		return false;
	*event = fPending.front();
	fPending.pop_front();
	return true;
}


void
SDLBackend::_TranslateQueued(const SDL_Event& sdlEvent)
{
	if (sdlEvent.type == fWakeEventType)
		fWakePending = false;
	else
		_Translate(sdlEvent);
}


void
SDLBackend::Wake()
{
	// One wake event in the queue is enough.
	if (fWakePending.exchange(true))
		return;
	SDL_Event event;
	SDL_zero(event);
	event.type = fWakeEventType;
	if (SDL_PushEvent(&event) != 1)
		fWakePending = false;
}


// #pragma mark - Windows


SDLBackend::Window*
SDLBackend::_Find(server_window_id id)
{
	auto found = fWindows.find(id);
	return found == fWindows.end() ? nullptr : &found->second;
}


SDLBackend::Window*
SDLBackend::_FindSDL(Uint32 windowID)
{
	SDL_Window* sdlWindow = SDL_GetWindowFromID(windowID);
	if (sdlWindow == nullptr)
		return nullptr;
	for (auto& entry : fWindows) {
		if (entry.second.window == sdlWindow)
			return &entry.second;
	}
	return nullptr;
}


status_t
SDLBackend::CreateWindow(const BackendWindow& spec)
{
	Window window;
	window.id = spec.id;
	window.role = spec.role;
	window.border = _BorderWidth(spec.look);
	window.frame = spec.frame;
	window.normalFrame = spec.frame;

	Uint32 flags = SDL_WINDOW_HIDDEN;
	if (spec.look == B_NO_BORDER_WINDOW_LOOK || spec.look == B_BORDERED_WINDOW_LOOK)
		flags |= SDL_WINDOW_BORDERLESS;
	else
		window.decorated = !IsPopup(spec.role);
	if ((spec.flags & B_NOT_RESIZABLE) == 0
		&& (spec.flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
			!= (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
		flags |= SDL_WINDOW_RESIZABLE;
	switch (spec.feel) {
		case B_FLOATING_SUBSET_WINDOW_FEEL:
		case B_FLOATING_APP_WINDOW_FEEL:
		case B_FLOATING_ALL_WINDOW_FEEL:
			flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
			window.onTop = true;
			break;
		default:
			break;
	}
	Uint32 kindFlags = 0;
	if (spec.role == B_ROLE_TOOLTIP)
		kindFlags = SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
	else if (spec.role == B_ROLE_POPUP_MENU)
		kindFlags = SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;

	int x = int(spec.frame.left) - window.border;
	int y = int(spec.frame.top) - window.border;
	int width = SDLSize(spec.frame.Width()) + 2 * window.border;
	int height = SDLSize(spec.frame.Height()) + 2 * window.border;
	window.window = SDL_CreateWindow(spec.title.String(), x, y, width, height,
		flags | kindFlags);
	if (window.window == nullptr && kindFlags != 0) {
		// Not every video driver has the special kinds.
		window.window = SDL_CreateWindow(spec.title.String(), x, y, width, height, flags);
	}
	if (window.window == nullptr) {
		fprintf(stderr, "glyphra: cannot create a window: %s\n", SDL_GetError());
		return B_ERROR;
	}
	// The frame is the content area: the window manager puts the decorations around it.
	X11UseStaticGravity(window.window, true);
	X11DropGroupLeader(window.window);
	if (fIcon != nullptr)
		SDL_SetWindowIcon(window.window, fIcon);
	fWindows[spec.id] = window;
	if (spec.role == B_ROLE_SPLASH || spec.role == B_ROLE_DIALOG)
		SetWindowRole(spec.id, spec.role, B_NO_SERVER_WINDOW);
	_PrepareSurface(fWindows[spec.id]);
	return B_OK;
}


void
SDLBackend::DestroyWindow(server_window_id id)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	SDL_DestroyWindow(window->window);
	fWindows.erase(id);
}


void
SDLBackend::ShowWindow(server_window_id id)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	if (!window->shownOnce && window->decorated)
		_PlaceOnScreen(*window);
	window->shownOnce = true;
	SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, IsPopup(window->role) ? "1" : "0");
	SDL_ShowWindow(window->window);
	X11UseStaticGravity(window->window, false);
	// The window manager has framed the window by the time SDL saw it mapped.
	if (window->decorated && X11FrameExtents(window->window, &window->extents)) {
		window->extentsKnown = true;
		fExtents = window->extents;
		fExtentsKnown = true;
	}
	// Maximised once it is on the screen: a window manager that maps a window maximised may
	// not know its normal frame, and brings it back elsewhere.
	if (window->maximizeWhenShown)
		SDL_MaximizeWindow(window->window);
	window->maximizeWhenShown = false;
	_PresentAll(*window);
}


// Makes the window surface's memory ready for the first frame while the program draws it.
// The surface's pages (shared memory on X11, about a megabyte for a list window) were first
// touched by the first frame's copy, a fault each: 1.5 to 2 ms of the first frame. A thread
// of its own asks the kernel for them; nothing waits for it, and it changes no pixel, so the
// copy may run while it does (and fault in what is not ready yet itself).
void
SDLBackend::_PrepareSurface(Window& window)
{
#ifdef MADV_POPULATE_WRITE
	SDL_Surface* surface = SDL_GetWindowSurface(window.window);
	if (surface == nullptr || surface->pixels == nullptr)
		return;
	long pageSize = sysconf(_SC_PAGESIZE);
	size_t bytes = size_t(surface->h) * surface->pitch;
	// A tooltip's or a menu's few pages are not worth a thread.
	if (pageSize <= 0 || bytes < size_t(pageSize) * 64)
		return;
	uintptr_t start = uintptr_t(surface->pixels) & ~uintptr_t(pageSize - 1);
	size_t length = uintptr_t(surface->pixels) + bytes - start;
	// Should the surface go first (a resize, the window closed), the kernel refuses or makes
	// ready whatever is mapped there then: a hint either way.
	std::thread([start, length] { madvise((void*)start, length, MADV_POPULATE_WRITE); })
		.detach();
#endif
}


void
SDLBackend::HideWindow(server_window_id id)
{
	Window* window = _Find(id);
	if (window != nullptr)
		SDL_HideWindow(window->window);
}


void
SDLBackend::SetWindowFrame(server_window_id id, BRect frame)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	BRect old = window->frame;
	window->frame = frame;
	if (!window->maximized)
		window->normalFrame = frame;
	auto remember = [](std::deque<BPoint>& pending, BPoint value) {
		pending.push_back(value);
		if (pending.size() > 16)
			pending.pop_front();
	};
	if (frame.Width() != old.Width() || frame.Height() != old.Height()) {
		remember(window->pendingSizes, BPoint(frame.Width(), frame.Height()));
		SDL_SetWindowSize(window->window, SDLSize(frame.Width()) + 2 * window->border,
			SDLSize(frame.Height()) + 2 * window->border);
	}
	if (frame.LeftTop() != old.LeftTop()) {
		remember(window->pendingPositions, frame.LeftTop());
		_MoveSDL(*window, frame.LeftTop());
	}
}


void
SDLBackend::_MoveSDL(Window& window, BPoint leftTop)
{
	SDL_SetWindowPosition(window.window, int(leftTop.x) - window.border,
		int(leftTop.y) - window.border);
}


FrameExtents
SDLBackend::_Extents(Window& window)
{
	if (fExtentsKnown)
		return fExtents;
	// Nothing is drawn around the windows without a window manager.
	if (!X11HasWindowManager(window.window))
		return FrameExtents();
	return kGuessedFrameExtents;
}


void
SDLBackend::_PlaceOnScreen(Window& window)
{
	std::vector<BRect> screens;
	for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
		SDL_Rect bounds;
		if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 || SDL_GetDisplayBounds(i, &bounds) == 0)
			screens.push_back(BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1,
				bounds.y + bounds.h - 1));
	}
	BRect placed = PlaceOnScreens(window.frame, screens, _Extents(window));
	if (placed == window.frame)
		return;
	SetWindowFrame(window.id, placed);
	_Emit(_FrameEvent(window));
}


void
SDLBackend::SetWindowRole(server_window_id id, server_window_role role, server_window_id parent)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	window->role = role;
	if (role == B_ROLE_SPLASH)
		X11SetWindowType(window->window, "_NET_WM_WINDOW_TYPE_SPLASH");
	else if (role == B_ROLE_DIALOG)
		X11SetWindowType(window->window, "_NET_WM_WINDOW_TYPE_DIALOG");
	else if (role == B_ROLE_NORMAL)
		X11SetWindowType(window->window, "_NET_WM_WINDOW_TYPE_NORMAL");
	Window* owner = _Find(parent);
	if (role == B_ROLE_DIALOG && owner != nullptr)
		SDL_SetWindowModalFor(window->window, owner->window);
}


void
SDLBackend::SetApplicationIcon(const PixelImage& icon)
{
	if (fIcon != nullptr)
		SDL_FreeSurface(fIcon);
	fIcon = nullptr;
	fIconPixels = icon;
	if (!fIconPixels.IsValid() || !fIconPixels.IsWellFormed())
		return;
	fIcon = SDL_CreateRGBSurfaceWithFormatFrom(fIconPixels.pixels.data(), fIconPixels.width,
		fIconPixels.height, 32, fIconPixels.BytesPerRow(), SDL_PIXELFORMAT_ARGB8888);
	if (fIcon == nullptr)
		return;
	for (auto& entry : fWindows)
		SDL_SetWindowIcon(entry.second.window, fIcon);
}


void
SDLBackend::SetWindowMaximized(server_window_id id, bool maximized)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	if ((SDL_GetWindowFlags(window->window) & SDL_WINDOW_SHOWN) == 0)
		window->maximizeWhenShown = maximized;
	else if (maximized)
		SDL_MaximizeWindow(window->window);
	else
		SDL_RestoreWindow(window->window);
}


void
SDLBackend::SetWindowTitle(server_window_id id, const char* title)
{
	Window* window = _Find(id);
	if (window != nullptr)
		SDL_SetWindowTitle(window->window, title);
}


void
SDLBackend::SetWindowStyle(server_window_id id, window_look look, uint32 flags)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	SDL_SetWindowBordered(window->window,
		look == B_NO_BORDER_WINDOW_LOOK || look == B_BORDERED_WINDOW_LOOK ? SDL_FALSE : SDL_TRUE);
	SDL_SetWindowResizable(window->window,
		(flags & B_NOT_RESIZABLE) != 0 ? SDL_FALSE : SDL_TRUE);
	int border = _BorderWidth(look);
	if (border != window->border) {
		window->border = border;
		BRect frame = window->frame;
		window->frame = BRect();
		SetWindowFrame(id, frame);
	}
	_PresentAll(*window);
}


void
SDLBackend::SetWindowSizeLimits(server_window_id id, float minWidth, float maxWidth,
	float minHeight, float maxHeight)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	int extra = 2 * window->border;
	window->limits[0] = SDLSize(minWidth) + extra;
	window->limits[1] = SDLSize(maxWidth) + extra;
	window->limits[2] = SDLSize(minHeight) + extra;
	window->limits[3] = SDLSize(maxHeight) + extra;
	window->limitsPending = true;
	// SDL raises a resizable window when it tells X11 of new limits: a window behind others
	// (the list window following the preferences window's slider) would jump to the front.
	// Such a window gets them when it next gains the keyboard, as it comes to the front then
	// anyway; the server keeps every size within the limits meanwhile.
	bool shown = (SDL_GetWindowFlags(window->window) & SDL_WINDOW_HIDDEN) == 0;
	bool focused = (SDL_GetWindowFlags(window->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
	if (!shown || focused)
		_ApplySizeLimits(*window);
}


void
SDLBackend::_ApplySizeLimits(Window& window)
{
	if (!window.limitsPending)
		return;
	window.limitsPending = false;
	SDL_SetWindowMinimumSize(window.window, window.limits[0], window.limits[2]);
	SDL_SetWindowMaximumSize(window.window, window.limits[1], window.limits[3]);
}


void
SDLBackend::RaiseWindow(server_window_id id, bool focus)
{
	Window* window = _Find(id);
	if (window == nullptr)
		return;
	// SDL can only raise together with asking the window manager for the keyboard. Windows that
	// stay on top are kept there by the window manager, so they are raised only where no window
	// manager looks at them (tooltips, menus) or when they are to be focused anyway.
	bool special = IsPopup(window->role);
	if (focus)
		window->focusRequested = SDL_GetTicks();
	// A minimised window comes back (a second start of the program asks for that).
	if (X11Unminimize(window->window, focus))
		return;
	if (!focus && window->onTop && !special)
		return;
	SDL_RaiseWindow(window->window);
	if (focus)
		X11FocusWithoutWindowManager(window->window);
}


// #pragma mark - Presenting


void
SDLBackend::PresentWindow(server_window_id id, const BRect* rects, int32 count)
{
	Window* window = _Find(id);
	if (window == nullptr || count <= 0)
		return;
	if (!window->presented) {
		// The program's first frame: all of the window, with its border.
		window->presented = true;
		_PresentAll(*window);
		return;
	}
	_Present(*window, rects, count);
}


void
SDLBackend::_Present(Window& window, const BRect* rects, int32 count)
{
	server_window_id id = window.id;
	SDL_Surface* surface = SDL_GetWindowSurface(window.window);
	if (surface == nullptr)
		return;
	int border = window.border;
	int contentWidth = surface->w - 2 * border;
	int contentHeight = surface->h - 2 * border;
	std::vector<SDL_Rect> updated;
	std::vector<uint32> converted;
	bool direct = IsDirectFormat(surface->format->format);
	if (SDL_MUSTLOCK(surface))
		SDL_LockSurface(surface);
	for (int32 i = 0; i < count; i++) {
		int left = std::max(int(rects[i].left), 0);
		int top = std::max(int(rects[i].top), 0);
		int right = std::min(int(rects[i].right), contentWidth - 1);
		int bottom = std::min(int(rects[i].bottom), contentHeight - 1);
		if (left > right || top > bottom)
			continue;
		BRect area(left, top, right, bottom);
		uint8* target = (uint8*)surface->pixels + size_t(top + border) * surface->pitch
			+ size_t(left + border) * surface->format->BytesPerPixel;
		int width = right - left + 1;
		int height = bottom - top + 1;
		if (direct)
			fServer->CopyWindowPixels(id, area, target, surface->pitch);
		else {
			converted.resize(size_t(width) * height);
			fServer->CopyWindowPixels(id, area, converted.data(), width * 4);
			SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, converted.data(),
				width * 4, surface->format->format, target, surface->pitch);
		}
		updated.push_back(SDL_Rect { left + border, top + border, width, height });
	}
	if (SDL_MUSTLOCK(surface))
		SDL_UnlockSurface(surface);
	if (!updated.empty())
		SDL_UpdateWindowSurfaceRects(window.window, updated.data(), int(updated.size()));
}


void
SDLBackend::_DrawBorder(Window& window, SDL_Surface* surface)
{
	if (window.border == 0)
		return;
	Uint32 color = SDL_MapRGB(surface->format, (kBorderColor >> 16) & 0xff,
		(kBorderColor >> 8) & 0xff, kBorderColor & 0xff);
	int b = window.border;
	SDL_Rect edges[4] = {
		{ 0, 0, surface->w, b }, { 0, surface->h - b, surface->w, b },
		{ 0, 0, b, surface->h }, { surface->w - b, 0, b, surface->h }
	};
	SDL_FillRects(surface, edges, 4, color);
}


// Shows the whole window again: after an expose, a resize or a change of style.
void
SDLBackend::_PresentAll(Window& window)
{
	// Until the program presents its first frame there is nothing to show, and that present
	// shows the whole window. Copying the blank pixels on showing the window or on its first
	// expose kept the first frame waiting behind them (the window surface's first touch and a
	// round trip, 2 to 3 ms for a list window).
	if (!window.presented)
		return;
	SDL_Surface* surface = SDL_GetWindowSurface(window.window);
	if (surface == nullptr)
		return;
	_DrawBorder(window, surface);
	BRect all(0, 0, surface->w - 2 * window.border - 1, surface->h - 2 * window.border - 1);
	_Present(window, &all, 1);
	if (window.border != 0)
		SDL_UpdateWindowSurface(window.window);
}


// #pragma mark - Drag image


// The drag image is a small tooltip window that never takes the keyboard. Its pixels are the
// program's windows under it with the image laid over them, composed by the server, so that it
// looks the same as on the headless screen.
void
SDLBackend::ShowDragImage(BRect rect)
{
	int width = SDLSize(rect.Width());
	int height = SDLSize(rect.Height());
	if (fDragWindow != nullptr) {
		int oldWidth = 0;
		int oldHeight = 0;
		SDL_GetWindowSize(fDragWindow, &oldWidth, &oldHeight);
		if (oldWidth != width || oldHeight != height) {
			SDL_DestroyWindow(fDragWindow);
			fDragWindow = nullptr;
		}
	}
	if (fDragWindow == nullptr) {
		fDragWindow = SDL_CreateWindow("", int(rect.left), int(rect.top), width, height,
			SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_ALWAYS_ON_TOP
				| SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
		if (fDragWindow == nullptr) {
			fDragWindow = SDL_CreateWindow("", int(rect.left), int(rect.top), width, height,
				SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN);
		}
		if (fDragWindow == nullptr)
			return;
		SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
		SDL_ShowWindow(fDragWindow);
	} else
		SDL_SetWindowPosition(fDragWindow, int(rect.left), int(rect.top));
	fDragRect = rect;

	SDL_Surface* surface = SDL_GetWindowSurface(fDragWindow);
	if (surface == nullptr)
		return;
	PixelImage pixels;
	fServer->ComposeScreen(BRect(rect.left, rect.top, rect.left + width - 1,
		rect.top + height - 1), &pixels);
	if (pixels.width != width || pixels.height != height)
		return;
	if (SDL_MUSTLOCK(surface))
		SDL_LockSurface(surface);
	SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels.pixels.data(),
		pixels.BytesPerRow(),
		surface->format->format, surface->pixels, surface->pitch);
	if (SDL_MUSTLOCK(surface))
		SDL_UnlockSurface(surface);
	SDL_UpdateWindowSurface(fDragWindow);
}


void
SDLBackend::HideDragImage()
{
	if (fDragWindow != nullptr)
		SDL_DestroyWindow(fDragWindow);
	fDragWindow = nullptr;
}


// #pragma mark - Clipboard


// On X11 a drag is offered over XDND to the other program's window under the pointer; inside
// the program the server delivers it as before. (Wayland: SDL2 offers no drag source, so drags
// stay inside the program there.)
void
SDLBackend::BeginDragOffer(const BMessage& message)
{
	if (fSelections == nullptr)
		return;
	std::vector<SelectionOffer> offers = DragOffers(message);
	if (offers.empty())
		return;
	fSelections->BeginDrag(std::move(offers));
	fOfferingDrag = true;
	int x = 0;
	int y = 0;
	_GlobalMouseState(&x, &y);
	fSelections->DragTo(x, y);
}


void
SDLBackend::EndDragOffer()
{
	if (!fOfferingDrag)
		return;
	fOfferingDrag = false;
	int x = 0;
	int y = 0;
	_GlobalMouseState(&x, &y);
	fSelections->DragTo(x, y);
	fSelections->EndDrag();
}


// On X11 the backend's own thread holds the CLIPBOARD selection, with HTML beside the text;
// elsewhere SDL's clipboard takes the text.
status_t
SDLBackend::SetClipboardText(const char* text, const char* html)
{
	if (fSelections != nullptr)
		return fSelections->Set("CLIPBOARD", TextOffers(text, html));
	return SDL_SetClipboardText(text != nullptr ? text : "") == 0 ? B_OK : B_ERROR;
}


status_t
SDLBackend::GetClipboardText(BString* text)
{
	if (fSelections != nullptr && fSelections->ReadText("CLIPBOARD", text))
		return B_OK;
	char* clipboard = SDL_GetClipboardText();
	if (clipboard == nullptr)
		return B_ERROR;
	*text = clipboard;
	SDL_free(clipboard);
	return B_OK;
}

}
