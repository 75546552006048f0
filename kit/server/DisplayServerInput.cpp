// Pointer input of the display server: routing, capture, transit, click counting, the wheel and
// the platform's window events.

#include <DisplayServer.h>

#include <DeviceScale.h>

#include <Keys.h>
#include <OS.h>
#include <ServerWindow.h>

#include <cmath>

namespace BPrivate {

namespace {

// Two presses are one double click when the second comes this soon after the first...
constexpr bigtime_t kDoubleClickTime = 500000;
// ... and at most this many pixels away from it, in x and in y.
constexpr float kDoubleClickDistance = 4;

}


void
DisplayServer::_HandleEvent(const BackendEvent& deviceEvent)
{
	// The backend's device pixels become the program's logical ones.
	BackendEvent scaled;
	if (fScale != 1.0f) {
		scaled = deviceEvent;
		scaled.where = logical_point(deviceEvent.where, fScale);
		if (deviceEvent.type == BackendEvent::B_WINDOW_FRAME_CHANGED)
			scaled.frame = logical_frame(deviceEvent.frame, fScale);
	}
	const BackendEvent& event = fScale != 1.0f ? scaled : deviceEvent;
	switch (event.type) {
		case BackendEvent::B_POINTER_MOVED:
			_HandlePointerMoved(event);
			break;
		case BackendEvent::B_BUTTON_DOWN:
			_HandleButtonDown(event);
			break;
		case BackendEvent::B_BUTTON_UP:
			_HandleButtonUp(event);
			break;
		case BackendEvent::B_WHEEL:
			_HandleWheel(event);
			break;
		case BackendEvent::B_KEY_PRESSED:
		case BackendEvent::B_KEY_RELEASED:
			_HandleKey(event);
			break;
		case BackendEvent::B_TEXT:
			_HandleText(event);
			break;
		case BackendEvent::B_CLOSE_REQUESTED:
		case BackendEvent::B_WINDOW_FRAME_CHANGED:
		case BackendEvent::B_WINDOW_FOCUSED:
			_HandleWindowEvent(event);
			break;
		case BackendEvent::B_FOREIGN_DROP:
			if (event.message != nullptr) {
				fPointer = event.where;
				ServerWindow* target = _WindowAt(event.where);
				if (target != nullptr && !_IsBlocked(target))
					_DeliverDrop(target, *event.message, BPoint(0, 0));
			}
			break;
	}
}


void
DisplayServer::GetMouse(BPoint* screenWhere, uint32* buttons) const
{
	std::lock_guard<std::mutex> lock(fLock);
	if (screenWhere != nullptr)
		*screenWhere = fPointer;
	if (buttons != nullptr)
		*buttons = fButtons;
}


uint32
DisplayServer::Modifiers() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fModifiers;
}


// The window a pointer event is over, or null; a window blocked by a modal one counts as none.
ServerWindow*
DisplayServer::_PointerTarget(const BackendEvent& event) const
{
	ServerWindow* window = nullptr;
	if (event.window == B_UNKNOWN_SERVER_WINDOW)
		window = _WindowAt(event.where);
	else if (event.window != B_NO_SERVER_WINDOW) {
		window = _Find(event.window);
		if (window != nullptr && window->hidden)
			window = nullptr;
	}
	if (window != nullptr && _IsBlocked(window))
		return nullptr;
	return window;
}


BMessage*
DisplayServer::_MouseMessage(uint32 what, const ServerWindow* window, bigtime_t when) const
{
	BMessage* message = new BMessage(what);
	message->AddInt64("when", when);
	message->AddPoint("where", fPointer - window->frame.LeftTop());
	message->AddPoint("screen_where", fPointer);
	message->AddInt32("buttons", int32(fButtons));
	message->AddInt32("modifiers", int32(fModifiers));
	return message;
}


void
DisplayServer::_SendMoved(ServerWindow* window, int32 transit, bigtime_t when)
{
	BMessage* message = _MouseMessage(B_MOUSE_MOVED, window, when);
	message->AddInt32("be:transit", transit);
	if (fDrag)
		message->AddMessage("be:drag_message", &_DragMessage());
	_Post(window, message);
}


// Moves the hover state to the window now under the pointer: the one left hears that the
// pointer exited, the one entered that it entered, an unchanged one that the pointer is inside.
void
DisplayServer::_UpdateHover(ServerWindow* under, bigtime_t when)
{
	if (fHover == under) {
		if (under != nullptr)
			_SendMoved(under, under->pointerInside ? B_INSIDE_VIEW : B_ENTERED_VIEW, when);
		if (under != nullptr)
			under->pointerInside = true;
		return;
	}
	if (fHover != nullptr && fHover->pointerInside) {
		fHover->pointerInside = false;
		_SendMoved(fHover, B_EXITED_VIEW, when);
	}
	fHover = under;
	if (under != nullptr) {
		under->pointerInside = true;
		_SendMoved(under, B_ENTERED_VIEW, when);
	}
}


void
DisplayServer::_HandlePointerMoved(const BackendEvent& event)
{
	fPointer = event.where;
	fModifiers = event.modifiers;
	// A press that the pointer carried away from its spot was a drag, not a click: the next
	// press starts a new count, however soon it comes.
	if (fButtons != 0
		&& (fabsf(event.where.x - fLastClickWhere.x) > kDoubleClickDistance
			|| fabsf(event.where.y - fLastClickWhere.y) > kDoubleClickDistance))
		fLastClickWindow = B_NO_SERVER_WINDOW;
	ServerWindow* under = _PointerTarget(event);
	if (fDrag)
		_MoveDrag();
	if (fCapture != nullptr && !fDrag) {
		bool inside = under == fCapture;
		int32 transit = inside
			? (fCapture->pointerInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
			: (fCapture->pointerInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
		fCapture->pointerInside = inside;
		_SendMoved(fCapture, transit, event.when);
		return;
	}
	_UpdateHover(under, event.when);
}


void
DisplayServer::_HandleButtonDown(const BackendEvent& event)
{
	bool firstButton = fButtons == 0;
	bool moved = event.where != fPointer;
	fPointer = event.where;
	fModifiers = event.modifiers;
	ServerWindow* under = _PointerTarget(event);

	if (firstButton) {
		// The window under the press hears about the pointer first, as it would have from a
		// move to this spot.
		if (fCapture == nullptr && (moved || fHover != under))
			_UpdateHover(under, event.when);
		fButtons |= event.button;
		if (under == nullptr) {
			// A press on a window behind a modal one brings the modal window forward.
			ServerWindow* behind = event.window == B_UNKNOWN_SERVER_WINDOW
				? _WindowAt(event.where) : _Find(event.window);
			ServerWindow* modal = _TopModal();
			if (behind != nullptr && modal != nullptr && _IsBlocked(behind)) {
				_BringToFront(modal);
				_RaiseInBackend(modal, _CanActivate(modal));
				if (_CanActivate(modal))
					_SetActive(modal);
			}
			return;
		}
		fCapture = under;
		bool activate = _CanActivate(under);
		bool inFront = false;
		for (ServerWindow* window : fStack) {
			if (_Layer(window) <= _Layer(under)) {
				inFront = window == under;
				break;
			}
		}
		if (!inFront || (activate && fActive != under)) {
			_BringToFront(under);
			_RaiseInBackend(under, activate);
		}
		if (activate)
			_SetActive(under);
	} else
		fButtons |= event.button;

	ServerWindow* target = fCapture != nullptr ? fCapture : under;
	if (target == nullptr)
		return;

	bool sameSpot = fabsf(event.where.x - fLastClickWhere.x) <= kDoubleClickDistance
		&& fabsf(event.where.y - fLastClickWhere.y) <= kDoubleClickDistance;
	if (target->id == fLastClickWindow && event.button == fLastClickButton
		&& event.when >= fLastClickTime && event.when - fLastClickTime <= kDoubleClickTime
		&& sameSpot)
		fClicks++;
	else
		fClicks = 1;
	fLastClickWindow = target->id;
	fLastClickButton = event.button;
	fLastClickTime = event.when;
	fLastClickWhere = event.where;

	BMessage* message = _MouseMessage(B_MOUSE_DOWN, target, event.when);
	message->AddInt32("clicks", fClicks);
	_Post(target, message);
}


void
DisplayServer::_HandleButtonUp(const BackendEvent& event)
{
	fPointer = event.where;
	fModifiers = event.modifiers;
	fButtons &= ~event.button;
	ServerWindow* under = _PointerTarget(event);
	ServerWindow* target = fCapture != nullptr ? fCapture : under;
	if (target != nullptr)
		_Post(target, _MouseMessage(B_MOUSE_UP, target, event.when));
	if (fButtons != 0)
		return;

	if (fDrag)
		_FinishDrag(event.when);
	if (fCapture != nullptr) {
		if (!fDrag)
			fHover = fCapture->pointerInside ? fCapture : nullptr;
		fCapture = nullptr;
	}
	if (fHover != under)
		_UpdateHover(under, event.when);
}


void
DisplayServer::_HandleWheel(const BackendEvent& event)
{
	fModifiers = event.modifiers;
	ServerWindow* target = fCapture != nullptr ? fCapture : _PointerTarget(event);
	if (target == nullptr)
		return;
	BMessage* message = new BMessage(B_MOUSE_WHEEL_CHANGED);
	message->AddInt64("when", event.when);
	message->AddFloat("be:wheel_delta_x", event.deltaX);
	message->AddFloat("be:wheel_delta_y", event.deltaY);
	message->AddInt32("modifiers", int32(fModifiers));
	_Post(target, message);
}


void
DisplayServer::_HandleWindowEvent(const BackendEvent& event)
{
	ServerWindow* window = _Find(event.window);
	if (window == nullptr)
		return;
	switch (event.type) {
		case BackendEvent::B_CLOSE_REQUESTED:
		{
			if ((window->flags & B_NOT_CLOSABLE) != 0 || _IsBlocked(window))
				return;
			BMessage* message = new BMessage(B_QUIT_REQUESTED);
			message->AddInt64("when", event.when);
			_Post(window, message);
			break;
		}
		case BackendEvent::B_WINDOW_FRAME_CHANGED:
		{
			// What the user may not change is put back.
			BRect frame = event.frame;
			BRect old = window->frame;
			if ((window->flags & B_NOT_MOVABLE) != 0)
				frame.OffsetTo(old.LeftTop());
			if ((window->flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0)
				frame.right = frame.left + old.Width();
			if ((window->flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0)
				frame.bottom = frame.top + old.Height();
			// A corrected frame goes back to the backend, which holds the user's one.
			window->maximized = event.maximized;
			_ApplyFrame(window, frame, frame == event.frame);
			break;
		}
		case BackendEvent::B_WINDOW_FOCUSED:
		{
			if (_CanActivate(window)) {
				_BringToFront(window);
				_RaiseInBackend(window, false);
				_SetActive(window);
			} else if (_IsBlocked(window)) {
				ServerWindow* modal = _TopModal();
				_BringToFront(modal);
				_RaiseInBackend(modal, _CanActivate(modal));
				if (_CanActivate(modal))
					_SetActive(modal);
			}
			break;
		}
		default:
			break;
	}
}

}
