#ifndef _SDL_LIBRARY_H
#define _SDL_LIBRARY_H

// SDL2 is loaded when the display is first connected, not with the program: through its sound,
// Wayland and D-Bus libraries it brings about fifty shared libraries, which took 6 to 8 ms of
// every start before main() ran, on one core. Loaded on the connecting thread, that time goes
// by while the other start-up threads read the fonts. The SDL calls of kit/server/sdl are
// defined in SDLLibrary.cpp and go to the library loaded there.

#include <String.h>

namespace BPrivate {

// Loads SDL2 and finds every call the backend makes, once for the process; whether it could,
// and otherwise why not in `error`. No SDL call may come before it has succeeded.
bool LoadSDLLibrary(BString* error);

}

#endif
