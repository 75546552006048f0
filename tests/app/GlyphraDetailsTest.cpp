// The application's bookkeeping of detail windows: where new ones open, the alert without a
// selected font, what closing and quitting store, and the settings reaching every window.

#include "../detailwindow/DetailFixture.h"

#include "CharSetView.h"
#include "Commands.h"
#include "Prefs.h"
#include "SplitView.h"
#include "TPreferences.h"

#include <Alert.h>
#include <Button.h>
#include <TextView.h>

#include <Keys.h>

namespace {

BRect
StoredRect(const BMessage& settings, const char* key)
{
	BRect frame(0, 0, -1, -1);
	settings.FindRect(key, &frame);
	return frame;
}

int32
StoredInt(const BMessage& settings, const char* key)
{
	int32 value = -1;
	settings.FindInt32(key, &value);
	return value;
}

}	// namespace


// Each window opens 22 pixels right of and below the last one still open; with none open, at
// the stored frame, made at least 100 x 100. The window's own minimum size (460 x 271) does
// not grow a window that opens smaller.
TEST_F(DetailTest, WindowsCascadeFromTheStoredFrameAndReopenWhereTheLastOneClosed)
{
	struct Case {
		const char* name;
		BRect stored;
		BRect frames[3];
	} cases[] = {
		{ "wide", BRect(50, 50, 550, 450),
			{ BRect(50, 50, 550, 450), BRect(72, 72, 572, 472), BRect(94, 94, 594, 494) } },
		{ "the default", BRect(50, 50, 450, 450),
			{ BRect(50, 50, 450, 450), BRect(72, 72, 472, 472), BRect(94, 94, 494, 494) } },
		{ "too small", BRect(10, 10, 60, 40),
			{ BRect(10, 10, 110, 110), BRect(32, 32, 132, 132), BRect(54, 54, 154, 154) } },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) { store.SetRect("propsrect", test.stored); });
		Start();
		ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);

		std::vector<PropWindow*> windows;
		for (const BRect& expected : test.frames) {
			PropWindow* window = RequestDetails();
			ASSERT_NE(window, nullptr);
			EXPECT_EQ(window->Frame(), expected);
			windows.push_back(window);
		}
		EXPECT_STREQ(windows[0]->Title(), "DejaVu Sans Book");

		// Closing them all stores the frame of the one that closed last, which is where the
		// next one opens.
		harness->MoveByUser(windows[1], BPoint(200, 150));
		Idle();
		BRect moved = windows[1]->Frame();
		// Each window posts its notice from its own thread: one at a time keeps their order.
		for (int index : { 2, 0, 1 }) {
			harness->ClickCloseBox(windows[index]);
			Idle();
		}
		EXPECT_EQ(app->CountReceived(M_DETAILS_CLOSED), 3);
		ASSERT_TRUE(DetailWindows().empty());
		PropWindow* reopened = RequestDetails();
		ASSERT_NE(reopened, nullptr);
		EXPECT_EQ(reopened->Frame(), moved);
		Quit();
		harness->Stop();
	}
}


TEST_F(DetailTest, NewWindowShowsTheSelectedFontAtTheAtSign)
{
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Bold"), 0);
	PropWindow* window = RequestDetails();
	ASSERT_NE(window, nullptr);
	WindowLock lock(window);
	EXPECT_STREQ(window->Title(), "DejaVu Sans Bold");
	font_family family;
	font_style style;
	window->GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "DejaVu Sans");
	EXPECT_STREQ(style, "Bold");
	CharSetView* grid = window->GetPropView()->GetCharSetView();
	EXPECT_EQ(grid->GetCharPos(), 64);
	EXPECT_TRUE(grid->DrawMode());
	EXPECT_STREQ(grid->Family(), "DejaVu Sans");
	EXPECT_FALSE(window->IsHidden());
}


TEST_F(DetailTest, WithoutASelectedFontAnAlertOpensAndNoWindow)
{
	Start();
	SelectFont("No Such Family", "Regular");
	int32 windowsBefore = app->CountWindows();
	be_app_messenger.SendMessage(M_OPEN_DETAILS);

	// The alert is checked while it waits for its answer in the application's thread.
	BAlert* alert = ShownAlert();
	ASSERT_NE(alert, nullptr) << "no alert";
	{
		WindowLock lock(alert);
		EXPECT_STREQ(alert->Title(), "Glyphra");
		EXPECT_STREQ(alert->TextView()->Text(), "You have to select a font first!");
		ASSERT_NE(alert->ButtonAt(0), nullptr);
		EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
		EXPECT_EQ(alert->ButtonAt(1), nullptr);
		EXPECT_EQ(alert->Type(), B_INFO_ALERT);
	}
	ASSERT_NE(DismissAlert(), nullptr);
	Idle();
	EXPECT_TRUE(DetailWindows().empty());
	EXPECT_EQ(app->CountWindows(), windowsBefore);

	// The application goes on as before.
	ASSERT_GE(SelectFont("DejaVu Serif", "Book"), 0);
	EXPECT_NE(RequestDetails(), nullptr);
}


// The alert waits in the application's thread; a quit request that comes meanwhile (a quit
// signal posts the same one) closes the alert instead of waiting behind it, and the program
// ends and writes its settings.
TEST_F(DetailTest, AQuitRequestWhileTheAlertWaitsEndsTheProgramAndSaves)
{
	Start();
	harness->MoveByUser(listWindow, BPoint(70, 80));
	Idle();
	SelectFont("No Such Family", "Regular");
	be_app_messenger.SendMessage(M_OPEN_DETAILS);
	ASSERT_NE(ShownAlert(), nullptr) << "no alert";

	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitForEnd()) << "the quit waited behind the alert";
	Finish();
	EXPECT_EQ(StoredMainFrame(), BRect(70, 80, 670, 515));
}


TEST_F(DetailTest, ClosingAWindowStoresItsFrameAndDividerPosition)
{
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);
	PropWindow* window = RequestDetails();
	ASSERT_NE(window, nullptr);
	harness->MoveByUser(window, BPoint(120, 80));
	Idle();
	harness->ResizeByUser(window, 640, 420);
	Idle();
	{
		WindowLock lock(window);
		window->GetPropView()->SetSliderPos(230, true);
	}
	Idle();
	BRect frame = window->Frame();
	ASSERT_EQ(frame, BRect(120, 80, 760, 500));

	harness->ClickCloseBox(window);
	Idle();
	{
		BAutolock lock(app->prefs->Locker());
		BRect stored;
		app->prefs->GetPropsRect(stored);
		EXPECT_EQ(stored, frame);
		EXPECT_EQ(app->prefs->GetSplitPanePos(), 230);
	}
	Quit();
	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredRect(settings, "propsrect"), frame);
	EXPECT_EQ(StoredInt(settings, "splitpanepos"), 230);
}


// Quitting with windows open closes them; the last one that could be locked gives the frame and
// the divider position (no window sends its closing notice then), and the next start opens
// the first window there.
TEST_F(DetailTest, QuitWithWindowsOpenStoresTheLastOneForTheNextStart)
{
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);
	PropWindow* first = RequestDetails();
	PropWindow* second = RequestDetails();
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	harness->MoveByUser(second, BPoint(300, 200));
	Idle();
	harness->ResizeByUser(second, 560, 380);
	Idle();
	{
		WindowLock lock(second);
		second->GetPropView()->SetSliderPos(170, true);
	}
	Idle();
	BRect frame = second->Frame();

	TypeShortcut(B_Q_KEY);
	ASSERT_TRUE(WaitForEnd());
	EXPECT_EQ(app->CountReceived(M_DETAILS_CLOSED), 0);
	Finish();
	BMessage settings;
	ASSERT_EQ(ReadSettings(&settings), B_OK);
	EXPECT_EQ(StoredRect(settings, "propsrect"), frame);
	EXPECT_EQ(StoredInt(settings, "splitpanepos"), 170);

	harness->Stop();
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);
	PropWindow* next = RequestDetails();
	ASSERT_NE(next, nullptr);
	EXPECT_EQ(next->Frame(), frame);
	WindowLock lock(next);
	EXPECT_EQ(next->GetPropView()->GetSliderPos(), 170);
}


// Applied settings reach every open detail window only when the detail mark is set: the grid
// then draws its boxes in the new background colour.
TEST_F(DetailTest, AppliedSettingsReachEveryDetailWindowWhenMarked)
{
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);
	std::vector<PropWindow*> windows;
	for (int i = 0; i < 3; i++)
		windows.push_back(RequestDetails());
	for (PropWindow* window : windows)
		ASSERT_NE(window, nullptr);

	// A point inside the box of U+0000 (top-left of the grid), away from its outline.
	auto boxPixel = [&](PropWindow* window) {
		BPoint point;
		{
			WindowLock lock(window);
			CharSetView* grid = window->GetPropView()->GetCharSetView();
			BRect box = grid->GetCharRect(0);
			point = grid->ConvertToParent(BPoint(box.left + 3, box.top + 3));
			point = window->GetPropView()->GetSplitView()->ConvertToParent(point);
		}
		return Pixel(window, int32(point.x), int32(point.y));
	};
	const rgb_color before = boxPixel(windows[0]);
	rgb_color green = { 20, 200, 40, 255 };
	ASSERT_FALSE(SameColor(before, green));

	struct Step {
		const char* name;
		bool markList;
		bool markDetails;
		bool changes;
	} steps[] = {
		{ "only the list window marked", true, false, false },
		{ "detail windows marked", false, true, true },
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		{
			BAutolock lock(app->prefs->Locker());
			app->prefs->SetPBgColor(&green);
			if (step.markList)
				app->prefs->SetListWindowForUpdate();
			if (step.markDetails)
				app->prefs->SetDetailWindowForUpdate();
		}
		be_app_messenger.SendMessage(M_APPLY_SETTINGS);
		Idle();
		for (PropWindow* window : windows)
			EXPECT_TRUE(SameColor(boxPixel(window), step.changes ? green : before))
				<< Saved(window, "detail-settings");
		BAutolock lock(app->prefs->Locker());
		EXPECT_FALSE(app->prefs->IsDetailWindowForUpdate());
		EXPECT_FALSE(app->prefs->IsListWindowForUpdate());
	}
}
