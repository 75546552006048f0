// The detail window's splitter in a window laid out as the detail window lays it out (37
// pixels of page bar above it): the pane frames, the limits against the height and the grid,
// drags started by a press that the left pane forwards, the lock and the window's minimum size,
// and zooms.

#include <GuiFixture.h>

#include <SplitView.h>

#include <AppDefs.h>

#include <cmath>

namespace {

// Stands in for the info panel: forwards every press to its parent, as the panel does for its
// grip, so that the split view starts a drag.
class ForwardingPane : public BView {
public:
	ForwardingPane() : BView(BRect(0, 0, 10, 10), "one", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MouseDown(BPoint where) override
	{
		BMessage* current = Window()->CurrentMessage();
		if (current != nullptr && current->what == B_MOUSE_DOWN)
			Window()->PostMessage(current, Parent());
	}
};

struct Limits {
	float minWidth;
	float maxWidth;
	float minHeight;
	float maxHeight;
};

}	// namespace


class SplitViewTest : public GuiTest {
protected:
	// A window whose split view is width x height, 37 pixels below the window's top, with the
	// bar at 200.
	void Open(float width, float height)
	{
		window = OpenWindow(BRect(50, 50, 50 + width, 50 + 37 + height));
		BView* details = new BView(window->Bounds(), "Details", B_FOLLOW_ALL, B_FRAME_EVENTS);
		details->SetViewColor(216, 216, 216);
		one = new ForwardingPane();
		two = new BView(BRect(0, 0, 10, 10), "two", B_FOLLOW_NONE, B_WILL_DRAW);
		split = new SplitView(BRect(0, 37, width, 37 + height), one, two);
		split->SetBarPosition(200);
		details->AddChild(split);
		window->AddChild(details);
		split->UpdateLimits(0);
		window->Show();
		Idle();
	}

	int32 Position()
	{
		WindowLock lock(window);
		return split->GetBarPosition();
	}

	int32 MinSizeTwo()
	{
		WindowLock lock(window);
		return split->GetMinSizeTwo();
	}

	Limits SizeLimits()
	{
		WindowLock lock(window);
		Limits limits;
		window->GetSizeLimits(&limits.minWidth, &limits.maxWidth, &limits.minHeight,
			&limits.maxHeight);
		return limits;
	}

	void Lock(bool locked)
	{
		WindowLock lock(window);
		split->SetBarLocked(locked);
		split->UpdateLimits(0);
	}

	// Presses in the left pane (which forwards the press), moves in steps of exactly `step`
	// pixels and releases.
	void DragFromLeftPane(float distance, float step = 25)
	{
		BPoint start(100, 137);
		harness->MoveMouse(window, start);
		harness->PressMouse();
		Idle();
		int32 steps = int32(fabsf(distance) / step);
		for (int32 i = 1; i <= steps; i++) {
			harness->MoveMouse(window, BPoint(start.x + (distance > 0 ? step : -step) * i,
				start.y));
			Idle();
		}
		harness->ReleaseMouse();
		Idle();
	}

	BWindow* window { nullptr };
	SplitView* split { nullptr };
	BView* one { nullptr };
	BView* two { nullptr };
};


TEST_F(SplitViewTest, PanesMeetAtTheInvisibleBar)
{
	Open(600, 400);
	WindowLock lock(window);
	EXPECT_EQ(split->GetBarThickness(), 0);
	EXPECT_EQ(split->GetViewInsetBy(), 0);
	EXPECT_EQ(split->GetMinSizeOne(), 160);
	EXPECT_EQ(split->GetMinSizeTwo(), 300);
	EXPECT_TRUE(split->IsBarAlignmentLocked());
	EXPECT_EQ(split->GetAlignment(), uint32(B_VERTICAL));
	EXPECT_EQ(split->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
	EXPECT_EQ(one->Frame(), BRect(0, 0, 200, 400));
	EXPECT_EQ(two->Frame(), BRect(200, 0, 600, 400));
}


TEST_F(SplitViewTest, ALowerViewPushesTheBarLeftFromTheNextLayoutOn)
{
	Open(600, 400);
	harness->ResizeByUser(window, 600, 37 + 250);
	Idle();
	{
		WindowLock lock(window);
		// The resize laid out with the bar at 200; the rule then moved it to 250 - 74, and its
		// second run in the same resize left minSizeTwo at 300.
		EXPECT_EQ(split->GetBarPosition(), 176);
		EXPECT_EQ(split->GetMinSizeTwo(), 300);
		EXPECT_EQ(one->Frame(), BRect(0, 0, 200, 250));
		split->Update();
		EXPECT_EQ(one->Frame(), BRect(0, 0, 176, 250));
		EXPECT_EQ(two->Frame(), BRect(176, 0, 600, 250));
	}
}


TEST_F(SplitViewTest, DragsStayBetweenTheirLimits)
{
	struct Case {
		const char* what;
		float width;
		float height;
		float distance;
		int32 expected;
	};
	const Case cases[] = {
		{ "right, the grid keeps 300", 600, 400, 200, 300 },
		{ "right, the panel keeps within the height less 74", 600, 300, 200, 226 },
		{ "left, the panel keeps 160", 600, 400, -150, 160 },
		{ "a little to the right", 600, 400, 50, 250 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Open(c.width, c.height);
		DragFromLeftPane(c.distance);
		EXPECT_EQ(Position(), c.expected);
		{
			WindowLock lock(window);
			EXPECT_EQ(one->Frame().right, c.expected) << "laid out there";
		}
		EXPECT_EQ(MinSizeTwo(), 300);
		window->Lock();
		window->Quit();
	}
}


TEST_F(SplitViewTest, ALockedBarHoldsAndSetsTheWindowsMinimumSize)
{
	Open(600, 400);
	Limits free = SizeLimits();
	EXPECT_EQ(free.minWidth, 460);
	EXPECT_EQ(free.minHeight, 271);

	Lock(true);
	DragFromLeftPane(100);
	EXPECT_EQ(Position(), 200);
	Limits locked = SizeLimits();
	EXPECT_EQ(locked.minWidth, 500);
	EXPECT_EQ(locked.minHeight, 311);
	EXPECT_EQ(locked.maxWidth, free.maxWidth);
	EXPECT_EQ(locked.maxHeight, free.maxHeight);

	// The user cannot make the window smaller than that.
	harness->ResizeByUser(window, 300, 200);
	Idle();
	{
		WindowLock lock(window);
		EXPECT_EQ(window->Bounds().Width(), 500);
		EXPECT_EQ(window->Bounds().Height(), 311);
		EXPECT_EQ(one->Frame().right, 200) << "the info panel keeps its width";
	}

	Lock(false);
	Limits again = SizeLimits();
	EXPECT_EQ(again.minWidth, 460);
	EXPECT_EQ(again.minHeight, 271);
}


TEST_F(SplitViewTest, AZoomScalesAFreeBarAndKeepsALockedOneClearOfTheGrid)
{
	struct Case {
		const char* what;
		bool locked;
		float width;
		float height;
		int position;
		int32 expected;
		int32 minSizeTwo;
	};
	const Case cases[] = {
		{ "free: the position given", false, 1200, 800, 400, 400, 300 },
		{ "free, but the height less 74 rules", false, 1200, 400, 400, 326, 874 },
		{ "locked, narrower: width - 374", true, 500, 400, 150, 126, 374 },
		{ "locked, room enough: stays", true, 1200, 800, 400, 200, 300 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Open(600, 400);
		Lock(c.locked);
		{
			WindowLock lock(window);
			split->UpdatePos(c.width, c.height, c.position);
			EXPECT_EQ(split->GetBarPosition(), c.expected);
			EXPECT_EQ(split->GetMinSizeTwo(), c.minSizeTwo);
		}
		window->Lock();
		window->Quit();
	}
}
