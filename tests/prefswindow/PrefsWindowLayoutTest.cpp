// The preferences window as it is built: its frame, the outline, the panels and where the
// controls lie.

#include "PrefsFixture.h"

#include "BubbleHelper.h"
#include "StatusSlider.h"

#include <Button.h>
#include <CheckBox.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <PopUpMenu.h>
#include <StringItem.h>
#include <TextControl.h>

#include <cmath>
#include <vector>

namespace {

// Checks the preferences window as built: tables of expected frames, labels and states are
// compared with the live views. Every test calls Start() first, then builds or opens a window and
// reads its views, mostly under a WindowLock. Where a test changes something, the lock ends before
// Idle(), so that the window's thread can handle the messages. Two tests go further than layout:
// one sends odd stored values through the controls and back into the settings, the other follows
// the help texts until the window has closed.
BOutlineListView*
Outline(BWindow* window)
{
	// The cast turns a view of another class into null, just like a missing view, so a caller has
	// one value to test. The search goes by the view's name, not by a label.
	return dynamic_cast<BOutlineListView*>(window->FindView("ListView"));
}

}	// namespace


// Only the left and top of the caller's rectangle count. BRect(200, 100, 210, 110) gives a window
// at (200, 100, 600, 400), and the inverted one gives (300, 250, 700, 550), so no stored size can
// make the window unusably small.
TEST_F(PrefsWindowTest, WindowIsAlways400By300AtTheCallersCorner)
{
	Start();
	const BRect frames[] = {
		BRect(50, 50, 480, 374),
		BRect(200, 100, 210, 110),
		// Inverted, as a damaged settings file may hold it.
		BRect(300, 250, 100, 100),
		BRect(0, 0, -1, -1),
	};
	for (BRect frame : frames) {
		PrefsWindow* window = new PrefsWindow(frame);
		EXPECT_EQ(window->Frame(), BRect(frame.left, frame.top, frame.left + 400,
			frame.top + 300));
		EXPECT_STREQ(window->Title(), "Preferences");
		// Quit() must be called with the window locked and deletes it, so the pointer is dead from
		// here on and each round needs a new window.
		window->Lock();
		window->Quit();
	}
}


TEST_F(PrefsWindowTest, OutlineHasSixRowsAndGeneralShowsFirst)
{
	Start();
	PrefsWindow* window = OpenPrefs();
	ASSERT_NE(window, nullptr);
	WindowLock lock(window);

	BOutlineListView* outline = Outline(window);
	ASSERT_NE(outline, nullptr);
	// Two rows share the text "Colors" and differ only by position: row 2 is a child of "List" in
	// row 1, row 5 a child of "Details" in row 4, since an outline item belongs to the nearest
	// item of a lower level above it.
	struct Row {
		const char* text;
		uint32 level;
	} rows[] = { { "General", 0 }, { "List", 0 }, { "Colors", 1 }, { "Display", 1 },
		{ "Details", 0 }, { "Colors", 1 } };
	// CountItems() counts the visible rows only, so six also shows that no parent is collapsed.
	// The loop below depends on this count, hence the fatal check.
	ASSERT_EQ(outline->CountItems(), 6);
	for (int32 i = 0; i < 6; i++) {
		BStringItem* item = dynamic_cast<BStringItem*>(outline->ItemAt(i));
		ASSERT_NE(item, nullptr);
		EXPECT_STREQ(item->Text(), rows[i].text) << i;
		EXPECT_EQ(item->OutlineLevel(), rows[i].level) << i;
	}
	EXPECT_TRUE(outline->ItemAt(1)->IsExpanded());
	EXPECT_TRUE(outline->ItemAt(4)->IsExpanded());
	EXPECT_EQ(outline->CurrentSelection(0), 0);
	EXPECT_TRUE(outline->IsFocus());

	// The outline (80 pixels wide) and every panel, in the window's coordinates.
	EXPECT_EQ(outline->Frame().Width(), 80);
	// Taken by way of the screen because Frame() is relative to the parent view, which need not be
	// the window's top view.
	EXPECT_EQ(outline->ConvertToScreen(outline->Bounds()).left - window->Frame().left, 10);
	// The last argument picks among panels with the same label: 0 for the colours of "List", 1 for
	// those of "Details". The order matters, as the checks below expect only panels[0] to be
	// visible.
	BBox* panels[] = { Panel(window, "General"), Panel(window, "Colors"),
		Panel(window, "Colors", 1), Panel(window, "Display Parameters") };
	for (BBox* panel : panels) {
		ASSERT_NE(panel, nullptr);
		// All panels lie on the same spot, so switching means hiding one and showing another; two
		// visible at once would cover each other.
		EXPECT_EQ(panel->Frame(), BRect(100, 10, 390, 240));
	}
	EXPECT_FALSE(panels[0]->IsHidden());
	EXPECT_TRUE(panels[1]->IsHidden());
	EXPECT_TRUE(panels[2]->IsHidden());
	EXPECT_TRUE(panels[3]->IsHidden());
	EXPECT_EQ(window->CurrentPanel(), panels[0]);
}


// Both panels use one grid, of which the second fills only the first two rows. Row n starts at 30
// + 23 * n and is 16 high, so "Height Lines" in row 2 runs from 76 to 92. The frames are relative
// to the panel, which is why the numbers repeat.
TEST_F(PrefsWindowTest, ColourButtonsLieInTwoColumnsOfTheirPanels)
{
	Start();
	PrefsWindow* window = OpenPrefs();
	ASSERT_NE(window, nullptr);
	WindowLock lock(window);

	// Columns x 25 to 138 and 152 to 265 of a 290-pixel panel; rows 23 pixels apart from 30.
	struct Case {
		int32 panel;
		const char* label;
		BRect frame;
	} cases[] = {
		{ 0, "Background", BRect(25, 30, 138, 46) },
		{ 0, "Display Text", BRect(152, 30, 265, 46) },
		{ 0, "Selection", BRect(25, 53, 138, 69) },
		{ 0, "Borders", BRect(152, 53, 265, 69) },
		{ 0, "Height Lines", BRect(25, 76, 138, 92) },
		{ 0, "Info Text", BRect(152, 76, 265, 92) },
		{ 1, "Background", BRect(25, 30, 138, 46) },
		{ 1, "Display Text", BRect(152, 30, 265, 46) },
		{ 1, "Selection", BRect(25, 53, 138, 69) },
		{ 1, "Borders", BRect(152, 53, 265, 69) },
	};
	for (const Case& test : cases) {
		BBox* panel = Panel(window, "Colors", test.panel);
		// The search starts at the panel, not the window, because labels such as "Background"
		// occur in both.
		ColorButton* button = Find<ColorButton>(panel, test.label);
		ASSERT_NE(button, nullptr) << test.panel << " " << test.label;
		EXPECT_EQ(button->Frame(), test.frame) << test.panel << " " << test.label;
		// The label takes 90 pixels, the swatch the other 23.
		EXPECT_EQ(button->Divider(), 90);
		// Equal labels send different commands: the panel decides, so a change of a list colour
		// can be told from one of a detail colour.
		EXPECT_EQ(button->Command(), test.panel == 0 ? uint32(M_LIST_COLOR)
			: uint32(M_DETAIL_COLOR));
	}
	EXPECT_EQ(Find<ColorButton>(Panel(window, "Colors", 1), "Info Text"), nullptr);
	for (int32 panel = 0; panel < 2; panel++) {
		BButton* defaults = Find<BButton>(Panel(window, "Colors", panel), "Default Colors");
		ASSERT_NE(defaults, nullptr);
		// Only the right and bottom edges are compared, so the test holds whatever width the label
		// needs in the current font.
		EXPECT_EQ(defaults->Frame().right, 270);
		EXPECT_EQ(defaults->Frame().bottom, 207);
		EXPECT_TRUE(defaults->IsEnabled());
	}
}


// Where heights depend on the font, positions are checked relative to the control above instead of
// as fixed numbers. A change to one gap therefore fails at one line and does not shift all those
// after it.
TEST_F(PrefsWindowTest, BottomRowAndDisplayPanelControls)
{
	Start();
	PrefsWindow* window = OpenPrefs();
	ASSERT_NE(window, nullptr);
	WindowLock lock(window);

	BButton* apply = Find<BButton>(window, "Apply");
	BButton* revert = Find<BButton>(window, "Revert");
	BCheckBox* live = Find<BCheckBox>(window, "Live update!");
	ASSERT_TRUE(apply != nullptr && revert != nullptr && live != nullptr);
	// Equally wide (both measured on "Revert"), 20 pixels apart, ending 10 from the right.
	EXPECT_EQ(apply->Frame().Width(), revert->Frame().Width());
	EXPECT_EQ(revert->Frame().left - apply->Frame().right, 20);
	EXPECT_EQ(revert->Frame().right, 390);
	EXPECT_EQ(apply->Frame().bottom, 280);
	EXPECT_EQ(live->Frame().LeftTop(), BPoint(10, 260));
	// Nothing has been changed yet, so there is nothing to apply or to revert.
	EXPECT_FALSE(apply->IsEnabled());
	EXPECT_FALSE(revert->IsEnabled());
	EXPECT_TRUE(apply->IsDefault());

	BBox* display = Panel(window, "Display Parameters");
	StatusSlider* slider = Find<StatusSlider>(display, "Font Size:");
	ASSERT_NE(slider, nullptr);
	EXPECT_EQ(slider->Frame(), BRect(10, 15, 280, 65));
	int32 low, high;
	slider->GetLimits(&low, &high);
	EXPECT_EQ(low, 6);
	EXPECT_EQ(high, 1000);
	EXPECT_STREQ(slider->MinLimitLabel(), "6pt");
	EXPECT_STREQ(slider->MaxLimitLabel(), "1000pt");
	EXPECT_EQ(slider->HashMarkCount(), 13);
	EXPECT_STREQ(slider->UpdateText(), "25pt");
	ASSERT_NE(slider->ModificationMessage(), nullptr);
	// A slider sends its modification message while the thumb is dragged and its ordinary message
	// on release. Without the first, live update would see only the final size.
	EXPECT_EQ(slider->ModificationMessage()->what, uint32(M_FONT_SIZE));

	BMenuField* columns = Find<BMenuField>(display, "Columns:");
	BTextControl* text = Find<BTextControl>(display, "Example Text:");
	ASSERT_TRUE(columns != nullptr && text != nullptr);
	// Label and menu-field label end at the same divider.
	EXPECT_EQ(columns->Divider(), text->Divider());
	// The slider ends at 65, so the menu field starts at 81.
	EXPECT_EQ(columns->Frame().top, slider->Frame().bottom + 16);
	EXPECT_EQ(text->Frame(), BRect(10, columns->Frame().bottom + 12, 272,
		columns->Frame().bottom + 37));
	EXPECT_STREQ(text->Text(), "Love is all around!");
	BMenu* menu = columns->Menu();
	const char* labels[] = { "Auto-adjust", "1", "2", "3", "4", "5", "6", "7", "8" };
	// An item's index is its number of columns, with 0 standing for "Auto-adjust". The count is
	// checked fatally because the loop dereferences every item.
	ASSERT_EQ(menu->CountItems(), 9);
	for (int32 i = 0; i < 9; i++) {
		EXPECT_STREQ(menu->ItemAt(i)->Label(), labels[i]);
		EXPECT_EQ(menu->ItemAt(i)->Message()->what, uint32(M_COLUMNS));
	}
	BCheckBox* border = Find<BCheckBox>(display, "Draw Border");
	BCheckBox* heights = Find<BCheckBox>(display, "Draw Heights");
	ASSERT_TRUE(border != nullptr && heights != nullptr);
	EXPECT_EQ(border->Frame().top, text->Frame().bottom + 20);
	EXPECT_EQ(heights->Frame().top, border->Frame().bottom + 8);
}


// The cases build on each other: each starts with the panel and selection the one before left. The
// last needs the list colours to be showing already, and it leaves "List" collapsed, so a case
// added after it would find different row numbers.
TEST_F(PrefsWindowTest, OutlineSwitchesThePanels)
{
	Start();
	PrefsWindow* window = OpenPrefs();
	ASSERT_NE(window, nullptr);
	BBox* general = Panel(window, "General");
	BBox* listColors = Panel(window, "Colors");
	BBox* detailColors = Panel(window, "Colors", 1);
	BBox* display = Panel(window, "Display Parameters");
	BOutlineListView* outline = Outline(window);

	struct Case {
		const char* name;
		int32 row;
		bool collapseList;
		BView* shown;
		// The row selected afterwards, which differs from the row asked for when an expanded
		// parent passes the selection on: asking for 1 ends at 2, asking for 4 ends at 5.
		int32 selected;
	} cases[] = {
		{ "Display", 3, false, display, 3 },
		// A parent selects its first child, which shows its panel.
		{ "List", 1, false, listColors, 2 },
		{ "second Colors", 5, false, detailColors, 5 },
		{ "General", 0, false, general, 0 },
		{ "Details", 4, false, detailColors, 5 },
		{ "first Colors", 2, false, listColors, 2 },
		// Collapsed, List has no child row to go to: the panel stays.
		{ "collapsed List", 1, true, listColors, 1 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		{
			WindowLock lock(window);
			// FullListItemAt() counts hidden rows too, while Select() counts visible ones. Index 1
			// is "List" in both, as only "General" lies above it.
			if (test.collapseList)
				outline->Collapse(outline->FullListItemAt(1));
			// False replaces the old selection instead of adding to it. Collapsing and selecting
			// happen under one lock, so the window cannot react to a state in between.
			outline->Select(test.row, false);
		}
		Idle();
		WindowLock lock(window);
		EXPECT_EQ(window->CurrentPanel(), test.shown);
		EXPECT_EQ(outline->CurrentSelection(0), test.selected);
		// Exactly one of the four panels may be visible, and it must be the one CurrentPanel()
		// names.
		for (BView* panel : { (BView*)general, (BView*)listColors, (BView*)detailColors,
				(BView*)display })
			EXPECT_EQ(panel->IsHidden(), panel != test.shown);
	}
}


// Values a damaged or hand-edited settings file may hold show as well as the controls can
// show them, and unchanged values go back unchanged.
TEST_F(PrefsWindowTest, ControlsShowStoredValuesWithinTheirRange)
{
	Start();
	// Fractions are cut, not rounded: 12.9 becomes 12 and 5.7 becomes 5. Sizes outside 6 to 1000
	// go to the nearer limit, and a size that is no number goes to 6. Converting NAN or 1e30f
	// straight to int32 is undefined in C++, so these values need a range check before the
	// conversion.
	struct Case {
		const char* name;
		float size;
		float columns;
		int32 slider;
		// Null means that no menu item may be marked.
		const char* marked;
		int32 numColumns;
	} cases[] = {
		{ "whole points", 25, 3, 25, "3", 3 },
		{ "fraction", 12.9f, 0, 12, "Auto-adjust", 0 },
		{ "size 0", 0, 1, 6, "1", 1 },
		{ "size too large", 1e30f, 8, 1000, "8", 8 },
		{ "size not a number", NAN, 5.7f, 6, "5", 5 },
		// No item for these: nothing is newly marked, the count is kept.
		{ "12 columns", 25, 12, 25, nullptr, 12 },
		{ "100000 columns", 25, 100000, 25, nullptr, 100000 },
		{ "negative columns", 25, -2, 25, nullptr, -2 },
		{ "columns not a number", 25, NAN, 25, "Auto-adjust", 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		{
			BAutolock lock(app->prefs->Locker());
			app->prefs->SetFontSize(test.size);
			app->prefs->SetNumCols(test.columns);
		}
		// The controls take their values from the settings during construction, so the settings
		// must be filled in first.
		PrefsWindow* window = new PrefsWindow(BRect(50, 50, 60, 60));
		{
			WindowLock lock(window);
			StatusSlider* slider = Find<StatusSlider>(window, "Font Size:");
			BMenuField* field = Find<BMenuField>(window, "Columns:");
			ASSERT_TRUE(slider != nullptr && field != nullptr);
			EXPECT_EQ(slider->Value(), test.slider);
			// A count the menu cannot show, such as 12, has to be kept outside the menu, or
			// writing the settings back would lose it.
			EXPECT_EQ(window->NumColumns(), test.numColumns);
			BMenuItem* marked = field->Menu()->FindMarked();
			if (test.marked == nullptr)
				EXPECT_EQ(marked, nullptr);
			else {
				ASSERT_NE(marked, nullptr);
				EXPECT_STREQ(marked->Label(), test.marked);
			}
			// Writes back without any control having been touched, which makes this a round trip
			// from settings to controls to settings.
			window->SetPreferences();
		}
		BAutolock lock(app->prefs->Locker());
		// The size comes back as the slider holds it: a stored 12.9 returns as 12.
		EXPECT_EQ(app->prefs->GetFontSize(), float(test.slider));
		EXPECT_EQ(app->prefs->GetNumCols(), float(test.numColumns));
		// The flag follows from the count: 0 columns means automatic, and any other number, even
		// -2, does not.
		EXPECT_EQ(app->prefs->GetAutoAdjust(), test.numColumns == 0 ? 1 : 0);
		window->Lock();
		window->Quit();
	}
}


TEST_F(PrefsWindowTest, ControlsHaveTheirTooltipsWhileTheWindowIsOpen)
{
	Start();
	BubbleHelper* helper = app->bubbleHelper;
	ASSERT_NE(helper, nullptr);
	PrefsWindow* window = OpenPrefs();
	ASSERT_NE(window, nullptr);

	struct Case {
		const char* panel;
		int32 nth;
		const char* label;
		// Null stands for no help text at all, as for the first "Default Colors" button.
		const char* tooltip;
	} cases[] = {
		{ "General", 0, "Show splashscreen", "Show splashscreen when starting Glyphra" },
		{ "General", 0, "Show Tool Tips", "Show tool tips" },
		{ "Colors", 0, "Background", "Select color for background" },
		{ "Colors", 0, "Display Text", "Select color for fontinformation" },
		{ "Colors", 0, "Info Text", "Select color for infotext" },
		{ "Colors", 0, "Borders", "Select color for borders" },
		{ "Colors", 0, "Height Lines", "Select color for height lines" },
		{ "Colors", 0, "Selection", "Select color for selection" },
		{ "Colors", 0, "Default Colors", nullptr },
		{ "Colors", 1, "Background", "Select color for background" },
		{ "Colors", 1, "Display Text", "Select color for font" },
		{ "Colors", 1, "Selection", "Select color for selection" },
		{ "Colors", 1, "Borders", "Select color for borders" },
		{ "Colors", 1, "Default Colors", "Set default colors" },
		{ "Display Parameters", 0, "Font Size:", "Change size of fonts" },
		{ "Display Parameters", 0, "Columns:", "Change number of columns" },
		{ "Display Parameters", 0, "Example Text:", "Change example text" },
		{ "Display Parameters", 0, "Draw Border", "Draw borders for each font" },
		{ "Display Parameters", 0, "Draw Heights", "Show lines for fontheights" },
		{ nullptr, 0, "Live update!", "Settings apply live to the changes" },
		{ nullptr, 0, "Revert", "Revert to last saved settings" },
		{ nullptr, 0, "Apply", "Apply settings" },
	};
	// Kept so that the helper can be asked about the same addresses once the window is gone. The
	// views are deleted by then, so no method may be called on them.
	std::vector<BView*> views;
	{
		WindowLock lock(window);
		for (const Case& test : cases) {
			// Controls of the bottom row lie in no panel; for them the search starts at the
			// window's first child.
			BView* root = test.panel != nullptr ? Panel(window, test.panel, test.nth)
				: window->ChildAt(0);
			ASSERT_NE(root, nullptr) << test.panel;
			BView* view = Find<BView>(root, test.label);
			ASSERT_NE(view, nullptr) << test.label;
			const char* help = helper->GetHelp(view);
			if (test.tooltip == nullptr)
				EXPECT_EQ(help, nullptr) << test.label;
			else {
				ASSERT_NE(help, nullptr) << test.label;
				EXPECT_STREQ(help, test.tooltip) << test.label;
			}
			views.push_back(view);
		}
	}

	// "Show Tool Tips" switches the helper off and on as it is applied.
	BCheckBox* toolTips = Find<BCheckBox>(window, "Show Tool Tips");
	// Off comes first and on last, so both changes are seen and the helper ends switched on.
	for (int32 value : { 0, 1 }) {
		{
			WindowLock lock(window);
			toolTips->SetValue(value);
		}
		// SetValue() sends no message, so the change and the update are posted by hand, in this
		// order.
		Post(window, M_TOOL_TIPS);
		Post(window, M_LIST_UPDATE);
		Idle();
		EXPECT_EQ(helper->IsHelpEnabled(), value == 1);
	}

	// Closed, the window takes its texts back.
	BMessenger messenger(window);
	harness->ClickCloseBox(window);
	// Closing runs in the window's own thread, so the test has to wait. The messenger was made
	// while the window lived and can tell that it is gone without touching freed memory.
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return !messenger.IsValid(); }));
	for (BView* view : views)
		EXPECT_EQ(helper->GetHelp(view), nullptr);
}
