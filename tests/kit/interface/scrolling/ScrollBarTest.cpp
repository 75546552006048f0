// BScrollBar through injected input: arrow clicks and their repeat, page clicks, thumb drags and
// the wheel, each checked by the ScrollTo calls that reach the target; the value model; bars and
// targets deleted in either order.

#include "ListsFixture.h"

#include <ScrollBar.h>

#include <cmath>
#include <limits>

namespace {

const rgb_color kPanel = { 216, 216, 216, 255 };

// A window of 300 x 200 with a target, a vertical bar of 14 x 200 on its right and a horizontal
// bar of 266 x 14 below the target. The vertical bar's arrows are 14 pixels, its track the 172
// pixels from y = 14 to 185.
class ScrollBarTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		window = OpenWindow(BRect(100, 100, 399, 299));
		target = new ScrollTarget(BRect(0, 0, 265, 185));
		vertical = new BScrollBar(BRect(266, 0, 279, 199), "vertical", target, 0, 100,
			B_VERTICAL);
		horizontal = new BScrollBar(BRect(0, 186, 265, 199), "horizontal", target, 0, 100,
			B_HORIZONTAL);
		vertical->SetProportion(0.5f);
		window->AddChild(target);
		window->AddChild(vertical);
		window->AddChild(horizontal);
		window->Show();
		Idle();
	}

	// A point of the bar in window coordinates.
	BPoint On(BScrollBar* bar, BPoint where) { return bar->Frame().LeftTop() + where; }

	void Set(BScrollBar* bar, float value)
	{
		WindowLock lock(window);
		bar->SetValue(value);
		target->Clear();
	}

	float ValueOf(BScrollBar* bar)
	{
		WindowLock lock(window);
		return bar->Value();
	}

	BWindow* window { nullptr };
	ScrollTarget* target { nullptr };
	BScrollBar* vertical { nullptr };
	BScrollBar* horizontal { nullptr };
};

}


// One click on each part moves the value by a step, clamped to the range, and the target
// scrolls to it: the vertical bar gives y, the horizontal bar x with the target's y kept.
TEST_F(ScrollBarTest, ClicksOnArrowsAndTrackStepTheValue)
{
	{
		WindowLock lock(window);
		vertical->SetSteps(1, 10);
		horizontal->SetSteps(2, 20);
	}
	// With proportion 0.5 the thumb is 86 pixels: at value 0 it covers y = 14 ... 99, at 50
	// 57 ... 142, at 95 96 ... 181.
	struct Case {
		const char* what;
		bool isVertical;
		BPoint where;
		float start;
		float expected;	// NaN: the target is not scrolled
	};
	const float kNone = std::numeric_limits<float>::quiet_NaN();
	const Case cases[] = {
		{ "down arrow", true, BPoint(7, 192), 0, 1 },
		{ "up arrow", true, BPoint(7, 6), 5, 4 },
		{ "up arrow at the minimum", true, BPoint(7, 6), 0, kNone },
		{ "down arrow at the maximum", true, BPoint(7, 192), 100, kNone },
		{ "track below the thumb", true, BPoint(7, 150), 0, 10 },
		{ "track above the thumb", true, BPoint(7, 30), 50, 40 },
		{ "track below the thumb near the end", true, BPoint(7, 184), 95, 100 },
		{ "right arrow", false, BPoint(259, 7), 0, 2 },
		{ "left arrow", false, BPoint(6, 7), 10, 8 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		BScrollBar* bar = test.isVertical ? vertical : horizontal;
		Set(vertical, 30);
		Set(bar, test.start);
		harness->Click(window, On(bar, test.where));
		Idle();
		std::vector<BPoint> calls = target->Calls();
		if (std::isnan(test.expected)) {
			EXPECT_TRUE(calls.empty()) << "scrolled to " << calls[0];
			EXPECT_EQ(ValueOf(bar), test.start);
			continue;
		}
		ASSERT_EQ(calls.size(), 1u);
		BPoint expected = test.isVertical ? BPoint(0, test.expected) : BPoint(test.expected, 30);
		EXPECT_EQ(calls[0], expected);
		EXPECT_EQ(ValueOf(bar), test.expected);
	}
}


// Holding an arrow steps again and again until the button is released, one step at a time.
TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased)
{
	Set(vertical, 0);
	harness->MoveMouse(window, On(vertical, BPoint(7, 192)));
	harness->PressMouse();
	EXPECT_TRUE(harness->WaitFor([this] { return target->Last().y >= 4; }))
		<< "the arrow did not repeat";
	harness->ReleaseMouse();
	Idle();

	std::vector<BPoint> calls = target->Calls();
	ASSERT_GE(calls.size(), 4u);
	for (size_t i = 0; i < calls.size(); i++)
		EXPECT_EQ(calls[i], BPoint(0, float(i + 1))) << "step " << i;
	EXPECT_EQ(ValueOf(vertical), float(calls.size()));

	// Released means stopped.
	snooze(200000);
	Idle();
	EXPECT_EQ(target->Calls().size(), calls.size());
}


// Holding the track pages towards the pointer and stops once the thumb lies under it.
TEST_F(ScrollBarTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
	{
		WindowLock lock(window);
		vertical->SetProportion(0.1f);
		vertical->SetSteps(1, 10);
	}
	Set(vertical, 0);
	// The thumb is 17 pixels and moves over 155: at 50 it covers y = 92 ... 108, at 60 it
	// covers 107 ... 123, which holds the pointer.
	harness->MoveMouse(window, On(vertical, BPoint(7, 114)));
	harness->PressMouse();
	EXPECT_TRUE(harness->WaitFor([this] { return target->Last().y >= 60; }));
	// Still held: the thumb stays where it is.
	snooze(200000);
	EXPECT_EQ(target->Last(), BPoint(0, 60));
	harness->ReleaseMouse();
	Idle();

	std::vector<BPoint> calls = target->Calls();
	ASSERT_EQ(calls.size(), 6u);
	for (size_t i = 0; i < calls.size(); i++)
		EXPECT_EQ(calls[i].y, 10.0f * (i + 1));
	WindowLock lock(window);
	EXPECT_TRUE(vertical->_PartFrame(BScrollBar::Part::Thumb).Contains(BPoint(7, 114)));
}


// Dragging the thumb moves the value with it in proportion, to whole values, clamped, and the
// drag goes on when the pointer leaves the bar.
TEST_F(ScrollBarTest, ThumbDragFollowsThePointer)
{
	// The thumb is 86 pixels and moves over 86: one pixel is one 100 / 86th of the range.
	struct Case {
		const char* what;
		BPoint by;
		float expected;
	};
	const Case cases[] = {
		{ "half way", BPoint(0, 43), 50 },
		{ "one pixel", BPoint(0, 1), 1 },
		{ "past the end", BPoint(0, 500), 100 },
		{ "off the bar to the left", BPoint(-200, 43), 50 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		Set(vertical, 0);
		BPoint grab = On(vertical, BPoint(7, 50));
		harness->Drag(window, grab, window, grab + test.by);
		Idle();
		EXPECT_EQ(target->Last(), BPoint(0, test.expected));
		EXPECT_EQ(ValueOf(vertical), test.expected);
		for (BPoint call : target->Calls())
			EXPECT_EQ(call.y, std::round(call.y));
	}

	Set(vertical, 0);
	BPoint grab = On(vertical, BPoint(7, 50));
	harness->Drag(window, grab, window, grab - BPoint(0, 30));
	Idle();
	EXPECT_TRUE(target->Calls().empty()) << "a drag towards the minimum at the minimum";
}


// The wheel: over a bar it moves that bar by its small step per notch; over a view with bars it
// moves the vertical bar, or the horizontal one when the vertical bar is disabled.
TEST_F(ScrollBarTest, WheelMovesTheBarBySmallSteps)
{
	struct Case {
		const char* what;
		BPoint where;
		bool verticalEnabled;
		float notches;
		BPoint expected;
	};
	const Case cases[] = {
		{ "over the vertical bar", BPoint(273, 100), true, 2, BPoint(10, 16) },
		{ "back over the vertical bar", BPoint(273, 100), true, -1, BPoint(10, 7) },
		{ "over the horizontal bar", BPoint(130, 192), true, 3, BPoint(25, 10) },
		{ "over the target", BPoint(100, 100), true, 1, BPoint(10, 13) },
		{ "over the target, vertical bar disabled", BPoint(100, 100), false, 2,
			BPoint(20, 0) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		{
			WindowLock lock(window);
			vertical->SetRange(0, test.verticalEnabled ? 100 : 0);
			vertical->SetSteps(3, 10);
			horizontal->SetSteps(5, 10);
		}
		Set(vertical, 10);
		Set(horizontal, 10);
		harness->MoveMouse(window, test.where);
		harness->Wheel(0, test.notches);
		Idle();
		ASSERT_EQ(target->Calls().size(), 1u);
		EXPECT_EQ(target->Last(), test.expected);
	}
}


// A view that scrolls by other means (its ScrollTo keeps its coordinates) still gets the bar
// values: several columns on a horizontal bar that counts from 1, no rows to scroll.
TEST_F(ScrollBarTest, WheelOverAViewThatKeepsItsCoordinates)
{
	BWindow* grid = OpenWindow(BRect(500, 100, 799, 299));
	auto* columns = new ScrollTarget(BRect(0, 0, 285, 185), false);
	auto* down = new BScrollBar(BRect(286, 0, 299, 185), "v", columns, 0, 0, B_VERTICAL);
	auto* across = new BScrollBar(BRect(0, 186, 285, 199), "h", columns, 1, 8, B_HORIZONTAL);
	across->SetSteps(1, 3);
	grid->AddChild(columns);
	grid->AddChild(down);
	grid->AddChild(across);
	grid->Show();
	Idle();

	harness->MoveMouse(grid, BPoint(100, 100));
	harness->Wheel(0, 2);
	Idle();
	EXPECT_EQ(columns->Calls(), (std::vector<BPoint> { BPoint(3, 0) }));
	harness->Wheel(0, 20);
	Idle();
	EXPECT_EQ(columns->Last(), BPoint(8, 0));
	WindowLock lock(grid);
	EXPECT_EQ(across->Value(), 8);
	EXPECT_EQ(down->Value(), 0);
}


// An empty range disables the bar: it draws no thumb on a flat track, and no click, drag or
// wheel moves it. Given a range, the same input does.
TEST_F(ScrollBarTest, EmptyRangeSendsNothing)
{
	{
		WindowLock lock(window);
		vertical->SetRange(0, 0);
	}
	Idle();
	EXPECT_EQ(Pixel(window, 273, 100), kPanel) << Saved(window, "scroll-bar-disabled");
	EXPECT_EQ(Pixel(window, 273, 30), kPanel);
	target->Clear();

	auto input = [this] {
		harness->Click(window, On(vertical, BPoint(7, 192)));
		harness->Click(window, On(vertical, BPoint(7, 6)));
		harness->Click(window, On(vertical, BPoint(7, 150)));
		BPoint grab = On(vertical, BPoint(7, 30));
		harness->Drag(window, grab, window, grab + BPoint(0, 60));
		harness->MoveMouse(window, On(vertical, BPoint(7, 100)));
		harness->Wheel(0, 3);
		Idle();
	};
	input();
	EXPECT_TRUE(target->Calls().empty());
	EXPECT_EQ(ValueOf(vertical), 0);

	{
		WindowLock lock(window);
		vertical->SetRange(0, 100);
	}
	Idle();
	EXPECT_NE(Pixel(window, 273, 150), kPanel) << "an enabled track is darker";
	input();
	EXPECT_FALSE(target->Calls().empty());
}


// SetRange, SetValue, SetProportion and SetSteps keep the bar's values within bounds.
TEST(ScrollBarModelTest, ValuesStayInBounds)
{
	ScrollTarget target(BRect(0, 0, 99, 99));
	BScrollBar bar(BRect(0, 0, 13, 99), "bar", &target, 0, 100, B_VERTICAL);
	float min;
	float max;
	float small;
	float large;

	bar.GetSteps(&small, &large);
	EXPECT_EQ(small, 1);
	EXPECT_EQ(large, 10);
	EXPECT_EQ(bar.Value(), 0);

	bar.SetValue(80);
	bar.SetRange(0, 50);
	EXPECT_EQ(bar.Value(), 50) << "a shrinking range moves the value in";
	EXPECT_EQ(target.Last(), BPoint(0, 50));

	bar.SetRange(10, 5);
	bar.GetRange(&min, &max);
	EXPECT_EQ(min, 10);
	EXPECT_EQ(max, 10) << "max below min counts as min";
	EXPECT_EQ(bar.Value(), 10);

	bar.SetRange(0, 100);
	bar.SetValue(std::nanf(""));
	bar.SetRange(std::nanf(""), 5);
	bar.GetRange(&min, &max);
	EXPECT_EQ(bar.Value(), 10);
	EXPECT_EQ(max, 100);
	bar.SetValue(-5);
	EXPECT_EQ(bar.Value(), 0);
	bar.SetValue(1000);
	EXPECT_EQ(bar.Value(), 100);

	const float proportions[][2] = { { 0.25f, 0.25f }, { 2, 1 }, { -1, 0 },
		{ std::nanf(""), 0 } };
	for (const auto& proportion : proportions) {
		bar.SetProportion(proportion[0]);
		EXPECT_EQ(bar.Proportion(), proportion[1]) << proportion[0];
	}

	bar.SetSteps(-1, std::nanf(""));
	bar.GetSteps(&small, &large);
	EXPECT_EQ(small, 0);
	EXPECT_EQ(large, 0);
}


namespace {

class CountingBar : public BScrollBar {
public:
	using BScrollBar::BScrollBar;
	void ValueChanged(float value) override
	{
		changes++;
		BScrollBar::ValueChanged(value);
	}
	int32 changes { 0 };
};

}


// A target that scrolls itself moves its bars without calling ValueChanged; a bar that moves
// calls it once, and its target's scroll position ends at the bar's value.
TEST(ScrollBarModelTest, BarsAndTargetStayInStep)
{
	BView view(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0);
	CountingBar down(BRect(0, 0, 13, 99), "down", &view, 0, 500, B_VERTICAL);
	CountingBar across(BRect(0, 0, 99, 13), "across", &view, 0, 500, B_HORIZONTAL);

	view.ScrollTo(BPoint(40, 70));
	EXPECT_EQ(down.Value(), 70);
	EXPECT_EQ(across.Value(), 40);
	EXPECT_EQ(down.changes + across.changes, 0);

	view.ScrollTo(BPoint(0, 900));
	EXPECT_EQ(down.Value(), 500) << "the bar keeps to its range";

	down.SetValue(120);
	EXPECT_EQ(down.changes, 1);
	EXPECT_EQ(view.Bounds().LeftTop(), BPoint(0, 120));
	across.SetValue(30);
	EXPECT_EQ(view.Bounds().LeftTop(), BPoint(30, 120));
}


// Each view has one bar per orientation; a bar and its target may be deleted in either order.
TEST(ScrollBarModelTest, TargetsAndBarsOutliveEachOther)
{
	auto* view = new BView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0);
	auto* first = new BScrollBar(BRect(0, 0, 13, 99), "first", view, 0, 10, B_VERTICAL);
	EXPECT_EQ(view->ScrollBar(B_VERTICAL), first);
	EXPECT_EQ(view->ScrollBar(B_HORIZONTAL), nullptr);

	auto* second = new BScrollBar(BRect(0, 0, 13, 99), "second", view, 0, 10, B_VERTICAL);
	EXPECT_EQ(view->ScrollBar(B_VERTICAL), second);
	EXPECT_EQ(first->Target(), nullptr) << "a displaced bar loses its target";

	delete second;
	EXPECT_EQ(view->ScrollBar(B_VERTICAL), nullptr);

	first->SetTarget(view);
	delete view;
	EXPECT_EQ(first->Target(), nullptr);
	first->SetValue(5);
	EXPECT_EQ(first->Value(), 5);
	delete first;
}
