/*
 * Runs the real application inside a test and drives it through a harness. SetUp prepares the
 * settings folder and the harness; a test may then write settings before Start creates the
 * application and runs its loop on a second thread. From there the test sends input, waits for the
 * windows to come to rest, and looks at windows, pixels or stored settings. Quit or TearDown ends
 * the loop, joins the thread and deletes the application.
 */
#include "GlyphraFixture.h"

#include "ListView.h"
#include "ListWindow.h"
#include "PropWindow.h"
#include "TPreferences.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Keys.h>
#include <OS.h>
#include <SingleLaunch.h>

#include <algorithm>


void
RecordingGlyphra::MessageReceived(BMessage* message)
{
	{
		// Messages arrive on the application's thread while tests count them on their own. The
		// inner block gives the lock up before the message is handled, so a message can be counted
		// before its handling is done.
		std::lock_guard<std::mutex> guard(fLock);
		fReceived.push_back(message->what);
	}
	Glyphra::MessageReceived(message);
}


int32
RecordingGlyphra::CountReceived(uint32 what)
{
	std::lock_guard<std::mutex> guard(fLock);
	return int32(std::count(fReceived.begin(), fReceived.end(), what));
}


void
GlyphraTest::SetUp()
{
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	settingsDir = std::make_unique<SettingsDir>();
	harness = std::make_unique<BPrivate::TestHarness>();
	ASSERT_EQ(harness->InitCheck(), B_OK);
}


void
GlyphraTest::TearDown()
{
	// Taken down in the reverse order of SetUp, with the application first.
	if (app != nullptr)
		Quit();
	harness.reset();
	settingsDir.reset();
}


void
GlyphraTest::WriteSettings(const std::function<void(TPreferences&)>& fill)
{
	TPreferences store("Glyphra_prefs");
	store.SetInt32("splashscreen", 0);
	// Detail windows open beside the list window, not over it, so that the list window's input
	// still reaches it after a double click.
	store.SetRect("propsrect", BRect(652, 420, 1112, 720));
	// Runs after the defaults above, so the test has the last word on them.
	fill(store);
	fSettingsWritten = true;
}


void
GlyphraTest::WriteNoSettings()
{
	// Nothing is written; the flag only keeps Start from writing its defaults.
	fSettingsWritten = true;
}


void
GlyphraTest::Start()
{
	if (!fSettingsWritten)
		WriteSettings([](TPreferences&) {});
	// A program started again after it ended runs until it ends anew.
	fEnded = false;
	app = new RecordingGlyphra();
	ASSERT_EQ(app->InitCheck(), B_OK);
	listWindow = app->GetListWindow();
	ASSERT_NE(listWindow, nullptr);
	listView = listWindow->GetListView();
	fRunner = std::thread([this] { app->Run(); });
	Idle();
}


void
GlyphraTest::Quit()
{
	if (app == nullptr)
		return;
	// After WaitForEnd has seen the loop end there is nobody left to ask, but the thread must
	// still be joined and the object deleted.
	if (!fEnded)
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	Finish();
}


bool
GlyphraTest::WaitForEnd()
{
	// The loop has ended once the application's messenger no longer finds it.
	fEnded = BPrivate::TestHarness::WaitFor([] { return !be_app_messenger.IsValid(); });
	return fEnded;
}


void
GlyphraTest::Finish()
{
	// The thread is inside app->Run(), so it must end before the delete. It is not joinable if
	// Start failed before creating it.
	if (fRunner.joinable())
		fRunner.join();
	delete app;
	app = nullptr;
	listWindow = nullptr;
	listView = nullptr;
}


BAlert*
GlyphraTest::DismissAlert()
{
	BAlert* alert = ShownAlert();
	if (alert != nullptr)
		harness->TypeKey(B_RETURN_KEY);
	// The alert may close and delete itself after the key, so use the pointer only to tell whether
	// there was one.
	return alert;
}


BAlert*
GlyphraTest::ShownAlert()
{
	// Windows are looked at locked, through messengers: they may show or go meanwhile.
	BAlert* alert = nullptr;
	BPrivate::TestHarness::WaitFor([&] {
		for (int32 index = 0; index < app->CountWindows(); index++) {
			BMessenger messenger = app->WindowMessengerAt(index);
			BLooper* looper = nullptr;
			// A window that stays busy for 0.1 seconds is passed over and tried again in the next
			// round.
			if (messenger.LockTargetWithTimeout(100000) != B_OK)
				continue;
			messenger.Target(&looper);
			alert = dynamic_cast<BAlert*>(looper);
			bool shown = alert != nullptr && !alert->IsHidden();
			looper->Unlock();
			if (shown)
				return true;
		}
		// Drops a hidden alert found in this round, which would otherwise be returned when the
		// wait runs out.
		alert = nullptr;
		return false;
	});
	return alert;
}


void
GlyphraTest::CloseDetailWindows()
{
	for (int32 index = 0; BWindow* window = app->WindowAt(index); index++) {
		if (dynamic_cast<PropWindow*>(window) != nullptr)
			BMessenger(window).SendMessage(B_QUIT_REQUESTED);
	}
	// The detail windows close on their own threads, so wait for that before activating the list
	// window.
	Idle();
	if (listWindow->Lock()) {
		listWindow->Activate(true);
		listWindow->Unlock();
	}
	Idle();
}


void
GlyphraTest::Idle()
{
	ASSERT_EQ(harness->WaitForIdle(), B_OK) << "the windows did not come to rest";
}


void
GlyphraTest::TypeShortcut(int32 key, bool shift)
{
	harness->PressKey(B_LEFT_CONTROL_KEY_CODE);
	if (shift)
		harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	harness->TypeKey(key);
	if (shift)
		harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	harness->ReleaseKey(B_LEFT_CONTROL_KEY_CODE);
}


status_t
GlyphraTest::ReadSettings(BMessage* settings)
{
	if (!settingsDir->Exists("Glyphra_prefs"))
		return B_ENTRY_NOT_FOUND;
	std::string bytes = settingsDir->Read("Glyphra_prefs");
	return settings->Unflatten(bytes.data(), ssize_t(bytes.size()));
}


BRect
GlyphraTest::StoredMainFrame()
{
	BMessage settings;
	// An invalid rectangle, its right edge left of its left one, stands for no stored frame.
	BRect frame(0, 0, -1, -1);
	if (ReadSettings(&settings) == B_OK)
		settings.FindRect("mainrect", &frame);
	return frame;
}


float
GlyphraTest::DarkShareOfBox(long index, BRect inset)
{
	BRect box;
	BPoint origin;
	{
		WindowLock lock(listWindow);
		listView->GetRectAt(index, &box);
		// Turns screen coordinates into those of the window image: a box at (130, 90) in a window
		// at (100, 50) starts at (30, 40).
		origin = listView->ConvertToScreen(box.LeftTop()) - listWindow->Frame().LeftTop();
	}
	BPrivate::ScreenImage image = Image(listWindow);
	int32 dark = 0;
	int32 all = 0;
	// The inset is a rectangle measured from the box's top left corner, not a set of margins; left
	// 2 and right 10 cover 8 columns.
	for (int32 y = int32(origin.y + inset.top); y < int32(origin.y + inset.bottom); y++) {
		for (int32 x = int32(origin.x + inset.left); x < int32(origin.x + inset.right); x++) {
			rgb_color c = image.ColorAt(x, y);
			// Dark means a channel sum below 200 of 765: grey 60 counts (180), grey 70 does not
			// (210).
			dark += c.red + c.green + c.blue < 200 ? 1 : 0;
			all++;
		}
	}
	return all > 0 ? float(dark) / all : 0;
}


std::string
GlyphraTest::Saved(const BWindow* window, const char* name)
{
	BString path = BPrivate::TestHarness::SavePNG(harness->WindowImage(window), name);
	return std::string("window saved as ") + path.String();
}
