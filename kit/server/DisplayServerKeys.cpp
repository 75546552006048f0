// Key input of the display server: physical keys and typed text become B_KEY_DOWN and B_KEY_UP
// with BeOS bytes, modifier keys B_MODIFIERS_CHANGED.

#include <DisplayServer.h>

#include <Keys.h>
#include <ServerWindow.h>

#include <algorithm>
#include <cstring>

namespace BPrivate {

namespace {

// Keys for which this is true only update the modifier state: _HandleKey passes them to
// _SetModifiers, and they yield no B_KEY_DOWN or B_KEY_UP.
bool
IsModifierKey(int32 key)
{
	switch (key) {
		case B_LEFT_SHIFT_KEY_CODE:
		case B_RIGHT_SHIFT_KEY_CODE:
		case B_LEFT_CONTROL_KEY_CODE:
		case B_RIGHT_CONTROL_KEY_CODE:
		case B_LEFT_OPTION_KEY_CODE:
		case B_RIGHT_OPTION_KEY_CODE:
		case B_LEFT_SUPER_KEY_CODE:
		case B_RIGHT_SUPER_KEY_CODE:
		case B_MENU_KEY_CODE:
		case B_CAPS_LOCK_KEY:
		case B_NUM_LOCK_KEY:
			return true;
		default:
			return false;
	}
}


// The byte of a key that types no printable character, or 0 for the keys whose character
// comes from text input. The keypad's digits move the cursor while num lock is off.
uint8
SpecialKeyByte(int32 key, uint32 modifiers)
{
	// All keys in this range share one byte, so a window tells them apart by the "key" field of
	// the message. The test relies on their codes being consecutive.
	if (key >= B_F1_KEY && key <= B_PAUSE_KEY)
		return B_FUNCTION_KEY;
	switch (key) {
		case B_ESCAPE_KEY: return B_ESCAPE;
		case B_BACKSPACE_KEY: return B_BACKSPACE;
		case B_TAB_KEY: return B_TAB;
		case B_RETURN_KEY:
		case B_KEYPAD_ENTER_KEY: return B_ENTER;
		case B_INSERT_KEY: return B_INSERT;
		case B_DELETE_KEY: return B_DELETE;
		case B_HOME_KEY: return B_HOME;
		case B_END_KEY: return B_END;
		case B_PAGE_UP_KEY: return B_PAGE_UP;
		case B_PAGE_DOWN_KEY: return B_PAGE_DOWN;
		case B_LEFT_ARROW_KEY: return B_LEFT_ARROW;
		case B_RIGHT_ARROW_KEY: return B_RIGHT_ARROW;
		case B_UP_ARROW_KEY: return B_UP_ARROW;
		case B_DOWN_ARROW_KEY: return B_DOWN_ARROW;
	}
	// With num lock on, 0 makes _HandleKey treat these keys like printable ones.
	if ((modifiers & B_NUM_LOCK) != 0)
		return 0;
	switch (key) {
		case B_KEYPAD_7_KEY: return B_HOME;
		case B_KEYPAD_8_KEY: return B_UP_ARROW;
		case B_KEYPAD_9_KEY: return B_PAGE_UP;
		case B_KEYPAD_4_KEY: return B_LEFT_ARROW;
		case B_KEYPAD_6_KEY: return B_RIGHT_ARROW;
		case B_KEYPAD_1_KEY: return B_END;
		case B_KEYPAD_2_KEY: return B_DOWN_ARROW;
		case B_KEYPAD_3_KEY: return B_PAGE_DOWN;
		case B_KEYPAD_0_KEY: return B_INSERT;
		case B_KEYPAD_PERIOD_KEY: return B_DELETE;
	}
	return 0;
}


// Spreads the code point over one to four bytes, six bits in each byte after the first: 0x20ac
// becomes 0xe2 0x82 0xac. Values from 0x110000 up give an empty string.
BString
EncodeUTF8(uint32 codePoint)
{
	// The fifth byte stays zero, so a four-byte character is still terminated.
	char buffer[5] = {};
	if (codePoint < 0x80)
		buffer[0] = char(codePoint);
	else if (codePoint < 0x800) {
		buffer[0] = char(0xc0 | (codePoint >> 6));
		buffer[1] = char(0x80 | (codePoint & 0x3f));
	} else if (codePoint < 0x10000) {
		buffer[0] = char(0xe0 | (codePoint >> 12));
		buffer[1] = char(0x80 | ((codePoint >> 6) & 0x3f));
		buffer[2] = char(0x80 | (codePoint & 0x3f));
	} else if (codePoint < 0x110000) {
		buffer[0] = char(0xf0 | (codePoint >> 18));
		buffer[1] = char(0x80 | ((codePoint >> 12) & 0x3f));
		buffer[2] = char(0x80 | ((codePoint >> 6) & 0x3f));
		buffer[3] = char(0x80 | (codePoint & 0x3f));
	}
	return BString(buffer);
}


// The length of the UTF-8 character that starts with byte, 1 for a stray byte.
int32
CharacterLength(uint8 byte)
{
	if (byte >= 0xf0 && byte < 0xf8)
		return 4;
	// Bytes from 0xf8 up get here too and count as stray.
	if (byte >= 0xe0)
		return byte < 0xf0 ? 3 : 1;
	if (byte >= 0xc0)
		return 2;
	return 1;
}

}


// Sends a key message to the active window, and drops it when that window is missing, hidden,
// blocked or avoids focus.
void
DisplayServer::_PostKey(uint32 what, const char* bytes, int32 key, uint32 rawChar,
	uint32 modifiers, bigtime_t when, int32 repeat)
{
	ServerWindow* target = fActive;
	if (target == nullptr || target->hidden || _IsBlocked(target)
		|| (target->flags & B_AVOID_FOCUS) != 0)
		return;
	BMessage* message = new BMessage(what);
	message->AddInt64("when", when);
	message->AddInt32("modifiers", int32(modifiers));
	message->AddInt32("key", key);
	message->AddInt32("raw_char", int32(rawChar));
	message->AddString("bytes", bytes);
	// One "byte" entry per UTF-8 byte, signed: 0xe2 is stored as -30.
	for (const char* byte = bytes; *byte != '\0'; byte++)
		message->AddInt8("byte", int8(*byte));
	if (repeat > 0)
		message->AddInt32("be:key_repeat", repeat);
	_Post(target, message);
}


void
DisplayServer::_SetModifiers(uint32 modifiers, bigtime_t when)
{
	if (modifiers == fModifiers)
		return;
	uint32 old = fModifiers;
	// Stored before the target is checked, so the state stays current even when no window can be
	// told.
	fModifiers = modifiers;
	ServerWindow* target = fActive;
	if (target == nullptr || target->hidden || _IsBlocked(target))
		return;
	BMessage* message = new BMessage(B_MODIFIERS_CHANGED);
	message->AddInt64("when", when);
	message->AddInt32("modifiers", int32(modifiers));
	message->AddInt32("be:old_modifiers", int32(old));
	_Post(target, message);
}


// A press is either posted at once, for special keys and shortcuts, or kept pending until
// _HandleText brings its character.
void
DisplayServer::_HandleKey(const BackendEvent& event)
{
	int32 key = event.key;
	if (IsModifierKey(key)) {
		_SetModifiers(event.modifiers, event.when);
		return;
	}
	// _HandleText tests this value, not the modifiers of its own event.
	fModifiers = event.modifiers;

	if (event.type == BackendEvent::B_KEY_RELEASED) {
		// Text that arrives after the release no longer belongs to this key.
		if (fHasPendingKey && fPendingKey.key == key)
			fHasPendingKey = false;
		auto found = fKeyText.find(key);
		if (found == fKeyText.end())
			return;
		// The release repeats the bytes recorded at the press, even if Shift was let go in
		// between. They are copied first because erasing destroys the entry.
		BString bytes = found->second;
		fKeyText.erase(found);
		fKeyRepeats.erase(key);
		uint8 special = SpecialKeyByte(key, event.modifiers);
		_PostKey(B_KEY_UP, bytes.String(), key, special != 0 ? special : event.rawChar,
			event.modifiers, event.when, 0);
		return;
	}

	// A printable key that typed nothing (a dead key, say) is forgotten.
	fHasPendingKey = false;
	// Counts the repeats of a held key: 0 for the press itself, then 1, 2 and so on.
	int32 repeat = 0;
	if (event.repeat)
		repeat = ++fKeyRepeats[key];
	else
		fKeyRepeats[key] = 0;

	uint8 special = SpecialKeyByte(key, event.modifiers);
	if (special != 0) {
		char bytes[2] = { char(special), '\0' };
		fKeyText[key] = bytes;
		_PostKey(B_KEY_DOWN, bytes, key, special, event.modifiers, event.when, repeat);
		return;
	}
	if ((event.modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0) {
		// Shortcuts: no text comes while Ctrl or Super is held, the key gives its character.
		if (event.rawChar == 0)
			return;
		// The bytes are the plain character, not a control code: a rawChar of 0x63 with Ctrl held
		// sends "c".
		BString bytes = EncodeUTF8(event.rawChar);
		fKeyText[key] = bytes;
		_PostKey(B_KEY_DOWN, bytes.String(), key, event.rawChar, event.modifiers, event.when,
			repeat);
		return;
	}
	// The press is saved with its own modifiers, as these may change before the text comes.
	fHasPendingKey = true;
	fPendingKey.key = key;
	fPendingKey.rawChar = event.rawChar;
	fPendingKey.modifiers = event.modifiers;
	fPendingKey.repeat = repeat;
}


void
DisplayServer::_HandleText(const BackendEvent& event)
{
	// Text typed with Ctrl or Super held repeats what the shortcut key already sent.
	if ((fModifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0) {
		fHasPendingKey = false;
		return;
	}
	const char* text = event.text;
	// Bounded by the size of the field, so text that fills it without a terminator is not overrun.
	int32 length = int32(strnlen(text, sizeof(event.text)));
	for (int32 offset = 0; offset < length;) {
		// A character cut off at the end takes only the bytes left.
		int32 size = std::min(CharacterLength(uint8(text[offset])), length - offset);
		BString character(text + offset, size);
		offset += size;
		if (fHasPendingKey) {
			// Only the first character belongs to the key. If "ab" arrives, "a" is posted with the
			// key and "b" with key 0.
			fHasPendingKey = false;
			// Remembered so that the release finds it and can send B_KEY_UP.
			fKeyText[fPendingKey.key] = character;
			_PostKey(B_KEY_DOWN, character.String(), fPendingKey.key, fPendingKey.rawChar,
				fPendingKey.modifiers, event.when, fPendingKey.repeat);
		} else {
			// Text without a key, from an input method.
			uint32 raw = uint8(character.String()[0]) < 0x80 ? uint8(character.String()[0]) : 0;
			// Nothing is recorded in fKeyText here, so no B_KEY_UP follows.
			_PostKey(B_KEY_DOWN, character.String(), 0, raw, fModifiers, event.when, 0);
		}
	}
}

}
