// The split pane: its layout and clamps, the state message, and the bar under the mouse and on
// real pixels.

#include <GuiFixture.h>

#include <SplitPane.h>

#include <AppDefs.h>
#include <Message.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The four edges are compared one by one with EXPECT, so a wrong frame reports each bad edge
// together with the label and the test goes on.
void
ExpectFrame(const BView* view, BRect expected, const char* what)
{
	BRect frame = view->Frame();
	EXPECT_EQ(frame.left, expected.left) << what;
	EXPECT_EQ(frame.top, expected.top) << what;
	EXPECT_EQ(frame.right, expected.right) << what;
	EXPECT_EQ(frame.bottom, expected.bottom) << what;
}

// Gives a new view on the heap. Once it is added to a container, the container deletes it; a view
// taken out again has to be deleted by the test. The 10 by 10 frame and B_FOLLOW_NONE are
// placeholders, so another frame or mode seen later must come from the split pane.
BView*
Pane(const char* name, rgb_color color = make_color(255, 255, 255))
{
	BView* view = new BView(BRect(0, 0, 10, 10), name, B_FOLLOW_NONE, B_WILL_DRAW);
	view->SetViewColor(color);
	return view;
}

}	// namespace


TEST(SplitPaneLayoutTest, StartsWithTheBarInTheMiddleAndTheDefaults)
{
	// The bar starts at half the frame's width, 400 / 2 = 200. BRect edges are inclusive, so a
	// width of 400 covers 401 pixel columns.
	SplitPane pane(BRect(0, 0, 400, 300), Pane("one"), Pane("two"), B_FOLLOW_ALL_SIDES);
	EXPECT_EQ(pane.GetBarPosition(), 200);
	EXPECT_EQ(pane.GetAlignment(), uint32(B_VERTICAL));
	EXPECT_EQ(pane.GetBarThickness(), 10);
	EXPECT_EQ(pane.GetViewInsetBy(), 3);
	EXPECT_EQ(pane.GetJump(), 1);
	EXPECT_EQ(pane.GetMinSizeOne(), 0);
	EXPECT_EQ(pane.GetMinSizeTwo(), 0);
	EXPECT_FALSE(pane.IsBarLocked());
	EXPECT_FALSE(pane.IsBarAlignmentLocked());
	EXPECT_TRUE(pane.HasViewOne());
	EXPECT_TRUE(pane.HasViewTwo());
	EXPECT_EQ(pane.CountChildren(), 2);

	// An odd width halves toward zero: 301 / 2.
	SplitPane odd(BRect(10, 10, 311.5, 100), nullptr, nullptr, B_FOLLOW_NONE);
	// The real width is 311.5 - 10 = 301.5, and the result is 150 whether the fraction is dropped
	// before or after halving. The frame's left edge of 10 does not enter into it: the position
	// counts from the pane's own edge.
	EXPECT_EQ(odd.GetBarPosition(), 150);
	EXPECT_FALSE(odd.HasViewOne());
}


// The pane frames of a layout, with p the bar position after the clamps, t the thickness and i
// the inset: vertical (i, i, p, H - i) and (p + t, i, W - i, H - i); horizontal
// (i, i, W - i, p - i) and (i, p + t, W - i, H - i). The bar stays in [minSizeOne,
// D - t - minSizeTwo], minSizeOne winning, unless it is locked.
TEST(SplitPaneLayoutTest, LaysOutThePanesWithinTheLimits)
{
	// The members from frame to locked are fed to the split pane; expectedPosition, one and two
	// are what has to hold after Update(). The two pane frames are in the split pane's own
	// coordinates.
	struct Case {
		const char* what;
		BRect frame;
		uint32 alignment;
		int32 position;
		int32 thickness;
		int32 inset;
		int32 minOne;
		int32 minTwo;
		bool locked;
		int32 expectedPosition;
		BRect one;
		BRect two;
	};
	// In "upper clamp" the limit is 400 - 10 - 50 = 340, so pane two starts at 350. With 400.5 the
	// limit 340.5 is cut to 340, while the pane's right edge keeps its fraction, 397.5. With 80
	// and 50 in a width of 100 the upper limit is 40, below the lower one, and 80 holds. The
	// locked bar puts pane two's left edge at 405, past 397, so its right edge is raised to 405 as
	// well, not left smaller than the left. Stacked, pane one ends an inset before the bar, 340 -
	// 3 = 337.
	const Case cases[] = {
		{ "defaults, 400 wide", BRect(0, 0, 400, 300), B_VERTICAL, 200, 10, 3, 0, 0, false, 200,
			BRect(3, 3, 200, 297), BRect(210, 3, 397, 297) },
		{ "upper clamp", BRect(0, 0, 400, 300), B_VERTICAL, 395, 10, 3, 0, 50, false, 340,
			BRect(3, 3, 340, 297), BRect(350, 3, 397, 297) },
		{ "upper clamp truncates a fractional width", BRect(0, 0, 400.5, 300), B_VERTICAL,
			395, 10, 3, 0, 50, false, 340, BRect(3, 3, 340, 297), BRect(350, 3, 397.5, 297) },
		{ "the lower clamp wins over the upper", BRect(0, 0, 100, 300), B_VERTICAL, 90, 10, 3,
			80, 50, false, 80, BRect(3, 3, 80, 297), BRect(90, 3, 97, 297) },
		{ "lower clamp", BRect(0, 0, 400, 300), B_VERTICAL, 20, 10, 3, 50, 0, false, 50,
			BRect(3, 3, 50, 297), BRect(60, 3, 397, 297) },
		{ "locked: no clamp", BRect(0, 0, 400, 300), B_VERTICAL, 395, 10, 3, 0, 50, true, 395,
			BRect(3, 3, 395, 297), BRect(405, 3, 405, 297) },
		{ "horizontal bar", BRect(0, 0, 300, 400), B_HORIZONTAL, 200, 10, 3, 0, 0, false, 200,
			BRect(3, 3, 297, 197), BRect(3, 210, 297, 397) },
		{ "horizontal clamps against the height", BRect(0, 0, 300, 400), B_HORIZONTAL, 395,
			10, 3, 0, 50, false, 340, BRect(3, 3, 297, 337), BRect(3, 350, 297, 397) },
		{ "any other alignment is horizontal", BRect(0, 0, 300, 400), 7, 200, 10, 3, 0, 0,
			false, 200, BRect(3, 3, 297, 197), BRect(3, 210, 297, 397) },
		{ "no bar, no inset", BRect(0, 0, 600, 400), B_VERTICAL, 200, 0, 0, 0, 0, false, 200,
			BRect(0, 0, 200, 400), BRect(200, 0, 600, 400) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// The views are made anew for each case, because the split pane deletes its children when
		// it goes out of scope at the end of the loop body.
		BView* one = Pane("one");
		BView* two = Pane("two");
		SplitPane pane(c.frame, one, two, B_FOLLOW_ALL_SIDES);
		pane.SetAlignment(c.alignment);
		pane.SetBarThickness(c.thickness);
		pane.SetViewInsetBy(c.inset);
		pane.SetMinSizeOne(c.minOne);
		pane.SetMinSizeTwo(c.minTwo);
		pane.SetBarLocked(c.locked);
		// The position is set after the limits, so a setter that clamped at once would fail the
		// next check: in "upper clamp" 395 must still read 395 here and become 340 only in
		// Update().
		pane.SetBarPosition(c.position);
		// Unattached, the setters store only.
		EXPECT_EQ(pane.GetBarPosition(), c.position);
		pane.Update();
		EXPECT_EQ(pane.GetBarPosition(), c.expectedPosition);
		ExpectFrame(one, c.one, "pane one");
		ExpectFrame(two, c.two, "pane two");
	}
}


TEST(SplitPaneLayoutTest, GivesThePanesResizingModesForTheOrientation)
{
	BView* one = Pane("one");
	BView* two = Pane("two");
	SplitPane pane(BRect(0, 0, 400, 300), one, two, B_FOLLOW_ALL_SIDES);
	pane.Update();
	// Both views came with B_FOLLOW_NONE, so these modes are set by the layout. Only pane one's
	// mode depends on the orientation; pane two has the same one both ways.
	EXPECT_EQ(one->ResizingMode(), uint32(0x1232));
	EXPECT_EQ(two->ResizingMode(), uint32(0x1234));
	pane.SetAlignment(B_HORIZONTAL);
	pane.Update();
	EXPECT_EQ(one->ResizingMode(), uint32(0x1214));
	EXPECT_EQ(two->ResizingMode(), uint32(0x1234));
}


TEST(SplitPaneLayoutTest, ReplacesAPaneWithoutLayingOut)
{
	BView* one = Pane("one");
	SplitPane pane(BRect(0, 0, 400, 300), one, nullptr, B_FOLLOW_ALL_SIDES);
	EXPECT_FALSE(pane.HasViewTwo());
	BView* two = Pane("two");
	pane.AddChildTwo(two);
	EXPECT_TRUE(pane.HasViewTwo());
	EXPECT_EQ(two->Parent(), &pane);
	EXPECT_EQ(pane.CountChildren(), 2);
	// Adding a pane leaves its frame as Pane() made it.
	ExpectFrame(two, BRect(0, 0, 10, 10), "not laid out yet");

	BView* other = Pane("other");
	pane.AddChildOne(other);
	// The count stays at 2 because the new view takes the old one's place in the same slot. The
	// old view is removed but not deleted, which is why the test still holds a valid pointer to
	// it.
	EXPECT_EQ(pane.CountChildren(), 2);
	EXPECT_EQ(pane.FindView("one"), nullptr);
	EXPECT_EQ(pane.FindView("other"), other);
	// The old pane left the container and is the caller's again.
	delete one;
}


TEST(SplitPaneStateTest, CarriesTheElevenSettingsInOrder)
{
	// The numbers, the alignment and the locks all differ from the defaults, and the two minimum
	// sizes differ from each other, so a field that is lost or swapped on the way through the
	// message shows up in the copy.
	SplitPane source(BRect(0, 0, 400, 300), nullptr, nullptr, B_FOLLOW_NONE);
	source.SetViewOneDetachable(true);
	source.SetViewTwoDetachable(true);
	source.SetAlignment(B_HORIZONTAL);
	source.SetBarPosition(120);
	source.SetBarThickness(6);
	source.SetJump(4);
	source.SetViewInsetBy(2);
	source.SetMinSizeOne(30);
	source.SetMinSizeTwo(40);
	source.SetBarLocked(true);
	source.SetBarAlignmentLocked(true);

	// GetState() hands over a message that the caller has to delete.
	std::unique_ptr<BMessage> state(source.GetState());
	EXPECT_EQ(state->what, uint32('spst'));
	const std::vector<std::pair<std::string, type_code>> fields = {
		{ "onedetachable", B_BOOL_TYPE }, { "twodetachable", B_BOOL_TYPE },
		{ "align", B_INT32_TYPE }, { "pos", B_INT32_TYPE }, { "thick", B_INT32_TYPE },
		{ "jump", B_INT32_TYPE }, { "pad", B_INT32_TYPE }, { "minsizeone", B_INT32_TYPE },
		{ "minsizetwo", B_INT32_TYPE }, { "poslock", B_BOOL_TYPE }, { "alignlock", B_BOOL_TYPE },
	};
	// The count catches a field too many, which the loop over the expected names would not notice.
	EXPECT_EQ(state->CountNames(B_ANY_TYPE), int32(fields.size()));
	for (size_t index = 0; index < fields.size(); index++) {
		char* name = nullptr;
		type_code type = 0;
		// This has to be an ASSERT: after a failure name would still be null, and the next line
		// compares it with a std::string.
		ASSERT_EQ(state->GetInfo(B_ANY_TYPE, int32(index), &name, &type), B_OK);
		EXPECT_EQ(name, fields[index].first);
		EXPECT_EQ(type, fields[index].second) << name;
	}

	SplitPane copy(BRect(0, 0, 400, 300), nullptr, nullptr, B_FOLLOW_NONE);
	copy.SetState(state.get());
	EXPECT_TRUE(copy.IsViewOneDetachable());
	EXPECT_TRUE(copy.IsViewTwoDetachable());
	EXPECT_EQ(copy.GetAlignment(), uint32(B_HORIZONTAL));
	EXPECT_EQ(copy.GetBarPosition(), 120);
	EXPECT_EQ(copy.GetBarThickness(), 6);
	EXPECT_EQ(copy.GetJump(), 4);
	EXPECT_EQ(copy.GetViewInsetBy(), 2);
	EXPECT_EQ(copy.GetMinSizeOne(), 30);
	EXPECT_EQ(copy.GetMinSizeTwo(), 40);
	EXPECT_TRUE(copy.IsBarLocked());
	EXPECT_TRUE(copy.IsBarAlignmentLocked());
}


TEST(SplitPaneStateTest, MissingFlagsClearAndMissingNumbersStay)
{
	SplitPane pane(BRect(0, 0, 400, 300), nullptr, nullptr, B_FOLLOW_NONE);
	// The flags are set and the numbers moved off their defaults first, so that a cleared value, a
	// kept value and a default can be told apart below.
	pane.SetViewOneDetachable(true);
	pane.SetViewTwoDetachable(true);
	pane.SetBarLocked(true);
	pane.SetBarAlignmentLocked(true);
	pane.SetBarThickness(7);
	pane.SetMinSizeTwo(44);

	BMessage state('spst');
	state.AddInt32("pos", 120);
	// A message that carries only a number still switches off both locks and both detachable
	// flags. Whoever wants to keep them has to send them along.
	pane.SetState(&state);
	EXPECT_EQ(pane.GetBarPosition(), 120);
	EXPECT_FALSE(pane.IsViewOneDetachable());
	EXPECT_FALSE(pane.IsViewTwoDetachable());
	EXPECT_FALSE(pane.IsBarLocked());
	EXPECT_FALSE(pane.IsBarAlignmentLocked());
	EXPECT_EQ(pane.GetBarThickness(), 7);
	EXPECT_EQ(pane.GetMinSizeTwo(), 44);
	EXPECT_EQ(pane.GetAlignment(), uint32(B_VERTICAL));
}


// A window holding a split pane over its whole content, in a grey parent view.
class SplitPaneWindowTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		// The content is 400 by 300, as in the layout tests, so the same positions apply: the bar
		// at 200, pane two from 210.
		window = OpenWindow(BRect(100, 100, 500, 400));
		BView* background = new BView(window->Bounds(), "background", B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW);
		background->SetViewColor(kGrey);
		one = Pane("one", make_color(200, 0, 0));
		two = Pane("two", make_color(0, 0, 200));
		pane = new SplitPane(background->Bounds(), one, two, B_FOLLOW_ALL_SIDES);
		// This gives the bar an upper limit of 400 - 10 - 50 = 340. The lower limit stays 0 until
		// a test sets one.
		pane->SetMinSizeTwo(50);
		background->AddChild(pane);
		window->AddChild(background);
		// Show() starts the window's thread. The views above are built without a lock; from here
		// on they are touched under WindowLock.
		window->Show();
		Idle();
	}

	// Holds the lock just for the one read, so the window's thread can go on with its events
	// afterwards.
	int32 Position()
	{
		WindowLock lock(window);
		return pane->GetBarPosition();
	}

	uint32 Alignment()
	{
		WindowLock lock(window);
		return pane->GetAlignment();
	}

	const rgb_color kGrey = make_color(216, 216, 216);
	// The window owns the view tree once it is added, so these are plain pointers and no test
	// deletes the views.
	BWindow* window { nullptr };
	SplitPane* pane { nullptr };
	BView* one { nullptr };
	BView* two { nullptr };
};


TEST_F(SplitPaneWindowTest, TakesTheParentsColourAndDrawsTheBarsRelief)
{
	{
		WindowLock lock(window);
		EXPECT_EQ(pane->ViewColor(), kGrey);
	}
	// The bar at 200, 10 wide: grey 145 (under pane one's right edge, which lies on the bar's
	// first column), white, six columns of the face, grey 145, dark 96.
	EXPECT_EQ(Pixel(window, 200, 150), make_color(200, 0, 0));
	// The first entry is column 201 and the last is 209, the bar's final column. Column 200 is
	// missing because pane one's inclusive right edge covers it.
	const uint8 columns[] = { 255, 216, 216, 216, 216, 216, 216, 145, 96 };
	for (int32 x = 0; x < 9; x++) {
		// The panes cover rows 3 to 297, so 4 and 296 are the two ends of the lines and 150 is a
		// row in between.
		for (int32 y : { 4, 150, 296 }) {
			rgb_color pixel = Pixel(window, 201 + x, y);
			EXPECT_EQ(pixel, make_color(columns[x], columns[x], columns[x]))
				<< "column " << 201 + x << ", row " << y << "; " << Saved(window, "split-bar");
		}
	}
	// The bar's lines stop one pixel short of the inset border, which shows the parent's grey.
	for (int32 y : { 0, 2, 3, 297, 300 })
		EXPECT_EQ(Pixel(window, 201, y), kGrey) << "row " << y;
	EXPECT_EQ(Pixel(window, 1, 150), kGrey);
	EXPECT_EQ(Pixel(window, 100, 150), make_color(200, 0, 0));
	EXPECT_EQ(Pixel(window, 300, 150), make_color(0, 0, 200));
}


TEST_F(SplitPaneWindowTest, DraggingTheBarMovesItWithinTheLimits)
{
	{
		WindowLock lock(window);
		// With both minimum sizes at 50 the bar can move between 50 and 340.
		pane->SetMinSizeOne(50);
	}
	// 180 pixels left would put the bar at 20: it stops at minSizeOne.
	harness->Drag(window, BPoint(205, 150), window, BPoint(25, 150));
	Idle();
	EXPECT_EQ(Position(), 50);
	{
		WindowLock lock(window);
		ExpectFrame(one, BRect(3, 3, 50, 297), "pane one after the drag");
		ExpectFrame(two, BRect(60, 3, 397, 297), "pane two after the drag");
	}

	// Far to the right: the drag overshoots by one, the layout brings it back to
	// 400 - 10 - 50.
	harness->Drag(window, BPoint(55, 150), window, BPoint(395, 150));
	Idle();
	// The grab at 55 hits the bar in its new place, 50 to 59. Without a limit the movement of 340
	// would take it to 390.
	EXPECT_EQ(Position(), 340);
	EXPECT_EQ(Pixel(window, 341, 150), make_color(255, 255, 255)) << Saved(window, "dragged");

	// The inset border starts a drag too. (Four steps of exactly 25 pixels: each event's
	// movement is truncated on its own.)
	harness->Drag(window, BPoint(1, 150), window, BPoint(-99, 150), 4);
	Idle();
	// The bar follows the distance moved and does not jump to the pointer: 340 - 100 = 240,
	// although the drag began at 1 and ended outside the window.
	EXPECT_EQ(Position(), 240);
}


TEST_F(SplitPaneWindowTest, MovesByWholePixelsOfThePointersMovement)
{
	harness->MoveMouse(window, BPoint(205, 150));
	harness->PressMouse();
	// The press has to be handled before the lock is taken below, since the window's thread needs
	// that lock to deliver it.
	Idle();
	{
		WindowLock lock(window);
		// Called directly to control the fractions: from 205 to 207.7 is 2.7, cut to 2.
		pane->MouseMoved(BPoint(207.7, 150), B_INSIDE_VIEW, nullptr);
		EXPECT_EQ(pane->GetBarPosition(), 202);
		// The remainder is not carried: from 207.7 another 0.9 moves nothing.
		pane->MouseMoved(BPoint(208.6, 150), B_INSIDE_VIEW, nullptr);
		EXPECT_EQ(pane->GetBarPosition(), 202);
		// The movement counts from the last pointer position even if the bar did not move then:
		// 205.6 - 208.6 = -3 gives 199. Counted from 207.7 it would be -2.1 and give 200.
		pane->MouseMoved(BPoint(205.6, 150), B_INSIDE_VIEW, nullptr);
		EXPECT_EQ(pane->GetBarPosition(), 199);
	}
	harness->ReleaseMouse();
	Idle();
	// After the release the pointer no longer moves the bar.
	harness->MoveMouse(window, BPoint(250, 150));
	Idle();
	EXPECT_EQ(Position(), 199);
}


TEST_F(SplitPaneWindowTest, ALockedBarStaysWhereItIs)
{
	{
		WindowLock lock(window);
		pane->SetBarLocked(true);
	}
	harness->Drag(window, BPoint(205, 150), window, BPoint(105, 150));
	Idle();
	// Unlocked, the bar would have gone to 100, which is within its limits, so only the lock can
	// keep it at 200.
	EXPECT_EQ(Position(), 200);
}


TEST_F(SplitPaneWindowTest, TheSecondaryButtonFlipsTheOrientationUnlessLocked)
{
	harness->Click(window, BPoint(205, 150), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	EXPECT_EQ(Alignment(), uint32(B_HORIZONTAL));
	{
		WindowLock lock(window);
		// The position keeps its number and now counts rows. It needs no clamp, as the limit for
		// the height is 300 - 10 - 50 = 240.
		ExpectFrame(one, BRect(3, 3, 397, 197), "pane one stacked");
		ExpectFrame(two, BRect(3, 210, 397, 297), "pane two stacked");
	}
	// The bar now runs across at row 200.
	EXPECT_EQ(Pixel(window, 150, 200), make_color(145, 145, 145)) << Saved(window, "flipped");
	// The bar's first row, 200, is visible here because pane one already ends at 197; the upright
	// bar has its first column covered.
	EXPECT_EQ(Pixel(window, 150, 209), make_color(96, 96, 96));

	// The click has to follow the bar to rows 200 to 209. The earlier point, (205, 150), now lies
	// in pane one.
	harness->Click(window, BPoint(150, 205), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	EXPECT_EQ(Alignment(), uint32(B_VERTICAL));

	{
		WindowLock lock(window);
		pane->SetBarAlignmentLocked(true);
	}
	harness->Click(window, BPoint(205, 150), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	EXPECT_EQ(Alignment(), uint32(B_VERTICAL));
}


TEST_F(SplitPaneWindowTest, ResizingTheWindowLaysThePanesOutAgain)
{
	harness->ResizeByUser(window, 250, 300);
	Idle();
	// 250 - 10 - 50: the bar moves in from 200.
	EXPECT_EQ(Position(), 190);
	WindowLock lock(window);
	ExpectFrame(one, BRect(3, 3, 190, 297), "pane one");
	// The minimum size counts up to the split pane's edge, inset included: 250 - 200 = 50, though
	// the view itself ends at 247.
	ExpectFrame(two, BRect(200, 3, 247, 297), "pane two");
}


TEST_F(SplitPaneWindowTest, APostedStateMessageConfiguresThePane)
{
	BMessage state('spst');
	state.AddInt32("pos", 120);
	state.AddInt32("thick", 4);
	// PostMessage() copies the message, so the local one may go out of scope before the window's
	// thread gets to it.
	ASSERT_EQ(window->PostMessage(&state, pane), B_OK);
	Idle();
	EXPECT_EQ(Position(), 120);
	WindowLock lock(window);
	EXPECT_EQ(pane->GetBarThickness(), 4);
	// No Update() is called here: an attached pane lays itself out on the message, 120 + 4 = 124.
	// The inset was not sent and stays 3.
	ExpectFrame(two, BRect(124, 3, 397, 297), "pane two");
}
