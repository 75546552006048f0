#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H

#include <Control.h>

// How the 256 cells of a colour control are arranged: columns x rows.
enum color_control_layout {
	B_CELLS_4x64 = 4,
	B_CELLS_8x32 = 8,
	B_CELLS_16x16 = 16,
	B_CELLS_32x8 = 32,
	B_CELLS_64x4 = 64,
};

// A colour picker: 256 cells of colour in a grid; the user picks one with the mouse or the
// arrow keys.
//
// Value. The value is a colour packed as 0xRRGGBBAA: red in bits 31 to 24, green 23 to 16,
// blue 15 to 8, alpha 7 to 0. SetValue(rgb_color) packs, ValueAsColor() unpacks; any int32 is
// a valid value. A picked colour has alpha 255. SetValue redraws and sends nothing.
//
// Palette. Cell i (row by row: cell (column c, row r) is i = r x columns + c) holds colour i of
// a fixed palette laid out for 32 columns: i 0 to 31 are 32 greys from black to white; each
// further run of 32 goes once round the hue circle (red, yellow, green, cyan, blue, magenta, in
// 32 steps, red at the run's start) at one shade: dark (value 0.35), 0.6, 0.85, full, then
// paler and paler tints (saturation 0.7, 0.45, 0.22). In B_CELLS_32x8 each run is one row;
// other layouts wrap or join the runs. The cell whose colour matches the value's red, green and
// blue is marked (a black ring with a white one inside); a value that is in no cell marks
// none.
//
// Geometry. Cells are cellSize pixels apart (at least 1) with one-pixel dark lines between
// them and around them, inside a one-pixel sunken bevel: the control is columns x cellSize + 3
// pixels wide and rows x cellSize + 3 high (B_CELLS_32x8 with 8-pixel cells: 259 x 67), its
// frame starting at leftTop. SetLayout and SetCellSize resize the control to fit.
//
// Input. A press on a cell picks its colour and invokes; dragging with the button held picks
// and invokes again for every other cell the pointer reaches (not outside the cells). The
// arrow keys move the mark to the neighbouring cell (from the marked one, or from the first
// cell when none is marked), picking and invoking; Space (and Return, see BControl) invokes
// with the value as it is. Each invocation carries the value in "be:value". The focus mark is
// the control's outer ring drawn in the keyboard navigation colour.
class BColorControl : public BControl {
public:
	// useOffscreen is accepted and ignored: the control draws straight into the window.
	BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
		const char* name, BMessage* message = nullptr, bool useOffscreen = false);
	virtual ~BColorControl();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

	void SetValue(int32 value) override;
	void SetValue(rgb_color color) { SetValue(int32(Pack(color))); }
	rgb_color ValueAsColor() const { return Unpack(uint32(Value())); }

	virtual void SetLayout(color_control_layout layout);
	color_control_layout Layout() const { return fLayout; }
	virtual void SetCellSize(float size);
	float CellSize() const { return fCellSize; }

	void GetPreferredSize(float* width, float* height) override;

	// The colour of palette cell `index` (0 to 255), opaque; black for any other index.
	static rgb_color PaletteColor(int32 index);
	static uint32 Pack(rgb_color color);
	static rgb_color Unpack(uint32 value);

	// The cell under the point (view coordinates), or -1.
	int32 CellAt(BPoint where) const;
	// The cell's colour area, without the lines around it.
	BRect CellFrame(int32 index) const;
	// The marked cell, or -1.
	int32 MarkedCell() const;

private:
	int32 _Columns() const { return int32(fLayout); }
	int32 _Rows() const { return 256 / int32(fLayout); }
	void _Resize();
	void _Pick(int32 index);

	color_control_layout fLayout;
	float fCellSize;
	int32 fLastPicked { -1 };
};

#endif
