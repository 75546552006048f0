// Where windows open: the decorations around the content, and frames moved back onto a screen.

#include <WindowPlacement.h>

#include <gtest/gtest.h>

#include <ostream>

using namespace BPrivate;

inline void
PrintTo(const BRect& rect, std::ostream* out)
{
	*out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}

namespace {

// openbox's default theme: one pixel at the sides, a 20-pixel title bar, a 5-pixel handle.
const FrameExtents kOpenbox { 1, 20, 1, 5 };
const BRect kScreen(0, 0, 1023, 767);
// A second monitor to the right of the first, lower and smaller.
const BRect kRightScreen(1024, 200, 1823, 799);

}


TEST(WindowPlacementTest, OuterFrameAddsTheDecorations)
{
	EXPECT_EQ(OuterFrame(BRect(50, 50, 650, 485), kOpenbox), BRect(49, 30, 651, 490));
	EXPECT_EQ(OuterFrame(BRect(50, 50, 650, 485), FrameExtents()), BRect(50, 50, 650, 485));
}


TEST(WindowPlacementTest, FramesStayWhileTheTitleBarCanBeGrabbed)
{
	struct Case {
		const char* name;
		BRect content;
		bool reachable;
	} cases[] = {
		{ "the default frame", BRect(50, 50, 650, 485), true },
		// The title bar is the 20 rows above the content: at top 20 it starts at row 0.
		{ "title bar at the screen's top", BRect(100, 20, 700, 455), true },
		{ "title bar one row above the screen", BRect(100, 19, 700, 454), false },
		// 48 pixels of the title bar's width are enough to grab it.
		{ "48 pixels in from the right", BRect(977, 100, 1577, 535), true },
		{ "47 pixels in from the right", BRect(978, 100, 1578, 535), false },
		{ "hanging off the left", BRect(-552, 100, 48, 535), true },
		{ "below the screen", BRect(50, 800, 650, 1235), false },
		{ "a monitor that was unplugged", BRect(3000, 2000, 3600, 2435), false },
		// The content may reach below the screen: the title bar is what matters.
		{ "bottom off the screen", BRect(50, 600, 650, 1035), true },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		EXPECT_EQ(IsTitleBarReachable(test.content, { kScreen }, kOpenbox), test.reachable);
		EXPECT_EQ(PlaceOnScreens(test.content, { kScreen }, kOpenbox) == test.content,
			test.reachable);
	}
}


TEST(WindowPlacementTest, UnreachableFramesMoveOntoTheNearestScreen)
{
	struct Case {
		const char* name;
		BRect content;
		std::vector<BRect> screens;
		FrameExtents extents;
		BRect placed;
	} cases[] = {
		// Moved as little as it takes for the decorated frame to fit, keeping its size.
		{ "below the screen", BRect(50, 800, 650, 1235), { kScreen }, kOpenbox,
			BRect(50, 327, 650, 762) },
		{ "above the screen", BRect(100, -300, 700, 135), { kScreen }, kOpenbox,
			BRect(100, 20, 700, 455) },
		{ "far right and below", BRect(3000, 2000, 3600, 2435), { kScreen }, kOpenbox,
			BRect(422, 327, 1022, 762) },
		// The nearest of two screens takes it: the right one, whose top is 200.
		{ "right of two screens", BRect(3000, 100, 3600, 535), { kScreen, kRightScreen },
			kOpenbox, BRect(1222, 220, 1822, 655) },
		{ "left of two screens", BRect(-2000, 100, -1400, 535), { kScreen, kRightScreen },
			kOpenbox, BRect(1, 100, 601, 535) },
		// Larger than the screen: its left-top corner goes to the screen's.
		{ "larger than the screen", BRect(2000, 2000, 3999, 2999), { kScreen }, kOpenbox,
			BRect(1, 20, 2000, 1019) },
		// Without decorations the top rows of the content are what the user grabs.
		{ "undecorated, above the screen", BRect(100, -300, 700, 135), { kScreen },
			FrameExtents(), BRect(100, 0, 700, 435) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BRect placed = PlaceOnScreens(test.content, test.screens, test.extents);
		EXPECT_EQ(placed, test.placed);
		EXPECT_TRUE(IsTitleBarReachable(placed, test.screens, test.extents));
	}
}


TEST(WindowPlacementTest, WithoutScreensTheFrameStays)
{
	BRect frame(3000, 2000, 3600, 2435);
	EXPECT_EQ(PlaceOnScreens(frame, {}, kOpenbox), frame);
}
