#ifndef _KEYS_H
#define _KEYS_H

#include <SupportDefs.h>

// Keys, modifiers and mouse buttons as the display server reports them in B_KEY_DOWN, B_KEY_UP,
// B_MODIFIERS_CHANGED and the mouse messages.
//
// Key messages carry:
//   "bytes"         string  the character typed, UTF-8 (one character per message)
//   "byte"          int8    each byte of "bytes", one item per byte
//   "raw_char"      int32   the key's character without modifiers (ASCII; the byte for the
//                           special keys below)
//   "key"           int32   the physical key (the key codes below; 0 for text that came from an
//                           input method without a key)
//   "modifiers"     int32   the modifier bits below
//   "when"          int64   system_time() of the event
//   "be:key_repeat" int32   on auto-repeated key downs only: the repeat count (1 and up)
//
// Printable characters come from the platform's text input, so that the keyboard layout and
// input methods decide what is typed; the keys below that are not printable give their byte
// directly. With the command key held (Ctrl) a printable key gives its unshifted character at
// once, for shortcuts.

// Bytes of the keys that type no printable character.
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_SUBSTITUTE = 0x1a,

	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,

	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,

	// Function keys, print, scroll lock and pause: the byte is B_FUNCTION_KEY and "key" tells
	// which one.
	B_FUNCTION_KEY = 0x10,
};

// Physical key codes ("key"), laid out like the classic PC keyboard, row by row.
enum {
	B_ESCAPE_KEY = 0x01,
	B_F1_KEY = 0x02,
	B_F2_KEY = 0x03,
	B_F3_KEY = 0x04,
	B_F4_KEY = 0x05,
	B_F5_KEY = 0x06,
	B_F6_KEY = 0x07,
	B_F7_KEY = 0x08,
	B_F8_KEY = 0x09,
	B_F9_KEY = 0x0a,
	B_F10_KEY = 0x0b,
	B_F11_KEY = 0x0c,
	B_F12_KEY = 0x0d,
	B_PRINT_KEY = 0x0e,
	B_SCROLL_KEY = 0x0f,
	B_PAUSE_KEY = 0x10,

	B_GRAVE_KEY = 0x11,
	B_1_KEY = 0x12,		// 1 ... 9 are 0x12 ... 0x1a
	B_0_KEY = 0x1b,
	B_MINUS_KEY = 0x1c,
	B_EQUALS_KEY = 0x1d,
	B_BACKSPACE_KEY = 0x1e,
	B_INSERT_KEY = 0x1f,
	B_HOME_KEY = 0x20,
	B_PAGE_UP_KEY = 0x21,
	B_NUM_LOCK_KEY = 0x22,
	B_KEYPAD_SLASH_KEY = 0x23,
	B_KEYPAD_STAR_KEY = 0x24,
	B_KEYPAD_MINUS_KEY = 0x25,

	B_TAB_KEY = 0x26,
	B_Q_KEY = 0x27,		// the letter row q w e r t y u i o p: 0x27 ... 0x30
	B_LEFT_BRACKET_KEY = 0x31,
	B_RIGHT_BRACKET_KEY = 0x32,
	B_BACKSLASH_KEY = 0x33,
	B_DELETE_KEY = 0x34,
	B_END_KEY = 0x35,
	B_PAGE_DOWN_KEY = 0x36,
	B_KEYPAD_7_KEY = 0x37,
	B_KEYPAD_8_KEY = 0x38,
	B_KEYPAD_9_KEY = 0x39,
	B_KEYPAD_PLUS_KEY = 0x3a,

	B_CAPS_LOCK_KEY = 0x3b,
	B_A_KEY = 0x3c,		// a s d f g h j k l: 0x3c ... 0x44
	B_SEMICOLON_KEY = 0x45,
	B_QUOTE_KEY = 0x46,
	B_RETURN_KEY = 0x47,
	B_KEYPAD_4_KEY = 0x48,
	B_KEYPAD_5_KEY = 0x49,
	B_KEYPAD_6_KEY = 0x4a,

	B_LEFT_SHIFT_KEY_CODE = 0x4b,
	B_Z_KEY = 0x4c,		// z x c v b n m: 0x4c ... 0x52
	B_COMMA_KEY = 0x53,
	B_PERIOD_KEY = 0x54,
	B_SLASH_KEY = 0x55,
	B_RIGHT_SHIFT_KEY_CODE = 0x56,
	B_UP_ARROW_KEY = 0x57,
	B_KEYPAD_1_KEY = 0x58,
	B_KEYPAD_2_KEY = 0x59,
	B_KEYPAD_3_KEY = 0x5a,
	B_KEYPAD_ENTER_KEY = 0x5b,

	B_LEFT_CONTROL_KEY_CODE = 0x5c,
	B_LEFT_OPTION_KEY_CODE = 0x5d,
	B_SPACE_KEY = 0x5e,
	B_RIGHT_OPTION_KEY_CODE = 0x5f,
	B_RIGHT_CONTROL_KEY_CODE = 0x60,
	B_LEFT_ARROW_KEY = 0x61,
	B_DOWN_ARROW_KEY = 0x62,
	B_RIGHT_ARROW_KEY = 0x63,
	B_KEYPAD_0_KEY = 0x64,
	B_KEYPAD_PERIOD_KEY = 0x65,
	B_LEFT_SUPER_KEY_CODE = 0x66,
	B_RIGHT_SUPER_KEY_CODE = 0x67,
	B_MENU_KEY_CODE = 0x68,
};

// Modifier bits ("modifiers"). On this platform the command key of shortcuts is Ctrl, so Ctrl
// sets B_COMMAND_KEY; the Super (logo) key sets B_CONTROL_KEY, Alt sets B_OPTION_KEY and the menu
// key B_MENU_KEY. Each combined bit comes with the bit of its left or right key.
enum {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000,
};

// Mouse buttons ("buttons" of the mouse messages: the buttons held after the event).
enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// How the pointer moved relative to a window or view, as given to MouseMoved.
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

#endif
