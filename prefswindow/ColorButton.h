#ifndef COLOR_BUTTON_H
#define COLOR_BUTTON_H

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <View.h>

class PaletteWindow;

// A colour setting in the preferences window: the label at the left (baseline 11 pixels below
// the top, drawn over the view colour) and, from the divider on, a sunken swatch of the colour
// (a two-pixel bevel, the colour inside it).
//
// A click (any button, anywhere on the view) opens the palette window 30 pixels right of and
// below the click, loaded with the button's colour; with a palette open already, it loads the
// colour into that one, points it at this button and brings it to the front. There is one
// palette for all buttons of the process (OpenPalette()). Each colour picked there sets the
// button's colour and then posts the button's command (no fields) to its window.
//
// Closing. Closing the palette (its close box) tells the button it serves, which forgets it.
// Destroying any button while a palette is open closes that palette and forgets it, so when a
// window's buttons are destroyed one after the other the palette is closed once and not
// touched again. The palette is reached through a messenger: one that has gone by another path
// is never touched.
//
// Threads. Use the buttons in their window's thread (or before it runs); the palette runs in
// its own thread and reaches the buttons by messages only.
class ColorButton : public BView {
public:
	// The label is copied (null: none); a null colour is black with alpha 0. The swatch starts
	// at half the width.
	ColorButton(BRect frame, const char* name, const char* label, uint32 resizingMode,
		uint32 flags, const rgb_color* color, uint32 command);
	~ColorButton() override;

	void MessageReceived(BMessage* msg) override;
	void AttachedToWindow() override;
	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void FrameResized(float width, float height) override;

	// Where the swatch begins (view coordinates). Does not redraw.
	void SetDivider(float x);
	float Divider() const { return divider; }

	rgb_color ValueAsColor() const { return color; }
	// Both redraw the swatch only and post nothing. The int32 is packed 0xRRGGBBAA.
	void SetValue(rgb_color c);
	void SetValue(int32 v);

	const char* Label() const { return label; }
	uint32 Command() const { return command; }
	BRect SwatchFrame() const { return swatchFrame; }

	// The open palette window, or null. Only a pointer to compare: lock it through a messenger
	// before touching it.
	static PaletteWindow* OpenPalette();

private:
	char* label { nullptr };
	float divider { 0 };
	BRect swatchFrame;
	rgb_color color {};
	rgb_color shadow {};
	rgb_color darkShadow {};
	uint32 command { 0 };
};

#endif
