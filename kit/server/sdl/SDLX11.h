#ifndef _SDL_X11_H
#define _SDL_X11_H

// What the SDL backend does with Xlib where SDL2 has no call for it. Only the files of
// kit/server/sdl include this; it keeps the X11 types to SDLX11*.cpp. Every call does nothing
// and returns false when the window is not an X11 one (Wayland, another video driver).

#include <SDL.h>
#include <Rect.h>
#include <String.h>

struct _XDisplay;

namespace BPrivate {

struct FrameExtents;

// With static gravity (in WM_NORMAL_HINTS) the window manager puts the window's content, not
// its decorations, where the window was created: set before the window is first mapped, when
// nobody knows the decorations yet. Once it is mapped the window goes back to the usual
// north-west gravity, for which SDL's moves compensate the decorations.
bool X11UseStaticGravity(SDL_Window* window, bool useStatic);
// Moves the window's decorations (north-west gravity) to the screen point; for a move that
// must not depend on what SDL last heard of the decorations.
bool X11MoveFrame(SDL_Window* window, int x, int y);
// Whether a window manager runs on the window's display (_NET_SUPPORTING_WM_CHECK).
bool X11HasWindowManager(SDL_Window* window);
// Brings a minimised (iconic) window back and raises it, with focus also asking the window
// manager to activate it (_NET_ACTIVE_WINDOW); false when the window was not minimised.
bool X11Unminimize(SDL_Window* window, bool focus);
// Gives the window the keyboard where no window manager does it: without one, SDL's raise
// only raises. Nothing for a window that is not on the screen.
bool X11FocusWithoutWindowManager(SDL_Window* window);
// Tells the window manager what the window is for (_NET_WM_WINDOW_TYPE_SPLASH,
// _NET_WM_WINDOW_TYPE_DIALOG, ...: the name given); before it is mapped.
bool X11SetWindowType(SDL_Window* window, const char* type);
// SDL names a group leader window that does not exist (WM_HINTS); the hint is taken away.
bool X11DropGroupLeader(SDL_Window* window);
// Where the pointer is on the screen and which buttons are down (an SDL button mask), asked of
// the X server now. SDL_GetGlobalMouseState answers from a cache that only XInput2's raw
// events renew: while a button is held X may send none, and SDL keeps giving the point and
// buttons of the press.
bool X11GlobalPointer(SDL_Window* window, int* x, int* y, Uint32* buttons);
// The text of the X resource database of the display SDL uses (what xrdb loaded: Xft.dpi and
// the like), empty when there is none or the display is not an X11 one.
BString X11ResourceDatabase();
// The decorations the window manager put around the window (_NET_FRAME_EXTENTS).
bool X11FrameExtents(SDL_Window* window, FrameExtents* extents);

// What SDL's X11 driver makes its first display, found with RandR on a connection of the
// caller's (before SDL connects): the primary output of the default screen, else the first
// connected output with a CRTC. Its bounds on the screen, and its diagonal DPI as SDL computes
// it from the output's size in millimetres (0 when the output does not say). False where SDL
// would not take its displays from RandR 1.3 (the extension missing, SDL_VIDEO_X11_XRANDR
// set) or finds no such output: SDL has to be asked then.
bool X11PrimaryDisplay(_XDisplay* display, BRect* bounds, float* diagonalDpi);

}

#endif
