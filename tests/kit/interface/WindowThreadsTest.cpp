// Windows under threads: quitting while others post to it, and many windows opened, used and
// closed from several threads at once. Meant for the sanitizer builds as much as for the plain
// one: a crash, a leak or a race shows there.

#include <GuiFixture.h>

#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Redraws itself on every message it gets, so that posting also means drawing.
class BusyView : public BView {
public:
	BusyView(BRect frame)
		: BView(frame, "busy", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'work') {
			count++;
			SetHighColor(make_color(uint8(count), 0, 0));
			FillRect(BRect(0, 0, 9, 9));
			Invalidate(BRect(10, 10, 19, 19));
			return;
		}
		BView::MessageReceived(message);
	}
	void Draw(BRect updateRect) override
	{
		SetHighColor(make_color(0, 0, uint8(count)));
		FillRect(updateRect);
		// Text too: every window renders glyphs in its own thread at the same time.
		SetHighColor(255, 255, 255);
		SetLowColor(0, 0, uint8(count));
		DrawString("Sphinx of black quartz", BPoint(4, 30));
	}
	int32 count { 0 };
};

}


class WindowThreadsTest : public GuiTest {};


TEST_F(WindowThreadsTest, QuitWhileMessagesArePosted)
{
	for (int round = 0; round < 5; round++) {
		auto* window = new BWindow(BRect(100, 100, 299, 199), "busy", B_TITLED_WINDOW, 0);
		auto* view = new BusyView(window->Bounds());
		window->AddChild(view);
		window->Show();
		BMessenger toWindow(window);
		BMessenger toView(view);

		std::atomic<bool> started { false };
		std::atomic<int32> refused { 0 };
		std::vector<std::thread> posters;
		for (int i = 0; i < 4; i++) {
			posters.emplace_back([&, i] {
				BMessenger target = i % 2 == 0 ? toView : toWindow;
				BMessage work('work');
				// Post until the window is gone, with short pauses so that the queue in front
				// of the quit request stays short however busy the machine is; the ceiling only
				// ends a poster that is never refused, which the check below reports.
				for (int32 sent = 0; sent < 20000000; sent++) {
					if (target.SendMessage(&work) != B_OK) {
						refused++;
						return;
					}
					started = true;
					if (sent % 64 == 63)
						snooze(50);
				}
			});
		}
		while (!started.load())
			snooze(100);
		if (round % 2 == 0)
			toWindow.SendMessage(B_QUIT_REQUESTED);
		else {
			ASSERT_TRUE(toWindow.LockTarget());
			window->Quit();
		}
		for (std::thread& poster : posters)
			poster.join();
		EXPECT_EQ(refused.load(), 4) << "every poster is refused once the window is gone";
		EXPECT_FALSE(toWindow.IsValid());
		EXPECT_EQ(toView.SendMessage('work'), B_BAD_PORT_ID);
	}
	EXPECT_TRUE(harness->WaitFor([&] { return application->CountWindows() == 0; }));
}


TEST_F(WindowThreadsTest, ManyWindowsFromSeveralThreads)
{
	constexpr int kThreads = 6;
	constexpr int kWindowsPerThread = 12;
	std::vector<std::thread> threads;
	std::atomic<int32> opened { 0 };
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&, t] {
			std::vector<BMessenger> mine;
			for (int i = 0; i < kWindowsPerThread; i++) {
				BRect frame(20 * t, 20 * i, 20 * t + 150, 20 * i + 100);
				auto* window = new BWindow(frame, "many", B_TITLED_WINDOW, 0);
				auto* view = new BusyView(window->Bounds());
				window->AddChild(view);
				window->Show();
				opened++;
				BMessenger(view).SendMessage('work');
				if (window->Lock()) {
					window->ResizeBy(10, 5);
					view->Invalidate();
					window->Unlock();
				}
				mine.emplace_back(window);
			}
			// Half quit through a message, half at once from this thread.
			for (size_t i = 0; i < mine.size(); i++) {
				if (i % 2 == 0)
					mine[i].SendMessage(B_QUIT_REQUESTED);
				else if (mine[i].LockTarget()) {
					BLooper* looper = nullptr;
					mine[i].Target(&looper);
					looper->Quit();
				}
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(opened.load(), kThreads * kWindowsPerThread);
	EXPECT_TRUE(harness->WaitFor([&] { return application->CountWindows() == 0; }));
}
