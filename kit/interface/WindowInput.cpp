// BWindow: mouse, keys, drops, pulses and activation handed to the views; shortcuts and
// keyboard navigation.

#include <Window.h>

#include <Application.h>
#include <Keys.h>
#include <Message.h>
#include <View.h>
#include <ViewPrivate.h>
#include <WindowRoot.h>

#include <cctype>
#include <cstring>

using namespace BPrivate;


namespace {

// The modifiers that tell shortcuts apart, besides the command key they all need.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY | B_CONTROL_KEY | B_MENU_KEY;


// Lower-cases ASCII keys, so 'Q' (81) and 'q' (113) name the same shortcut. Keys from 128 up pass
// unchanged, since tolower is defined only for unsigned char values and EOF. Storing and looking
// up both go through here and must keep agreeing.
uint32
ShortcutKey(uint32 key)
{
	return key < 128 ? uint32(tolower(int(key))) : key;
}

}


// Hands a press or release first to the view under the pointer, then to the views whose pointer
// mask asks for it. Moves branch off to _HandleMouseMoved, but only after fLastPointer is
// recorded, which _HandleWheel relies on.
void
BWindow::_HandleMouse(BMessage* message)
{
	BPoint where;
	message->FindPoint("where", &where);
	fLastPointer = where;
	BView* top = fRoot->TopView();

	if (message->what == B_MOUSE_MOVED) {
		_HandleMouseMoved(message, where);
		return;
	}

	BView* under = top->_ViewAt(where);
	int32 underToken = under != nullptr ? under->_Token() : -1;
	// Views and their tokens are gathered before any hook runs, because a hook may remove or
	// delete views. Further down, a gathered pointer is used only after _StillHere has accepted
	// its token.
	std::vector<BView*> masked;
	_CollectMaskViews(top, &masked);
	std::vector<int32> maskedTokens;
	for (BView* view : masked)
		maskedTokens.push_back(view->_Token());

	bool down = message->what == B_MOUSE_DOWN;
	// Hooks get the view's own coordinates: (120, 80) in the window becomes (20, 30) for a view
	// whose root origin is (100, 50).
	if (under != nullptr) {
		if (down)
			under->MouseDown(where - under->_RootOrigin());
		else
			under->MouseUp(where - under->_RootOrigin());
	}
	for (size_t i = 0; i < masked.size(); i++) {
		// The view under the pointer has had this event already, so its own mask must not bring a
		// second call.
		if (maskedTokens[i] == underToken || !_StillHere(maskedTokens[i]))
			continue;
		BView* view = masked[i];
		if (down)
			view->MouseDown(where - view->_RootOrigin());
		else
			view->MouseUp(where - view->_RootOrigin());
	}

	if (!down) {
		// Masks set with SetMouseEventMask last until the buttons are up.
		int32 buttons = 0;
		message->FindInt32("buttons", &buttons);
		// A release that leaves another button down keeps the masks. Without a "buttons" field the
		// value stays 0 and they are cleared.
		if (buttons == 0) {
			std::vector<BView*> stack { top };
			while (!stack.empty()) {
				BView* view = stack.back();
				stack.pop_back();
				view->_ClearTemporaryEventMask();
				for (BView* child : view->fChildren)
					stack.push_back(child);
			}
		}
	}
}


// Works out the transit codes by comparing the view now under the pointer with fMouseView, the one
// remembered from the previous move.
void
BWindow::_HandleMouseMoved(BMessage* message, BPoint where)
{
	BView* top = fRoot->TopView();
	int32 transit = B_INSIDE_VIEW;
	message->FindInt32("be:transit", &transit);
	BMessage dragged;
	const BMessage* dragMessage = nullptr;
	if (message->FindMessage("be:drag_message", &dragged) == B_OK)
		dragMessage = &dragged;

	BView* under = nullptr;
	// When the pointer has left the window, under stays null, so the last view still gets its
	// B_EXITED_VIEW and fMouseView becomes null.
	if (transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW)
		under = top->_ViewAt(where);
	int32 underToken = under != nullptr ? under->_Token() : -1;
	BView* last = fMouseView;
	int32 lastToken = last != nullptr ? last->_Token() : -1;

	std::vector<BView*> masked;
	_CollectMaskViews(top, &masked);
	std::vector<int32> maskedTokens;
	for (BView* view : masked)
		maskedTokens.push_back(view->_Token());

	if (last != under) {
		// Set before the hooks run: if one of them removes the new view, ViewDetached can still
		// clear fMouseView. Set afterwards, it could keep pointing to a deleted view.
		fMouseView = under;
		if (last != nullptr)
			last->MouseMoved(where - last->_RootOrigin(), B_EXITED_VIEW, dragMessage);
		if (under != nullptr && _StillHere(underToken))
			under->MouseMoved(where - under->_RootOrigin(), B_ENTERED_VIEW, dragMessage);
	} else if (under != nullptr)
		under->MouseMoved(where - under->_RootOrigin(), B_INSIDE_VIEW, dragMessage);

	for (size_t i = 0; i < masked.size(); i++) {
		int32 token = maskedTokens[i];
		// The views just left and just entered were told above; a second call here would
		// contradict their transit code.
		if (token == underToken || token == lastToken || !_StillHere(token))
			continue;
		BView* view = masked[i];
		uint32 viewTransit = view->_RootFrame().Contains(where) ? B_INSIDE_VIEW : B_OUTSIDE_VIEW;
		view->MouseMoved(where - view->_RootOrigin(), viewTransit, dragMessage);
	}
}


// Appends to the list parents first, and tests only the B_POINTER_EVENTS bit, so a mask without it
// does not count.
void
BWindow::_CollectMaskViews(BView* view, std::vector<BView*>* views)
{
	if ((view->_PointerMask() & B_POINTER_EVENTS) != 0)
		views->push_back(view);
	for (BView* child : view->fChildren)
		_CollectMaskViews(child, views);
}


// A mouse or key message addressed to a view (a press one view passes on to another, say):
// "where" is in window coordinates, as the server sends it.
bool
BWindow::_DispatchToView(BMessage* message, BView* view)
{
	BPoint where;
	message->FindPoint("where", &where);
	where -= view->_RootOrigin();
	switch (message->what) {
		case B_MOUSE_DOWN:
			view->MouseDown(where);
			return true;
		case B_MOUSE_UP:
			view->MouseUp(where);
			return true;
		case B_MOUSE_MOVED:
		{
			BMessage dragged;
			bool dragging = message->FindMessage("be:drag_message", &dragged) == B_OK;
			// The transit is fixed because a forwarded move neither reads nor changes fMouseView.
			view->MouseMoved(where, B_INSIDE_VIEW, dragging ? &dragged : nullptr);
			return true;
		}
		case B_KEY_DOWN:
		case B_KEY_UP:
		{
			const char* bytes = nullptr;
			// A key message without its bytes counts as not handled, and the view is not called.
			if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
				return false;
			if (message->what == B_KEY_DOWN)
				view->KeyDown(bytes, int32(strlen(bytes)));
			else
				view->KeyUp(bytes, int32(strlen(bytes)));
			return true;
		}
	}
	return false;
}


void
BWindow::_HandleWheel(BMessage* message)
{
	BView* target = fRoot->TopView()->_ViewAt(fLastPointer);
	// Over bare window area the hit is the top view, which is no real target, so the focus view
	// gets the wheel instead.
	if (target == nullptr || target == fRoot->TopView())
		target = fFocus;
	if (target != nullptr)
		target->MessageReceived(message);
	else
		MessageReceived(message);
}


// The order decides who wins: shortcuts, then Escape for B_CLOSE_ON_ESCAPE windows, then the focus
// view, then the window's own Tab and Enter. Key releases skip the first two steps.
void
BWindow::_HandleKey(BMessage* message)
{
	const char* bytes = nullptr;
	// A key without text still reaches the focus view, as an empty string of length 0.
	if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
		bytes = "";
	int32 numBytes = int32(strlen(bytes));
	bool down = message->what == B_KEY_DOWN;

	if (down) {
		if (_HandleShortcut(message))
			return;
		if (numBytes == 1 && bytes[0] == B_ESCAPE && (fFlags & B_CLOSE_ON_ESCAPE) != 0) {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
	}

	if (fFocus != nullptr) {
		if (down)
			fFocus->KeyDown(bytes, numBytes);
		else
			fFocus->KeyUp(bytes, numBytes);
		return;
	}
	if (!down || numBytes != 1)
		return;
	if (bytes[0] == B_TAB) {
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		_Navigate((modifiers & B_SHIFT_KEY) != 0);
	} else if (bytes[0] == B_ENTER && fDefaultButtonView != nullptr)
		fDefaultButtonView->KeyDown(bytes, numBytes);
}


// Returns true when the key is used up, which keeps it from the focus view.
bool
BWindow::_HandleShortcut(BMessage* message)
{
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	if ((modifiers & B_COMMAND_KEY) == 0)
		return false;
	int32 rawChar = 0;
	message->FindInt32("raw_char", &rawChar);
	// Falls back to the first byte of the key's text when the message has no raw character.
	if (rawChar == 0) {
		const char* bytes = nullptr;
		if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr)
			rawChar = uint8(bytes[0]);
	}
	uint32 key = ShortcutKey(uint32(rawChar));
	uint32 wanted = uint32(modifiers) & kShortcutModifiers;

	// Added shortcuts are searched before the built-in keys, so they can replace Ctrl-Q and
	// Ctrl-W. A match uses up the key even when its target has no looper and nothing is posted.
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key != key || (shortcut.modifiers & kShortcutModifiers) != wanted)
			continue;
		BHandler* target = shortcut.target;
		if (target == nullptr)
			PostMessage(shortcut.message.get(), this);
		else if (BLooper* looper = target->Looper())
			looper->PostMessage(shortcut.message.get(), target);
		return true;
	}
	// The built-in keys need the command key alone: Ctrl-Shift-Q ends here, unhandled, unless it
	// was added as a shortcut.
	if (wanted != 0)
		return false;
	if (key == 'q') {
		if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
	if (key == 'w' && (fFlags & B_NOT_CLOSABLE) == 0) {
		PostMessage(B_QUIT_REQUESTED);
		return true;
	}
	return false;
}


void
BWindow::_HandleDrop(BMessage* message)
{
	// The drop point is in screen coordinates, while _ViewAt expects window coordinates.
	BPoint where = ConvertFromScreen(message->DropPoint());
	BView* view = fRoot->TopView()->_ViewAt(where);
	if (view != nullptr)
		view->MessageReceived(message);
	else
		MessageReceived(message);
}


// Walks the tree parents first. The top view's own hook is skipped, but its children are still
// visited.
void
BWindow::_SendActivated(BView* view, bool active)
{
	int32 token = view->_Token();
	if (view != fRoot->TopView())
		view->WindowActivated(active);
	if (view != fRoot->TopView() && !_StillHere(token))
		return;
	// Iterates over a copy, because hooks may add or remove children and would invalidate
	// iterators into fChildren.
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children) {
		if (child->fParent == view)
			_SendActivated(child, active);
	}
}


void
BWindow::_SendPulse(BView* view)
{
	// The token is read before Pulse(), which may delete the view; afterwards only the token can
	// be checked.
	int32 token = view->_Token();
	if ((view->Flags() & B_PULSE_NEEDED) != 0)
		view->Pulse();
	if (view != fRoot->TopView() && !_StillHere(token))
		return;
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children) {
		if (child->fParent == view)
			_SendPulse(child);
	}
}


// Lists the candidates in tree order, then moves the focus one place from the current view,
// wrapping at both ends.
void
BWindow::_Navigate(bool backward)
{
	std::vector<BView*> navigable;
	std::vector<BView*> stack { fRoot->TopView() };
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		// Skipping a hidden view here also leaves out everything below it.
		if (view->fHidden)
			continue;
		// Tab visits B_NAVIGABLE views only; B_NAVIGABLE_JUMP marks a group (a box around
		// controls), which must not take the focus itself.
		if ((view->Flags() & B_NAVIGABLE) != 0)
			navigable.push_back(view);
		// Children are pushed last to first, so the first child is popped next and the order stays
		// depth first.
		for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it)
			stack.push_back(*it);
	}
	if (navigable.empty())
		return;
	int32 count = int32(navigable.size());
	int32 current = -1;
	for (int32 i = 0; i < count; i++) {
		if (navigable[i] == fFocus)
			current = i;
	}
	int32 next;
	// Without a listed focus view, start at an end. Otherwise, going back adds count - 1 to avoid
	// a negative remainder: with 3 views, from 0 it is (0 + 2) % 3 = 2.
	if (current < 0)
		next = backward ? count - 1 : 0;
	else
		next = (current + (backward ? count - 1 : 1)) % count;
	navigable[next]->MakeFocus(true);
}


// #pragma mark - Shortcuts


void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	// Checked before RemoveShortcut, so a null message leaves an existing shortcut in place.
	if (message == nullptr)
		return;
	RemoveShortcut(key, modifiers);
	Shortcut shortcut;
	shortcut.key = ShortcutKey(key);
	// Bits outside kShortcutModifiers, such as B_COMMAND_KEY, are dropped, so passing them makes
	// no difference.
	shortcut.modifiers = modifiers & kShortcutModifiers;
	shortcut.message.reset(message);
	shortcut.target = target;
	fShortcuts.push_back(std::move(shortcut));
}


// Erasing the entry also deletes its message. One match is enough, as AddShortcut keeps each key
// and modifier pair unique.
void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	key = ShortcutKey(key);
	modifiers &= kShortcutModifiers;
	for (auto it = fShortcuts.begin(); it != fShortcuts.end(); ++it) {
		if (it->key == key && it->modifiers == modifiers) {
			fShortcuts.erase(it);
			return;
		}
	}
}


// Knows only added shortcuts: the built-in Ctrl-Q and Ctrl-W do not count.
bool
BWindow::HasShortcut(uint32 key, uint32 modifiers) const
{
	key = ShortcutKey(key);
	modifiers &= kShortcutModifiers;
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == key && shortcut.modifiers == modifiers)
			return true;
	}
	return false;
}
