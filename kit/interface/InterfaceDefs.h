#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <GraphicsDefs.h>

// The system colours of the interface. The kit has one light theme; ui_color gives:
//
//	B_PANEL_BACKGROUND_COLOR            (216, 216, 216)  windows, panels, controls' surround
//	B_PANEL_TEXT_COLOR                  (0, 0, 0)
//	B_DOCUMENT_BACKGROUND_COLOR         (255, 255, 255)  text views, lists
//	B_DOCUMENT_TEXT_COLOR               (0, 0, 0)
//	B_CONTROL_BACKGROUND_COLOR          (245, 245, 245)  buttons, check boxes, text fields
//	B_CONTROL_TEXT_COLOR                (0, 0, 0)
//	B_CONTROL_BORDER_COLOR              (96, 96, 96)
//	B_CONTROL_HIGHLIGHT_COLOR           (102, 152, 203)  a pressed button, a slider's fill
//	B_CONTROL_MARK_COLOR                (0, 0, 0)        check marks, radio dots
//	B_KEYBOARD_NAVIGATION_COLOR         (0, 0, 229)      the focus mark (= B_NAVIGATION_BASE_COLOR)
//	B_NAVIGATION_PULSE_COLOR            (0, 0, 0)
//	B_SHINE_COLOR                       (255, 255, 255)  the lit edge of a bevel
//	B_SHADOW_COLOR                      (0, 0, 0)
//	B_MENU_BACKGROUND_COLOR             (216, 216, 216)
//	B_MENU_SELECTED_BACKGROUND_COLOR    (152, 152, 152)  the panel colour darkened by B_DARKEN_2_TINT
//	B_MENU_ITEM_TEXT_COLOR              (0, 0, 0)
//	B_MENU_SELECTED_ITEM_TEXT_COLOR     (0, 0, 0)
//	B_MENU_SELECTED_BORDER_COLOR        (0, 0, 0)
//	B_LIST_BACKGROUND_COLOR             (255, 255, 255)
//	B_LIST_SELECTED_BACKGROUND_COLOR    (190, 190, 190)
//	B_LIST_ITEM_TEXT_COLOR              (0, 0, 0)
//	B_LIST_SELECTED_ITEM_TEXT_COLOR     (0, 0, 0)
//	B_SCROLL_BAR_THUMB_COLOR            (216, 216, 216)
//	B_TOOL_TIP_BACKGROUND_COLOR         (255, 255, 208)  pale yellow bubbles
//	B_TOOL_TIP_TEXT_COLOR               (0, 0, 0)
//	B_WINDOW_TAB_COLOR                  (255, 203, 0)
//	B_WINDOW_TEXT_COLOR                 (0, 0, 0)
//	B_WINDOW_INACTIVE_TAB_COLOR         (232, 232, 232)
//	B_WINDOW_INACTIVE_TEXT_COLOR        (80, 80, 80)
//	B_DESKTOP_COLOR                     (51, 102, 152)
//	B_SUCCESS_COLOR                     (0, 160, 0)
//	B_FAILURE_COLOR                     (200, 0, 0)
//
// Every colour is opaque. An unknown value gives opaque black.
enum color_which {
	B_NO_COLOR = 0,
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_WINDOW_TAB_COLOR = 3,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_NAVIGATION_BASE_COLOR = B_KEYBOARD_NAVIGATION_COLOR,
	B_DESKTOP_COLOR = 5,
	B_MENU_SELECTED_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_MENU_SELECTED_BORDER_COLOR = 9,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_BACKGROUND_COLOR = 13,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BORDER_COLOR = 15,
	B_CONTROL_HIGHLIGHT_COLOR = 16,
	B_NAVIGATION_PULSE_COLOR = 17,
	B_SHINE_COLOR = 18,
	B_SHADOW_COLOR = 19,
	B_TOOL_TIP_BACKGROUND_COLOR = 20,
	B_TOOL_TIP_TEXT_COLOR = 21,
	B_WINDOW_TEXT_COLOR = 22,
	B_WINDOW_INACTIVE_TAB_COLOR = 23,
	B_WINDOW_INACTIVE_TEXT_COLOR = 24,
	B_CONTROL_MARK_COLOR = 25,
	B_LIST_BACKGROUND_COLOR = 26,
	B_LIST_SELECTED_BACKGROUND_COLOR = 27,
	B_LIST_ITEM_TEXT_COLOR = 28,
	B_LIST_SELECTED_ITEM_TEXT_COLOR = 29,
	B_SCROLL_BAR_THUMB_COLOR = 30,

	B_SUCCESS_COLOR = 100,
	B_FAILURE_COLOR = 101,
};

rgb_color ui_color(color_which which);

// Tints for tint_color. Below 1 a tint lightens towards white, above 1 it darkens towards
// black; 1 keeps the colour.
inline constexpr float B_LIGHTEN_MAX_TINT = 0.0f;
inline constexpr float B_LIGHTEN_2_TINT = 0.385f;
inline constexpr float B_LIGHTEN_1_TINT = 0.590f;
inline constexpr float B_NO_TINT = 1.0f;
inline constexpr float B_DARKEN_1_TINT = 1.147f;
inline constexpr float B_DARKEN_2_TINT = 1.295f;
inline constexpr float B_DARKEN_3_TINT = 1.407f;
inline constexpr float B_DARKEN_4_TINT = 1.555f;
inline constexpr float B_DARKEN_MAX_TINT = 2.0f;

inline constexpr float B_DISABLED_LABEL_TINT = B_DARKEN_3_TINT;
inline constexpr float B_HIGHLIGHT_BACKGROUND_TINT = B_DARKEN_2_TINT;
inline constexpr float B_DISABLED_MARK_TINT = B_LIGHTEN_2_TINT;

// Each of red, green and blue, as c:
//	tint <= 1: c + (255 - c) * (1 - tint)   (tint 0 is white)
//	tint >  1: c * (2 - tint)               (tint 2 is black)
// rounded to the nearest integer. Tints outside 0 ... 2 count as 0 or 2, NaN as 1. Alpha is kept.
// Example: tint_color((216, 216, 216), B_DARKEN_1_TINT) is (184, 184, 184).
rgb_color tint_color(rgb_color color, float tint);

enum orientation {
	B_HORIZONTAL,
	B_VERTICAL,
};

enum alignment {
	B_ALIGN_LEFT,
	B_ALIGN_RIGHT,
	B_ALIGN_CENTER,

	B_ALIGN_HORIZONTAL_CENTER = B_ALIGN_CENTER,
	B_ALIGN_HORIZONTAL_UNSET = -1,
	B_ALIGN_USE_FULL_WIDTH = -2,
};

enum vertical_alignment {
	B_ALIGN_TOP = 0x10,
	B_ALIGN_MIDDLE = 0x20,
	B_ALIGN_BOTTOM = 0x30,

	B_ALIGN_VERTICAL_CENTER = B_ALIGN_MIDDLE,
	B_ALIGN_VERTICAL_UNSET = -1,
	B_ALIGN_NO_VERTICAL = B_ALIGN_VERTICAL_UNSET,
	B_ALIGN_USE_FULL_HEIGHT = -2,
};

// The frame of a box, a scroll view or a text control.
enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER,
};

#endif
