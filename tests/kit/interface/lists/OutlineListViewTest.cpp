// BOutlineListView: a section outline that switches panels from its selection message, the full
// list against the rows that show, expanding and collapsing by the triangles and the arrow keys.

#include "ListsFixture.h"

#include <OutlineListView.h>
#include <ScrollView.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32 kSectionSelected = 166;

// Shows a panel for the selected section, the way a settings window does: a parent section
// that is expanded hands the selection on to its first subitem.
class SectionWindow : public BWindow {
public:
	SectionWindow() : BWindow(BRect(100, 100, 499, 399), "sections", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kSectionSelected) {
			BWindow::MessageReceived(message);
			return;
		}
		{
			std::lock_guard<std::mutex> guard(lock);
			indexes.push_back(message->GetInt32("index", -2));
		}
		int32 index = list->CurrentSelection(0);
		auto* item = dynamic_cast<BStringItem*>(list->ItemAt(index));
		if (item == nullptr)
			return;
		const char* text = item->Text();
		if (strcmp(text, "General") == 0 || strcmp(text, "Display") == 0)
			Show(text);
		else if (strcmp(text, "Colors") == 0) {
			auto* super = dynamic_cast<BStringItem*>(list->Superitem(item));
			if (super != nullptr && strcmp(super->Text(), "List") == 0)
				Show("List colours");
			else if (super != nullptr && strcmp(super->Text(), "Details") == 0)
				Show("Details colours");
		} else if ((strcmp(text, "List") == 0 || strcmp(text, "Details") == 0)
			&& list->IsExpanded(index))
			list->Select(index + 1, false);
	}

	void Show(const char* panel)
	{
		std::lock_guard<std::mutex> guard(lock);
		panels.push_back(panel);
	}
	using BWindow::Show;

	std::mutex lock;
	std::vector<std::string> panels;
	std::vector<int32> indexes;
	BOutlineListView* list { nullptr };
};

// The outline General; List with Colors and Display; Details with Colors, in an 80-pixel list
// at (10, 10) framed by a fancy border and no bars, the first row selected and focused.
class OutlineListViewTest : public GuiTest {
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		window = new SectionWindow();
		BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		panel->SetViewColor(216, 216, 216);
		window->AddChild(panel);

		list = new BOutlineListView(BRect(10, 10, 90, 240), "ListView", B_SINGLE_SELECTION_LIST,
			B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		window->list = list;
		list->AddItem(general = new BStringItem("General"));
		list->AddItem(lists = new BStringItem("List"));
		list->AddUnder(listColors = new BStringItem("Colors"), lists);
		list->AddUnder(display = new BStringItem("Display"), lists);
		list->AddItem(details = new BStringItem("Details"));
		list->AddUnder(detailColors = new BStringItem("Colors"), details);
		list->SetSelectionMessage(new BMessage(kSectionSelected));
		panel->AddChild(new BScrollView("scroll_cities", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0,
			false, false, B_FANCY_BORDER));
		list->Select(0, false);
		list->MakeFocus();
		window->Show();
		Idle();
		WindowLock lock(window);
		rowHeight = general->Height();
	}

	// A point of row i: in the text, or on the triangle of a level-0 row.
	BPoint Text(int32 i) { return BPoint(60, 10 + rowHeight * i + rowHeight / 2); }
	BPoint Triangle(int32 i) { return BPoint(17, 10 + rowHeight * i + rowHeight / 2); }

	std::vector<std::string> Panels()
	{
		std::lock_guard<std::mutex> guard(window->lock);
		return window->panels;
	}

	std::vector<int32> Indexes()
	{
		std::lock_guard<std::mutex> guard(window->lock);
		return window->indexes;
	}

	void ClearMessages()
	{
		std::lock_guard<std::mutex> guard(window->lock);
		window->indexes.clear();
	}

	int32 Selection()
	{
		WindowLock lock(window);
		return list->CurrentSelection();
	}

	int32 Rows()
	{
		WindowLock lock(window);
		return list->CountItems();
	}

	SectionWindow* window { nullptr };
	BOutlineListView* list { nullptr };
	BStringItem* general { nullptr };
	BStringItem* lists { nullptr };
	BStringItem* listColors { nullptr };
	BStringItem* display { nullptr };
	BStringItem* details { nullptr };
	BStringItem* detailColors { nullptr };
	float rowHeight { 0 };
};

using PanelList = std::vector<std::string>;

}


// Clicking the sections shows their panels; an expanded parent passes the selection to its
// first subitem, a collapsed one changes nothing.
TEST_F(OutlineListViewTest, SectionsShowTheirPanels)
{
	EXPECT_EQ(Panels(), (PanelList { "General" })) << "selected before the window showed";

	harness->Click(window, Text(1));
	Idle();
	EXPECT_EQ(Panels(), (PanelList { "General", "List colours" }));
	EXPECT_EQ(Selection(), 2);
	EXPECT_EQ(Indexes(), (std::vector<int32> { 0, 1, 2 }));

	const std::pair<int32, const char*> clicks[] = {
		{ 3, "Display" },
		{ 4, "Details colours" },
		{ 0, "General" },
		{ 5, "Details colours" },
	};
	for (const auto& [row, panel] : clicks) {
		harness->Click(window, Text(row));
		Idle();
		EXPECT_EQ(Panels().back(), panel) << "row " << row;
	}

	// Collapsing "List" by its triangle leaves the selection and the panel alone.
	ClearMessages();
	harness->Click(window, Triangle(1));
	Idle();
	EXPECT_EQ(Rows(), 4);
	EXPECT_EQ(Selection(), 3) << "the second Colors, two rows higher now";
	EXPECT_TRUE(Indexes().empty());

	size_t shown = Panels().size();
	harness->Click(window, Text(1));
	Idle();
	EXPECT_EQ(Selection(), 1);
	EXPECT_EQ(Indexes(), (std::vector<int32> { 1 }));
	EXPECT_EQ(Panels().size(), shown) << "a collapsed parent shows no panel";
}


// The full list keeps every item in outline order; rows are the items that show.
TEST_F(OutlineListViewTest, FullListAndRows)
{
	WindowLock lock(window);
	EXPECT_EQ(list->FullListCountItems(), 6);
	EXPECT_EQ(list->CountItems(), 6);
	EXPECT_EQ(list->FullListItemAt(3), display);
	EXPECT_EQ(list->Superitem(listColors), lists);
	EXPECT_EQ(list->Superitem(detailColors), details);
	EXPECT_EQ(list->Superitem(general), nullptr);
	EXPECT_EQ(listColors->OutlineLevel(), 1u);
	EXPECT_TRUE(list->HasSubitems(lists));
	EXPECT_FALSE(list->HasSubitems(general));
	EXPECT_FALSE(list->IsExpanded(6));
	EXPECT_EQ(list->CountItemsUnder(lists, true), 2);
	EXPECT_EQ(list->ItemUnderAt(lists, true, 1), display);
	EXPECT_EQ(list->CountItemsUnder(nullptr, true), 3);

	list->Collapse(lists);
	EXPECT_EQ(list->CountItems(), 4);
	EXPECT_EQ(list->FullListCountItems(), 6);
	EXPECT_EQ(list->ItemAt(2), details);
	EXPECT_EQ(list->IndexOf(listColors), -1);
	EXPECT_EQ(list->FullListIndexOf(listColors), 2);
	EXPECT_FALSE(list->IsExpanded(1));
	EXPECT_TRUE(list->IsExpanded(2)) << "a hidden item keeps its own flag";

	// A subitem added under a collapsed item stays hidden, after the subitems it has.
	auto* deep = new BStringItem("Deep");
	ASSERT_TRUE(list->AddUnder(deep, listColors));
	auto* last = new BStringItem("Last");
	ASSERT_TRUE(list->AddUnder(last, lists));
	EXPECT_EQ(list->FullListIndexOf(deep), 3);
	EXPECT_EQ(deep->OutlineLevel(), 2u);
	EXPECT_EQ(list->FullListIndexOf(last), 5);
	EXPECT_EQ(list->CountItems(), 4);
	list->Expand(lists);
	EXPECT_EQ(list->CountItems(), 8);
	EXPECT_EQ(list->ItemAt(3), deep);
	BStringItem stray("stray");
	BStringItem orphan("orphan");
	EXPECT_FALSE(list->AddUnder(&orphan, &stray));

	// Removing an item takes its subitems with it; they belong to the caller again.
	EXPECT_EQ(list->RemoveItem(1), lists);
	EXPECT_EQ(list->FullListCountItems(), 3);
	EXPECT_EQ(list->CountItems(), 3);
	EXPECT_EQ(list->FullListItemAt(1), details);
	for (BListItem* item : { static_cast<BListItem*>(lists), static_cast<BListItem*>(listColors),
			static_cast<BListItem*>(deep), static_cast<BListItem*>(display),
			static_cast<BListItem*>(last) })
		delete item;
}


// The arrow keys expand and collapse the selected item, or move to its first subitem or its
// superitem; collapsing over a selected subitem selects the collapsed item.
TEST_F(OutlineListViewTest, ArrowKeysExpandAndCollapse)
{
	struct Case {
		int32 start;
		int32 key;
		int32 selected;
		int32 rows;
	};
	// Rows: 0 General, 1 List, 2 Colors, 3 Display, 4 Details, 5 Colors. The window's panel
	// switching would move the selection on from List: the keys are tested without it.
	{
		WindowLock lock(window);
		list->SetSelectionMessage(nullptr);
	}
	const Case cases[] = {
		{ 1, B_LEFT_ARROW_KEY, 1, 4 },
		{ 1, B_LEFT_ARROW_KEY, 1, 4 },
		{ 1, B_RIGHT_ARROW_KEY, 1, 6 },
		{ 1, B_RIGHT_ARROW_KEY, 2, 6 },
		{ 3, B_LEFT_ARROW_KEY, 1, 6 },
		{ 0, B_RIGHT_ARROW_KEY, 0, 6 },
		{ 5, B_DOWN_ARROW_KEY, 5, 6 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "from row " << test.start << ", key " << test.key);
		{
			WindowLock lock(window);
			list->Select(test.start);
		}
		harness->TypeKey(test.key);
		Idle();
		EXPECT_EQ(Selection(), test.selected);
		EXPECT_EQ(Rows(), test.rows);
	}

	// Collapsing hides the selected subitem: its superitem takes the selection, in one change.
	{
		WindowLock lock(window);
		list->SetSelectionMessage(new BMessage(kSectionSelected));
		list->Select(5);
	}
	Idle();
	ClearMessages();
	harness->Click(window, Triangle(4));
	Idle();
	EXPECT_EQ(Rows(), 5);
	EXPECT_EQ(Selection(), 4);
	EXPECT_EQ(Indexes(), (std::vector<int32> { 4 }));
	WindowLock lock(window);
	EXPECT_TRUE(details->IsSelected());
	EXPECT_FALSE(detailColors->IsSelected());
}


// Parents draw a triangle, down when expanded and right when collapsed; the other rows draw
// none, and a press where a leaf's triangle would be selects it.
TEST_F(OutlineListViewTest, TrianglesOnParentsOnly)
{
	// The dark pixels of a row's triangle area, as a string of 14 x rowHeight dots.
	auto latch = [this](int32 row) {
		std::string pixels;
		for (int32 y = int32(10 + rowHeight * row); y < int32(10 + rowHeight * (row + 1)); y++) {
			for (int32 x = 10; x < 24; x++)
				pixels += Pixel(window, x, y).red < 160 ? '#' : '.';
		}
		return pixels;
	};
	std::string blank(size_t(14 * int32(rowHeight)), '.');
	std::string expanded = latch(1);
	EXPECT_NE(expanded, blank) << Saved(window, "outline-triangles");
	EXPECT_EQ(latch(4), expanded);
	EXPECT_EQ(latch(2), blank);
	EXPECT_EQ(latch(3), blank);

	harness->Click(window, Triangle(1));
	Idle();
	std::string collapsed = latch(1);
	EXPECT_NE(collapsed, blank) << Saved(window, "outline-collapsed");
	EXPECT_NE(collapsed, expanded);

	{
		WindowLock lock(window);
		list->Select(3);
	}
	Idle();
	ClearMessages();
	harness->Click(window, Triangle(0));
	Idle();
	EXPECT_EQ(Selection(), 0);
	EXPECT_EQ(Indexes(), (std::vector<int32> { 0 }));
}
