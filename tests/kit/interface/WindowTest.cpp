// BWindow: showing, the close box, frames and size limits, zooming, pulses and the
// application's list of windows.

#include <GuiFixture.h>

#include <DisplayServer.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, uint32 flags = 0)
		: BWindow(frame, "recording", B_TITLED_WINDOW, flags) {}

	bool QuitRequested() override
	{
		quitRequests++;
		return allowQuit.load();
	}
	void FrameMoved(BPoint where) override
	{
		std::lock_guard<std::mutex> guard(lock);
		moves.push_back(where);
	}
	void FrameResized(float width, float height) override
	{
		std::lock_guard<std::mutex> guard(lock);
		sizes.push_back(BPoint(width, height));
	}
	void WindowActivated(bool active) override
	{
		std::lock_guard<std::mutex> guard(lock);
		activations.push_back(active);
	}

	std::atomic<int32> quitRequests { 0 };
	std::atomic<bool> allowQuit { false };
	std::mutex lock;
	std::vector<BPoint> moves;
	std::vector<BPoint> sizes;
	std::vector<bool> activations;
};

}


class WindowTest : public GuiTest {};


// The close box asks QuitRequested; the window stays when it says no and goes when it says yes.
TEST_F(WindowTest, CloseBoxAsksQuitRequested)
{
	auto* window = new RecordingWindow(BRect(100, 100, 299, 199));
	window->Show();
	Idle();
	BMessenger messenger(window);
	harness->ClickCloseBox(window);
	Idle();
	EXPECT_EQ(window->quitRequests.load(), 1);
	EXPECT_TRUE(messenger.IsValid());

	window->allowQuit = true;
	harness->ClickCloseBox(window);
	// The window stops taking messages first and leaves the list when it is deleted.
	ASSERT_TRUE(harness->WaitFor([&] { return !messenger.IsValid(); }));
	EXPECT_TRUE(harness->WaitFor([&] { return application->CountWindows() == 0; }));
}


TEST_F(WindowTest, ShowAndHideNest)
{
	BWindow* window = OpenWindow(BRect(100, 100, 299, 199));
	EXPECT_TRUE(window->IsHidden());
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	EXPECT_FALSE(harness->Server()->IsWindowHidden(window->_ServerID()));
	window->Hide();
	window->Hide();
	window->Show();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_TRUE(harness->Server()->IsWindowHidden(window->_ServerID()));
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	Idle();
	EXPECT_TRUE(window->IsActive());
}


// Frame changes by the program take effect at once; size limits hold for the user's resizes
// too; the hooks follow for every change.
TEST_F(WindowTest, FramesAndSizeLimits)
{
	auto* window = new RecordingWindow(BRect(50, 50, 650, 485));
	auto* child = new BView(BRect(0, 0, 600, 435), "child", B_FOLLOW_ALL_SIDES, 0);
	window->AddChild(child);
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 600, 435));
	window->Show();
	{
		WindowLock lock(window);
		window->MoveTo(100, 80);
		window->ResizeTo(300, 200);
		EXPECT_EQ(window->Frame(), BRect(100, 80, 400, 280));
		EXPECT_EQ(child->Frame(), BRect(0, 0, 300, 200));
		window->SetSizeLimits(100, 500, 80, 400);
		float minWidth, maxWidth, minHeight, maxHeight;
		window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		EXPECT_EQ(minWidth, 100);
		EXPECT_EQ(maxHeight, 400);
	}
	Idle();
	harness->ResizeByUser(window, 20, 900);
	Idle();
	WindowLock lock(window);
	EXPECT_EQ(window->Frame(), BRect(100, 80, 200, 480));
	EXPECT_EQ(child->Bounds(), BRect(0, 0, 100, 400));
	EXPECT_EQ(window->ConvertToScreen(BPoint(1, 2)), BPoint(101, 82));
	std::lock_guard<std::mutex> guard(window->lock);
	ASSERT_FALSE(window->sizes.empty());
	EXPECT_EQ(window->sizes.back(), BPoint(100, 400));
	ASSERT_FALSE(window->moves.empty());
	EXPECT_EQ(window->moves.back(), BPoint(100, 80));
}


// Zoom fills the screen (within the limits) and, called again, brings the old frame back.
TEST_F(WindowTest, ZoomAndBack)
{
	BWindow* window = OpenWindow(BRect(100, 100, 299, 199));
	window->Show();
	WindowLock lock(window);
	window->SetSizeLimits(0, 10000, 0, 700);
	BRect screen = harness->Server()->ScreenFrame();
	window->Zoom();
	EXPECT_EQ(window->Frame(), BRect(screen.left, screen.top, screen.right,
		screen.top + 700));
	window->Zoom();
	EXPECT_EQ(window->Frame(), BRect(100, 100, 299, 199));

	window->SetFlags(B_NOT_ZOOMABLE);
	window->Zoom();
	EXPECT_EQ(window->Frame(), BRect(100, 100, 299, 199));
}


// Views with B_PULSE_NEEDED get Pulse() at the window's rate; others do not.
TEST_F(WindowTest, PulsesReachViewsThatAskForThem)
{
	struct PulseView : public BView {
		PulseView(const char* name, uint32 flags)
			: BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, flags) {}
		void Pulse() override { pulses++; }
		std::atomic<int32> pulses { 0 };
	};
	BWindow* window = OpenWindow(BRect(100, 100, 299, 199));
	auto* pulsing = new PulseView("pulsing", B_PULSE_NEEDED);
	auto* quiet = new PulseView("quiet", 0);
	window->AddChild(pulsing);
	window->AddChild(quiet);
	window->SetPulseRate(20000);
	EXPECT_EQ(window->PulseRate(), 20000);
	window->Show();
	EXPECT_TRUE(harness->WaitFor([&] { return pulsing->pulses.load() >= 3; }));
	EXPECT_EQ(quiet->pulses.load(), 0);

	// Without a view that needs them the window stops asking for pulses.
	{
		WindowLock lock(window);
		pulsing->SetFlags(0);
	}
	Idle();
	int32 count = pulsing->pulses.load();
	snooze(100000);
	Idle();
	EXPECT_EQ(pulsing->pulses.load(), count);
}


// The application lists its windows in the order they were made, for as long as they live.
TEST_F(WindowTest, ApplicationKnowsItsWindows)
{
	EXPECT_EQ(application->CountWindows(), 0);
	BWindow* first = OpenWindow(BRect(10, 10, 109, 109), "first");
	BWindow* second = OpenWindow(BRect(20, 20, 119, 119), "second");
	EXPECT_EQ(application->CountWindows(), 2);
	EXPECT_EQ(application->WindowAt(0), first);
	EXPECT_EQ(application->WindowAt(1), second);
	EXPECT_EQ(application->WindowAt(2), nullptr);
	EXPECT_STREQ(second->Title(), "second");
	EXPECT_STREQ(second->Name(), "second");
	first->Lock();
	first->Quit();
	EXPECT_EQ(application->CountWindows(), 1);
	EXPECT_EQ(application->WindowAt(0), second);
}


// Activation moves between windows and each hears of it.
TEST_F(WindowTest, ActivationIsReported)
{
	auto* first = new RecordingWindow(BRect(10, 10, 109, 109));
	auto* second = new RecordingWindow(BRect(200, 10, 299, 109));
	first->Show();
	second->Show();
	Idle();
	EXPECT_TRUE(second->IsActive());
	EXPECT_FALSE(first->IsActive());
	harness->Click(first, BPoint(50, 50));
	Idle();
	EXPECT_TRUE(first->IsActive());
	std::lock_guard<std::mutex> guard(first->lock);
	ASSERT_FALSE(first->activations.empty());
	EXPECT_TRUE(first->activations.back());
	std::lock_guard<std::mutex> secondGuard(second->lock);
	ASSERT_FALSE(second->activations.empty());
	EXPECT_FALSE(second->activations.back());
}
