// BPopUpMenu::Go from a view's MouseDown, as the font grid uses it, and BMenuField with a radio
// menu whose marked item labels the field.

#include "MenuTesting.h"

#include <MenuField.h>
#include <MenuTracker.h>
#include <PopUpMenu.h>

#include <atomic>
#include <string>

namespace {

enum {
	kDetails = 133,
	kRefresh = 130,
	kColumns = 139,
};

const rgb_color kGreen = { 0, 200, 0, 255 };

// Opens a pop-up menu from MouseDown. Before it does, it asks a sibling to turn green (an
// update the window can only draw while Go waits).
class PopUpView : public BView {
public:
	PopUpView(BRect frame, BView* sibling)
		: BView(frame, "popup view", B_FOLLOW_NONE, B_WILL_DRAW), fSibling(sibling) {}

	void MouseDown(BPoint where) override
	{
		fSibling->SetViewColor(kGreen);
		fSibling->Invalidate();
		BMenuItem* item = menu->Go(ConvertToScreen(where), deliver, false, async);
		chosen = item != nullptr ? item->Label() : "(none)";
		returned = true;
	}

	BPopUpMenu* menu { nullptr };
	bool deliver { false };
	bool async { false };
	std::string chosen;
	std::atomic<bool> returned { false };

private:
	BView* fSibling;
};


class PopUpMenuTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		recorder = new Recorder();
		recorder->Run();
		window = OpenWindow(BRect(100, 100, 400, 300));
		sibling = new BView(BRect(200, 0, 299, 199), "sibling", B_FOLLOW_NONE, B_WILL_DRAW);
		sibling->SetViewColor(255, 255, 255);
		popUpView = new PopUpView(BRect(0, 0, 199, 199), sibling);
		window->AddChild(popUpView);
		window->AddChild(sibling);

		menu = new BPopUpMenu("PopUp", false, true, B_ITEMS_IN_COLUMN);
		menu->AddItem(details = new BMenuItem("Details", new BMessage(kDetails)));
		menu->AddSeparatorItem();
		menu->AddItem(refresh = new BMenuItem("Refresh", new BMessage(kRefresh)));
		menu->AddItem(disabled = new BMenuItem("Disabled", new BMessage(kRefresh)));
		disabled->SetEnabled(false);
		menu->SetTargetForItems(recorder);
		popUpView->menu = menu;
		window->Show();
		Idle();
	}

	void TearDown() override
	{
		// A failed case may leave the window waiting in Go; closing the menu lets it go.
		BPrivate::MenuTracker::Close(true);
		GuiTest::TearDown();
		delete menu;
		if (recorder->Lock())
			recorder->Quit();
	}

	Recorder* recorder { nullptr };
	BWindow* window { nullptr };
	BView* sibling { nullptr };
	PopUpView* popUpView { nullptr };
	BPopUpMenu* menu { nullptr };
	BMenuItem* details { nullptr };
	BMenuItem* refresh { nullptr };
	BMenuItem* disabled { nullptr };
};


TEST_F(PopUpMenuTest, GoReturnsTheChosenItemOrNullWhenDismissed)
{
	struct Case {
		const char* name;
		// What the user does once the menu shows.
		std::function<void()> act;
		const char* chosen;
	};
	const Case cases[] = {
		{ "click an item", [this] {
			ClickAt(harness.get(), ItemOnScreen(refresh)); }, "Refresh" },
		{ "click outside, on the window", [this] {
			harness->Click(window, BPoint(250, 180)); }, "(none)" },
		{ "Escape", [this] {
			harness->TypeKey(B_ESCAPE_KEY); }, "(none)" },
		{ "Down twice past the separator, Return", [this] {
			harness->TypeKey(B_DOWN_ARROW_KEY);
			harness->TypeKey(B_DOWN_ARROW_KEY);
			harness->TypeKey(B_RETURN_KEY); }, "Refresh" },
		{ "click the disabled item, then Escape", [this] {
			ClickAt(harness.get(), ItemOnScreen(disabled));
			harness->TypeKey(B_ESCAPE_KEY); }, "(none)" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		popUpView->returned = false;
		{
			WindowLock lock(window);
			sibling->SetViewColor(255, 255, 255);
			sibling->Invalidate();
		}
		Idle();
		// The font grid's press: the secondary button, released where it went down.
		harness->Click(window, BPoint(50, 40), B_SECONDARY_MOUSE_BUTTON);
		ASSERT_NE(WaitForOpenMenu(harness.get(), menu), nullptr);
		// The window drew the update asked for before Go while Go is still waiting.
		EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] {
			return Pixel(window, 250, 100) == kGreen; }));
		EXPECT_FALSE(popUpView->returned);
		test.act();
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return popUpView->returned.load(); }));
		Idle();
		EXPECT_EQ(popUpView->chosen, test.chosen);
		EXPECT_FALSE(MenuIsOpen(menu));
	}
	// Go without delivering sent nothing itself.
	EXPECT_TRUE(recorder->Messages().empty());
}


// The close box of a window that waits in Go: the quit request closes the menu, and the
// window quits instead of waiting behind the menu until someone dismisses it.
TEST_F(PopUpMenuTest, AWindowAskedToQuitWhileGoWaitsClosesTheMenuAndQuits)
{
	BMessenger messenger(window);
	harness->Click(window, BPoint(50, 40), B_SECONDARY_MOUSE_BUTTON);
	ASSERT_NE(WaitForOpenMenu(harness.get(), menu), nullptr);
	harness->ClickCloseBox(window);
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] { return !messenger.IsValid(); }))
		<< "the window did not quit";
	EXPECT_FALSE(MenuIsOpen(menu));
	EXPECT_FALSE(BPrivate::MenuTracker::IsOpen());
	window = nullptr;
}


TEST_F(PopUpMenuTest, GoDeliversTheMessageWhenAskedSynchronouslyOrNot)
{
	for (bool async : { false, true }) {
		SCOPED_TRACE(async ? "asynchronous" : "synchronous");
		size_t before = recorder->Messages().size();
		popUpView->returned = false;
		popUpView->deliver = true;
		popUpView->async = async;
		harness->Click(window, BPoint(50, 40));
		ASSERT_NE(WaitForOpenMenu(harness.get(), menu), nullptr);
		if (async) {
			// Go came back at once, with nothing, while the menu stays open.
			ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
				return popUpView->returned.load(); }));
			EXPECT_EQ(popUpView->chosen, "(none)");
		}
		ClickAt(harness.get(), ItemOnScreen(details));
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
			return recorder->Messages().size() == before + 1; }));
		Idle();
		BMessage message = recorder->Messages().back();
		EXPECT_EQ(message.what, uint32(kDetails));
		EXPECT_EQ(message.GetInt32("index", -1), 0);
		if (!async) {
			EXPECT_EQ(popUpView->chosen, "Details");
		}
	}
}


class MenuFieldTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		recorder = new Recorder();
		recorder->Run();
		window = new FieldWindow(recorder);
		columns = new BPopUpMenu("Columns", true, true, B_ITEMS_IN_COLUMN);
		columns->AddItem(new BMenuItem("Auto-adjust", new BMessage(kColumns)));
		for (int32 i = 1; i <= 8; i++) {
			BString label;
			label.SetToFormat("%d", int(i));
			columns->AddItem(new BMenuItem(label.String(), new BMessage(kColumns)));
		}
		field = new BMenuField(BRect(10, 10, 250, 30), "", "Columns:", columns,
			B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		field->SetDivider(100);
		window->AddChild(field);
		window->Show();
		Idle();
	}

	void TearDown() override
	{
		GuiTest::TearDown();
		if (recorder->Lock())
			recorder->Quit();
	}

	class FieldWindow : public BWindow {
	public:
		FieldWindow(Recorder* recorder)
			: BWindow(BRect(100, 100, 400, 300), "field", B_TITLED_WINDOW, 0),
			  fRecorder(recorder) {}
		void MessageReceived(BMessage* message) override
		{
			if (message->what == kColumns)
				fRecorder->PostMessage(message);
			else
				BWindow::MessageReceived(message);
		}

	private:
		Recorder* fRecorder;
	};

	std::string FieldLabel()
	{
		WindowLock lock(window);
		return field->MenuItem()->Label();
	}

	int32 MarkedCount()
	{
		WindowLock lock(window);
		int32 count = 0;
		for (int32 i = 0; BMenuItem* item = columns->ItemAt(i); i++)
			count += item->IsMarked() ? 1 : 0;
		return count;
	}

	Recorder* recorder { nullptr };
	BWindow* window { nullptr };
	BPopUpMenu* columns { nullptr };
	BMenuField* field { nullptr };
};


TEST_F(MenuFieldTest, RadioMenuMarksOneItemAndLabelsTheField)
{
	EXPECT_EQ(FieldLabel(), "Columns");
	{
		WindowLock lock(window);
		columns->FindItem("3")->SetMarked(true);
		columns->FindItem("Auto-adjust")->SetMarked(true);
		EXPECT_FALSE(columns->FindItem("3")->IsMarked());
		EXPECT_EQ(columns->FindMarkedIndex(), 0);
	}
	EXPECT_EQ(FieldLabel(), "Auto-adjust");

	// Choosing by click marks the item, labels the field and sends its index to the window.
	BRect box;
	{
		WindowLock lock(window);
		box = field->_Box();
	}
	harness->Click(window, BPoint(box.left + 30, box.top + 5) + field->Frame().LeftTop());
	ASSERT_NE(WaitForOpenMenu(harness.get(), columns), nullptr);
	ClickAt(harness.get(), ItemOnScreen(columns->FindItem("5")));
	BMessage message;
	ASSERT_TRUE(recorder->WaitFor(kColumns, &message));
	Idle();
	EXPECT_EQ(message.GetInt32("index", -1), 5);
	EXPECT_EQ(FieldLabel(), "5");
	EXPECT_EQ(MarkedCount(), 1);

	// With the focus, the keyboard opens the menu on the marked item; Down, Return takes "6".
	{
		WindowLock lock(window);
		field->MakeFocus(true);
	}
	harness->TypeKey(B_SPACE_KEY);
	ASSERT_NE(WaitForOpenMenu(harness.get(), columns), nullptr);
	harness->TypeKey(B_DOWN_ARROW_KEY);
	harness->TypeKey(B_RETURN_KEY);
	// The choice travels through the menu's tracker to the window: wait for it to arrive.
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
		std::vector<BMessage> messages = recorder->Messages();
		return !messages.empty() && messages.back().GetInt32("index", -1) == 6;
	}));
	Idle();
	EXPECT_EQ(FieldLabel(), "6");
	EXPECT_EQ(MarkedCount(), 1);
}


TEST_F(MenuFieldTest, DisabledFieldDoesNotOpen)
{
	{
		WindowLock lock(window);
		field->SetEnabled(false);
		field->MakeFocus(true);
	}
	harness->Click(window, BPoint(150, 15));
	harness->TypeKey(B_SPACE_KEY);
	Idle();
	EXPECT_FALSE(MenuIsOpen(columns));
	EXPECT_FALSE(columns->IsEnabled());
}

}
