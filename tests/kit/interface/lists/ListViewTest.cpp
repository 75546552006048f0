// BListView through injected input: selection by clicks and keys with the messages it sends,
// invocation, scrolling that keeps the selection in view, the scroll bar kept in step with the
// items, the drawing of rows and of the focus.

#include "ListsFixture.h"

#include <ListItem.h>
#include <OutlineListView.h>
#include <ScrollView.h>

#include <cstdio>

namespace {

constexpr uint32 kSelected = 'lsel';
constexpr uint32 kInvoked = 'linv';

const rgb_color kWhite = { 255, 255, 255, 255 };
const rgb_color kSelectedRow = { 190, 190, 190, 255 };
const rgb_color kFocus = { 0, 0, 229, 255 };

// A list of 100 pixels' height in a scroll view with a vertical bar, in a window that keeps the
// list's messages. Row i reads "Item i".
class ListViewTest : public GuiTest {
protected:
	void Build(int32 count, list_view_type type = B_SINGLE_SELECTION_LIST)
	{
		window = new RecordingWindow(BRect(100, 100, 399, 299), { kSelected, kInvoked });
		list = new BListView(BRect(2, 2, 183, 101), "list", type, B_FOLLOW_ALL_SIDES);
		for (int32 i = 0; i < count; i++) {
			char text[32];
			snprintf(text, sizeof(text), "Item %d", int(i));
			list->AddItem(new BStringItem(text));
		}
		list->SetSelectionMessage(new BMessage(kSelected));
		list->SetInvocationMessage(new BMessage(kInvoked));
		scrollView = new BScrollView("scroll", list, B_FOLLOW_ALL_SIDES, 0, false, true);
		window->AddChild(scrollView);
		window->Show();
		Idle();
		WindowLock lock(window);
		rowHeight = list->ItemAt(0) != nullptr ? list->ItemAt(0)->Height() : 0;
	}

	// The middle of row i, in window coordinates, with the list scrolled to the top.
	BPoint Row(int32 i)
	{
		return BPoint(60, 4 + rowHeight * i + rowHeight / 2);
	}

	// Clears the messages after a selection made by the program.
	void Start(int32 selected)
	{
		{
			WindowLock lock(window);
			if (selected < 0)
				list->DeselectAll();
			else
				list->Select(selected);
			list->ScrollTo(BPoint(0, 0));
			list->MakeFocus(true);
		}
		Idle();
		window->Clear();
	}

	int32 Selection()
	{
		WindowLock lock(window);
		return list->CurrentSelection();
	}

	RecordingWindow* window { nullptr };
	BListView* list { nullptr };
	BScrollView* scrollView { nullptr };
	float rowHeight { 0 };
};

using Indexes = std::vector<std::vector<int32>>;

}


// A press selects the row under it and sends the selection message once, with "index",
// "when" and "source"; presses on the selected row, on a disabled row or below the rows send
// nothing and keep the selection.
TEST_F(ListViewTest, ClickSelects)
{
	Build(3);
	ASSERT_GT(rowHeight, 0);
	{
		WindowLock lock(window);
		list->ItemAt(1)->SetEnabled(false);
	}
	struct Case {
		const char* what;
		BPoint where;
		int32 selected;
		Indexes messages;
	};
	const Case cases[] = {
		{ "row 2", Row(2), 2, { { 2 } } },
		// Away from the first press, so that the two are no double click.
		{ "row 2 again", Row(2) + BPoint(30, 0), 2, {} },
		{ "row 0", Row(0), 0, { { 0 } } },
		{ "the disabled row", Row(1), 0, {} },
		{ "below the rows", Row(3) + BPoint(0, 10), 0, {} },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		window->Clear();
		harness->Click(window, test.where);
		Idle();
		EXPECT_EQ(Selection(), test.selected);
		EXPECT_EQ(window->Indexes(), test.messages);
	}

	window->Clear();
	harness->Click(window, Row(2) + BPoint(100, 0));
	Idle();
	std::vector<BMessage> messages = window->Messages();
	ASSERT_EQ(messages.size(), 1u);
	void* source = nullptr;
	EXPECT_EQ(messages[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, list);
	int64 when = 0;
	EXPECT_EQ(messages[0].FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	WindowLock lock(window);
	EXPECT_TRUE(list->IsFocus()) << "a press makes the list the focus";
}


// A double click on a row selects it and invokes; Return invokes the selection; without a
// selection Return sends nothing.
TEST_F(ListViewTest, DoubleClickAndReturnInvoke)
{
	Build(5);
	harness->DoubleClick(window, Row(3));
	Idle();
	std::vector<BMessage> messages = window->Messages();
	ASSERT_EQ(messages.size(), 2u);
	EXPECT_EQ(messages[0].what, kSelected);
	EXPECT_EQ(messages[1].what, kInvoked);
	EXPECT_EQ(window->Indexes(), (Indexes { { 3 }, { 3 } }));

	Start(1);
	harness->TypeKey(B_RETURN_KEY);
	Idle();
	EXPECT_EQ(window->Indexes(), (Indexes { { 1 } }));
	EXPECT_EQ(window->Messages()[0].what, kInvoked);

	Start(-1);
	harness->TypeKey(B_RETURN_KEY);
	Idle();
	EXPECT_TRUE(window->Messages().empty());
}


// The keys move the selection over enabled rows and report each change.
TEST_F(ListViewTest, KeysMoveTheSelection)
{
	Build(20);
	{
		WindowLock lock(window);
		list->ItemAt(12)->SetEnabled(false);
	}
	// Page Down and Page Up go to the row one visible height (100 pixels) away.
	int32 pageDown = int32(100 / rowHeight);
	int32 pageUp = int32((19 * rowHeight - 100) / rowHeight);
	struct Case {
		int32 start;
		int32 key;
		int32 expected;
	};
	const Case cases[] = {
		{ -1, B_DOWN_ARROW_KEY, 0 },
		{ -1, B_UP_ARROW_KEY, 19 },
		{ 0, B_UP_ARROW_KEY, 0 },
		{ 19, B_DOWN_ARROW_KEY, 19 },
		{ 3, B_DOWN_ARROW_KEY, 4 },
		{ 11, B_DOWN_ARROW_KEY, 13 },
		{ 13, B_UP_ARROW_KEY, 11 },
		{ 10, B_HOME_KEY, 0 },
		{ 10, B_END_KEY, 19 },
		{ 0, B_PAGE_DOWN_KEY, pageDown },
		{ 19, B_PAGE_UP_KEY, pageUp },
		{ 18, B_PAGE_DOWN_KEY, 19 },
		{ 1, B_PAGE_UP_KEY, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "from " << test.start << ", key " << test.key);
		Start(test.start);
		harness->TypeKey(test.key);
		Idle();
		EXPECT_EQ(Selection(), test.expected);
		Indexes expected;
		if (test.expected != test.start)
			expected.push_back({ test.expected });
		EXPECT_EQ(window->Indexes(), expected);
	}
}


// Moving the selection with the keys scrolls just enough to show the selected row, and the
// scroll bar goes along.
TEST_F(ListViewTest, KeysKeepTheSelectionInView)
{
	Build(20);
	Start(0);
	auto check = [this](const char* what) {
		WindowLock lock(window);
		BRect bounds = list->Bounds();
		BRect frame = list->ItemFrame(list->CurrentSelection());
		EXPECT_TRUE(bounds.Contains(frame)) << what << ": row " << frame << " in " << bounds;
		EXPECT_EQ(scrollView->ScrollBar(B_VERTICAL)->Value(), bounds.top) << what;
		return bounds;
	};

	harness->TypeKey(B_END_KEY);
	Idle();
	BRect bounds = check("End");
	EXPECT_EQ(bounds.bottom, 20 * rowHeight - 1) << "the last row at the bottom";

	harness->TypeKey(B_HOME_KEY);
	Idle();
	EXPECT_EQ(check("Home").top, 0);

	// Down from the last row that shows whole: the list scrolls by that row only.
	int32 lastWhole = int32(100 / rowHeight) - 1;
	Start(lastWhole);
	harness->TypeKey(B_DOWN_ARROW_KEY);
	Idle();
	bounds = check("Down");
	EXPECT_EQ(bounds.bottom, (lastWhole + 2) * rowHeight - 1);
	harness->TypeKey(B_UP_ARROW_KEY);
	Idle();
	EXPECT_EQ(check("Up").top, bounds.top) << "the row above shows already";
}


// The vertical bar's range, proportion and steps follow the items and the list's height; the
// wheel scrolls one row per notch.
TEST_F(ListViewTest, ScrollBarFollowsTheItems)
{
	Build(20);
	auto range = [this] {
		WindowLock lock(window);
		float min;
		float max;
		scrollView->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
		EXPECT_EQ(min, 0);
		return max;
	};
	float total = 20 * rowHeight;
	EXPECT_EQ(range(), total - 100);
	{
		WindowLock lock(window);
		BScrollBar* bar = scrollView->ScrollBar(B_VERTICAL);
		EXPECT_FLOAT_EQ(bar->Proportion(), 100 / total);
		float small;
		float large;
		bar->GetSteps(&small, &large);
		EXPECT_EQ(small, rowHeight);
		EXPECT_EQ(large, 100 - rowHeight);
	}

	harness->MoveMouse(window, Row(1));
	harness->Wheel(0, 2);
	Idle();
	{
		WindowLock lock(window);
		EXPECT_EQ(list->Bounds().top, 2 * rowHeight);
	}

	// Taller window, taller list: less to scroll.
	harness->ResizeByUser(window, 299, 249);
	Idle();
	EXPECT_EQ(range(), total - 150);

	{
		WindowLock lock(window);
		while (list->CountItems() > 2)
			delete list->RemoveItem(int32(0));
	}
	Idle();
	EXPECT_EQ(range(), 0) << "everything fits";
	WindowLock lock(window);
	EXPECT_EQ(list->Bounds().top, 0) << "the bar took the list back to the top";
}


// What the program does to the items and the selection: the indexes of rows and the messages.
TEST_F(ListViewTest, ItemsAndSelectionByTheProgram)
{
	Build(4);
	std::vector<BListItem*> givenBack;
	{
		WindowLock lock(window);
		BListItem* second = list->ItemAt(1);
		EXPECT_EQ(list->CountItems(), 4);
		EXPECT_EQ(list->IndexOf(second), 1);
		EXPECT_EQ(list->ItemAt(4), nullptr);
		EXPECT_EQ(list->ItemAt(-1), nullptr);
		EXPECT_EQ(list->IndexOf(BPoint(10, rowHeight * 2 + 1)), 2);
		EXPECT_EQ(list->IndexOf(BPoint(10, rowHeight * 4 + 1)), -1);
		BStringItem outside("outside");
		EXPECT_FALSE(list->AddItem(&outside, 5));
		EXPECT_FALSE(list->AddItem(nullptr));
		EXPECT_EQ(list->ItemFrame(1), BRect(0, rowHeight, 181, 2 * rowHeight - 1));

		list->Select(2);
		list->Select(2);
		list->Select(7);
		list->Deselect(0);
		// An item added above the selection moves it down.
		list->AddItem(new BStringItem("new first"), 0);
		EXPECT_EQ(list->CurrentSelection(), 3);
		// Taking out an unselected row keeps the selection; taking out the selected one
		// clears it.
		delete list->RemoveItem(int32(0));
		EXPECT_EQ(list->CurrentSelection(), 2);
		BListItem* removed = list->RemoveItem(2);
		ASSERT_NE(removed, nullptr);
		EXPECT_FALSE(removed->IsSelected());
		delete removed;
		EXPECT_EQ(list->CurrentSelection(), -1);
		list->Select(0);
		list->DeselectAll();
		list->Select(1);
		for (int32 i = 0; i < list->CountItems(); i++)
			givenBack.push_back(list->ItemAt(i));
		list->MakeEmpty();
		EXPECT_EQ(list->CountItems(), 0);
	}
	Idle();
	EXPECT_EQ(window->Indexes(), (Indexes { { 2 }, { -1 }, { 0 }, { -1 }, { 1 }, { -1 } }));
	// MakeEmpty gave the items back.
	for (BListItem* item : givenBack)
		delete item;
}


// A multiple-selection list: the command key toggles a row, Shift extends from the last
// clicked row; "index" lists every selected row.
TEST_F(ListViewTest, MultipleSelection)
{
	Build(6, B_MULTIPLE_SELECTION_LIST);
	ASSERT_LT(Row(4).y, 104) << "row 4 shows";
	harness->Click(window, Row(1));
	harness->PressKey(B_LEFT_CONTROL_KEY_CODE);
	harness->Click(window, Row(3));
	harness->Click(window, Row(1));
	harness->ReleaseKey(B_LEFT_CONTROL_KEY_CODE);
	harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	harness->Click(window, Row(4));
	harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	Idle();
	EXPECT_EQ(window->Indexes(), (Indexes { { 1 }, { 1, 3 }, { 3 }, { 1, 2, 3, 4 } }));
}


// Rows draw their text on the list colour, the selected row on the selection colour across its
// width; a disabled row's text is lighter.
TEST_F(ListViewTest, RowsDrawTheirTextAndSelection)
{
	Build(4);
	{
		WindowLock lock(window);
		list->Select(1);
		list->ItemAt(3)->SetEnabled(false);
		list->InvalidateItem(3);
	}
	Idle();
	// The darkest pixel of a row's text area.
	auto darkest = [this](int32 row) {
		int32 result = 255;
		for (int32 y = int32(4 + rowHeight * row); y < int32(4 + rowHeight * (row + 1)); y++) {
			for (int32 x = 4; x < 60; x++)
				result = std::min(result, int32(Pixel(window, x, y).red));
		}
		return result;
	};
	BPoint end = Row(1) + BPoint(120, 0);
	EXPECT_EQ(Pixel(window, int32(end.x), int32(end.y)), kSelectedRow)
		<< Saved(window, "list-rows");
	end = Row(2) + BPoint(120, 0);
	EXPECT_EQ(Pixel(window, int32(end.x), int32(end.y)), kWhite);
	EXPECT_LT(darkest(0), 60) << "dark text";
	EXPECT_LT(darkest(1), 60) << "dark text on the selection";
	EXPECT_GT(darkest(3), darkest(0) + 60) << "grey text when disabled";
}


// The focus shows as the highlighted border of the list's scroll view, or as a frame around a
// list in none.
TEST_F(ListViewTest, FocusIsVisible)
{
	Build(3);
	auto* bare = new BListView(BRect(200, 10, 280, 80), "bare");
	bare->AddItem(new BStringItem("one"));
	{
		WindowLock lock(window);
		window->AddChild(bare);
	}
	Idle();
	EXPECT_NE(Pixel(window, 1, 50), kFocus);
	EXPECT_NE(Pixel(window, 200, 50), kFocus);

	harness->Click(window, Row(0));
	Idle();
	EXPECT_EQ(Pixel(window, 1, 50), kFocus) << Saved(window, "list-focus");
	EXPECT_NE(Pixel(window, 200, 50), kFocus);

	harness->Click(window, BPoint(240, 12));
	Idle();
	EXPECT_NE(Pixel(window, 1, 50), kFocus) << Saved(window, "list-focus-moved");
	EXPECT_EQ(Pixel(window, 200, 50), kFocus);
	EXPECT_EQ(Pixel(window, 280, 50), kFocus);
}
