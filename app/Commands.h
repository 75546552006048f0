#ifndef COMMANDS_H
#define COMMANDS_H

#include <SupportDefs.h>

// The command codes that the program's windows and the application object post to one another.
// Codes 137, 143 to 155 and 168 to 172 are not used.
enum {
	// Between the windows and the application object.
	M_PRINT = 129,
	M_REFRESH = 130,
	M_OPEN_PREFS = 131,
	// "rect": the preferences window's frame.
	M_PREFS_CLOSED = 132,
	M_OPEN_DETAILS = 133,
	// "rect": the window's frame, "winptr": the closing window, "sppos": int16 split position.
	M_DETAILS_CLOSED = 134,
	// "rect": the list window's frame.
	M_LIST_CLOSED = 135,

	// Sent by the preferences window's controls to the window itself.
	M_DRAW_HEIGHTS = 136,
	M_FONT_SIZE = 138,
	// "index": int32, 0 for "Auto-adjust", n for n columns.
	M_COLUMNS = 139,
	M_EXAMPLE_TEXT = 140,
	M_EXAMPLE_TEXT_CHANGED = 141,
	M_DRAW_BORDER = 142,
	M_LIST_DEFAULT_COLORS = 156,
	M_DETAIL_DEFAULT_COLORS = 157,
	M_LIST_COLOR = 158,
	M_DETAIL_COLOR = 159,
	M_SPLASH_SCREEN = 160,
	M_LIVE_UPDATE = 161,
	// Two receivers: the list window redraws its grid; the preferences window takes it as its
	// "Apply" button's command. Each receives it only from its own sender.
	M_LIST_UPDATE = 162,
	M_APPLY_SETTINGS = 163,
	M_REVERT = 164,
	M_TOOL_TIPS = 165,
	M_SECTION_SELECTED = 166,

	// Inside a detail window. M_CHAR_CHANGED carries "unicode": int16, the selected code point.
	M_CHAR_CHANGED = 167,
	M_DETAILS_UPDATE = 173,
	M_PREV_PAGE = 174,
	M_NEXT_PAGE = 175,
};

// The program's messages with four-character codes.
enum {
	// A font dragged out of the font grid: "font" ('FONt' record), "text/plain", "text/html".
	M_FONT_DRAG = '!FNT',
	// A character dragged out of the character grid: "text/plain", the character in UTF-8.
	M_CHAR_DRAG = 'Font',
	// From a detail window (Ctrl+Shift+F) to the application, which passes it to the list
	// window: show the fonts with a glyph for "unicode" (int16, taken as unsigned).
	M_SHOW_FONTS_WITH_CHAR = 'FwCh',
	// From the palette's colour control: "be:value", int32 colour packed as 0xRRGGBBAA.
	M_PALETTE_COLOR = 'mPlC',
	// The palette window closed.
	M_CONFIG_QUIT = 'mPlQ',
};

#endif
