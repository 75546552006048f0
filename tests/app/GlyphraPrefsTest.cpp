// The application's side of the preferences window: one window at most, its frame kept from
// one opening to the next and across a quit, and applied settings passed on to the windows
// marked for them.

#include <GlyphraFixture.h>

#include "Commands.h"
#include "Prefs.h"
#include "ListWindow.h"
#include "PrefsWindow.h"
#include "TPreferences.h"

#include <Locker.h>
#include <Window.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Stands in for a detail window: records the order in which the windows get the notice.
std::mutex sOrderLock;
std::vector<int32> sOrder;

class NoticeWindow : public BWindow {
public:
	NoticeWindow(int32 number)
		:
		BWindow(BRect(600, 100 + 30 * number, 700, 120 + 30 * number), "detail",
			B_TITLED_WINDOW, 0),
		fNumber(number)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == M_DETAILS_UPDATE) {
			std::lock_guard<std::mutex> guard(sOrderLock);
			sOrder.push_back(fNumber);
			return;
		}
		BWindow::MessageReceived(message);
	}

private:
	int32 fNumber;
};

std::vector<int32>
Order()
{
	std::lock_guard<std::mutex> guard(sOrderLock);
	return sOrder;
}

}	// namespace


class GlyphraPrefsTest : public GlyphraTest {
protected:
	int32 CountPrefsWindows()
	{
		int32 count = 0;
		for (int32 i = 0; BWindow* window = app->WindowAt(i); i++)
			count += dynamic_cast<PrefsWindow*>(window) != nullptr;
		return count;
	}

	PrefsWindow* PrefsWindowOpen()
	{
		for (int32 i = 0; BWindow* window = app->WindowAt(i); i++) {
			if (PrefsWindow* prefs = dynamic_cast<PrefsWindow*>(window))
				return prefs;
		}
		return nullptr;
	}
};


TEST_F(GlyphraPrefsTest, OneWindowAtTheStoredFrameKeptAcrossAQuit)
{
	WriteSettings([](TPreferences& store) {
		store.SetRect("prefsrect", BRect(200, 150, 630, 474));
	});
	Start();
	be_app_messenger.SendMessage(M_OPEN_PREFS);
	Idle();
	PrefsWindow* window = PrefsWindowOpen();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->Frame(), BRect(200, 150, 600, 450));
	EXPECT_TRUE(window->IsActive());

	// Asked again while it is open, behind the list window: brought to the front, no second.
	harness->Click(listWindow, BPoint(580, 60));
	Idle();
	ASSERT_FALSE(window->IsActive());
	be_app_messenger.SendMessage(M_OPEN_PREFS);
	Idle();
	EXPECT_EQ(CountPrefsWindows(), 1);
	EXPECT_TRUE(window->IsActive());

	// Quitting with it open stores where it is and closes it.
	harness->MoveByUser(window, BPoint(40, 60));
	Idle();
	Quit();
	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	BRect stored;
	ASSERT_EQ(settings.FindRect("prefsrect", &stored), B_OK);
	EXPECT_EQ(stored, BRect(40, 60, 440, 360));
}


// A preferences window that keeps its lock (busy in a hook) does not hold up the application:
// asked for again, the application gives up on it after a bounded wait and goes on with its
// next message, and no second window opens.
TEST_F(GlyphraPrefsTest, AskingForABusyWindowDoesNotHoldUpTheApplication)
{
	Start();
	be_app_messenger.SendMessage(M_OPEN_PREFS);
	Idle();
	PrefsWindow* window = PrefsWindowOpen();
	ASSERT_NE(window, nullptr);

	std::mutex lock;
	std::condition_variable changed;
	bool held = false;
	bool release = false;
	std::thread holder([&] {
		window->Lock();
		std::unique_lock<std::mutex> guard(lock);
		held = true;
		changed.notify_all();
		changed.wait(guard, [&] { return release; });
		window->Unlock();
	});
	{
		std::unique_lock<std::mutex> guard(lock);
		changed.wait(guard, [&] { return held; });
	}
	be_app_messenger.SendMessage(M_OPEN_PREFS);
	// Answered while the window is still held (an unknown command gets "not understood").
	BMessage probe('prob');
	BMessage reply;
	status_t answered = be_app_messenger.SendMessage(&probe, &reply, B_INFINITE_TIMEOUT,
		60000000);
	{
		std::lock_guard<std::mutex> guard(lock);
		release = true;
	}
	changed.notify_all();
	holder.join();
	EXPECT_EQ(answered, B_OK);
	EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));
	Idle();
	EXPECT_EQ(CountPrefsWindows(), 1);
	Quit();
}


TEST_F(GlyphraPrefsTest, AppliedSettingsReachTheMarkedWindowsInOpeningOrder)
{
	Start();
	{
		std::lock_guard<std::mutex> guard(sOrderLock);
		sOrder.clear();
	}
	// Three stand-ins for detail windows, in the application's list in opening order.
	std::vector<NoticeWindow*> windows;
	for (int32 i = 0; i < 3; i++) {
		NoticeWindow* window = new NoticeWindow(i);
		window->Show();
		windows.push_back(window);
	}
	Idle();
	// The list is the application's; it is changed in the application's thread.
	ASSERT_TRUE(app->Lock());
	for (NoticeWindow* window : windows)
		app->DetailWindows()->AddItem(window);
	app->Unlock();

	struct Case {
		const char* name;
		bool list;
		bool detail;
		size_t notices;
	} cases[] = {
		{ "list only", true, false, 0 },
		{ "details", false, true, 3 },
		{ "both", true, true, 6 },
		{ "none", false, false, 6 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		{
			BAutolock lock(app->prefs->Locker());
			if (test.list)
				app->prefs->SetListWindowForUpdate();
			if (test.detail)
				app->prefs->SetDetailWindowForUpdate();
		}
		be_app_messenger.SendMessage(M_APPLY_SETTINGS);
		Idle();
		EXPECT_EQ(Order().size(), test.notices);
		BAutolock lock(app->prefs->Locker());
		EXPECT_FALSE(app->prefs->IsListWindowForUpdate());
		EXPECT_FALSE(app->prefs->IsDetailWindowForUpdate());
	}

	// The order: each window runs its own thread, so the notices are handled in any order.
	// Holding the second and third windows shows that the first one is served first, then
	// the second, then the third.
	{
		std::lock_guard<std::mutex> guard(sOrderLock);
		sOrder.clear();
	}
	ASSERT_TRUE(windows[1]->Lock());
	ASSERT_TRUE(windows[2]->Lock());
	{
		BAutolock lock(app->prefs->Locker());
		app->prefs->SetDetailWindowForUpdate();
	}
	be_app_messenger.SendMessage(M_APPLY_SETTINGS);
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([] { return Order().size() == 1; }));
	EXPECT_EQ(Order(), (std::vector<int32> { 0 }));
	windows[1]->Unlock();
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([] { return Order().size() == 2; }));
	EXPECT_EQ(Order(), (std::vector<int32> { 0, 1 }));
	windows[2]->Unlock();
	Idle();
	EXPECT_EQ(Order(), (std::vector<int32> { 0, 1, 2 }));

	// A window that has gone while it is still listed (its notice not yet handled) is skipped.
	BWindow* gone = windows[1];
	ASSERT_TRUE(gone->Lock());
	gone->Quit();
	{
		std::lock_guard<std::mutex> guard(sOrderLock);
		sOrder.clear();
	}
	{
		BAutolock lock(app->prefs->Locker());
		app->prefs->SetDetailWindowForUpdate();
	}
	be_app_messenger.SendMessage(M_APPLY_SETTINGS);
	Idle();
	std::vector<int32> served = Order();
	std::sort(served.begin(), served.end());
	EXPECT_EQ(served, (std::vector<int32> { 0, 2 }));

	ASSERT_TRUE(app->Lock());
	app->DetailWindows()->MakeEmpty();
	app->Unlock();
}
