/*
 * Stands between the backend and SDL2: it defines the SDL functions listed in SDL_CALLS and
 * forwards them to pointers found with dlopen() and dlsym(). The list is expanded three times,
 * into the members of Calls, the lookups in Load() and the function definitions at the end, so a
 * new call needs one entry there. LoadSDLLibrary() runs Load() once and reports its result. The
 * forwarders do not test their pointer, which is null until that load has succeeded.
 */
#include <SDLLibrary.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <mutex>

#include <dlfcn.h>

// Every SDL call of the backend: its name, its parameters and its arguments.
#define SDL_CALLS(CALL) \
	CALL(SDL_ConvertPixels, (int width, int height, Uint32 src_format, const void* src, \
		int src_pitch, Uint32 dst_format, void* dst, int dst_pitch), \
		(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch)) \
	CALL(SDL_CreateRGBSurfaceWithFormatFrom, (void* pixels, int width, int height, int depth, \
		int pitch, Uint32 format), (pixels, width, height, depth, pitch, format)) \
	CALL(SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), \
		(title, x, y, w, h, flags)) \
	CALL(SDL_DestroyWindow, (SDL_Window* window), (window)) \
	CALL(SDL_FillRects, (SDL_Surface* dst, const SDL_Rect* rects, int count, Uint32 color), \
		(dst, rects, count, color)) \
	CALL(SDL_FreeSurface, (SDL_Surface* surface), (surface)) \
	CALL(SDL_GetClipboardText, (void), ()) \
	CALL(SDL_GetCurrentVideoDriver, (void), ()) \
	CALL(SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect)) \
	CALL(SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi), \
		(displayIndex, ddpi, hdpi, vdpi)) \
	CALL(SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect)) \
	CALL(SDL_GetError, (void), ()) \
	CALL(SDL_GetGlobalMouseState, (int* x, int* y), (x, y)) \
	CALL(SDL_GetModState, (void), ()) \
	CALL(SDL_GetMouseFocus, (void), ()) \
	CALL(SDL_GetMouseState, (int* x, int* y), (x, y)) \
	CALL(SDL_GetNumVideoDisplays, (void), ()) \
	CALL(SDL_GetTicks, (void), ()) \
	CALL(SDL_GetWindowFlags, (SDL_Window* window), (window)) \
	CALL(SDL_GetWindowFromID, (Uint32 id), (id)) \
	CALL(SDL_GetWindowPosition, (SDL_Window* window, int* x, int* y), (window, x, y)) \
	CALL(SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h)) \
	CALL(SDL_GetWindowSurface, (SDL_Window* window), (window)) \
	CALL(SDL_GetWindowWMInfo, (SDL_Window* window, SDL_SysWMinfo* info), (window, info)) \
	CALL(SDL_HideWindow, (SDL_Window* window), (window)) \
	CALL(SDL_Init, (Uint32 flags), (flags)) \
	CALL(SDL_LockSurface, (SDL_Surface* surface), (surface)) \
	CALL(SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b), \
		(format, r, g, b)) \
	CALL(SDL_MaximizeWindow, (SDL_Window* window), (window)) \
	CALL(SDL_PollEvent, (SDL_Event* event), (event)) \
	CALL(SDL_PushEvent, (SDL_Event* event), (event)) \
	CALL(SDL_Quit, (void), ()) \
	CALL(SDL_QuitSubSystem, (Uint32 flags), (flags)) \
	CALL(SDL_RaiseWindow, (SDL_Window* window), (window)) \
	CALL(SDL_RegisterEvents, (int numevents), (numevents)) \
	CALL(SDL_RestoreWindow, (SDL_Window* window), (window)) \
	CALL(SDL_SetClipboardText, (const char* text), (text)) \
	CALL(SDL_SetHint, (const char* name, const char* value), (name, value)) \
	CALL(SDL_SetWindowBordered, (SDL_Window* window, SDL_bool bordered), (window, bordered)) \
	CALL(SDL_SetWindowIcon, (SDL_Window* window, SDL_Surface* icon), (window, icon)) \
	CALL(SDL_SetWindowMaximumSize, (SDL_Window* window, int max_w, int max_h), \
		(window, max_w, max_h)) \
	CALL(SDL_SetWindowMinimumSize, (SDL_Window* window, int min_w, int min_h), \
		(window, min_w, min_h)) \
	CALL(SDL_SetWindowModalFor, (SDL_Window* modal_window, SDL_Window* parent_window), \
		(modal_window, parent_window)) \
	CALL(SDL_SetWindowPosition, (SDL_Window* window, int x, int y), (window, x, y)) \
	CALL(SDL_SetWindowResizable, (SDL_Window* window, SDL_bool resizable), \
		(window, resizable)) \
	CALL(SDL_SetWindowSize, (SDL_Window* window, int w, int h), (window, w, h)) \
	CALL(SDL_SetWindowTitle, (SDL_Window* window, const char* title), (window, title)) \
	CALL(SDL_ShowWindow, (SDL_Window* window), (window)) \
	CALL(SDL_StartTextInput, (void), ()) \
	CALL(SDL_StopTextInput, (void), ()) \
	CALL(SDL_UnlockSurface, (SDL_Surface* surface), (surface)) \
	CALL(SDL_UpdateWindowSurface, (SDL_Window* window), (window)) \
	CALL(SDL_UpdateWindowSurfaceRects, (SDL_Window* window, const SDL_Rect* rects, \
		int numrects), (window, rects, numrects)) \
	CALL(SDL_WaitEvent, (SDL_Event* event), (event)) \
	CALL(SDL_WaitEventTimeout, (SDL_Event* event, int timeout), (event, timeout)) \
	CALL(SDL_free, (void* mem), (mem)) \
	CALL(SDL_memset, (void* dst, int c, size_t len), (dst, c, len))

namespace {

// The library's entry points, each of the type its declaration in SDL's headers gives.
struct Calls {
// decltype does not evaluate its operand, so this takes the SDL function's type without calling it
// or needing it linked. The :: is needed because the member has the same name as the function.
#define SDL_CALL_POINTER(name, parameters, arguments) decltype(&::name) name { nullptr };
	SDL_CALLS(SDL_CALL_POINTER)
#undef SDL_CALL_POINTER
};

// Load() writes the table once and no lock guards the reads, so a thread's SDL calls must come
// after a LoadSDLLibrary() that returned true, in that thread or in one it is synchronised with.
Calls sCalls;
std::once_flag sLoadOnce;
bool sLoaded = false;
BString sLoadError;


void
Load()
{
	// Debian's name of the library, as its package installs it for programs.
	void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
	if (library == nullptr) {
		// dlerror() may return null, which must not reach the %s.
		const char* reason = dlerror();
		sLoadError.SetToFormat("cannot load SDL2: %s", reason != nullptr ? reason : "unknown");
		return;
	}
	// Filled as a local first, so that a library lacking one entry point leaves sCalls untouched,
	// with its pointers still null.
	Calls calls;
	// Keeps the first missing name in list order: without SDL_GetWindowFlags and SDL_free, the
	// message names SDL_GetWindowFlags.
	const char* missing = nullptr;
#define SDL_CALL_FIND(name, parameters, arguments) \
	calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name)); \
	if (calls.name == nullptr && missing == nullptr) \
		missing = #name;
	SDL_CALLS(SDL_CALL_FIND)
#undef SDL_CALL_FIND
	if (missing != nullptr) {
		sLoadError.SetToFormat("the SDL2 library is too old: it has no %s", missing);
		dlclose(library);
		return;
	}
	// The library stays loaded for the rest of the process.
	sCalls = calls;
	sLoaded = true;
}

}	// namespace


bool
BPrivate::LoadSDLLibrary(BString* error)
{
	// Threads that arrive while Load() runs wait here for its end. Load() returns normally on
	// failure too, so the flag counts as used and a failed load is not tried again in this
	// process.
	std::call_once(sLoadOnce, Load);
	// A later caller gets the reason recorded by that one attempt; on success `error` is left as
	// it was.
	if (!sLoaded && error != nullptr)
		*error = sLoadError;
	return sLoaded;
}


// The SDL calls themselves, as SDL's headers declare them; each goes to the loaded library.
#define SDL_CALL_DEFINE(name, parameters, arguments) \
	extern "C" auto SDLCALL name parameters -> decltype(::name arguments) \
	{ \
		return sCalls.name arguments; \
	}
// For SDL_GetWindowSize this gives a function that returns sCalls.SDL_GetWindowSize(window, w, h).
// The return type comes from the header's declaration, and C++ allows returning a void expression,
// so calls with and without a result share one macro.
SDL_CALLS(SDL_CALL_DEFINE)
#undef SDL_CALL_DEFINE
