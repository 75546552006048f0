// The font grid through resizes: the first font in view stays in view, however the number of
// rows and columns changes, and a size and back again returns to the same place.

#include "GridFixture.h"

#include <algorithm>

class ListViewResizeTest : public FontGridTest {
protected:
	// Resizes the window through sizes that change the row count both ways and checks, after
	// each, that the font first in view before it is still in view and that the bars agree
	// with the grid.
	void ResizeThroughAndCheck()
	{
		const BPoint sizes[] = {
			{ 1000, 740 },	// maximised: more rows (and, with automatic columns, columns)
			{ 600, 435 },	// restored
			{ 300, 200 },	// few rows
			{ 900, 300 },
			{ 600, 435 },
		};
		for (const BPoint& size : sizes) {
			int32 before = FirstInView();
			harness->ResizeByUser(listWindow, size.x, size.y);
			Idle();
			SCOPED_TRACE(testing::Message() << "resized to " << size.x << " x " << size.y
				<< ", " << Rows() << " rows, " << Columns() << " columns");
			EXPECT_TRUE(InView(before)) << "font " << before << " was first in view, now "
				<< FirstInView() << " is";
			// The grid's first font is the one the bar shows: scrolling on starts from here.
			WindowLock lock(listWindow);
			int32 first = FirstInView();
			listView->CalcLeader();
			EXPECT_EQ(FirstInView(), first);
		}
	}
};


TEST_F(ListViewResizeTest, ThreeColumnsKeepTheFirstFontInView)
{
	StartWithColumns(3);
	int32 count = app->GetFontList()->CountFonts();
	ASSERT_GT(count, Rows() * 3 * 3) << "too few fonts to scroll";
	// Far into the list, where the bar's range after a maximise ends before this column.
	ScrollBarTo(float(count / Rows() - 3));
	ASSERT_GT(FirstInView(), 0);
	ResizeThroughAndCheck();
}


TEST_F(ListViewResizeTest, OneColumnAndAutomaticColumnsKeepTheFirstFontInView)
{
	for (float columns : { 1.0f, 0.0f }) {
		SCOPED_TRACE(columns == 1 ? "one column" : "automatic columns");
		StartWithColumns(columns);
		int32 count = app->GetFontList()->CountFonts();
		if (Columns() == 1)
			ScrollBarTo(float(count - Rows() - 2));
		else
			ScrollBarTo(float(count / Rows() - Columns()));
		ASSERT_GT(FirstInView(), 0);
		ResizeThroughAndCheck();
		Quit();
	}
}


TEST_F(ListViewResizeTest, MaximiseAndRestoreStayNearTheFontsInView)
{
	StartWithColumns(3);
	int32 count = app->GetFontList()->CountFonts();
	int32 rows = Rows();
	// Near the end, where a maximised grid's bar ends before this column: before the mend the
	// grid jumped to the end of the list, and restoring landed elsewhere again.
	ScrollBarTo(float(count / rows - 3));
	int32 before = FirstInView();
	harness->ResizeByUser(listWindow, 1000, 740);
	Idle();
	int32 maximised = Rows();
	EXPECT_TRUE(InView(before));
	harness->ResizeByUser(listWindow, 600, 435);
	Idle();
	ASSERT_EQ(Rows(), rows);
	// Each resize puts the font first in view into the first column; with three columns and
	// a maximised grid of fewer than twice the rows, the font first in view before the
	// maximise is still in view after the restore.
	ASSERT_LT(maximised, 2 * rows);
	EXPECT_TRUE(InView(before)) << "first in view: " << FirstInView() << ", was " << before;
}
