// The application object: start-up, the list window's bookkeeping, quitting and the settings
// file that the program leaves behind.

#include <GlyphraFixture.h>

#include "AboutWindow.h"
#include "Commands.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "TPreferences.h"

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <Keys.h>
#include <Window.h>

#include <atomic>
#include <thread>

namespace {

const BRect kDefaultFrame(50, 50, 650, 485);

BRect
StoredFrame(const BMessage& settings)
{
	BRect frame(0, 0, -1, -1);
	settings.FindRect("mainrect", &frame);
	return frame;
}

}


TEST_F(GlyphraTest, FirstStartShowsTheSplashBeforeTheListWindowAtTheDefaultFrame)
{
	WriteNoSettings();
	Start();

	// Windows are listed in the order they were made: the splash screen came first, and it had
	// drawn itself before the list window existed. (The tooltip helper's thread makes its bubble
	// window at a moment of its own, which may fall in between.)
	ASSERT_GE(app->CountWindows(), 2);
	AboutWindow* splash = dynamic_cast<AboutWindow*>(app->WindowAt(0));
	ASSERT_NE(splash, nullptr);
	int32 listIndex = -1;
	for (int32 index = 1; index < app->CountWindows(); index++) {
		if (app->WindowAt(index) == listWindow)
			listIndex = index;
	}
	EXPECT_GT(listIndex, 0);
	EXPECT_FALSE(splash->IsHidden());
	EXPECT_EQ(splash->PulseRate(), 1000000);
	EXPECT_EQ(listWindow->Frame(), kDefaultFrame);

	// The splash is in front of the list window.
	BPrivate::ScreenImage screen = harness->Screenshot();
	rgb_color outline = screen.ColorAt(312, 264);
	EXPECT_EQ(outline.red, 0);
	EXPECT_EQ(outline.green, 0);
	EXPECT_EQ(outline.blue, 0);

	Quit();
	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredFrame(settings), kDefaultFrame);
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 23);
}


TEST_F(GlyphraTest, ClosingTheListWindowQuitsAndStoresItsFrame)
{
	Start();
	harness->MoveByUser(listWindow, BPoint(120, 90));
	Idle();
	harness->ResizeByUser(listWindow, 500, 400);
	Idle();
	BRect frame = listWindow->Frame();
	ASSERT_EQ(frame, BRect(120, 90, 620, 490));

	// Another window open does not keep the program running.
	BWindow* other = new BWindow(BRect(700, 100, 900, 300), "other", B_TITLED_WINDOW, 0);
	other->Show();
	Idle();

	harness->ClickCloseBox(listWindow);
	ASSERT_TRUE(WaitForEnd()) << "closing the list window did not end the program";
	EXPECT_EQ(app->CountReceived(M_LIST_CLOSED), 1);
	Finish();

	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredFrame(settings), frame);
}


TEST_F(GlyphraTest, QuitEndsTheProgramAndStoresTheOpenWindowsFrame)
{
	Start();
	harness->MoveByUser(listWindow, BPoint(30, 40));
	Idle();

	// Ctrl+Q: the "Quit" item's shortcut, aimed at the application.
	TypeShortcut(B_Q_KEY);
	ASSERT_TRUE(WaitForEnd()) << "Ctrl+Q did not end the program";
	// The window did not close by itself: the application quit while it was open.
	EXPECT_EQ(app->CountReceived(M_LIST_CLOSED), 0);
	Finish();

	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredFrame(settings), BRect(30, 40, 630, 475));
}


TEST_F(GlyphraTest, OnlyAValidReportedFrameIsStored)
{
	const BRect stored(10, 20, 500, 400);
	struct Case {
		const char* name;
		bool withRect;
		BRect rect;
		BRect expected;
	} cases[] = {
		{ "no rect", false, BRect(), stored },
		{ "right left of left", true, BRect(100, 100, 99, 200), stored },
		{ "bottom above top", true, BRect(100, 100, 200, 99), stored },
		// Both comparisons are inclusive: a single pixel is a frame.
		{ "one pixel", true, BRect(7, 8, 7, 8), BRect(7, 8, 7, 8) },
		{ "valid", true, BRect(1, 2, 301, 202), BRect(1, 2, 301, 202) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) { store.SetRect("mainrect", stored); });
		Start();

		BMessage closed(M_LIST_CLOSED);
		if (test.withRect)
			closed.AddRect("rect", test.rect);
		be_app_messenger.SendMessage(&closed);
		// The notice ends the program whatever it carries; the destructor then no longer
		// knows the window, which is still open, and stores nothing of its own.
		ASSERT_TRUE(WaitForEnd());
		Finish();
		harness->Stop();

		BMessage settings;
		ASSERT_EQ(ReadSettings(&settings), B_OK);
		EXPECT_EQ(StoredFrame(settings), test.expected);
	}
}


// Under ThreadSanitizer: the application recomputes the row height and stores frames while the
// list window re-reads the settings and redraws, and a reader in another thread takes the
// selected record while the list window rebuilds the catalogue.
TEST_F(GlyphraTest, SettingsAndCatalogueAreReadSafelyAcrossThreads)
{
	Start();
	std::atomic<bool> stop { false };
	std::thread reader([&] {
		while (!stop) {
			FontList* fonts = app->GetFontList();
			BAutolock lock(fonts->Locker());
			if (fnode* record = fonts->FontAt(fonts->GetSelected())) {
				EXPECT_NE(record->family[0], '\0');
			}
		}
	});

	for (int round = 0; round < 20; round++) {
		{
			BAutolock lock(app->prefs->Locker());
			app->prefs->SetListWindowForUpdate();
			app->prefs->SetFontSize(round % 2 == 0 ? 18 : 30);
		}
		be_app_messenger.SendMessage(M_APPLY_SETTINGS);
		BMessage closed(M_DETAILS_CLOSED);
		closed.AddRect("rect", BRect(10, 10, 300, 300));
		be_app_messenger.SendMessage(&closed);
		listWindow->PostMessage(M_REFRESH);
		harness->Click(listWindow, BPoint(40 + 10 * (round % 5), 90));
	}
	Idle();
	stop = true;
	reader.join();

	// Each application of the settings asked the list window for an update.
	EXPECT_EQ(app->CountReceived(M_APPLY_SETTINGS), 20);
	BAutolock lock(app->prefs->Locker());
	EXPECT_EQ(app->prefs->GetFontSize(), 30);
	EXPECT_FALSE(app->prefs->IsListWindowForUpdate());
}


// A list window maximised when the program ends comes back maximised over the frame it had
// before; the stored frame stays the normal one, whichever way the program ends.
TEST_F(GlyphraTest, AMaximisedListWindowComesBackMaximisedOverItsNormalFrame)
{
	const BRect normal(120, 90, 720, 525);
	Start();
	harness->MoveByUser(listWindow, normal.LeftTop());
	Idle();
	listWindow->SetMaximized(true);
	Idle();
	ASSERT_TRUE(listWindow->IsMaximized());
	ASSERT_NE(listWindow->Frame(), normal);
	TypeShortcut(B_Q_KEY);
	ASSERT_TRUE(WaitForEnd());
	Finish();
	harness->Stop();

	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredFrame(settings), normal);
	EXPECT_EQ(settings.GetInt32("mainmaximized", 0), 1);

	Start();
	EXPECT_TRUE(listWindow->IsMaximized());
	EXPECT_EQ(listWindow->NormalFrame(), normal);
	// Brought back, it is where it was; closed so, it is no longer stored as maximised.
	listWindow->SetMaximized(false);
	Idle();
	EXPECT_EQ(listWindow->Frame(), normal);
	harness->ClickCloseBox(listWindow);
	ASSERT_TRUE(WaitForEnd());
	Finish();

	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredFrame(settings), normal);
	EXPECT_FALSE(settings.HasInt32("mainmaximized"));
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 23);
}


// What the desktop learns of the windows: the program's icon for all of them, the splash screen
// as a splash screen, the about box as a dialog of the list window.
TEST_F(GlyphraTest, TheDesktopKnowsTheIconTheSplashAndTheAboutBox)
{
	WriteNoSettings();
	Start();
	BPrivate::DisplayServer* server = harness->Server();
	BPrivate::PixelImage icon = harness->Backend()->ApplicationIcon();
	EXPECT_EQ(icon.width, 128);
	EXPECT_EQ(icon.height, 128);

	AboutWindow* splash = dynamic_cast<AboutWindow*>(app->WindowAt(0));
	ASSERT_NE(splash, nullptr);
	EXPECT_EQ(server->WindowRole(server->WindowForOwner(splash)), BPrivate::B_ROLE_SPLASH);
	BPrivate::server_window_id list = server->WindowForOwner(listWindow);
	EXPECT_EQ(server->WindowRole(list), BPrivate::B_ROLE_NORMAL);

	harness->Click(splash, BPoint(10, 10));
	Idle();
	listWindow->PostMessage(B_ABOUT_REQUESTED);
	Idle();
	AboutWindow* about = nullptr;
	for (int32 i = 0; i < app->CountWindows(); i++) {
		if (AboutWindow* window = dynamic_cast<AboutWindow*>(app->WindowAt(i)))
			about = window;
	}
	ASSERT_NE(about, nullptr);
	BPrivate::server_window_id box = server->WindowForOwner(about);
	EXPECT_EQ(server->WindowRole(box), BPrivate::B_ROLE_DIALOG);
	EXPECT_EQ(server->WindowParent(box), list);
}
