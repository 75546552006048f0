/*
 * Sends Xlib and RandR requests to the X server and keeps no state between calls. Each function
 * that takes an SDL window first gets SDL's own connection and the X window from it through
 * GetX11Window(), and those that change something flush at the end, because Xlib buffers requests.
 * X11ResourceDatabase() and X11PrimaryDisplay() need no window: one opens a short connection, the
 * other uses its caller's.
 */
#include <SDLX11.h>

#include <ScaleFactor.h>
#include <WindowPlacement.h>

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// Borrowed from SDL: the connection must not be closed here, and neither value may be kept beyond
// the life of the SDL window.
struct X11Window {
	Display* display { nullptr };
	Window window { 0 };
};


bool
GetX11Window(SDL_Window* sdlWindow, X11Window* x11)
{
	SDL_SysWMinfo info;
	// SDL reads the version to learn which layout of the structure the caller has, so it must be
	// set before the call.
	SDL_VERSION(&info.version);
	// The subsystem says which member of the info.info union is filled in; x11 may be read only
	// after this test.
	if (sdlWindow == nullptr || !SDL_GetWindowWMInfo(sdlWindow, &info)
		|| info.subsystem != SDL_SYSWM_X11)
		return false;
	x11->display = info.info.x11.display;
	x11->window = info.info.x11.window;
	return true;
}


// Reads a property of 32-bit items (CARDINAL, WINDOW, ATOM); false when it is missing or
// shorter than count.
bool
ReadLongs(Display* display, Window window, const char* name, Atom type, long* values,
	int count)
{
	Atom property = XInternAtom(display, name, False);
	Atom actualType;
	int format;
	unsigned long items;
	unsigned long after;
	unsigned char* data = nullptr;
	// Offset and length count 32-bit units, so this reads at most `count` items. A property of
	// another type still gives Success, but with no items, which the test below turns into false.
	if (XGetWindowProperty(display, window, property, 0, count, False, type, &actualType,
			&format, &items, &after, &data) != Success)
		return false;
	bool ok = data != nullptr && format == 32 && items >= (unsigned long)count;
	if (ok) {
		// Xlib delivers items of format 32 as an array of long, even where long has 64 bits.
		for (int i = 0; i < count; i++)
			values[i] = ((long*)data)[i];
	}
	// Data can be allocated even when the items were refused, so it is freed whatever `ok` says.
	if (data != nullptr)
		XFree(data);
	return ok;
}

}


bool
X11GlobalPointer(SDL_Window* window, int* x, int* y, Uint32* buttons)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	Window root = DefaultRootWindow(x11.display);
	Window rootReturn;
	Window child;
	int rootX = 0;
	int rootY = 0;
	int windowX = 0;
	int windowY = 0;
	unsigned int mask = 0;
	// Fails when the pointer is on another X screen; the results are then left unset.
	if (!XQueryPointer(x11.display, root, &rootReturn, &child, &rootX, &rootY, &windowX,
			&windowY, &mask))
		return false;
	*x = rootX;
	*y = rootY;
	*buttons = 0;
	// X numbers the buttons left, middle, right. With left and right held, the result is
	// SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 1 | 4 = 5.
	if ((mask & Button1Mask) != 0)
		*buttons |= SDL_BUTTON_LMASK;
	if ((mask & Button2Mask) != 0)
		*buttons |= SDL_BUTTON_MMASK;
	if ((mask & Button3Mask) != 0)
		*buttons |= SDL_BUTTON_RMASK;
	return true;
}


bool
X11UseStaticGravity(SDL_Window* window, bool useStatic)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	XSizeHints* hints = XAllocSizeHints();
	if (hints == nullptr)
		return false;
	long supplied = 0;
	// Setting the hints replaces the whole property, so the present ones, such as size limits, are
	// read first and written back. With none to read, clearing the flags leaves gravity as the one
	// valid field.
	if (!XGetWMNormalHints(x11.display, x11.window, hints, &supplied))
		hints->flags = 0;
	hints->flags |= PWinGravity;
	hints->win_gravity = useStatic ? StaticGravity : NorthWestGravity;
	XSetWMNormalHints(x11.display, x11.window, hints);
	XFree(hints);
	XFlush(x11.display);
	return true;
}


bool
X11MoveFrame(SDL_Window* window, int x, int y)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	XMoveWindow(x11.display, x11.window, x, y);
	XFlush(x11.display);
	return true;
}


bool
X11HasWindowManager(SDL_Window* window)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	long check = 0;
	return ReadLongs(x11.display, DefaultRootWindow(x11.display), "_NET_SUPPORTING_WM_CHECK",
		XA_WINDOW, &check, 1) && check != 0;
}


bool
X11Unminimize(SDL_Window* window, bool focus)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	// The WM_STATE property has a type of the same name, so this atom serves as the type.
	Atom wmState = XInternAtom(x11.display, "WM_STATE", False);
	long state = 0;
	if (!ReadLongs(x11.display, x11.window, "WM_STATE", wmState, &state, 1)
		|| state != IconicState)
		return false;
	// Mapping an iconic window asks the window manager for its normal state (ICCCM 4.1.4).
	XMapRaised(x11.display, x11.window);
	if (focus) {
		// The request goes to the root window with the substructure masks, since that is where a
		// window manager listens. The fields not set here stay zero.
		XEvent event {};
		event.xclient.type = ClientMessage;
		event.xclient.window = x11.window;
		event.xclient.message_type = XInternAtom(x11.display, "_NET_ACTIVE_WINDOW", False);
		event.xclient.format = 32;
		// From an application, at the time of the request that asked for it.
		event.xclient.data.l[0] = 1;
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(x11.display, DefaultRootWindow(x11.display), False,
			SubstructureRedirectMask | SubstructureNotifyMask, &event);
	}
	XFlush(x11.display);
	return true;
}


bool
X11FocusWithoutWindowManager(SDL_Window* window)
{
	X11Window x11;
	if (!GetX11Window(window, &x11) || X11HasWindowManager(window))
		return false;
	XWindowAttributes attributes;
	// XSetInputFocus() on a window that is not viewable raises a BadMatch error, which Xlib's
	// default handler answers by ending the program.
	if (!XGetWindowAttributes(x11.display, x11.window, &attributes)
		|| attributes.map_state != IsViewable)
		return false;
	XSetInputFocus(x11.display, x11.window, RevertToParent, CurrentTime);
	XFlush(x11.display);
	return true;
}


bool
X11SetWindowType(SDL_Window* window, const char* type)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	Atom value = XInternAtom(x11.display, type, False);
	XChangeProperty(x11.display, x11.window, XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE", False),
		XA_ATOM, 32, PropModeReplace, (unsigned char*)&value, 1);
	XFlush(x11.display);
	return true;
}


bool
X11DropGroupLeader(SDL_Window* window)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	XWMHints* hints = XGetWMHints(x11.display, x11.window);
	if (hints == nullptr)
		return false;
	// The cleared flag makes the field invalid; the other hints go back as they were read.
	hints->flags &= ~WindowGroupHint;
	hints->window_group = 0;
	XSetWMHints(x11.display, x11.window, hints);
	XFree(hints);
	XFlush(x11.display);
	return true;
}


bool
X11FrameExtents(SDL_Window* window, FrameExtents* extents)
{
	X11Window x11;
	if (!GetX11Window(window, &x11))
		return false;
	long values[4];
	if (!ReadLongs(x11.display, x11.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, values, 4))
		return false;
	// The property's order is left, right, top, bottom: 1, 1, 24, 2 means a title bar of 24 and a
	// lower edge of 2.
	extents->left = values[0];
	extents->right = values[1];
	extents->top = values[2];
	extents->bottom = values[3];
	return true;
}


BString
X11ResourceDatabase()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || strcmp(driver, "x11") != 0)
		return BString();
	// No window exists yet to reach SDL's own connection through; a short one of ours reads
	// the database as the server has it.
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return BString();
	// The string belongs to the connection, so it is copied before the connection closes.
	BString resources(XResourceManagerString(display));
	XCloseDisplay(display);
	return resources;
}


bool
X11PrimaryDisplay(Display* display, BRect* bounds, float* diagonalDpi)
{
	if (display == nullptr || getenv("SDL_VIDEO_X11_XRANDR") != nullptr)
		return false;
	int eventBase = 0;
	int errorBase = 0;
	// In: the version this code knows. Out: the one to use with the server, so 1.2 is refused
	// while 1.3 and 1.5 pass.
	int major = 1;
	int minor = 3;
	if (!XRRQueryExtension(display, &eventBase, &errorBase)
		|| !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3))
		return false;

	int defaultScreen = DefaultScreen(display);
	// None when no primary output is set; the first pass then finds nothing and the second
	// considers every output.
	RROutput primary = XRRGetOutputPrimary(display, RootWindow(display, defaultScreen));
	// The order SDL adds its displays in: the primary output of the default screen first,
	// then every other output of every screen.
	for (int primaryPass = 1; primaryPass >= 0; primaryPass--) {
		for (int screen = 0; screen < ScreenCount(display); screen++) {
			if (primaryPass && screen != defaultScreen)
				continue;
			// This asks for the configuration the server already has. The slower
			// XRRGetScreenResources(), which can probe the hardware, is used when that gives no
			// outputs.
			XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display,
				RootWindow(display, screen));
			if (resources == nullptr || resources->noutput == 0) {
				if (resources != nullptr)
					XRRFreeScreenResources(resources);
				resources = XRRGetScreenResources(display, RootWindow(display, screen));
				if (resources == nullptr)
					continue;
			}
			for (int i = 0; i < resources->noutput; i++) {
				RROutput output = resources->outputs[i];
				if ((primaryPass && output != primary)
					|| (!primaryPass && screen == defaultScreen && output == primary))
					continue;
				XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
				// An output without a CRTC shows no picture. One whose connection state is unknown
				// is still accepted.
				if (info == nullptr || info->crtc == 0 || info->connection == RR_Disconnected) {
					if (info != nullptr)
						XRRFreeOutputInfo(info);
					continue;
				}
				unsigned long millimetresWide = info->mm_width;
				unsigned long millimetresHigh = info->mm_height;
				XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc);
				XRRFreeOutputInfo(info);
				if (crtc == nullptr)
					continue;
				int width = int(crtc->width);
				int height = int(crtc->height);
				// BRect includes its right and bottom edges: 1920x1080 at (1920, 0) becomes (1920,
				// 0, 3839, 1079).
				bounds->Set(crtc->x, crtc->y, crtc->x + width - 1, crtc->y + height - 1);
				XRRFreeCrtcInfo(crtc);
				XRRFreeScreenResources(resources);
				*diagonalDpi = diagonal_dpi(width, height, millimetresWide, millimetresHigh);
				return true;
			}
			XRRFreeScreenResources(resources);
		}
	}
	return false;
}

}
