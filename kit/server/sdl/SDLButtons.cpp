// The pointer's buttons as the display has them, for the releases and presses that SDL's events
// miss.

#include <SDLBackendPrivate.h>

#include <Keys.h>
#include <SDLX11.h>

namespace BPrivate {

namespace {

constexpr uint32 kButtons[] = { B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON,
	B_TERTIARY_MOUSE_BUTTON };


// Kit buttons for an SDL button mask.
uint32
ButtonsForSDLMask(Uint32 mask)
{
	uint32 buttons = 0;
	if ((mask & SDL_BUTTON_LMASK) != 0)
		buttons |= B_PRIMARY_MOUSE_BUTTON;
	if ((mask & SDL_BUTTON_RMASK) != 0)
		buttons |= B_SECONDARY_MOUSE_BUTTON;
	if ((mask & SDL_BUTTON_MMASK) != 0)
		buttons |= B_TERTIARY_MOUSE_BUTTON;
	return buttons;
}


uint32
ButtonForSDL(Uint8 button)
{
	switch (button) {
		case SDL_BUTTON_LEFT: return B_PRIMARY_MOUSE_BUTTON;
		case SDL_BUTTON_RIGHT: return B_SECONDARY_MOUSE_BUTTON;
		case SDL_BUTTON_MIDDLE: return B_TERTIARY_MOUSE_BUTTON;
		default: return 0;
	}
}


uint32
SDLButtons()
{
	return ButtonsForSDLMask(SDL_GetMouseState(nullptr, nullptr));
}

}


Uint32
SDLBackend::_GlobalMouseState(int* x, int* y) const
{
	Uint32 buttons = 0;
	for (const auto& entry : fWindows) {
		if (entry.second.window != nullptr)
			return X11GlobalPointer(entry.second.window, x, y, &buttons) ? buttons
				: SDL_GetGlobalMouseState(x, y);
	}
	return SDL_GetGlobalMouseState(x, y);
}


bool
SDLBackend::_WatchesButtons() const
{
	// A stale button matters only for a press on one of the program's windows.
	return fButtons != 0 || (fStaleButtons != 0 && SDL_GetMouseFocus() != nullptr);
}


void
SDLBackend::_TranslateButton(const SDL_MouseButtonEvent& press, bool down)
{
	uint32 button = ButtonForSDL(press.button);
	if (button == 0 || press.which == SDL_TOUCH_MOUSEID)
		return;
	BackendEvent event = _PointerEvent(down ? BackendEvent::B_BUTTON_DOWN
		: BackendEvent::B_BUTTON_UP, _FindSDL(press.windowID), press.x, press.y);
	event.button = button;
	if (down) {
		fStaleButtons &= ~button;
		// Reported already by _CheckButtons.
		if ((fButtons & button) != 0)
			return;
		fButtons |= button;
		_Emit(event);
		return;
	}

	event.window = B_UNKNOWN_SERVER_WINDOW;
	if ((fButtons & button) == 0) {
		// SDL dropped this release's press (the button was stale): a click the program would
		// otherwise never hear of. Any other release of a button not held was reported before.
		if ((fStaleButtons & button) == 0)
			return;
		fStaleButtons &= ~button;
		BackendEvent pressed = event;
		pressed.type = BackendEvent::B_BUTTON_DOWN;
		_Emit(pressed);
		_Emit(event);
		return;
	}
	fButtons &= ~button;
	_Emit(event);
}


// Brings fButtons and the pointer in line with the display. A button that the display has up
// while the backend holds it was released where no event reached the program: its release is
// reported here, at the pointer's real position, so that every loop that polls the pointer
// (drags, scroll bars, menus) ends. A press that SDL dropped because it still counted the
// button as held is reported here too, while the button is down.
void
SDLBackend::_CheckButtons()
{
	fLastButtonCheck = SDL_GetTicks();
	int x = 0;
	int y = 0;
	uint32 real = ButtonsForSDLMask(_GlobalMouseState(&x, &y));
	// The display answers after every event it sent before: a release on its way is in SDL's
	// queue now. Those events come first.
	SDL_Event sdlEvent;
	while (SDL_PollEvent(&sdlEvent))
		_TranslateQueued(sdlEvent);
	uint32 seen = SDLButtons();
	fStaleButtons &= seen;

	BackendEvent event;
	event.window = B_UNKNOWN_SERVER_WINDOW;
	event.where.Set(x, y);
	event.modifiers = ModifiersForSDL(SDL_GetModState());

	// While a button is held, X may send no motion from outside the windows either.
	if (fButtons != 0 && event.where != fPointer) {
		event.type = BackendEvent::B_POINTER_MOVED;
		_Emit(event);
		fPointer = event.where;
	}

	for (uint32 button : kButtons) {
		if ((real & button) != 0)
			continue;
		if ((fButtons & button) != 0) {
			fButtons &= ~button;
			if ((seen & button) != 0)
				fStaleButtons |= button;
			event.type = BackendEvent::B_BUTTON_UP;
			event.button = button;
			fPointer = event.where;
			_Emit(event);
		}
	}

	if (SDL_GetMouseFocus() == nullptr)
		return;
	for (uint32 button : kButtons) {
		if ((fStaleButtons & button) != 0 && (real & button) != 0) {
			fStaleButtons &= ~button;
			fButtons |= button;
			event.type = BackendEvent::B_BUTTON_DOWN;
			event.button = button;
			fPointer = event.where;
			_Emit(event);
		}
	}
}

}
