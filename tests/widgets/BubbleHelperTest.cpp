// The tooltip helper with its real thread and bubble window on the headless display: the
// registry of texts, a bubble shown over a registered view (and its children), hidden again,
// kept off while help is disabled, placed within the screen, and a search for the view under
// the pointer while windows open and close around it.

#include <GuiFixture.h>

#include <BubbleHelper.h>

#include <OS.h>
#include <TextView.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

const rgb_color kBubbleColor = { 250, 250, 200, 255 };

}	// namespace


class BubbleHelperTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		helper = new BubbleHelper();
	}

	void TearDown() override
	{
		delete helper;
		helper = nullptr;
		GuiTest::TearDown();
	}

	// A shown window with a registered view "help" at (20, 20, 219, 119) and an unregistered
	// child "child" inside it at (50, 30, 149, 79) in the view's coordinates.
	BWindow* OpenHelpWindow(BRect frame, const char* text)
	{
		BWindow* window = OpenWindow(frame);
		BView* view = new BView(BRect(20, 20, 219, 119), "help", B_FOLLOW_NONE, B_WILL_DRAW);
		view->AddChild(new BView(BRect(50, 30, 149, 79), "child", B_FOLLOW_NONE, B_WILL_DRAW));
		window->AddChild(view);
		helper->SetHelp(view, text);
		window->Show();
		Idle();
		return window;
	}

	BView* ViewOf(BWindow* window, const char* name)
	{
		WindowLock lock(window);
		return window->FindView(name);
	}

	// The bubble window: the helper's floating window that avoids the focus.
	BWindow* Bubble()
	{
		for (int32 index = 0; index < be_app->CountWindows(); index++) {
			BMessenger messenger = be_app->WindowMessengerAt(index);
			if (!messenger.LockTarget())
				continue;
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			BWindow* window = dynamic_cast<BWindow*>(looper);
			bool bubble = window != nullptr && window->Feel() == B_FLOATING_ALL_WINDOW_FEEL
				&& (window->Flags() & B_AVOID_FOCUS) != 0;
			looper->Unlock();
			if (bubble)
				return window;
		}
		return nullptr;
	}

	bool BubbleShown()
	{
		BWindow* bubble = Bubble();
		if (bubble == nullptr)
			return false;
		WindowLock lock(bubble);
		return !bubble->IsHidden();
	}

	BString BubbleText()
	{
		BWindow* bubble = Bubble();
		if (bubble == nullptr)
			return BString();
		WindowLock lock(bubble);
		BTextView* text = dynamic_cast<BTextView*>(bubble->ChildAt(0));
		return text != nullptr ? BString(text->Text()) : BString();
	}

	BRect BubbleFrame()
	{
		BWindow* bubble = Bubble();
		if (bubble == nullptr)
			return BRect();
		WindowLock lock(bubble);
		return bubble->Frame();
	}

	// Waits until the helper thread has made that many more polls than now.
	void WaitForPolls(int32 polls)
	{
		int32 until = helper->CountPolls() + polls;
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return helper->CountPolls() >= until; }))
			<< "the helper thread stopped polling";
	}

	void WaitForBubble(bool shown)
	{
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return BubbleShown() == shown; }))
			<< "the bubble was never " << (shown ? "shown" : "hidden");
	}

	BubbleHelper* helper { nullptr };
};


TEST_F(BubbleHelperTest, KeepsOneCopiedTextPerView)
{
	BView first(BRect(0, 0, 9, 9), "first", B_FOLLOW_NONE, 0);
	BView second(BRect(0, 0, 9, 9), "second", B_FOLLOW_NONE, 0);
	char text[] = "Show next page";
	helper->SetHelp(&first, text);
	text[0] = 'X';
	EXPECT_STREQ(helper->GetHelp(&first), "Show next page") << "the helper keeps its own copy";
	EXPECT_EQ(helper->GetHelp(&second), nullptr);

	helper->SetHelp(&first, "Show previous page");
	EXPECT_STREQ(helper->GetHelp(&first), "Show previous page");
	helper->SetHelp(&second, "second");
	helper->SetHelp(&first, nullptr);
	EXPECT_EQ(helper->GetHelp(&first), nullptr);
	EXPECT_STREQ(helper->GetHelp(&second), "second");

	helper->SetHelp(nullptr, "nobody");
	EXPECT_EQ(helper->GetHelp(nullptr), nullptr);
	helper->SetHelp(&second, nullptr);
}


TEST_F(BubbleHelperTest, RefusesASecondHelper)
{
	EXPECT_EQ(BubbleHelper::runcount, 1);
	BubbleHelper* second = new BubbleHelper();
	EXPECT_EQ(BubbleHelper::runcount, 2);
	BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0);
	second->SetHelp(&view, "ignored");
	EXPECT_EQ(second->GetHelp(&view), nullptr);
	delete second;
	EXPECT_EQ(BubbleHelper::runcount, 1);
	// The first one still works.
	helper->SetHelp(&view, "kept");
	EXPECT_STREQ(helper->GetHelp(&view), "kept");
	helper->SetHelp(&view, nullptr);
}


TEST_F(BubbleHelperTest, ShowsTheTextOfARestingPointersViewBelowIt)
{
	BWindow* window = OpenHelpWindow(BRect(100, 100, 499, 399), "Show next page");
	ASSERT_TRUE(window->IsActive());
	EXPECT_FALSE(BubbleShown());

	// Over the unregistered child: its parent's text.
	BPoint where = harness->ToScreen(window, BPoint(100, 70));
	harness->MoveMouse(where);
	WaitForBubble(true);
	EXPECT_STREQ(BubbleText().String(), "Show next page");
	BRect frame = BubbleFrame();
	EXPECT_EQ(frame.LeftTop(), BPoint(where.x, where.y + 20));
	EXPECT_GT(frame.Width(), 20) << "as wide as the text";
	EXPECT_GT(frame.Height(), 8);

	BWindow* bubble = Bubble();
	ASSERT_NE(bubble, nullptr);
	{
		WindowLock lock(bubble);
		EXPECT_EQ(bubble->Look(), B_BORDERED_WINDOW_LOOK);
		EXPECT_FALSE(bubble->IsActive());
	}
	EXPECT_TRUE(window->IsActive()) << "the bubble takes no focus";
	// A resized window's new pixels are blank until its next update has drawn them.
	Idle();
	EXPECT_EQ(Pixel(bubble, 1, 1), kBubbleColor) << Saved(bubble, "bubble");
	EXPECT_EQ(harness->Screenshot().ColorAt(int32(frame.right) - 1, int32(frame.top) + 1),
		kBubbleColor) << "the bubble floats above the window";

	// A move by one pixel hides it.
	harness->MoveMouse(BPoint(where.x + 1, where.y));
	WaitForBubble(false);
}


TEST_F(BubbleHelperTest, AButtonHidesTheBubbleAndItStaysHiddenUntilThePointerMoves)
{
	BWindow* window = OpenHelpWindow(BRect(100, 100, 499, 399), "Show previous page");
	harness->MoveMouse(window, BPoint(30, 30));
	WaitForBubble(true);
	harness->PressMouse();
	WaitForBubble(false);
	harness->ReleaseMouse();
	// Many rests' worth of polls at the same point: it does not come back.
	WaitForPolls(30);
	EXPECT_FALSE(BubbleShown());

	harness->MoveMouse(window, BPoint(31, 30));
	WaitForBubble(true);
}


TEST_F(BubbleHelperTest, ShortTextsGoAfterTheirTimeAndDoNotComeBack)
{
	BWindow* window = OpenHelpWindow(BRect(100, 100, 499, 399), "short");
	harness->MoveMouse(window, BPoint(30, 30));
	WaitForBubble(true);
	WaitForBubble(false);
	WaitForPolls(30);
	EXPECT_FALSE(BubbleShown());
}


TEST_F(BubbleHelperTest, ShowsNothingWhileDisabledOrForUnregisteredViews)
{
	BWindow* window = OpenHelpWindow(BRect(100, 100, 499, 399), "Show next page");
	helper->EnableHelp(false);
	EXPECT_FALSE(helper->IsHelpEnabled());
	harness->MoveMouse(window, BPoint(30, 30));
	WaitForPolls(20);
	EXPECT_FALSE(BubbleShown()) << "help is off";

	// Outside any registered view, and then over one that was unregistered.
	helper->EnableHelp(true);
	harness->MoveMouse(window, BPoint(300, 250));
	WaitForPolls(20);
	EXPECT_FALSE(BubbleShown()) << "no text there";
	{
		WindowLock lock(window);
		helper->SetHelp(window->FindView("help"), nullptr);
	}
	harness->MoveMouse(window, BPoint(30, 30));
	WaitForPolls(20);
	EXPECT_FALSE(BubbleShown()) << "unregistered";
}


TEST_F(BubbleHelperTest, OnlyTheWindowInFrontAtThePointerAnswers)
{
	// The older window lies behind the newer one where they overlap; both have a registered
	// view there.
	BWindow* back = OpenHelpWindow(BRect(100, 100, 499, 399), "behind");
	BWindow* front = OpenHelpWindow(BRect(150, 110, 549, 409), "in front");
	harness->MoveMouse(front, BPoint(30, 30));
	WaitForBubble(true);
	EXPECT_STREQ(BubbleText().String(), "in front");
	harness->MoveMouse(front, BPoint(31, 30));
	WaitForBubble(false);

	// A covering part of the front window without help shows nothing, not the text behind it.
	{
		WindowLock lock(front);
		helper->SetHelp(front->FindView("help"), nullptr);
	}
	harness->MoveMouse(front, BPoint(30, 31));
	WaitForPolls(20);
	EXPECT_FALSE(BubbleShown()) << "the window behind answered for the one in front";

	// Where the back window shows, it answers.
	harness->MoveMouse(back, BPoint(30, 30));
	WaitForBubble(true);
	EXPECT_STREQ(BubbleText().String(), "behind");
}


TEST_F(BubbleHelperTest, StaysOnTheScreenNearItsBottomRightCorner)
{
	// The headless screen is 1024 x 768.
	BWindow* window = OpenHelpWindow(BRect(800, 640, 1023, 767), "Show previous page");
	BPoint where = harness->ToScreen(window, BPoint(210, 115));
	harness->MoveMouse(where);
	WaitForBubble(true);
	BRect frame = BubbleFrame();
	EXPECT_EQ(frame.right, 1023) << "pushed left to the screen's right edge";
	EXPECT_EQ(frame.bottom, where.y - 4) << "above the pointer";
	EXPECT_LT(frame.left, where.x);
}


// The helper looks through every window while others open and close under the pointer; under
// ThreadSanitizer this shows that it never touches a window that is going away.
TEST_F(BubbleHelperTest, FindsViewsWhileWindowsCloseAroundIt)
{
	BPoint where(600, 400);
	std::atomic<bool> stop { false };
	std::thread churn([&] {
		while (!stop) {
			BWindow* window = new BWindow(BRect(550, 350, 700, 450), "churn",
				B_TITLED_WINDOW, 0);
			BView* view = new BView(window->Bounds(), "churn", B_FOLLOW_ALL_SIDES, 0);
			window->AddChild(view);
			helper->SetHelp(view, "churn");
			window->Show();
			snooze(30000);
			window->Lock();
			helper->SetHelp(view, nullptr);
			window->Quit();
		}
	});

	harness->MoveMouse(where);
	for (int32 shown = 0; shown < 3; shown++) {
		WaitForBubble(true);
		EXPECT_STREQ(BubbleText().String(), "churn");
		// One pixel further, and back to resting.
		where.x += 1;
		harness->MoveMouse(where);
		WaitForBubble(false);
	}
	stop = true;
	churn.join();
}
