#ifndef _CONTROL_LOOK_H
#define _CONTROL_LOOK_H

// Kit-private: the one look that every control, list and menu of the kit draws with, so that
// the folders agree on it. All colours derive from the panel colour (216, 216, 216):
//
//	raised bevel   the lit edge (top and left) is white, the shaded edge (bottom and right)
//	               tint_color(base, B_DARKEN_2_TINT); used for buttons, thumbs, plain boxes
//	sunken bevel   the same edges swapped; used for check boxes, slider bars, colour cells
//	frame          tint_color(panel, B_DARKEN_4_TINT) (96, 96, 96) around buttons and boxes
//	face           B_CONTROL_BACKGROUND_COLOR (245, 245, 245); a pressed face is the panel
//	               colour darkened by B_DARKEN_1_TINT
//	label          B_CONTROL_TEXT_COLOR, or tint_color(background, B_DISABLED_LABEL_TINT)
//	               when disabled (128, 128, 128 on the panel)
//	focus          a one-pixel line or frame in B_KEYBOARD_NAVIGATION_COLOR (0, 0, 229)
//
// A disabled control draws its bevels and frame lighter: each colour is moved halfway to the
// background. The helpers draw in B_OP_COPY with opaque colours and leave the view's drawing
// mode and high colour changed; callers set what they need afterwards.

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BView;

namespace BPrivate {

class ControlLook {
public:
	static rgb_color PanelColor() { return ui_color(B_PANEL_BACKGROUND_COLOR); }
	static rgb_color FrameColor(bool enabled, rgb_color background);
	static rgb_color FaceColor(bool enabled, bool pressed);
	static rgb_color LabelColor(bool enabled, rgb_color background);
	static rgb_color FocusColor() { return ui_color(B_KEYBOARD_NAVIGATION_COLOR); }
	// The colour halfway between c and the background, for disabled drawing.
	static rgb_color Faded(rgb_color c, rgb_color background);

	// One-pixel bevel on the outermost ring of the rectangle.
	static void DrawRaisedBevel(BView* view, BRect rect, rgb_color base, bool enabled);
	static void DrawSunkenBevel(BView* view, BRect rect, rgb_color base, bool enabled);
	static void DrawFocusLine(BView* view, float left, float right, float y);
	static void DrawFocusFrame(BView* view, BRect rect);

	// The baseline that centres one line of the view's font in the rectangle (rounded to a
	// whole pixel, so that text does not blur between two rows).
	static float CenteredBaseline(const BView* view, BRect rect);
	// Draws the text in B_OP_OVER (it blends with whatever lies below it) in the label colour.
	static void DrawLabel(BView* view, const char* text, BPoint baseline, bool enabled,
		rgb_color background);
};

}

#endif
