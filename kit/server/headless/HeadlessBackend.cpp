/*
 * Simulates a display in memory: injected input becomes queued events, and what the server asks of
 * the display is recorded for later inspection. The injecting calls take fLock, update the pointer
 * or modifier state where needed, and append a BackendEvent through _Push; the server's loop
 * sleeps in WaitForEvents and drains the queue with NextEvent. Init has to succeed before the
 * calls that go through fServer, such as moving a window or taking a screenshot. fLock is not
 * recursive, so calls built from other public calls, such as Click and TypeKey, must not hold it
 * themselves.
 */
#include <HeadlessBackend.h>

#include <DeviceScale.h>

#include <DisplayServer.h>
#include <OS.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace BPrivate {

namespace {

// The modifier bits a modifier key holds down (caps lock and num lock toggle instead).
uint32
ModifierBitsForKey(int32 key)
{
	// A key with two sides yields a combined bit and a side bit; ReleaseKey depends on the side
	// bits to tell whether the other key is still down. The Control keys give the command bits and
	// the Super keys the control bits. The lock keys fall to the default, since PressKey toggles
	// them itself.
	switch (key) {
		case B_LEFT_SHIFT_KEY_CODE: return B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
		case B_RIGHT_SHIFT_KEY_CODE: return B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
		case B_LEFT_CONTROL_KEY_CODE: return B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
		case B_RIGHT_CONTROL_KEY_CODE: return B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
		case B_LEFT_OPTION_KEY_CODE: return B_OPTION_KEY | B_LEFT_OPTION_KEY;
		case B_RIGHT_OPTION_KEY_CODE: return B_OPTION_KEY | B_RIGHT_OPTION_KEY;
		case B_LEFT_SUPER_KEY_CODE: return B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
		case B_RIGHT_SUPER_KEY_CODE: return B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
		case B_MENU_KEY_CODE: return B_MENU_KEY;
		default: return 0;
	}
}

// The US layout, from B_GRAVE_KEY (0x11) to B_SLASH_KEY (0x55): unshifted and shifted
// characters, 0 for keys of that range that type none.
struct KeyCharacters {
	int32 key;
	char normal;
	char shifted;
};

// Space and the keypad operators sit here rather than with the keypad digits because they type the
// same character whether num lock is on or off.
const KeyCharacters kUSLayout[] = {
	{ 0x11, '`', '~' }, { 0x12, '1', '!' }, { 0x13, '2', '@' }, { 0x14, '3', '#' },
	{ 0x15, '4', '$' }, { 0x16, '5', '%' }, { 0x17, '6', '^' }, { 0x18, '7', '&' },
	{ 0x19, '8', '*' }, { 0x1a, '9', '(' }, { 0x1b, '0', ')' }, { 0x1c, '-', '_' },
	{ 0x1d, '=', '+' },
	{ 0x27, 'q', 'Q' }, { 0x28, 'w', 'W' }, { 0x29, 'e', 'E' }, { 0x2a, 'r', 'R' },
	{ 0x2b, 't', 'T' }, { 0x2c, 'y', 'Y' }, { 0x2d, 'u', 'U' }, { 0x2e, 'i', 'I' },
	{ 0x2f, 'o', 'O' }, { 0x30, 'p', 'P' }, { 0x31, '[', '{' }, { 0x32, ']', '}' },
	{ 0x33, '\\', '|' },
	{ 0x3c, 'a', 'A' }, { 0x3d, 's', 'S' }, { 0x3e, 'd', 'D' }, { 0x3f, 'f', 'F' },
	{ 0x40, 'g', 'G' }, { 0x41, 'h', 'H' }, { 0x42, 'j', 'J' }, { 0x43, 'k', 'K' },
	{ 0x44, 'l', 'L' }, { 0x45, ';', ':' }, { 0x46, '\'', '"' },
	{ 0x4c, 'z', 'Z' }, { 0x4d, 'x', 'X' }, { 0x4e, 'c', 'C' }, { 0x4f, 'v', 'V' },
	{ 0x50, 'b', 'B' }, { 0x51, 'n', 'N' }, { 0x52, 'm', 'M' }, { 0x53, ',', '<' },
	{ 0x54, '.', '>' }, { 0x55, '/', '?' },
	{ B_SPACE_KEY, ' ', ' ' },
	{ B_KEYPAD_SLASH_KEY, '/', '/' }, { B_KEYPAD_STAR_KEY, '*', '*' },
	{ B_KEYPAD_MINUS_KEY, '-', '-' }, { B_KEYPAD_PLUS_KEY, '+', '+' },
};

// Consulted only while num lock is on, and only for the unshifted column.
const KeyCharacters kKeypadDigits[] = {
	{ B_KEYPAD_0_KEY, '0', '0' }, { B_KEYPAD_1_KEY, '1', '1' }, { B_KEYPAD_2_KEY, '2', '2' },
	{ B_KEYPAD_3_KEY, '3', '3' }, { B_KEYPAD_4_KEY, '4', '4' }, { B_KEYPAD_5_KEY, '5', '5' },
	{ B_KEYPAD_6_KEY, '6', '6' }, { B_KEYPAD_7_KEY, '7', '7' }, { B_KEYPAD_8_KEY, '8', '8' },
	{ B_KEYPAD_9_KEY, '9', '9' }, { B_KEYPAD_PERIOD_KEY, '.', '.' },
};

}


HeadlessBackend::HeadlessBackend(BRect screenFrame, float scale)
	:
	fScreenFrame(screenFrame),
	fScale(scale)
{
	// The pointer starts at the screen's centre in whole pixels: for a frame of 0, 0, 1023, 767
	// the halves 511.5 and 383.5 round to 512, 384.
	fPointer.Set(roundf((screenFrame.left + screenFrame.right) / 2),
		roundf((screenFrame.top + screenFrame.bottom) / 2));
}


HeadlessBackend::~HeadlessBackend() = default;


HeadlessBackend*
HeadlessBackend::Of(DisplayServer* server)
{
	// The name check is what makes the downcast below valid, so the string must stay equal to what
	// Name() returns.
	if (server == nullptr || strcmp(server->Backend()->Name(), "headless") != 0)
		return nullptr;
	return static_cast<HeadlessBackend*>(server->Backend());
}


status_t
HeadlessBackend::Init(DisplayServer* server)
{
	// The range test is negated as a whole so that a NaN scale is refused too: each comparison
	// with NaN is false. On failure fServer stays unset.
	if (!fScreenFrame.IsValid() || !(fScale >= kMinDeviceScale && fScale <= kMaxDeviceScale))
		return B_BAD_VALUE;
	fServer = server;
	return B_OK;
}


void
HeadlessBackend::Shutdown()
{
	std::lock_guard<std::mutex> lock(fLock);
	fEvents.clear();
}


// #pragma mark - Events


void
HeadlessBackend::WaitForEvents(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fLock);
	// Testing the flag as well as the queue means a Wake that came before the wait is not lost,
	// and a spurious wakeup goes back to sleep. A timeout of zero or less only polls.
	auto ready = [this] { return fWoken || !fEvents.empty(); };
	if (timeout == B_INFINITE_TIMEOUT)
		fCondition.wait(lock, ready);
	else if (timeout > 0)
		fCondition.wait_for(lock, std::chrono::microseconds(timeout), ready);
	// Several wakes before this point count as one. The flag is cleared under the lock, so a later
	// Wake ends the next wait.
	fWoken = false;
}


bool
HeadlessBackend::NextEvent(BackendEvent* event)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Never blocks; with an empty queue the caller's event is left untouched.
	if (fEvents.empty())
		return false;
	*event = fEvents.front();
	fEvents.pop_front();
	return true;
}


void
HeadlessBackend::Wake()
{
	{
		// Setting the flag under the lock keeps it from slipping between the waiter's test and its
		// sleep, where the notification would go unheard.
		std::lock_guard<std::mutex> lock(fLock);
		fWoken = true;
	}
	fCondition.notify_one();
}


void
HeadlessBackend::_Push(BackendEvent event)
{
	// Called with fLock held.
	if (event.when == 0)
		event.when = system_time();
	// Events stay in the order of the calls; a given time is carried along but does not sort the
	// queue.
	fEvents.push_back(event);
	fCondition.notify_one();
}


// #pragma mark - Windows


status_t
HeadlessBackend::CreateWindow(const BackendWindow& window)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows.insert(window.id);
	return B_OK;
}


void
HeadlessBackend::DestroyWindow(server_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows.erase(id);
}


void
HeadlessBackend::PresentWindow(server_window_id id, const BRect* rects, int32 count)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Counts calls, not rectangles; no pixels are copied, as screenshots are fetched from the
	// server.
	fPresentCount++;
}


void
HeadlessBackend::ShowDragImage(BRect rect)
{
	std::lock_guard<std::mutex> lock(fLock);
	fDragShown = true;
	fDragRect = rect;
}


void
HeadlessBackend::HideDragImage()
{
	std::lock_guard<std::mutex> lock(fLock);
	fDragShown = false;
}


status_t
HeadlessBackend::SetClipboardText(const char* text, const char* html)
{
	std::lock_guard<std::mutex> lock(fLock);
	fClipboard = text;
	// Storing an empty string for null drops the HTML of an earlier copy, which would otherwise be
	// paired with the new text.
	fClipboardHTML = html != nullptr ? html : "";
	return B_OK;
}


BString
HeadlessBackend::ClipboardHTML() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fClipboardHTML;
}


status_t
HeadlessBackend::GetClipboardText(BString* text)
{
	std::lock_guard<std::mutex> lock(fLock);
	*text = fClipboard;
	return B_OK;
}


// #pragma mark - Injected pointer input


BackendEvent
HeadlessBackend::_PointerEvent(BackendEvent::Type type, bigtime_t when) const
{
	// Reads the pointer and modifiers without locking, so the caller must hold fLock. A time of 0
	// passes through and is filled in by _Push.
	BackendEvent event;
	event.type = type;
	event.when = when;
	event.where = fPointer;
	event.modifiers = fModifiers;
	return event;
}


void
HeadlessBackend::MovePointer(BPoint screenWhere, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	fPointer = screenWhere;
	_Push(_PointerEvent(BackendEvent::B_POINTER_MOVED, when));
}


void
HeadlessBackend::PressButton(uint32 button, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event = _PointerEvent(BackendEvent::B_BUTTON_DOWN, when);
	event.button = button;
	_Push(event);
}


void
HeadlessBackend::ReleaseButton(uint32 button, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event = _PointerEvent(BackendEvent::B_BUTTON_UP, when);
	event.button = button;
	_Push(event);
}


void
HeadlessBackend::Click(BPoint screenWhere, uint32 button, bigtime_t when)
{
	// Each step locks on its own, so another thread's event may fall between them. A given time is
	// shared by all three events.
	MovePointer(screenWhere, when);
	PressButton(button, when);
	ReleaseButton(button, when);
}


void
HeadlessBackend::TurnWheel(float deltaX, float deltaY)
{
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event = _PointerEvent(BackendEvent::B_WHEEL, 0);
	event.deltaX = deltaX;
	event.deltaY = deltaY;
	_Push(event);
}


BPoint
HeadlessBackend::Pointer() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fPointer;
}


// #pragma mark - Injected keys


uint32
HeadlessBackend::CharacterForKey(int32 key, bool shifted, bool numLock)
{
	for (const KeyCharacters& entry : kUSLayout) {
		// The cast through uint8 prevents sign extension where plain char is signed.
		if (entry.key == key)
			return uint8(shifted ? entry.shifted : entry.normal);
	}
	if (numLock) {
		for (const KeyCharacters& entry : kKeypadDigits) {
			if (entry.key == key)
				return uint8(entry.normal);
		}
	}
	return 0;
}


void
HeadlessBackend::PressKey(int32 key, bool repeat)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Modifiers change before the event is built, so pressing Shift already reports Shift as held.
	// Lock keys toggle only on the first press, or auto-repeat would flip them back and forth.
	fModifiers |= ModifierBitsForKey(key);
	if (!repeat && key == B_CAPS_LOCK_KEY)
		fModifiers ^= B_CAPS_LOCK;
	if (!repeat && key == B_NUM_LOCK_KEY)
		fModifiers ^= B_NUM_LOCK;
	BackendEvent event;
	event.type = BackendEvent::B_KEY_PRESSED;
	event.key = key;
	event.rawChar = CharacterForKey(key, false, (fModifiers & B_NUM_LOCK) != 0);
	event.repeat = repeat;
	event.modifiers = fModifiers;
	event.where = fPointer;
	_Push(event);
}


void
HeadlessBackend::ReleaseKey(int32 key)
{
	std::lock_guard<std::mutex> lock(fLock);
	uint32 bits = ModifierBitsForKey(key);
	if (bits != 0) {
		// With both Shift keys down, releasing the left one clears the combined and left bits; the
		// loop then finds the right bit and sets the combined one again.
		fModifiers &= ~bits;
		// The combined bit stays while the key on the other side is held.
		const uint32 sides[][3] = {
			{ B_SHIFT_KEY, B_LEFT_SHIFT_KEY, B_RIGHT_SHIFT_KEY },
			{ B_COMMAND_KEY, B_LEFT_COMMAND_KEY, B_RIGHT_COMMAND_KEY },
			{ B_CONTROL_KEY, B_LEFT_CONTROL_KEY, B_RIGHT_CONTROL_KEY },
			{ B_OPTION_KEY, B_LEFT_OPTION_KEY, B_RIGHT_OPTION_KEY },
		};
		for (const auto& side : sides) {
			if ((fModifiers & (side[1] | side[2])) != 0)
				fModifiers |= side[0];
		}
	}
	BackendEvent event;
	event.type = BackendEvent::B_KEY_RELEASED;
	event.key = key;
	event.rawChar = CharacterForKey(key, false, (fModifiers & B_NUM_LOCK) != 0);
	event.modifiers = fModifiers;
	event.where = fPointer;
	_Push(event);
}


void
HeadlessBackend::TypeText(const char* utf8)
{
	if (utf8 == nullptr)
		return;
	// Held across the whole loop so that the pieces of one text stay adjacent in the queue.
	std::lock_guard<std::mutex> lock(fLock);
	// Long text arrives in several events, split at character boundaries, as from SDL.
	size_t length = strlen(utf8);
	size_t offset = 0;
	while (offset < length) {
		BackendEvent event;
		event.type = BackendEvent::B_TEXT;
		event.modifiers = fModifiers;
		size_t size = std::min(length - offset, sizeof(event.text) - 1);
		// Steps back while the next piece would begin with a continuation byte. With room for 31
		// bytes and a two-byte character at 30 and 31, the size drops to 30 and that character
		// opens the next event.
		while (size > 0 && offset + size < length && (uint8(utf8[offset + size]) & 0xc0) == 0x80)
			size--;
		// Only a run of continuation bytes, which is malformed UTF-8, gets here; taking a full
		// piece keeps the loop advancing.
		if (size == 0)
			size = std::min(length - offset, sizeof(event.text) - 1);
		memcpy(event.text, utf8 + offset, size);
		offset += size;
		_Push(event);
	}
}


void
HeadlessBackend::TypeKey(int32 key)
{
	// The press comes first so that the modifiers read next include its effect.
	PressKey(key);
	uint32 modifiers = Modifiers();
	bool shifted = (modifiers & B_SHIFT_KEY) != 0;
	uint32 character = CharacterForKey(key, shifted, (modifiers & B_NUM_LOCK) != 0);
	// Caps lock inverts the case of letters only: 'a' becomes 'A', Shift with 'A' gives 'a', and
	// digits keep their shifted sign.
	if ((modifiers & B_CAPS_LOCK) != 0 && character >= 'a' && character <= 'z')
		character -= 'a' - 'A';
	else if ((modifiers & B_CAPS_LOCK) != 0 && character >= 'A' && character <= 'Z' && shifted)
		character += 'a' - 'A';
	if (character != 0 && (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
		char text[2] = { char(character), '\0' };
		TypeText(text);
	}
	ReleaseKey(key);
}


uint32
HeadlessBackend::Modifiers() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fModifiers;
}


// #pragma mark - Window manager actions


void
HeadlessBackend::RequestClose(server_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event;
	event.type = BackendEvent::B_CLOSE_REQUESTED;
	event.window = id;
	_Push(event);
}


void
HeadlessBackend::MoveWindowByUser(server_window_id id, BPoint leftTop)
{
	// The server's frame is converted to device pixels to match leftTop; OffsetTo keeps the size.
	// The change is only queued, and the server learns of it from the event.
	BRect frame = device_frame(fServer->WindowFrame(id), fScale);
	frame.OffsetTo(leftTop);
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event;
	event.type = BackendEvent::B_WINDOW_FRAME_CHANGED;
	event.window = id;
	event.frame = frame;
	_Push(event);
}


void
HeadlessBackend::ResizeWindowByUser(server_window_id id, float width, float height)
{
	BRect frame = device_frame(fServer->WindowFrame(id), fScale);
	// Edges are inclusive: left 10 and width 99 give right 109, which is 100 pixels.
	frame.right = frame.left + width;
	frame.bottom = frame.top + height;
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event;
	event.type = BackendEvent::B_WINDOW_FRAME_CHANGED;
	event.window = id;
	event.frame = frame;
	_Push(event);
}


void
HeadlessBackend::SetWindowMaximized(server_window_id id, bool maximized)
{
	// The server takes its own lock to answer, so it is asked before fLock is taken and the two
	// are not nested here. A request for the present state queues nothing.
	if (maximized == fServer->IsWindowMaximized(id))
		return;
	BackendEvent event;
	event.type = BackendEvent::B_WINDOW_FRAME_CHANGED;
	event.window = id;
	// The screen frame is already in device pixels; the normal frame comes from the server and
	// needs converting.
	event.frame = maximized ? fScreenFrame
		: device_frame(fServer->WindowNormalFrame(id), fScale);
	event.maximized = maximized;
	std::lock_guard<std::mutex> lock(fLock);
	_Push(event);
}


void
HeadlessBackend::SetApplicationIcon(const PixelImage& icon)
{
	std::lock_guard<std::mutex> lock(fLock);
	fIcon = icon;
}


PixelImage
HeadlessBackend::ApplicationIcon() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fIcon;
}


void
HeadlessBackend::DropFromOutside(BPoint screenWhere, const BMessage& message)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Later button events start from the drop point, though no separate move event is queued.
	fPointer = screenWhere;
	BackendEvent event;
	event.type = BackendEvent::B_FOREIGN_DROP;
	event.where = screenWhere;
	// The event owns a copy, so the caller's message may go away before the server handles the
	// drop.
	event.message = std::make_shared<BMessage>(message);
	_Push(event);
}


void
HeadlessBackend::FocusWindowByUser(server_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	BackendEvent event;
	event.type = BackendEvent::B_WINDOW_FOCUSED;
	event.window = id;
	_Push(event);
}


// #pragma mark - Looking at the result


ScreenImage
HeadlessBackend::Screenshot() const
{
	return fServer->Screenshot();
}


status_t
HeadlessBackend::GetWindowImage(server_window_id id, ScreenImage* image) const
{
	return fServer->GetWindowImage(id, image);
}


int32
HeadlessBackend::CountWindows() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return int32(fWindows.size());
}


int32
HeadlessBackend::PresentCount() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fPresentCount;
}


bool
HeadlessBackend::DragImageRect(BRect* rect) const
{
	std::lock_guard<std::mutex> lock(fLock);
	// The rectangle is written only while an image is shown, because HideDragImage leaves the old
	// one in place. Null is fine for asking just whether there is one.
	if (fDragShown && rect != nullptr)
		*rect = fDragRect;
	return fDragShown;
}

}
