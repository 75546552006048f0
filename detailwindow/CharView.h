#ifndef CHAR_VIEW_H
#define CHAR_VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <View.h>

// The selected character of a detail window, enlarged: a box framed one pixel wide in the
// stroke colour, filled with the background colour, with the character centred in it in the
// display colour. The info panel keeps the view square and hands it every new selection.
//
// Geometry, with I the bounds inset by 1 (the inside of the frame): the font size is
// 0.8 x (I.right - I.left), so it follows the width only; the baseline starts at
// x = ((I.right - I.left) - w) x 0.5, w being the character's width, and
// y = ascent + ((I.bottom - I.top) - ascent - descent) x 0.5, both from the view's origin (not
// I's corner): the character is centred across and its ascent-plus-descent band from top to
// bottom. A view of bounds (0, 0, 179, 179) draws at size 141.6, a character 100 pixels wide
// from x = 38.5.
//
// Until SetDrawMode(true) only the framed box is drawn. U+0000 and U+FFFF show U+0001; a code
// point the font has no glyph for leaves the box empty.
//
// The setters store their value only; the caller invalidates the view.
class CharView : public BView {
public:
	CharView(BRect frame, const char* family, const char* style);
	~CharView() override;

	void Draw(BRect updateRect) override;
	// Draws the whole view at once rather than waiting for an update.
	void FrameResized(float width, float height) override;

	void SetChar(unsigned short code) { charCode = code; }
	unsigned short GetChar() const { return charCode; }
	void SetBGColor(rgb_color color) { bgColor = color; }
	void SetDisplayColor(rgb_color color) { displayColor = color; }
	void SetStrokeColor(rgb_color color) { strokeColor = color; }
	void SetDrawMode(bool on) { drawMode = on; }
	// Copies the names (63 bytes at most each) and gives them to the font.
	void SetFamilyAndStyle(const char* family, const char* style);

private:
	// The font's size is set by every drawing.
	BFont font;
	char family[64] {};
	char style[64] {};
	unsigned short charCode { 0 };
	rgb_color bgColor { 255, 255, 255, 255 };
	rgb_color displayColor { 0, 0, 0, 255 };
	rgb_color strokeColor { 0, 0, 0, 255 };
	bool drawMode { false };
};

#endif
