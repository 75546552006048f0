#ifndef _SDL_BACKEND_H
#define _SDL_BACKEND_H

#include <DisplayBackend.h>

#include <memory>

namespace BPrivate {

// The SDL2 backend: one SDL window per kit window on a real X11 or Wayland display. Windows of
// the no-border and bordered looks have no window manager frame (the bordered look gets its
// one-pixel line drawn into the window), floating feels stay on top, tooltips and pop-up menus
// use SDL's window kinds for them, and pixels reach the screen through the window surface, only
// the rectangles that changed. Text input is on, so that typed characters come from the keyboard
// layout and input methods.
//
// On the desktop. A window's frame is its content area, with or without a window manager:
// windows are created with static gravity, so that the window manager puts the decorations
// around the content where the frame says, and go back to north-west gravity once mapped, for
// which SDL's own moves compensate; the frames the window manager gives (moves, resizes,
// maximising) are reported back. A decorated window whose title bar would lie off every screen
// opens on the nearest one. Every window carries the program's icon, the splash screen and
// dialogs their window types (a dialog is transient for its parent), and no window names a
// group leader. Without a window manager the backend gives the keyboard itself. On X11 a thread
// of the backend's own holds the CLIPBOARD selection (UTF-8 text and HTML) and offers drags
// that leave the program's windows over XDND; drops from other programs (text, file lists)
// arrive as B_SIMPLE_DATA. On Wayland (not tried here) the compositor places windows where it
// likes, SDL2's clipboard carries the text without the HTML, drops arrive as far as SDL's
// Wayland driver reports them, and SDL2 has no drag source: drags stay inside the program.
//
// HiDPI. The backend works in device pixels and tells the server its scale (DisplayBackend::
// Scale), chosen at Init from the environment as ScaleFactor.h says: GLYPHRA_SCALE, GDK_SCALE,
// QT_SCALE_FACTOR, Xft.dpi, then the display's DPI. On X11 the X server does no scaling of its
// own, so that is all it takes. Tried under XWayland of weston 10 (headless, --scale=2): X
// windows reach the output pixel for pixel and nothing in the environment tells of the scale
// (no Xft.dpi, 96 dpi reported), so the user sets GLYPHRA_SCALE=2, which then gives the right
// size with sharp text; compositors that enlarge X windows themselves (and may set Xft.dpi)
// were not tried. With SDL's Wayland driver only GLYPHRA_SCALE counts, since the compositor
// enlarges windows of programs that do not declare their scale; Debian's SDL 2.26 crashed in
// SDL_Init on weston's headless output, so that path is untried.
//
// SDL needs its video calls on one thread: the backend is initialised on the thread that
// creates the server and its loop runs in DisplayServer::Run(); both should be the main thread.
std::unique_ptr<DisplayBackend> CreateSDLBackend();

}

#endif
