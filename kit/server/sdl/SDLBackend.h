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
// layout and input methods. The clipboard is SDL's.
//
// SDL needs its video calls on one thread: the backend is initialised on the thread that
// creates the server and its loop runs in DisplayServer::Run(); both should be the main thread.
std::unique_ptr<DisplayBackend> CreateSDLBackend();

}

#endif
