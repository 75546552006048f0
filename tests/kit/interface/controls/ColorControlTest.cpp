// Colour controls: the cell geometry of every layout, the packed value, the palette, and
// picking by click, drag and keys with "be:value".

#include "ControlFixture.h"

#include <ColorControl.h>

#include <cmath>
#include <set>

namespace {

const uint32 kPicked = 'Tcol';


uint32
Opaque(rgb_color color)
{
	color.alpha = 255;
	return BColorControl::Pack(color);
}


// Counts the calls of SetValue(int32), as the palette window's control overrides it.
class CountingControl : public BColorControl {
public:
	using BColorControl::BColorControl;
	using BColorControl::SetValue;

	void SetValue(int32 value) override
	{
		calls++;
		BColorControl::SetValue(value);
	}

	int32 calls { 0 };
};

}


class ColorControlTest : public ControlTest {};


// Each layout has 256 cells; the control is columns x cellSize + 3 wide and rows x cellSize + 3
// high; every cell is found at its own centre and corners, nothing outside the grid.
TEST_F(ColorControlTest, LayoutsPlaceEveryCell)
{
	struct Case {
		color_control_layout layout;
		int32 columns;
		float cellSize;
	};
	const Case cases[] = {
		{ B_CELLS_4x64, 4, 8 },
		{ B_CELLS_8x32, 8, 5 },
		{ B_CELLS_16x16, 16, 12 },
		{ B_CELLS_32x8, 32, 8 },
		{ B_CELLS_64x4, 64, 3 },
		{ B_CELLS_32x8, 32, 6.5f },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.columns << " columns, cells of " << c.cellSize);
		BColorControl control(BPoint(5, 5), c.layout, c.cellSize, "cc");
		int32 rows = 256 / c.columns;
		EXPECT_EQ(control.Frame().LeftTop(), BPoint(5, 5));
		EXPECT_EQ(control.Bounds().Width(), std::ceil(c.columns * c.cellSize) + 2);
		EXPECT_EQ(control.Bounds().Height(), std::ceil(rows * c.cellSize) + 2);
		for (int32 i = 0; i < 256; i++) {
			BRect cell = control.CellFrame(i);
			ASSERT_TRUE(cell.IsValid()) << i;
			ASSERT_EQ(control.CellAt(BPoint((cell.left + cell.right) / 2,
				(cell.top + cell.bottom) / 2)), i);
			ASSERT_EQ(control.CellAt(cell.LeftTop()), i);
			ASSERT_EQ(control.CellAt(cell.RightBottom()), i);
		}
		EXPECT_EQ(control.CellFrame(0).LeftTop(), BPoint(2, 2));
		EXPECT_EQ(control.CellAt(BPoint(0, 0)), -1);
		EXPECT_EQ(control.CellAt(control.Bounds().RightBottom()), -1);
		EXPECT_EQ(control.CellAt(BPoint(-3, 4)), -1);
	}

	// Bad layouts and sizes give a usable control.
	BColorControl odd(BPoint(0, 0), color_control_layout(7), -3, "odd");
	EXPECT_EQ(odd.Layout(), B_CELLS_32x8);
	EXPECT_EQ(odd.CellSize(), 1);
	odd.SetCellSize(std::nanf(""));
	EXPECT_EQ(odd.CellSize(), 1);
	odd.SetLayout(B_CELLS_16x16);
	odd.SetCellSize(10);
	EXPECT_EQ(odd.Bounds(), BRect(0, 0, 162, 162));
}


// The value is 0xRRGGBBAA both ways; the palette has 256 different colours, greys from black to
// white first, so that a value marks at most one cell.
TEST_F(ColorControlTest, ValueIsPackedAndThePaletteIsDistinct)
{
	BColorControl control(BPoint(0, 0), B_CELLS_32x8, 8, "cc");
	control.SetValue(int32(0xff000080));
	EXPECT_EQ(control.ValueAsColor(), make_color(255, 0, 0, 128));
	control.SetValue(make_color(0x12, 0x34, 0x56, 0x78));
	EXPECT_EQ(uint32(control.Value()), 0x12345678u);
	EXPECT_EQ(control.ValueAsColor(), make_color(0x12, 0x34, 0x56, 0x78));

	std::set<uint32> colours;
	for (int32 i = 0; i < 256; i++)
		colours.insert(Opaque(BColorControl::PaletteColor(i)));
	EXPECT_EQ(colours.size(), 256u);
	EXPECT_EQ(BColorControl::PaletteColor(0), make_color(0, 0, 0));
	EXPECT_EQ(BColorControl::PaletteColor(31), make_color(255, 255, 255));
	EXPECT_EQ(BColorControl::PaletteColor(128), make_color(255, 0, 0));
	for (int32 i = 1; i < 32; i++)
		EXPECT_GT(BColorControl::PaletteColor(i).red, BColorControl::PaletteColor(i - 1).red);

	// The mark ignores alpha; a colour in no cell marks nothing.
	control.SetValue(make_color(255, 0, 0, 0));
	EXPECT_EQ(control.MarkedCell(), 128);
	control.SetValue(make_color(1, 2, 3));
	EXPECT_EQ(control.MarkedCell(), -1);
}


// A click picks the cell's colour (opaque) and invokes with it in "be:value"; dragging invokes
// once for each further cell reached and not outside the cells; the picked cell shows its
// colour inside the mark. Every pick goes through the virtual SetValue(int32).
TEST_F(ColorControlTest, ClickAndDragPickColours)
{
	OpenRecorder(BRect(100, 100, 399, 199));
	auto* control = new CountingControl(BPoint(5, 5), B_CELLS_32x8, 8, "cc",
		new BMessage(kPicked));
	window->AddChild(control);
	ShowAndIdle();

	auto cellCentre = [&](int32 index) {
		BRect cell = control->CellFrame(index);
		return BPoint(std::floor((cell.left + cell.right) / 2),
			std::floor((cell.top + cell.bottom) / 2));
	};
	bigtime_t before = system_time();
	Click(control, cellCentre(140));
	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 1u);
	uint32 picked = Opaque(BColorControl::PaletteColor(140));
	ExpectInvocation(sent[0], kPicked, control, int32(picked), before);
	EXPECT_EQ(uint32(control->Value()), picked);
	EXPECT_EQ(control->calls, 1);
	EXPECT_EQ(ViewPixel(control, cellCentre(140)), BColorControl::PaletteColor(140))
		<< Saved(window, "colour-picked");
	EXPECT_EQ(ViewPixel(control, control->CellFrame(140).LeftTop() - BPoint(1, 1)),
		make_color(0, 0, 0));

	// Along row 0 from cell 3 to cell 6, then off the grid: four picks.
	window->Clear();
	harness->Drag(window, InWindow(control, cellCentre(3)), window,
		InWindow(control, cellCentre(6)), 6);
	Idle();
	harness->MoveMouse(window, InWindow(control, cellCentre(6)));
	harness->PressMouse();
	harness->MoveMouse(window, BPoint(290, 95));
	harness->ReleaseMouse();
	Idle();
	std::vector<uint32> values;
	for (const BMessage& message : Sent()) {
		int32 value = 0;
		message.FindInt32("be:value", &value);
		values.push_back(uint32(value));
	}
	std::vector<uint32> expected;
	for (int32 i : { 3, 4, 5, 6, 6 })
		expected.push_back(Opaque(BColorControl::PaletteColor(i)));
	EXPECT_EQ(values, expected);
}


// The arrow keys move the mark to the neighbouring cell and pick it, stopping at the edges;
// Space invokes with the value as it is; a disabled control picks nothing.
TEST_F(ColorControlTest, ArrowKeysMoveTheMark)
{
	OpenRecorder(BRect(100, 100, 399, 199));
	auto* control = new BColorControl(BPoint(5, 5), B_CELLS_32x8, 8, "cc",
		new BMessage(kPicked));
	window->AddChild(control);
	{
		WindowLock lock(window);
		control->SetValue(make_color(10, 20, 30));
		control->MakeFocus(true);
	}
	ShowAndIdle();

	// No cell is marked: the first arrow picks cell 0.
	for (int32 key : { B_RIGHT_ARROW_KEY, B_RIGHT_ARROW_KEY, B_DOWN_ARROW_KEY, B_UP_ARROW_KEY,
			B_UP_ARROW_KEY, B_LEFT_ARROW_KEY, B_LEFT_ARROW_KEY, B_SPACE_KEY })
		Key(key);
	std::vector<int32> cells;
	for (const BMessage& message : Sent()) {
		int32 value = 0;
		message.FindInt32("be:value", &value);
		rgb_color colour = BColorControl::Unpack(uint32(value));
		int32 cell = -1;
		for (int32 i = 0; i < 256; i++) {
			if (Opaque(BColorControl::PaletteColor(i)) == Opaque(colour))
				cell = i;
		}
		cells.push_back(cell);
	}
	EXPECT_EQ(cells, (std::vector<int32> { 0, 1, 33, 1, 0, 0 }));

	window->Clear();
	{
		WindowLock lock(window);
		control->SetEnabled(false);
	}
	Click(control, BPoint(50, 30));
	Key(B_RIGHT_ARROW_KEY);
	EXPECT_TRUE(Sent().empty());
	EXPECT_EQ(control->MarkedCell(), 0);
}
