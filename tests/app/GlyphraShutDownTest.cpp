// Quitting always ends the program and keeps the settings: after a drag released outside every
// window, and when a window's thread is stuck and never gives up its lock.

#include <GlyphraFixture.h>

#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "TPreferences.h"

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <Handler.h>
#include <Keys.h>
#include <Looper.h>
#include <Window.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The centre of box `index` in the list window's coordinates.
BPoint
BoxCenter(ListWindow* window, ListView* view, long index)
{
	WindowLock lock(window);
	BRect box;
	view->GetRectAt(index, &box);
	BPoint center((box.left + box.right) / 2, (box.top + box.bottom) / 2);
	return view->ConvertToScreen(center) - window->Frame().LeftTop();
}


// A handler whose first message keeps its window's thread, and so the window's lock, for good.
class StuckHandler : public BHandler {
public:
	StuckHandler() : BHandler("stuck") {}

	void MessageReceived(BMessage* message) override
	{
		std::unique_lock<std::mutex> lock(fLock);
		fStuck = true;
		fCondition.notify_all();
		fCondition.wait(lock, [] { return false; });
	}

	void WaitUntilStuck()
	{
		std::unique_lock<std::mutex> lock(fLock);
		fCondition.wait(lock, [this] { return fStuck; });
	}

private:
	std::mutex fLock;
	std::condition_variable fCondition;
	bool fStuck { false };
};

}


TEST_F(GlyphraTest, ADragReleasedOutsideTheWindowEndsThereAndTheProgramGoesOn)
{
	Start();
	FontList* fonts = app->GetFontList();
	ASSERT_GE(fonts->CountFonts(), 3);

	// Press on a font, leave the window in steps and let go over the bare screen.
	BPoint start = BoxCenter(listWindow, listView, 1);
	harness->MoveMouse(listWindow, start);
	harness->PressMouse();
	for (int step = 1; step <= 8; step++)
		harness->MoveMouse(listWindow, start + BPoint(step * 4, step * 60));
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return harness->Server()->IsDragging(); }));
	harness->MoveMouse(BPoint(900, 700));
	harness->ReleaseMouse();
	Idle();
	EXPECT_FALSE(harness->Server()->IsDragging());
	BRect image;
	EXPECT_FALSE(harness->Backend()->DragImageRect(&image)) << "the drag image stayed";
	EXPECT_EQ(fonts->GetSelected(), 1);

	// The window answers: the next click selects another font, and Ctrl+Q quits and saves.
	harness->Click(listWindow, BoxCenter(listWindow, listView, 2));
	Idle();
	EXPECT_EQ(fonts->GetSelected(), 2);
	harness->MoveByUser(listWindow, BPoint(70, 80));
	Idle();
	TypeShortcut(B_Q_KEY);
	ASSERT_TRUE(WaitForEnd()) << "Ctrl+Q did not end the program";
	Finish();
	EXPECT_EQ(StoredMainFrame(), BRect(70, 80, 670, 515));
}


// The quit waits a bounded time for a window that keeps its lock, writes the settings, says so
// and ends the process with status 1. The program ends itself here, so the case runs in a
// process of its own; the settings folder is named in the environment, which that process
// inherits, so that this one can read what it left.
TEST_F(GlyphraTest, QuittingPastAWindowThatDoesNotAnswerStillWritesTheSettings)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const char* kFolderVariable = "GLYPHRA_TEST_STUCK_SETTINGS";
	std::string folder;
	if (const char* inherited = getenv(kFolderVariable))
		folder = inherited;
	else {
		folder = settingsDir->PathOf("shared");
		ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
		setenv(kFolderVariable, folder.c_str(), 1);
	}
	setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

	EXPECT_EXIT({
		Start();
		{
			BAutolock lock(app->prefs->Locker());
			app->prefs->SetFontSize(31);
		}
		StuckHandler* stuck = new StuckHandler;
		{
			WindowLock lock(listWindow);
			listWindow->AddHandler(stuck);
		}
		listWindow->PostMessage('stck', stuck);
		stuck->WaitUntilStuck();
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		WaitForEnd();
		Finish();
		// Not reached: the destructor ends the process.
		fprintf(stderr, "the destructor returned\n");
		_exit(3);
	}, testing::ExitedWithCode(1), "the list window does not answer.*\n.*settings were saved");
	unsetenv(kFolderVariable);

	std::string bytes = settingsDir->Read("shared/Glyphra_prefs");
	BMessage settings;
	ASSERT_EQ(settings.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(settings.GetFloat("fontsize", 0), 31);
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 23);
	// The stuck window's frame could not be read: the one from the start stays.
	BRect frame;
	EXPECT_EQ(settings.FindRect("mainrect", &frame), B_OK);
	EXPECT_EQ(frame, BRect(50, 50, 650, 485));
}
