/*
 * Supplies the fixed interface colours and the arithmetic that lightens or darkens a colour.
 * ui_color is a stateless lookup; tint_color brings the tint into range once, then runs
 * tint_component on each colour channel.
 */
#include <InterfaceDefs.h>

#include <cmath>

rgb_color
ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
		case B_SCROLL_BAR_THUMB_COLOR:
			return make_color(216, 216, 216);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_LIST_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_BACKGROUND_COLOR:
			return make_color(245, 245, 245);
		case B_CONTROL_BORDER_COLOR:
			return make_color(96, 96, 96);
		case B_CONTROL_HIGHLIGHT_COLOR:
			return make_color(102, 152, 203);
		case B_KEYBOARD_NAVIGATION_COLOR:
			return make_color(0, 0, 229);
		case B_MENU_SELECTED_BACKGROUND_COLOR:
			return make_color(152, 152, 152);
		case B_LIST_SELECTED_BACKGROUND_COLOR:
			return make_color(190, 190, 190);
		case B_TOOL_TIP_BACKGROUND_COLOR:
			return make_color(255, 255, 208);
		case B_WINDOW_TAB_COLOR:
			return make_color(255, 203, 0);
		case B_WINDOW_INACTIVE_TAB_COLOR:
			return make_color(232, 232, 232);
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			return make_color(80, 80, 80);
		case B_DESKTOP_COLOR:
			return make_color(51, 102, 152);
		case B_SUCCESS_COLOR:
			return make_color(0, 160, 0);
		case B_FAILURE_COLOR:
			return make_color(200, 0, 0);
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_CONTROL_MARK_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
		case B_SHADOW_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_MENU_SELECTED_BORDER_COLOR:
		case B_LIST_ITEM_TEXT_COLOR:
		case B_LIST_SELECTED_ITEM_TEXT_COLOR:
		case B_TOOL_TIP_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
		// The black colours are listed without a default label, so a compiler can warn about an
		// enumerator left out. They and unknown values reach the return below.
		case B_NO_COLOR:
			break;
	}
	return make_color(0, 0, 0);
}

// Both formulas give the value itself at tint 1, so there is no jump between them. For 216 at
// 0.590, 39 * 0.41 is added, giving 231.99, which rounds to 232.
static uint8
tint_component(uint8 value, float tint)
{
	double result;
	if (tint <= 1.0f)
		result = value + (255.0 - value) * (1.0 - tint);
	else
		result = value * (2.0 - tint);
	return (uint8)std::lround(std::fmin(255.0, std::fmax(0.0, result)));
}

rgb_color
tint_color(rgb_color color, float tint)
{
	// NaN fails both comparisons and so keeps the colour.
	if (!(tint >= 0.0f))
		tint = std::isnan(tint) ? 1.0f : 0.0f;
	// Beyond 2 the darkening factor would turn negative; infinity ends up here as well.
	if (tint > 2.0f)
		tint = 2.0f;
	return make_color(tint_component(color.red, tint), tint_component(color.green, tint),
		tint_component(color.blue, tint), color.alpha);
}
