// The list window: its menus and shortcuts, where the grid sits, "Refresh" and the about box.

#include <GlyphraFixture.h>

#include "AboutWindow.h"
#include "Commands.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "SearchField.h"

#include <FontFixtures.h>
#include <FontMaker.h>

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <ScrollBar.h>

#include <cmath>
#include <cstring>

namespace {

// The comma operator runs the call during static initialisation, before any test body, and makes
// the constant true whatever the call returns.
const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

}

class ListWindowTest : public GlyphraTest {
protected:
	// Finds the bar by view name and gives null when that view is absent or of another class.
	// Callers hold the window's lock.
	BMenuBar* MenuBar() { return dynamic_cast<BMenuBar*>(listWindow->FindView("Menu")); }
};


TEST_F(ListWindowTest, MenusHoldTheirItemsShortcutsAndTargets)
{
	Start();
	struct Item {
		const char* menu;
		const char* label;
		uint32 command;
		char shortcut;
		uint32 modifiers;
		bool toApplication;
		bool enabled;
	};
	// Rows stand in menu order, because each row is matched to the next unread item of its menu. A
	// null label marks a separator, whose other fields are not compared. The first two rows share
	// command and letter, so only the Shift modifier tells them apart.
	const Item items[] = {
		{ "File", "Page Setup…", M_PRINT, 'P', B_SHIFT_KEY, false, false },
		{ "File", "Print…", M_PRINT, 'P', 0, false, false },
		{ "File", nullptr, 0, 0, 0, false, false },
		{ "File", "About Glyphra…", B_ABOUT_REQUESTED, 0, 0, false, true },
		{ "File", nullptr, 0, 0, 0, false, false },
		{ "File", "Quit", B_QUIT_REQUESTED, 'Q', 0, true, true },
		{ "Edit", "Preferences…", M_OPEN_PREFS, 'S', 0, true, true },
		{ "Edit", nullptr, 0, 0, 0, false, false },
		{ "Edit", "Find…", M_FIND, 'F', 0, false, true },
		{ "View", "Details…", M_OPEN_DETAILS, 'D', 0, true, true },
		{ "View", nullptr, 0, 0, 0, false, false },
		{ "View", "Refresh", M_REFRESH, 'R', 0, false, true },
	};

	WindowLock lock(listWindow);
	BMenuBar* bar = MenuBar();
	ASSERT_NE(bar, nullptr);
	ASSERT_EQ(bar->CountItems(), 3);
	const char* menus[] = { "File", "Edit", "View" };
	// Rows consumed so far per menu: first the index of the next item, at the end the expected
	// item count. "File" ends at 6, "Edit" and "View" at 3.
	int32 next[3] = { 0, 0, 0 };
	for (int32 m = 0; m < 3; m++)
		EXPECT_STREQ(bar->ItemAt(m)->Label(), menus[m]);
	for (const Item& expected : items) {
		int32 m = 0;
		// The search has no bound, so every menu name in the table must also be in menus.
		while (strcmp(menus[m], expected.menu) != 0)
			m++;
		BMenu* menu = bar->SubmenuAt(m);
		BMenuItem* item = menu->ItemAt(next[m]++);
		ASSERT_NE(item, nullptr) << expected.menu << " is short of items";
		SCOPED_TRACE(expected.label != nullptr ? expected.label : "separator");
		if (expected.label == nullptr) {
			EXPECT_TRUE(item->_IsSeparator());
			continue;
		}
		EXPECT_STREQ(item->Label(), expected.label);
		ASSERT_NE(item->Message(), nullptr);
		EXPECT_EQ(item->Message()->what, expected.command);
		uint32 modifiers = 0;
		EXPECT_EQ(item->Shortcut(&modifiers), expected.shortcut);
		EXPECT_EQ(modifiers, expected.modifiers);
		EXPECT_EQ(item->IsEnabled(), expected.enabled);
		if (expected.toApplication)
			EXPECT_EQ(item->Target(nullptr), be_app);
		else
			EXPECT_FALSE(item->HasTarget());
	}
	// The loop above notices missing items; this one notices extra items after the last row.
	for (int32 m = 0; m < 3; m++)
		EXPECT_EQ(bar->SubmenuAt(m)->CountItems(), next[m]) << menus[m];
}


TEST_F(ListWindowTest, ShortcutsReachTheirTargetsAndThePrintItemsCannotBeChosen)
{
	Start();
	// Key codes follow the keyboard row, not the alphabet: A, S, D makes D the A key plus 2.
	TypeShortcut(B_A_KEY + 2);	// D
	// No font is selected: the application asks for one first.
	ASSERT_NE(DismissAlert(), nullptr);
	Idle();
	TypeShortcut(B_A_KEY + 1);	// S
	Idle();
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);
	EXPECT_EQ(app->CountReceived(M_OPEN_PREFS), 1);

	// The two print items are disabled: neither their shortcuts nor an invocation send
	// anything, and the code itself means nothing to the window.
	TypeShortcut(B_Q_KEY + 9);	// P
	TypeShortcut(B_Q_KEY + 9, true);
	// Posting directly bypasses the disabled items, so this exercises the window's own handling of
	// the code.
	listWindow->PostMessage(M_PRINT);
	Idle();
	{
		WindowLock lock(listWindow);
		BMenuItem* print = MenuBar()->FindItem("Print…");
		ASSERT_NE(print, nullptr);
		EXPECT_EQ(print->Invoke(), B_NOT_ALLOWED);
	}
	// A message wrongly sent by Invoke() would still be queued; it has to arrive before the count
	// means anything.
	Idle();
	EXPECT_EQ(app->CountReceived(M_PRINT), 0);
	EXPECT_TRUE(BMessenger(listWindow).IsValid());
}


TEST_F(ListWindowTest, GridSitsBelowTheMenuBarWithRoomForTheScrollBars)
{
	Start();
	harness->ResizeByUser(listWindow, 450, 333);
	Idle();
	WindowLock lock(listWindow);
	BRect bar = MenuBar()->Frame();
	// Going through screen coordinates and subtracting the window's origin puts the grid in window
	// coordinates, however deeply the view is nested.
	BRect grid = listView->ConvertToScreen(listView->Bounds());
	grid.OffsetBy(-listWindow->Frame().left, -listWindow->Frame().top);
	BRect window = listWindow->Bounds();
	// Edges are inclusive pixel positions, so views that touch without overlapping differ by one.
	EXPECT_EQ(grid.top, bar.bottom + 1);
	EXPECT_EQ(grid.left, 0);
	EXPECT_EQ(grid.right, window.right - 14);
	EXPECT_EQ(grid.bottom, window.bottom - 14);
	EXPECT_NE(listView->ScrollBar(B_HORIZONTAL), nullptr);
	EXPECT_NE(listView->ScrollBar(B_VERTICAL), nullptr);
}


TEST_F(ListWindowTest, RefreshShowsNewFontsAndTheScrollBarsFollow)
{
	Start();
	FontList* fonts = app->GetFontList();
	int32 before = fonts->CountFonts();
	float rows = listView->GetNumRows();
	// One column's worth of new fonts: the grid is one font column longer afterwards.
	for (int32 i = 0; i < int32(rows); i++) {
		FontMaker::Spec made;
		made.family = "Glyphra Added " + std::to_string(i);
		FontFixtures::WriteFont("added-" + std::to_string(i) + ".ttf", FontMaker::Make(made));
	}

	TypeShortcut(B_Q_KEY + 3);	// R
	Idle();
	ASSERT_EQ(fonts->CountFonts(), before + int32(rows));
	float min, max;
	{
		WindowLock lock(listWindow);
		listView->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max);
	}
	// Font columns needed, less the 3 in view, plus one further step. With 20 fonts before and 6
	// rows: ceil(26 / 6) = 5, so the maximum is 3.
	EXPECT_EQ(max, ceilf((before + rows) / rows) - 3 + 1);

	// The first new font is drawn in itself: its sample is made of the made font's solid boxes.
	font_family family = "Glyphra Added 0";
	font_style style = "Regular";
	fnode* added = fonts->Get(&family, &style);
	ASSERT_NE(added, nullptr);
	// Boxes number down the columns, so an unscrolled grid shows numbers below rows * 3. A font
	// beyond that has no pixels to measure.
	ASSERT_LT(added->number, long(rows) * 3) << "not in view";
	EXPECT_GT(DarkShareOfBox(added->number, BRect(12, 10, 60, 25)), 1.0f / 3)
		<< Saved(listWindow, "refresh");

	for (int32 i = 0; i < int32(rows); i++)
		FontFixtures::RemoveFont("added-" + std::to_string(i) + ".ttf");
}


TEST_F(ListWindowTest, AboutItemOpensTheAboutBoxUntilClicked)
{
	Start();
	{
		WindowLock lock(listWindow);
		ASSERT_EQ(MenuBar()->FindItem("About Glyphra…")->Invoke(), B_OK);
	}
	// The lock is released before waiting, since the window's thread needs it to handle the item's
	// message.
	Idle();
	AboutWindow* about = nullptr;
	for (int32 i = 0; i < app->CountWindows(); i++) {
		// Each failed cast stores null again, so about is null if the loop ends without a match.
		if ((about = dynamic_cast<AboutWindow*>(app->WindowAt(i))) != nullptr)
			break;
	}
	ASSERT_NE(about, nullptr);
	EXPECT_EQ(about->PulseRate(), 0);
	EXPECT_EQ(about->Frame().LeftTop(), BPoint(312, 264));
	// Taken before the click because the window deletes itself on closing. The messenger can still
	// be asked afterwards, the pointer cannot.
	BMessenger messenger(about);
	harness->Click(about, BPoint(100, 100));
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] { return !messenger.IsValid(); }));
}


// Ctrl+C puts the selected font on the desktop's clipboard as the text and the HTML that a drag
// of it carries; with nothing selected the clipboard stays as it was.
TEST_F(ListWindowTest, CtrlCCopiesTheSelectedFontAsTextAndHTML)
{
	Start();
	BPrivate::DisplayServer* server = harness->Server();
	ASSERT_EQ(server->SetClipboardText("before"), B_OK);
	FontList* fonts = app->GetFontList();
	{
		BAutolock lock(fonts->Locker());
		// Index -1 selects nothing. The list's lock ends with this block, so the copy can take it.
		fonts->SetSelected(-1);
	}
	TypeShortcut(B_Z_KEY + 2);	// C
	Idle();
	BString text;
	ASSERT_EQ(server->GetClipboardText(&text), B_OK);
	EXPECT_EQ(text, "before");

	fnode record;
	{
		BAutolock lock(fonts->Locker());
		ASSERT_GT(fonts->CountFonts(), 2);
		fonts->SetSelected(2);
		// Copied under the lock, so the later comparisons need neither the lock nor a pointer into
		// the list.
		record = *fonts->FontAt(2);
	}
	TypeShortcut(B_Z_KEY + 2);
	Idle();
	ASSERT_EQ(server->GetClipboardText(&text), B_OK);
	EXPECT_EQ(text, ListView::PlainTextOf(&record));
	EXPECT_EQ(harness->Backend()->ClipboardHTML(), ListView::HTMLOf(&record));
	// Built by hand to pin the format itself, family, space, style; comparing with PlainTextOf()
	// alone would accept any format it produced.
	BString expected(record.family);
	expected += " ";
	expected += record.style;
	EXPECT_EQ(text, expected);
}
