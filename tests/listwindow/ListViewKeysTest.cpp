// The font grid's keyboard: where each key moves the selection (a table over the layout's
// edges, with one and three columns), scrolling the selection into view, Return, and focus.

#include "GridFixture.h"

#include "Commands.h"

#include <Keys.h>
#include <ScrollView.h>

namespace {

// A row of the move tables. As `current`, -1 means no selection; as `expected`, it means the key
// gives no target. A key stopped at an edge expects the current index back instead, as in down
// from 9 giving 9.
struct KeyCase {
	char key;
	int32 current;
	int32 expected;
	const char* why;
};

// Calls the static TargetOfKey directly, so these tables need no window. A failed row does not
// stop the loop, and its message names the grid's shape because the same row can have another
// answer in another grid.
void
CheckMoves(const KeyCase* cases, size_t count, int32 fonts, int32 rows, int32 columns)
{
	for (size_t i = 0; i < count; i++) {
		const KeyCase& c = cases[i];
		EXPECT_EQ(ListView::TargetOfKey(c.key, c.current, fonts, rows, columns), c.expected)
			<< c.why << " (from " << c.current << ", " << fonts << " fonts, " << rows
			<< " rows, " << columns << " columns)";
	}
}

}


// Boxes are numbered down each column, so a step sideways adds or subtracts the row count: 1 + 4 =
// 5. From 7 the sum 11 is past the end and becomes 9, but 8 is already in the last column and
// stays.
TEST(ListViewKeyMoves, ThreeColumnsFollowTheBoxNumbering)
{
	// Ten fonts in columns of four: 0-3, 4-7 and a short last column 8-9.
	const KeyCase cases[] = {
		{ B_DOWN_ARROW, 0, 1, "down the column" },
		{ B_DOWN_ARROW, 3, 4, "from a column's bottom to the next column's top" },
		{ B_DOWN_ARROW, 9, 9, "the last font stays" },
		{ B_UP_ARROW, 4, 3, "from a column's top to the previous column's bottom" },
		{ B_UP_ARROW, 0, 0, "the first font stays" },
		{ B_RIGHT_ARROW, 1, 5, "the same row of the next column" },
		{ B_RIGHT_ARROW, 7, 9, "into a shorter column: its last font" },
		{ B_RIGHT_ARROW, 8, 8, "no column right of the last" },
		{ B_LEFT_ARROW, 9, 5, "the same row of the previous column" },
		{ B_LEFT_ARROW, 2, 2, "no column left of the first" },
		{ B_PAGE_DOWN, 0, 9, "a screenful (12) past the end: the last font" },
		{ B_PAGE_UP, 9, 0, "a screenful before the start: the first font" },
		{ B_HOME, 6, 0, "Home" },
		{ B_END, 2, 9, "End" },
		{ B_HOME, -1, 0, "Home without a selection" },
		{ B_DOWN_ARROW, -1, -1, "an arrow without a selection moves nothing" },
		{ 'x', 3, -1, "other keys move nothing" },
	};
	CheckMoves(cases, std::size(cases), 10, 4, 3);

	// Forty fonts leave room for a whole screenful of 3 * 4 = 12, so these rows check the distance
	// itself: 1 + 12 = 13 and 14 - 12 = 2.
	const KeyCase pages[] = {
		{ B_PAGE_DOWN, 1, 13, "a screenful is three columns of four" },
		{ B_PAGE_UP, 14, 2, "and back" },
	};
	CheckMoves(pages, std::size(pages), 40, 4, 3);
}


TEST(ListViewKeyMoves, OneColumnScrollsByFontsAndHasNoSideways)
{
	// A screenful is now 4: 3 + 4 = 7, while 8 + 4 = 12 is held at 9.
	const KeyCase cases[] = {
		{ B_DOWN_ARROW, 3, 4, "down past the visible rows" },
		{ B_UP_ARROW, 0, 0, "the first font stays" },
		{ B_RIGHT_ARROW, 3, 3, "no next column" },
		{ B_LEFT_ARROW, 5, 5, "no previous column" },
		{ B_PAGE_DOWN, 3, 7, "a screenful is the rows" },
		{ B_PAGE_UP, 5, 1, "and back" },
		{ B_PAGE_DOWN, 8, 9, "up to the last font" },
		{ B_END, 0, 9, "End" },
	};
	CheckMoves(cases, std::size(cases), 10, 4, 1);

	const KeyCase empty[] = {
		{ B_HOME, -1, -1, "no fonts: Home has nowhere to go" },
		{ B_END, -1, -1, "nor has End" },
	};
	CheckMoves(empty, std::size(empty), 0, 4, 1);
}


class ListViewKeysTest : public FontGridTest {
protected:
	// Takes key codes such as B_DOWN_ARROW_KEY, unlike the tables above, which hold characters
	// such as B_DOWN_ARROW.
	void Type(int32 key, int32 times = 1)
	{
		for (int32 i = 0; i < times; i++)
			harness->TypeKey(key);
		Idle();
	}
};


TEST_F(ListViewKeysTest, KeysMoveTheSelectionAndScrollItIntoView)
{
	StartWithColumns(3);
	int32 count = app->GetFontList()->CountFonts();
	int32 rows = Rows();
	// Two screenfuls down from font 0 end at index 6 * rows below, which exists only if there are
	// more fonts than that.
	ASSERT_GT(count, rows * 3 * 2);

	// The first key without a selection picks the first font in view.
	Type(B_DOWN_ARROW_KEY);
	EXPECT_EQ(Selected(), 0);
	Type(B_DOWN_ARROW_KEY, rows);
	EXPECT_EQ(Selected(), rows) << "down from the bottom of the first column";
	// From index `rows`, two columns right is 3 * rows, in the fourth column. Only three fit, so
	// the grid has to scroll by one.
	Type(B_RIGHT_ARROW_KEY, 2);
	EXPECT_EQ(Selected(), 3 * rows);
	EXPECT_EQ(FirstInView(), rows) << "one column on: the selection in the last column";
	EXPECT_TRUE(InView(Selected()));

	Type(B_END_KEY);
	EXPECT_EQ(Selected(), count - 1);
	EXPECT_TRUE(InView(count - 1));
	Type(B_PAGE_UP_KEY);
	EXPECT_EQ(Selected(), count - 1 - 3 * rows);
	EXPECT_TRUE(InView(Selected()));
	Type(B_HOME_KEY);
	EXPECT_EQ(Selected(), 0);
	EXPECT_EQ(FirstInView(), 0);

	// The selected box is drawn in the selection colour wherever the keys took it.
	Type(B_PAGE_DOWN_KEY, 2);
	int32 selected = Selected();
	EXPECT_EQ(selected, 2 * 3 * rows);
	BRect box;
	BPoint origin;
	{
		WindowLock lock(listWindow);
		// GetRectAt counts boxes from the first one in view, not from the start of the list.
		listView->GetRectAt(long(selected - FirstInView()), &box);
		origin = listView->ConvertToScreen(BPoint(0, 0)) - listWindow->Frame().LeftTop();
	}
	// The box is in the grid's coordinates and the image in the window's, hence the added origin.
	// The pixel lies just inside the box's lower left corner.
	rgb_color inside = Image(listWindow).ColorAt(int32(origin.x + box.left) + 3,
		int32(origin.y + box.bottom) - 2);
	EXPECT_EQ(inside.red, 160) << Saved(listWindow, "keys-selection");
	EXPECT_EQ(inside.green, 200);
	EXPECT_EQ(inside.blue, 240);
}


TEST_F(ListViewKeysTest, OneColumnScrollsOneFontAtATime)
{
	StartWithColumns(1);
	int32 rows = Rows();
	// Home selects font 0 first. Without it the first arrow would only pick that font, and the
	// presses would end at rows - 1.
	Type(B_HOME_KEY);
	Type(B_DOWN_ARROW_KEY, rows);
	EXPECT_EQ(Selected(), rows);
	EXPECT_EQ(FirstInView(), 1) << "the grid moved on by one font";
	Type(B_UP_ARROW_KEY, rows);
	EXPECT_EQ(Selected(), 0);
	EXPECT_EQ(FirstInView(), 0);
	Type(B_RIGHT_ARROW_KEY);
	EXPECT_EQ(Selected(), 0);
}


TEST_F(ListViewKeysTest, ReturnOpensTheSelectedFontAndTheGridShowsItsFocus)
{
	StartWithColumns(3);
	BScrollView* scrollView = nullptr;
	{
		WindowLock lock(listWindow);
		scrollView = dynamic_cast<BScrollView*>(listView->Parent());
		ASSERT_NE(scrollView, nullptr);
		EXPECT_TRUE(listView->IsFocus());
		EXPECT_TRUE(scrollView->IsBorderHighlighted());
	}

	Type(B_RETURN_KEY);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 0) << "nothing selected, nothing opens";
	// The first press selects font 0 and the second moves to font 1, so Return now has a font to
	// open.
	Type(B_DOWN_ARROW_KEY, 2);
	Type(B_RETURN_KEY);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);

	{
		// Takes the focus away first, so that the checks after the click cannot pass on the focus
		// the grid had from the start.
		WindowLock lock(listWindow);
		listView->MakeFocus(false);
		EXPECT_FALSE(scrollView->IsBorderHighlighted());
	}
	// A click gives the grid the focus again.
	BPoint inGrid;
	{
		WindowLock lock(listWindow);
		inGrid = listView->ConvertToScreen(BPoint(20, 10)) - listWindow->Frame().LeftTop();
	}
	harness->Click(listWindow, inGrid);
	Idle();
	WindowLock lock(listWindow);
	EXPECT_TRUE(listView->IsFocus());
	EXPECT_TRUE(scrollView->IsBorderHighlighted());
}
