// BScrollView: the frame it grows around its target, the bars it attaches, how it follows a
// resize, and its borders on screen.

#include "ListsFixture.h"

#include <ScrollView.h>

namespace {

const rgb_color kPanel = { 216, 216, 216, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };
const rgb_color kFrame = { 96, 96, 96, 255 };
const rgb_color kShade = { 152, 152, 152, 255 };
const rgb_color kFocus = { 0, 0, 229, 255 };

}


// The scroll view's frame is the target's plus the bars plus the border; the target moves in by
// the border, the bars line up with its edges and are found through the target.
TEST(ScrollViewLayoutTest, FrameGrowsAroundTheTarget)
{
	struct Case {
		const char* what;
		BRect target;
		border_style border;
		bool horizontal;
		bool vertical;
		BRect frame;
		BRect targetInside;
		BRect verticalBar;
		BRect horizontalBar;
	};
	const Case cases[] = {
		{ "a grid under a menu bar", BRect(0, 20, 585, 421), B_FANCY_BORDER, true, true,
			BRect(-2, 18, 601, 437), BRect(2, 2, 587, 403), BRect(588, 2, 601, 403),
			BRect(2, 404, 587, 417) },
		{ "a list without bars", BRect(10, 10, 90, 240), B_FANCY_BORDER, false, false,
			BRect(8, 8, 92, 242), BRect(2, 2, 82, 232), BRect(), BRect() },
		{ "plain, vertical only", BRect(10, 10, 109, 59), B_PLAIN_BORDER, false, true,
			BRect(9, 9, 124, 60), BRect(1, 1, 100, 50), BRect(101, 1, 114, 50), BRect() },
		{ "no border, horizontal only", BRect(0, 0, 99, 49), B_NO_BORDER, true, false,
			BRect(0, 0, 99, 63), BRect(0, 0, 99, 49), BRect(), BRect(0, 50, 99, 63) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		auto* target = new BView(test.target, "target", B_FOLLOW_ALL_SIDES, 0);
		BScrollView scrollView("scroll", target, B_FOLLOW_ALL_SIDES, 0, test.horizontal,
			test.vertical, test.border);
		EXPECT_EQ(scrollView.Frame(), test.frame);
		EXPECT_EQ(scrollView.ChildAt(0), target);
		EXPECT_EQ(target->Frame(), test.targetInside);
		EXPECT_EQ(scrollView.Target(), target);

		BScrollBar* vertical = scrollView.ScrollBar(B_VERTICAL);
		BScrollBar* horizontal = scrollView.ScrollBar(B_HORIZONTAL);
		EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
		EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), horizontal);
		ASSERT_EQ(vertical != nullptr, test.vertical);
		ASSERT_EQ(horizontal != nullptr, test.horizontal);
		for (BScrollBar* bar : { vertical, horizontal }) {
			if (bar == nullptr)
				continue;
			EXPECT_EQ(bar->Target(), target);
			float min;
			float max;
			bar->GetRange(&min, &max);
			EXPECT_EQ(min, max) << "bars start disabled";
		}
		if (vertical != nullptr) {
			EXPECT_EQ(vertical->Frame(), test.verticalBar);
		}
		if (horizontal != nullptr) {
			EXPECT_EQ(horizontal->Frame(), test.horizontalBar);
		}
	}
}


// Changing the border keeps the outer frame: the target and the bars take up the difference.
TEST(ScrollViewLayoutTest, SetBorderKeepsTheOuterFrame)
{
	auto* target = new BView(BRect(0, 0, 99, 99), "target", B_FOLLOW_ALL_SIDES, 0);
	BScrollView scrollView("scroll", target, B_FOLLOW_NONE, 0, true, true, B_FANCY_BORDER);
	BRect outer = scrollView.Frame();
	scrollView.SetBorder(B_NO_BORDER);
	EXPECT_EQ(scrollView.Frame(), outer);
	EXPECT_EQ(target->Frame(), BRect(0, 0, 103, 103));
	EXPECT_EQ(scrollView.ScrollBar(B_VERTICAL)->Frame(), BRect(104, 0, 117, 103));
	EXPECT_EQ(scrollView.ScrollBar(B_HORIZONTAL)->Frame(), BRect(0, 104, 103, 117));
	EXPECT_EQ(scrollView.SetBorderHighlighted(true), B_ERROR);
	scrollView.SetBorder(B_PLAIN_BORDER);
	EXPECT_EQ(target->Frame(), BRect(1, 1, 102, 102));
	EXPECT_EQ(scrollView.SetBorderHighlighted(true), B_OK);
}


class ScrollViewTest : public GuiTest {};


// A scroll view that follows all sides of its window keeps the bars on its right and bottom
// edges and redraws its border where the edges now are.
TEST_F(ScrollViewTest, ResizingMovesTheBarsAndTheBorder)
{
	BWindow* window = OpenWindow(BRect(100, 100, 399, 299));
	auto* target = new ScrollTarget(BRect(2, 2, 283, 183));
	auto* scrollView = new BScrollView("scroll", target, B_FOLLOW_ALL_SIDES, 0, true, true);
	window->AddChild(scrollView);
	window->Show();
	Idle();
	{
		WindowLock lock(window);
		ASSERT_EQ(scrollView->Frame(), BRect(0, 0, 299, 199));
	}

	harness->ResizeByUser(window, 399, 249);
	Idle();
	{
		WindowLock lock(window);
		EXPECT_EQ(scrollView->Frame(), BRect(0, 0, 399, 249));
		EXPECT_EQ(target->Frame(), BRect(2, 2, 383, 233));
		EXPECT_EQ(scrollView->ScrollBar(B_VERTICAL)->Frame(), BRect(384, 2, 397, 233));
		EXPECT_EQ(scrollView->ScrollBar(B_HORIZONTAL)->Frame(), BRect(2, 234, 383, 247));
	}
	EXPECT_EQ(Pixel(window, 399, 100), kWhite) << Saved(window, "scroll-view-resized");
	EXPECT_EQ(Pixel(window, 398, 100), kFrame);
	EXPECT_EQ(Pixel(window, 200, 249), kWhite);
	EXPECT_EQ(Pixel(window, 200, 248), kFrame);
	EXPECT_EQ(Pixel(window, 390, 240), kPanel) << "the corner between the bars";
	EXPECT_EQ(Pixel(window, 299, 100), kWhite) << "the old border is the target's now";

	// The wheel over the border scrolls the target's bars.
	{
		WindowLock lock(window);
		scrollView->ScrollBar(B_VERTICAL)->SetRange(0, 100);
	}
	harness->MoveMouse(window, BPoint(0, 100));
	harness->Wheel(0, 4);
	Idle();
	EXPECT_EQ(target->Last(), BPoint(0, 4));
}


// The fancy border sinks into the panel with the frame line inside it; the plain border is the
// frame line alone. Highlighted, the frame line takes the keyboard navigation colour.
TEST_F(ScrollViewTest, BordersAndTheirHighlight)
{
	struct Case {
		const char* what;
		border_style border;
		bool highlighted;
		rgb_color outerLeft;
		rgb_color innerLeft;
		rgb_color outerRight;
		rgb_color innerRight;
	};
	const Case cases[] = {
		{ "fancy", B_FANCY_BORDER, false, kShade, kFrame, kWhite, kFrame },
		{ "fancy, highlighted", B_FANCY_BORDER, true, kShade, kFocus, kWhite, kFocus },
		{ "plain", B_PLAIN_BORDER, false, kFrame, kWhite, kFrame, kWhite },
		{ "plain, highlighted", B_PLAIN_BORDER, true, kFocus, kWhite, kFocus, kWhite },
	};
	BWindow* window = OpenWindow(BRect(100, 100, 299, 199));
	window->Show();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		auto* target = new BView(BRect(10, 10, 109, 59), "target", B_FOLLOW_NONE, 0);
		target->SetViewColor(kWhite);
		auto* scrollView = new BScrollView("scroll", target, B_FOLLOW_NONE, 0, false, false,
			test.border);
		scrollView->SetBorderHighlighted(test.highlighted);
		{
			WindowLock lock(window);
			window->AddChild(scrollView);
		}
		Idle();
		BRect frame;
		{
			WindowLock lock(window);
			frame = scrollView->Frame();
		}
		int32 y = int32(frame.top + 20);
		EXPECT_EQ(Pixel(window, int32(frame.left), y), test.outerLeft)
			<< Saved(window, "scroll-view-border");
		EXPECT_EQ(Pixel(window, int32(frame.left) + 1, y), test.innerLeft);
		EXPECT_EQ(Pixel(window, int32(frame.right), y), test.outerRight);
		EXPECT_EQ(Pixel(window, int32(frame.right) - 1, y), test.innerRight);
		WindowLock lock(window);
		scrollView->RemoveSelf();
		delete scrollView;
	}
}
