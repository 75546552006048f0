#ifndef C_CONTROL_H
#define C_CONTROL_H

#include <ColorControl.h>

// The palette window's colour picker: 32 x 8 cells of 8 pixels (259 x 67 pixels at its
// left-top point), an empty name, no offscreen drawing. Each colour the user picks invokes the
// message (the control owns it) with the colour in "be:value", packed 0xRRGGBBAA.
//
// SetValue is BColorControl's: it marks the colour's cell and sends nothing. The colour
// button learns of picked colours from the invocation message alone.
class CControl : public BColorControl {
public:
	CControl(BPoint leftTop, BMessage* message);
	~CControl() override;
};

#endif
