// A window's menu bar driven like a user: shortcuts, clicks on titles and items, the keyboard.
// The menus are the list window's: File (Page Setup… and Print… disabled), Edit, View.

#include "MenuTesting.h"

#include <MenuBar.h>
#include <SeparatorItem.h>

namespace {

enum {
	kPrint = 129,
	kRefresh = 130,
	kPrefs = 131,
	kDetails = 133,
};

constexpr int32 kPKey = 0x30;
constexpr int32 kQKey = 0x27;
constexpr int32 kRKey = 0x2a;
constexpr int32 kSKey = 0x3d;

// Passes what reaches the window on to the recorder, marked as having come through it.
class MenuWindow : public BWindow {
public:
	MenuWindow(Recorder* recorder)
		: BWindow(BRect(100, 100, 500, 400), "Glyphra", B_DOCUMENT_WINDOW, 0),
		  fRecorder(recorder) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPrint || message->what == kRefresh
			|| message->what == B_ABOUT_REQUESTED) {
			BMessage copy(*message);
			copy.AddBool("via_window", true);
			fRecorder->PostMessage(&copy);
			return;
		}
		BWindow::MessageReceived(message);
	}

private:
	Recorder* fRecorder;
};


class MenuBarTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		recorder = new Recorder();
		recorder->Run();
		window = new MenuWindow(recorder);
		bar = new BMenuBar(BRect(0, 0, 32767, 15), "Menu",
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);

		file = new BMenu("File", B_ITEMS_IN_COLUMN);
		file->AddItem(pageSetup = new BMenuItem("Page Setup\u2026", new BMessage(kPrint), 'P',
			B_SHIFT_KEY));
		pageSetup->SetEnabled(false);
		file->AddItem(print = new BMenuItem("Print\u2026", new BMessage(kPrint), 'P'));
		print->SetEnabled(false);
		file->AddSeparatorItem();
		file->AddItem(about = new BMenuItem("About Glyphra\u2026",
			new BMessage(B_ABOUT_REQUESTED)));
		file->AddSeparatorItem();
		file->AddItem(quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
		// The recorder stands in for the application.
		quit->SetTarget(recorder);
		bar->AddItem(file);

		edit = new BMenu("Edit", B_ITEMS_IN_COLUMN);
		edit->AddItem(prefs = new BMenuItem("Preferences\u2026", new BMessage(kPrefs), 'S'));
		prefs->SetTarget(recorder);
		bar->AddItem(edit);

		view = new BMenu("View", B_ITEMS_IN_COLUMN);
		view->AddItem(details = new BMenuItem("Details\u2026", new BMessage(kDetails), 'D'));
		details->SetTarget(recorder);
		view->AddSeparatorItem();
		view->AddItem(refresh = new BMenuItem("Refresh", new BMessage(kRefresh), 'R'));
		bar->AddItem(view);

		window->AddChild(bar);
		window->Show();
		Idle();
	}

	void TearDown() override
	{
		GuiTest::TearDown();
		if (recorder->Lock())
			recorder->Quit();
	}

	// Opens a title by clicking it and waits for its menu.
	BWindow* ClickTitle(BMenu* menu)
	{
		ClickAt(harness.get(), ItemOnScreen(menu->Superitem()));
		return WaitForOpenMenu(harness.get(), menu);
	}

	Recorder* recorder { nullptr };
	BWindow* window { nullptr };
	BMenuBar* bar { nullptr };
	BMenu* file { nullptr };
	BMenu* edit { nullptr };
	BMenu* view { nullptr };
	BMenuItem* pageSetup { nullptr };
	BMenuItem* print { nullptr };
	BMenuItem* about { nullptr };
	BMenuItem* quit { nullptr };
	BMenuItem* prefs { nullptr };
	BMenuItem* details { nullptr };
	BMenuItem* refresh { nullptr };
};


TEST_F(MenuBarTest, BarFitsTheWindowAndShowsShortcuts)
{
	WindowLock lock(window);
	EXPECT_EQ(window->KeyMenuBar(), bar);
	EXPECT_EQ(bar->Bounds().Width(), window->Bounds().Width());
	// Tall enough for the plain font, and no taller than a title needs.
	font_height height;
	be_plain_font->GetHeight(&height);
	EXPECT_GE(bar->Bounds().Height() + 1, height.ascent + height.descent + 4);
	EXPECT_LE(bar->Bounds().Height(), 30);
	EXPECT_STREQ(pageSetup->ShortcutLabel().String(), "Ctrl+Shift+P");
	EXPECT_STREQ(quit->ShortcutLabel().String(), "Ctrl+Q");
	EXPECT_STREQ(about->ShortcutLabel().String(), "");
}


TEST_F(MenuBarTest, ShortcutsReachTheItemsTargetsWithTheInvocationFields)
{
	window->Activate();
	Idle();
	TypeShortcut(harness.get(), kQKey);
	BMessage message;
	ASSERT_TRUE(recorder->WaitFor(B_QUIT_REQUESTED, &message));
	int64 when = 0;
	EXPECT_EQ(message.FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	void* source = nullptr;
	EXPECT_EQ(message.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, quit);
	EXPECT_EQ(message.GetInt32("index", -1), 5);

	// Without a target, an item sends to the bar's window.
	TypeShortcut(harness.get(), kRKey);
	ASSERT_TRUE(recorder->WaitFor(kRefresh, &message));
	EXPECT_TRUE(message.GetBool("via_window", false));
	EXPECT_EQ(message.GetInt32("index", -1), 2);

	TypeShortcut(harness.get(), kSKey);
	ASSERT_TRUE(recorder->WaitFor(kPrefs));
}


TEST_F(MenuBarTest, DisabledItemsCannotBeChosenByShortcutOrClick)
{
	window->Activate();
	Idle();
	TypeShortcut(harness.get(), kPKey);
	TypeShortcut(harness.get(), kPKey, true);
	Idle();
	EXPECT_EQ(recorder->Count(kPrint), 0);

	BWindow* menuWindow = ClickTitle(file);
	ASSERT_NE(menuWindow, nullptr);
	ClickAt(harness.get(), ItemOnScreen(print));
	ClickAt(harness.get(), ItemOnScreen(pageSetup));
	Idle();
	EXPECT_EQ(recorder->Count(kPrint), 0);
	// The menu stayed open; an enabled item still works.
	ClickAt(harness.get(), ItemOnScreen(about));
	BMessage message;
	ASSERT_TRUE(recorder->WaitFor(B_ABOUT_REQUESTED, &message));
	EXPECT_EQ(message.GetInt32("index", -1), 3);
	EXPECT_EQ(recorder->Count(kPrint), 0);

	// A disabled menu gives no item, by shortcut either.
	{
		WindowLock lock(window);
		view->SetEnabled(false);
	}
	TypeShortcut(harness.get(), kRKey);
	Idle();
	EXPECT_EQ(recorder->Count(kRefresh), 0);
}


TEST_F(MenuBarTest, PressDragReleaseChoosesAndAClickOutsideCloses)
{
	// Press on the title, drag onto the item, release there.
	harness->MoveMouse(ItemOnScreen(view->Superitem()));
	harness->PressMouse();
	ASSERT_NE(WaitForOpenMenu(harness.get(), view), nullptr);
	harness->MoveMouse(ItemOnScreen(details));
	harness->ReleaseMouse();
	ASSERT_TRUE(recorder->WaitFor(kDetails));
	Idle();
	EXPECT_FALSE(MenuIsOpen(view));

	// Clicked open, then a click on the window beside the menus closes it and chooses nothing.
	ASSERT_NE(ClickTitle(edit), nullptr);
	harness->Click(window, BPoint(350, 250));
	Idle();
	EXPECT_FALSE(MenuIsOpen(edit));
	EXPECT_EQ(recorder->Count(kPrefs), 0);
}


TEST_F(MenuBarTest, KeyboardOpensMovesChoosesAndCloses)
{
	window->Activate();
	Idle();
	struct Case {
		const char* name;
		std::vector<int32> keys;
		uint32 expected;
	};
	// F10 opens File on its first enabled item (About: the two above it are disabled).
	const Case cases[] = {
		{ "F10 Return", { B_F10_KEY, B_RETURN_KEY }, B_ABOUT_REQUESTED },
		{ "F10 Down Return (Quit, past the separator)", { B_F10_KEY, B_DOWN_ARROW_KEY,
			B_RETURN_KEY }, B_QUIT_REQUESTED },
		{ "F10 Right Return (Edit)", { B_F10_KEY, B_RIGHT_ARROW_KEY, B_RETURN_KEY }, kPrefs },
		{ "F10 Left Up Return (View, wrapping to its last item)", { B_F10_KEY,
			B_LEFT_ARROW_KEY, B_UP_ARROW_KEY, B_RETURN_KEY }, kRefresh },
		{ "F10 Escape", { B_F10_KEY, B_ESCAPE_KEY }, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		size_t before = recorder->Messages().size();
		for (int32 key : test.keys) {
			harness->TypeKey(key);
			Idle();
		}
		// The chosen item's message passes through the menu's tracker on its way to the target;
		// wait for it rather than count on one idle round having seen it arrive.
		if (test.expected != 0) {
			ASSERT_TRUE(recorder->WaitFor(test.expected));
		}
		std::vector<BMessage> messages = recorder->Messages();
		if (test.expected == 0)
			EXPECT_EQ(messages.size(), before);
		else {
			ASSERT_EQ(messages.size(), before + 1);
			EXPECT_EQ(messages.back().what, test.expected);
		}
		EXPECT_FALSE(MenuIsOpen(file) || MenuIsOpen(edit) || MenuIsOpen(view))
			<< "a menu is still open";
	}
}

}
