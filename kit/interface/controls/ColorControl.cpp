// BColorControl: the palette, its cells and picking colours.

#include <ColorControl.h>

#include <ControlLook.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;

namespace {

// The shades of the colour runs after the greys: saturation and value of runs 1 to 7.
const float kRunSaturation[8] = { 0, 1, 1, 1, 1, 0.7f, 0.45f, 0.22f };
// Runs 1 to 4 brighten at full saturation, runs 5 to 7 grow paler at full brightness. Entry 0 is a
// filler, as run 0 is the greys and is computed without these tables.
const float kRunValue[8] = { 0, 0.35f, 0.6f, 0.85f, 1, 1, 1, 1 };


color_control_layout
ValidLayout(color_control_layout layout)
{
	switch (layout) {
		case B_CELLS_4x64:
		case B_CELLS_8x32:
		case B_CELLS_16x16:
		case B_CELLS_32x8:
		case B_CELLS_64x4:
			return layout;
	}
	// Reached by a number cast to the type that matches none of the five layouts.
	return B_CELLS_32x8;
}


float
ValidCellSize(float size)
{
	// NaN needs its own test because it compares false with everything. The result is at least 1,
	// so CellAt() can divide by it.
	if (std::isnan(size) || size < 1)
		return 1;
	return std::min(size, 1000.0f);
}


// Rounds to the nearest step, so 0.5 becomes 128, and clamps before the narrowing cast could wrap.
uint8
Channel(double value)
{
	return uint8(std::clamp(std::lround(value * 255), 0L, 255L));
}

}


// The frame starts as a single point; _Resize() then derives the size from the layout and the cell
// size, which must already be set.
BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
	const char* name, BMessage* message, bool useOffscreen)
	:
	BControl(BRect(leftTop, leftTop), name, nullptr, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE),
	fLayout(ValidLayout(layout)),
	fCellSize(ValidCellSize(cellSize))
{
	_Resize();
}


BColorControl::~BColorControl()
{
}


// #pragma mark - Palette and value


rgb_color
BColorControl::PaletteColor(int32 index)
{
	if (index < 0 || index > 255)
		return make_color(0, 0, 0);
	// Eight runs of 32 colours: index 77 is step 13 of run 2.
	int32 run = index / 32;
	int32 step = index % 32;
	if (run == 0) {
		uint8 level = Channel(step / 31.0);
		return make_color(level, level, level);
	}
	// HSV to RGB, hue in sixths of the circle.
	double hue = step * 6.0 / 32;
	double saturation = kRunSaturation[run];
	double value = kRunValue[run];
	// The largest hue is 31 x 6 / 32 = 5.8125, so the sectors are 0 to 5. Index 40 is run 1, step
	// 8: hue 1.5, sector 1, fraction 0.5, which with value 0.35 gives red 45, green 89, blue 0.
	int sector = int(std::floor(hue)) % 6;
	double fraction = hue - std::floor(hue);
	double p = value * (1 - saturation);
	double q = value * (1 - saturation * fraction);
	double t = value * (1 - saturation * (1 - fraction));
	double r = value, g = t, b = p;
	switch (sector) {
		case 0: r = value; g = t; b = p; break;
		case 1: r = q; g = value; b = p; break;
		case 2: r = p; g = value; b = t; break;
		case 3: r = p; g = q; b = value; break;
		case 4: r = t; g = p; b = value; break;
		case 5: r = value; g = p; b = q; break;
	}
	return make_color(Channel(r), Channel(g), Channel(b));
}


uint32
BColorControl::Pack(rgb_color color)
{
	// Red is the highest byte and alpha the lowest: 255, 128, 0 with alpha 255 packs to
	// 0xFF8000FF. The casts come before the shifts because a red of 128 or more would not fit a
	// signed int.
	return (uint32(color.red) << 24) | (uint32(color.green) << 16) | (uint32(color.blue) << 8)
		| uint32(color.alpha);
}


rgb_color
BColorControl::Unpack(uint32 value)
{
	return make_color(uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value));
}


void
BColorControl::SetValue(int32 value)
{
	if (value == Value())
		return;
	// Has to be read before the value changes, as MarkedCell() works from the current value.
	int32 oldMark = MarkedCell();
	BControl::SetValueNoUpdate(value);
	int32 newMark = MarkedCell();
	if (oldMark == newMark)
		return;
	// Only the two marks change.
	for (int32 cell : { oldMark, newMark }) {
		// The mark's black frame lies one pixel outside the cell, so the redrawn area must reach
		// beyond the cell itself.
		if (cell >= 0)
			Invalidate(CellFrame(cell).InsetByCopy(-2, -2));
	}
}


int32
BColorControl::MarkedCell() const
{
	rgb_color value = ValueAsColor();
	for (int32 i = 0; i < 256; i++) {
		rgb_color cell = PaletteColor(i);
		// Alpha is left out, so a translucent value still marks its cell. Should colours repeat,
		// the lowest index is marked.
		if (cell.red == value.red && cell.green == value.green && cell.blue == value.blue)
			return i;
	}
	return -1;
}


// #pragma mark - Geometry


void
BColorControl::_Resize()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


void
BColorControl::GetPreferredSize(float* width, float* height)
{
	// The 3 are the two edge pixels and the closing grid line: 32 columns of 8 make 259 pixels,
	// returned as 258.
	if (width != nullptr)
		*width = std::ceil(_Columns() * fCellSize) + 3 - 1;
	if (height != nullptr)
		*height = std::ceil(_Rows() * fCellSize) + 3 - 1;
}


void
BColorControl::SetLayout(color_control_layout layout)
{
	layout = ValidLayout(layout);
	if (layout == fLayout)
		return;
	fLayout = layout;
	_Resize();
	Invalidate();
}


void
BColorControl::SetCellSize(float size)
{
	size = ValidCellSize(size);
	if (size == fCellSize)
		return;
	fCellSize = size;
	_Resize();
	Invalidate();
}


BRect
BColorControl::CellFrame(int32 index) const
{
	if (index < 0 || index > 255)
		return BRect();
	// With cells of 8 in 32 columns, index 33 is column 1, row 1; its lines lie at 9 and 17, so
	// the colour fills 10 to 16 both ways.
	int32 column = index % _Columns();
	int32 row = index / _Columns();
	// Line c between the cells lies at 1 + c x cellSize; the colour fills what lies between.
	float left = std::floor(1 + column * fCellSize + 0.5f) + 1;
	float right = std::floor(1 + (column + 1) * fCellSize + 0.5f) - 1;
	float top = std::floor(1 + row * fCellSize + 0.5f) + 1;
	float bottom = std::floor(1 + (row + 1) * fCellSize + 0.5f) - 1;
	// Cells of a pixel or two still show their colour.
	right = std::max(right, left);
	bottom = std::max(bottom, top);
	return BRect(left, top, right, bottom);
}


int32
BColorControl::CellAt(BPoint where) const
{
	// The 1.5 matches the rounding in CellFrame(). With cells of 8, x = 9 is the grid line and
	// still counts to column 0, while x = 10 gives column 1.
	double column = std::floor((where.x - 1.5) / fCellSize);
	double row = std::floor((where.y - 1.5) / fCellSize);
	// Tested while still floating point, since converting NaN or a huge value to an integer is
	// undefined.
	if (std::isnan(column) || std::isnan(row) || column < 0 || row < 0
		|| column >= _Columns() || row >= _Rows())
		return -1;
	return int32(row) * _Columns() + int32(column);
}


// #pragma mark - Drawing


void
BColorControl::Draw(BRect updateRect)
{
	bool enabled = IsEnabled();
	rgb_color background = BackgroundColor();
	BRect bounds = Bounds();
	PushState();
	SetDrawingMode(B_OP_COPY);

	if (IsFocus() && enabled)
		ControlLook::DrawFocusFrame(this, bounds);
	else
		ControlLook::DrawSunkenBevel(this, bounds, background, enabled);
	rgb_color lines = ControlLook::FrameColor(enabled, background);
	SetHighColor(lines);
	// Fills the whole inside with the line colour; the cells painted over it leave the grid
	// showing between them.
	FillRect(bounds.InsetByCopy(1, 1));

	for (int32 i = 0; i < 256; i++) {
		BRect cell = CellFrame(i);
		if (!cell.Intersects(updateRect))
			continue;
		rgb_color color = PaletteColor(i);
		SetHighColor(enabled ? color : ControlLook::Faded(color, background));
		FillRect(cell);
	}

	int32 marked = MarkedCell();
	if (marked >= 0) {
		BRect cell = CellFrame(marked);
		// Black on the surrounding lines and white on the cell's outermost pixels, so the mark
		// shows on dark and light colours. It comes after the cells, which would otherwise cover
		// part of it.
		SetHighColor(0, 0, 0);
		StrokeRect(cell.InsetByCopy(-1, -1));
		SetHighColor(255, 255, 255);
		StrokeRect(cell);
	}
	PopState();
}


// #pragma mark - Input


void
BColorControl::_Pick(int32 index)
{
	fLastPicked = index;
	rgb_color color = PaletteColor(index);
	color.alpha = 255;
	// The value is set before Invoke(), so that whoever is told finds the new colour.
	SetValue(color);
	Invoke();
}


void
BColorControl::MouseDown(BPoint where)
{
	if (!IsEnabled()) {
		BControl::MouseDown(where);
		return;
	}
	SetTracking(true);
	// Keeps pointer events coming while the button is held, even outside the view, so that
	// MouseUp() can end the tracking.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	fLastPicked = -1;
	int32 index = CellAt(where);
	if (index >= 0)
		_Pick(index);
}


void
BColorControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!IsTracking()) {
		BControl::MouseMoved(where, transit, dragMessage);
		return;
	}
	int32 index = CellAt(where);
	// Moving within a cell does not invoke again, nor does leaving the palette and coming back to
	// the same cell.
	if (index >= 0 && index != fLastPicked)
		_Pick(index);
}


void
BColorControl::MouseUp(BPoint where)
{
	if (!IsTracking()) {
		BControl::MouseUp(where);
		return;
	}
	SetTracking(false);
	fLastPicked = -1;
}


void
BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || !IsEnabled()) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	int32 columns = _Columns();
	int32 marked = MarkedCell();
	bool arrow = bytes[0] == B_LEFT_ARROW || bytes[0] == B_RIGHT_ARROW
		|| bytes[0] == B_UP_ARROW || bytes[0] == B_DOWN_ARROW;
	// From no mark, the first arrow picks the first cell.
	if (arrow && marked < 0) {
		_Pick(0);
		return;
	}
	int32 column = marked >= 0 ? marked % columns : 0;
	int32 row = marked >= 0 ? marked / columns : 0;
	switch (bytes[0]) {
		case B_LEFT_ARROW:
			column--;
			break;
		case B_RIGHT_ARROW:
			column++;
			break;
		case B_UP_ARROW:
			row--;
			break;
		case B_DOWN_ARROW:
			row++;
			break;
		case B_SPACE:
			Invoke();
			return;
		case B_ENTER:
			// BView::KeyDown() is called directly to pass over BControl's own handling of the key.
			if (_ReturnGoesToDefaultButton())
				BView::KeyDown(bytes, numBytes);
			else
				Invoke();
			return;
		default:
			BView::KeyDown(bytes, numBytes);
			return;
	}
	// The mark stops at the edges.
	column = std::clamp(column, int32(0), columns - 1);
	// At the right edge of 32 columns, Right from index 31 gives column 32, clamped back to 31
	// instead of wrapping to the next row. The index is then unchanged and nothing is invoked.
	row = std::clamp(row, int32(0), _Rows() - 1);
	int32 index = row * columns + column;
	if (index != marked)
		_Pick(index);
}
