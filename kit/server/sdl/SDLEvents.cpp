// SDL events in the backend's terms: screen coordinates, kit buttons, keys and modifiers.

#include <SDLBackendPrivate.h>

#include <Keys.h>
#include <SDLX11.h>

#include <algorithm>
#include <cstring>

namespace BPrivate {

namespace {

// The character a key gives without modifiers in the current layout; 0 for keys without one.
uint32
RawCharacter(SDL_Keycode symbol)
{
	if ((symbol & SDLK_SCANCODE_MASK) != 0 || symbol < 0x20 || symbol == 0x7f
		|| symbol >= 0x110000)
		return 0;
	return uint32(symbol);
}


// Forgets the values up to the one given, if it is there; true when it was.
bool
ConsumePending(std::deque<BPoint>& pending, BPoint value)
{
	auto found = std::find(pending.begin(), pending.end(), value);
	if (found == pending.end())
		return false;
	pending.erase(pending.begin(), found + 1);
	return true;
}

}


// Some window managers (openbox) bring a window back from maximised off by its decorations'
// left and top, in one direction or the other, depending on how it was placed first: such a
// restore is put right here, once.
BackendEvent
SDLBackend::_FrameEvent(Window& window)
{
	bool maximized = (SDL_GetWindowFlags(window.window) & SDL_WINDOW_MAXIMIZED) != 0;
	if (window.maximized && !maximized)
		window.restoring = 4;
	window.maximized = maximized;
	if (!maximized && window.restoring > 0) {
		window.restoring--;
		FrameExtents extents = window.extentsKnown ? window.extents : _Extents(window);
		BPoint normal = window.normalFrame.LeftTop();
		BPoint offset(extents.left, extents.top);
		BPoint at = window.frame.LeftTop();
		if (offset != BPoint(0, 0) && (at == normal - offset || at == normal + offset)) {
			window.restoring = 0;
			window.frame.OffsetTo(normal);
			window.pendingPositions.push_back(normal);
			// SDL may still know the maximised window's decorations: the normal ones count.
			if (!X11MoveFrame(window.window, int(normal.x - extents.left),
					int(normal.y - extents.top)))
				_MoveSDL(window, normal);
		}
	}
	if (!maximized && (window.restoring == 0 || window.frame == window.normalFrame)) {
		window.normalFrame = window.frame;
		if (window.decorated && X11FrameExtents(window.window, &window.extents)) {
			window.extentsKnown = true;
			fExtents = window.extents;
			fExtentsKnown = true;
		}
	}

	BackendEvent event;
	event.type = BackendEvent::B_WINDOW_FRAME_CHANGED;
	event.window = window.id;
	event.where = fPointer;
	event.frame = window.frame;
	event.maximized = maximized;
	return event;
}


BackendEvent
SDLBackend::_PointerEvent(BackendEvent::Type type, Window* window, int x, int y)
{
	BackendEvent event;
	event.type = type;
	event.modifiers = ModifiersForSDL(SDL_GetModState());
	event.window = B_UNKNOWN_SERVER_WINDOW;
	event.where = fPointer;
	if (window != nullptr) {
		int windowX = 0;
		int windowY = 0;
		SDL_GetWindowPosition(window->window, &windowX, &windowY);
		event.where.Set(windowX + x, windowY + y);
		// Without a button held, SDL reports the pointer to the window it is over; while one is
		// held the pointer is captured and the server finds the window itself.
		if (fButtons == 0) {
			event.window = window->frame.Contains(event.where) ? window->id
				: B_NO_SERVER_WINDOW;
		}
	} else if (fDragWindow != nullptr) {
		// The drag image's window follows the pointer and has moved on since SDL made the event,
		// so its position plus the event's offset would be a step behind: ask for the pointer.
		int screenX = 0;
		int screenY = 0;
		_GlobalMouseState(&screenX, &screenY);
		event.where.Set(screenX, screenY);
	}
	fPointer = event.where;
	return event;
}


void
SDLBackend::_Translate(const SDL_Event& sdlEvent)
{
	switch (sdlEvent.type) {
		case SDL_MOUSEMOTION:
		{
			const SDL_MouseMotionEvent& motion = sdlEvent.motion;
			if (motion.which == SDL_TOUCH_MOUSEID)
				break;
			_Emit(_PointerEvent(BackendEvent::B_POINTER_MOVED, _FindSDL(motion.windowID),
				motion.x, motion.y));
			if (fOfferingDrag)
				fSelections->DragTo(int(fPointer.x), int(fPointer.y));
			break;
		}
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			_TranslateButton(sdlEvent.button, sdlEvent.type == SDL_MOUSEBUTTONDOWN);
			break;
		case SDL_MOUSEWHEEL:
		{
			const SDL_MouseWheelEvent& wheel = sdlEvent.wheel;
			if (wheel.which == SDL_TOUCH_MOUSEID)
				break;
			BackendEvent event;
			event.type = BackendEvent::B_WHEEL;
			event.where = fPointer;
			event.modifiers = ModifiersForSDL(SDL_GetModState());
			Window* window = _FindSDL(wheel.windowID);
			if (window != nullptr && fButtons == 0 && window->frame.Contains(fPointer))
				event.window = window->id;
			// SDL counts y away from the user, the kit towards.
			float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
			event.deltaX = wheel.preciseX * flip;
			event.deltaY = -wheel.preciseY * flip;
			_Emit(event);
			break;
		}
		case SDL_KEYDOWN:
		case SDL_KEYUP:
		{
			const SDL_KeyboardEvent& key = sdlEvent.key;
			BackendEvent event;
			event.type = sdlEvent.type == SDL_KEYDOWN ? BackendEvent::B_KEY_PRESSED
				: BackendEvent::B_KEY_RELEASED;
			event.key = KeyForScancode(key.keysym.scancode);
			event.rawChar = RawCharacter(key.keysym.sym);
			event.repeat = key.repeat != 0;
			event.modifiers = ModifiersForSDL(key.keysym.mod);
			event.where = fPointer;
			if (event.key != 0 || event.rawChar != 0)
				_Emit(event);
			break;
		}
		case SDL_TEXTINPUT:
		{
			BackendEvent event;
			event.type = BackendEvent::B_TEXT;
			event.modifiers = ModifiersForSDL(SDL_GetModState());
			static_assert(sizeof(event.text) >= sizeof(sdlEvent.text.text));
			memcpy(event.text, sdlEvent.text.text, sizeof(sdlEvent.text.text));
			event.text[sizeof(event.text) - 1] = '\0';
			_Emit(event);
			break;
		}
		case SDL_WINDOWEVENT:
			_TranslateWindowEvent(sdlEvent.window);
			break;
		case SDL_DISPLAYEVENT:
			_UpdateScreenFrame();
			break;
		case SDL_DROPBEGIN:
		case SDL_DROPTEXT:
		case SDL_DROPFILE:
		case SDL_DROPCOMPLETE:
			_TranslateDrop(sdlEvent.drop);
			break;
		default:
			break;
	}
}


// A drop from another program (SDL takes XDND text and file lists) becomes one B_SIMPLE_DATA
// message: "text/plain" (B_MIME_TYPE) for text, "refs" (B_STRING_TYPE, the paths) for files,
// delivered where the pointer is.
void
SDLBackend::_TranslateDrop(const SDL_DropEvent& drop)
{
	if (drop.type == SDL_DROPBEGIN || fForeignDrop == nullptr)
		fForeignDrop = std::make_shared<BMessage>(B_SIMPLE_DATA);
	if (drop.type == SDL_DROPTEXT && drop.file != nullptr)
		fForeignDrop->AddData("text/plain", B_MIME_TYPE, drop.file, strlen(drop.file), false);
	else if (drop.type == SDL_DROPFILE && drop.file != nullptr)
		fForeignDrop->AddString("refs", drop.file);
	if (drop.file != nullptr)
		SDL_free(drop.file);
	if (drop.type != SDL_DROPCOMPLETE)
		return;
	BackendEvent event;
	event.type = BackendEvent::B_FOREIGN_DROP;
	int x = 0;
	int y = 0;
	_GlobalMouseState(&x, &y);
	event.where.Set(x, y);
	fPointer = event.where;
	event.message = std::move(fForeignDrop);
	fForeignDrop = nullptr;
	_Emit(event);
}


void
SDLBackend::_TranslateWindowEvent(const SDL_WindowEvent& windowEvent)
{
	Window* window = _FindSDL(windowEvent.windowID);
	if (window == nullptr)
		return;
	BackendEvent event;
	event.window = window->id;
	event.where = fPointer;
	switch (windowEvent.event) {
		case SDL_WINDOWEVENT_CLOSE:
			event.type = BackendEvent::B_CLOSE_REQUESTED;
			_Emit(event);
			break;
		case SDL_WINDOWEVENT_MOVED:
		{
			// The frame the program asked for is known already; anything else is the user's.
			BPoint leftTop(windowEvent.data1 + window->border, windowEvent.data2 + window->border);
			if (ConsumePending(window->pendingPositions, leftTop)
				|| leftTop == window->frame.LeftTop())
				break;
			window->frame.OffsetTo(leftTop);
			_Emit(_FrameEvent(*window));
			break;
		}
		case SDL_WINDOWEVENT_SIZE_CHANGED:
		{
			// The surface is new after any change of size.
			BPoint size(windowEvent.data1 - 2 * window->border - 1,
				windowEvent.data2 - 2 * window->border - 1);
			if (!ConsumePending(window->pendingSizes, size)
				&& (size.x != window->frame.Width() || size.y != window->frame.Height())) {
				window->frame.right = window->frame.left + size.x;
				window->frame.bottom = window->frame.top + size.y;
				_Emit(_FrameEvent(*window));
			}
			_PresentAll(*window);
			break;
		}
		case SDL_WINDOWEVENT_EXPOSED:
			_PresentAll(*window);
			break;
		case SDL_WINDOWEVENT_MAXIMIZED:
		case SDL_WINDOWEVENT_RESTORED:
			// The frame may have changed with it already, or follows.
			_Emit(_FrameEvent(*window));
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
		{
			_ApplySizeLimits(*window);
			// The keyboard the program asked for is no news.
			bool asked = window->focusRequested != 0
				&& SDL_GetTicks() - window->focusRequested < 1000;
			window->focusRequested = 0;
			if (!asked) {
				event.type = BackendEvent::B_WINDOW_FOCUSED;
				_Emit(event);
			}
			break;
		}
		case SDL_WINDOWEVENT_LEAVE:
			if (fButtons == 0) {
				event.type = BackendEvent::B_POINTER_MOVED;
				event.window = B_NO_SERVER_WINDOW;
				event.modifiers = ModifiersForSDL(SDL_GetModState());
				_Emit(event);
			}
			break;
		default:
			break;
	}
}

}
