#ifndef PALETTE_WINDOW_H
#define PALETTE_WINDOW_H

#include <Messenger.h>
#include <Window.h>

class CControl;

// The small titled window "Palette" that a colour button opens: a colour control (CControl)
// on a plain box, with a 5-pixel margin on every side. Every colour picked goes, as
// M_PALETTE_COLOR with "be:value", to the target (the colour button), in the target's window.
// Closing the window sends M_CONFIG_QUIT to the target.
//
// Placement. The window opens with its left-top corner at the given screen point. Where its
// frame (the content area) does not fit the screen it is moved onto it, each axis on its own:
// a window past the left or top edge is moved right or down to it, else one past the right or
// bottom edge is moved back to that edge. Left and top win, so a window larger than the screen
// lies at its left or top edge.
//
// Closing the window sends M_CONFIG_QUIT with "palette" (int32, Serial()), so that a button
// tells the notice of a palette that has gone from one about the palette it knows now.
//
// Target. The target is addressed by messenger: a target that is gone makes the sends fail
// instead of touching it. SetTarget (with the window locked) points the palette at another
// button, so that the button clicked last receives the picks.
class PaletteWindow : public BWindow {
public:
	// `where` is in screen coordinates. The window is not shown.
	PaletteWindow(BPoint where, BHandler* target);
	~PaletteWindow() override;

	// Loads the colour into the control as (red << 24) + (green << 16) + (blue << 8): the
	// value's alpha byte is 0 whatever c's alpha is.
	void SetColor(rgb_color c);
	// Call with the window locked (or before it runs); the handler must be in a looper.
	void SetTarget(BHandler* newTarget);
	BHandler* Target() const { return target; }
	CControl* Control() const { return control; }
	// Numbers the palettes of the process, 1, 2, 3, ... in the order they were made.
	int32 Serial() const { return serial; }

	// Tells the target (M_CONFIG_QUIT) and agrees to close, always. A failed send is written
	// to standard error as "Error sendging M_CONFIG_QUIT: <reason>".
	bool QuitRequested() override;

private:
	CControl* control { nullptr };
	BHandler* target { nullptr };
	BMessenger targetMessenger;
	int32 serial { 0 };
};

#endif
