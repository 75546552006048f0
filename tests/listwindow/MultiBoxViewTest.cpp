// The box grid: its geometry, and what it draws on real pixels in a window.

#include <GuiFixture.h>

#include <InterfaceDefs.h>
#include <MultiBoxView.h>

#include <mutex>
#include <set>

namespace {

const rgb_color kBlack = { 0, 0, 0, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };

// Remembers which boxes it was asked to draw.
class CountingGrid : public MultiBoxView {
public:
	CountingGrid(BRect frame) : MultiBoxView(frame, 3, 30) {}
	void DrawContentBox(long index) override
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			drawn.insert(index);
		}
		MultiBoxView::DrawContentBox(index);
	}
	std::mutex lock;
	std::set<long> drawn;
};

}


TEST(MultiBoxViewGeometryTest, BoxesNumberDownTheColumns)
{
	MultiBoxView grid(BRect(0, 0, 299, 199), 3, 30);
	EXPECT_EQ(grid.GetNumRows(), 6);
	EXPECT_FLOAT_EQ(grid.GetColWidth(), 299.0f / 3);

	BRect box;
	grid.GetRectAt(7, &box);
	EXPECT_FLOAT_EQ(box.left, 299.0f / 3);
	EXPECT_EQ(box.top, 30);
	EXPECT_FLOAT_EQ(box.right, 2 * 299.0f / 3);
	EXPECT_EQ(box.bottom, 60);
	BRect byPoint;
	grid.GetRectAt(BPoint(150, 45), &byPoint);
	EXPECT_EQ(byPoint, box);

	struct Case {
		BPoint where;
		long index;
	};
	const Case cases[] = {
		{ BPoint(150, 45), 7 },
		{ BPoint(0, 0), 0 },
		// The strip below the last row names the top box of the next column.
		{ BPoint(50, 185), 6 },
		// Right of the last column: past the grid, not clamped.
		{ BPoint(305, 0), 18 },
	};
	for (const Case& test : cases)
		EXPECT_EQ(grid.GetElementAt(test.where), test.index) << test.where.x << ", " << test.where.y;
	EXPECT_EQ(grid.GetElementAt(1, 1), 7);
	EXPECT_EQ(grid.GetElementAt(5, 2), 17);

	// Setters store only; the derived values follow at UpdateProperties.
	grid.SetNumCols(2);
	grid.SetRowHeight(40);
	EXPECT_EQ(grid.GetNumRows(), 6);
	EXPECT_FLOAT_EQ(grid.GetColWidth(), 299.0f / 3);
	grid.UpdateProperties();
	EXPECT_EQ(grid.GetNumRows(), 4);
	EXPECT_FLOAT_EQ(grid.GetColWidth(), 149.5f);

	// No whole row: no box to divide.
	MultiBoxView flat(BRect(0, 0, 299, 20), 3, 30);
	EXPECT_EQ(flat.GetNumRows(), 0);
	flat.GetRectAt(0, &box);
	EXPECT_FALSE(box.IsValid());
}


class MultiBoxViewTest : public GuiTest {};


// Bounds (0, 0, 299, 199), 3 columns of rows of 30: the boxes share their edge lines, the
// strip from y = 181 down is the panel colour, and an update draws only the boxes it meets.
TEST_F(MultiBoxViewTest, DrawsBoxesAndTheStripOnRealPixels)
{
	BWindow* window = OpenWindow(BRect(100, 100, 399, 299));
	auto* grid = new CountingGrid(BRect(0, 0, 299, 199));
	window->AddChild(grid);
	window->Show();
	Idle();
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);

	struct Case {
		int32 x;
		int32 y;
		rgb_color color;
	};
	// Box 7 covers columns 100 to 199 and rows 30 to 60 under the pixel rule.
	const Case cases[] = {
		{ 150, 45, kWhite }, { 100, 45, kBlack }, { 199, 45, kBlack }, { 101, 45, kWhite },
		{ 198, 45, kWhite }, { 150, 30, kBlack }, { 150, 60, kBlack }, { 0, 0, kBlack },
		{ 299, 100, kBlack }, { 150, 180, kBlack }, { 150, 181, panel }, { 150, 199, panel },
		{ 0, 190, panel },
	};
	for (const Case& test : cases) {
		EXPECT_EQ(Pixel(window, test.x, test.y), test.color)
			<< "at " << test.x << ", " << test.y << "; " << Saved(window, "multibox");
	}
	{
		std::lock_guard<std::mutex> guard(grid->lock);
		EXPECT_EQ(grid->drawn.size(), 18u);
		grid->drawn.clear();
	}

	{
		WindowLock lock(window);
		BRect box;
		grid->GetRectAt(7, &box);
		grid->Invalidate(box);
	}
	Idle();
	std::lock_guard<std::mutex> guard(grid->lock);
	// The update rectangle (100, 30, 199, 60) touches boxes 6 and 8 at their edges.
	EXPECT_EQ(grid->drawn, (std::set<long> { 6, 7, 8 }));
}


// A view lower than one row draws no box: the panel colour fills it from y = 1 down.
TEST_F(MultiBoxViewTest, ViewLowerThanARowDrawsOnlyTheStrip)
{
	BWindow* window = OpenWindow(BRect(100, 100, 399, 299));
	auto* grid = new CountingGrid(BRect(0, 0, 299, 20));
	window->AddChild(grid);
	window->Show();
	Idle();
	EXPECT_EQ(Pixel(window, 50, 0), kWhite) << Saved(window, "multibox-flat");
	EXPECT_EQ(Pixel(window, 50, 1), ui_color(B_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(Pixel(window, 299, 20), ui_color(B_PANEL_BACKGROUND_COLOR));
	std::lock_guard<std::mutex> guard(grid->lock);
	EXPECT_TRUE(grid->drawn.empty());
}


// The grid follows its window and redraws all of itself at each resize, at once.
TEST_F(MultiBoxViewTest, ResizeRedrawsTheWholeGrid)
{
	BWindow* window = OpenWindow(BRect(100, 100, 399, 299));
	auto* grid = new CountingGrid(BRect(0, 0, 299, 199));
	window->AddChild(grid);
	window->Show();
	Idle();
	{
		std::lock_guard<std::mutex> guard(grid->lock);
		grid->drawn.clear();
	}
	{
		WindowLock lock(window);
		window->ResizeTo(449, 259);
		EXPECT_EQ(grid->Bounds(), BRect(0, 0, 449, 259));
		EXPECT_EQ(grid->GetNumRows(), 8);
		std::lock_guard<std::mutex> guard(grid->lock);
		EXPECT_EQ(grid->drawn.size(), 24u);
	}
	Idle();
	// Column 2 now starts at 299.333: its left edge line is column 299.
	EXPECT_EQ(Pixel(window, 299, 100), kBlack) << Saved(window, "multibox-resized");
	EXPECT_EQ(Pixel(window, 300, 100), kWhite);
	EXPECT_EQ(Pixel(window, 200, 241), ui_color(B_PANEL_BACKGROUND_COLOR));
}
