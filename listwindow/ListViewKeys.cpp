// ListView's keyboard handling: the arrows, Page Up and Page Down, Home and End move the
// selection through the grid; Return opens the selected font's details.

#include "ListView.h"

#include "Commands.h"
#include "FontList.h"
#include "Glyphra.h"

#include <Application.h>
#include <Keys.h>
#include <Locker.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include <algorithm>


int32
ListView::TargetOfKey(char key, int32 current, int32 count, int32 rows, int32 columns)
{
	if (count <= 0)
		return -1;
	rows = std::max<int32>(rows, 1);
	columns = std::max<int32>(columns, 1);
	int32 last = count - 1;
	switch (key) {
		case B_HOME:
			return 0;
		case B_END:
			return last;
	}
	if (current < 0 || current > last)
		return -1;

	// With one column the grid scrolls by fonts, and a screenful is its rows.
	int32 page = columns == 1 ? rows : rows * columns;
	switch (key) {
		case B_DOWN_ARROW:
			return std::min(current + 1, last);
		case B_UP_ARROW:
			return std::max(current - 1, 0);
		case B_RIGHT_ARROW:
			// The next column's box in the same row, or its last font when that column is
			// shorter; nothing right of the last column.
			if (columns == 1 || current / rows == last / rows)
				return current;
			return std::min(current + rows, last);
		case B_LEFT_ARROW:
			if (columns == 1 || current < rows)
				return current;
			return current - rows;
		case B_PAGE_DOWN:
			return std::min(current + page, last);
		case B_PAGE_UP:
			return std::max(current - page, 0);
	}
	return -1;
}


void
ListView::KeyDown(const char* bytes, int32 numBytes)
{
	_Shown();
	if (fontList == nullptr || numBytes != 1) {
		MultiBoxView::KeyDown(bytes, numBytes);
		return;
	}

	char key = bytes[0];
	// Positions in the grid's list, which may be filtered.
	int32 current = fShown.PositionOf(fontList->GetSelected());
	if (key == B_RETURN) {
		if (current >= 0)
			be_app->PostMessage(M_OPEN_DETAILS);
		return;
	}

	switch (key) {
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		case B_LEFT_ARROW:
		case B_RIGHT_ARROW:
		case B_PAGE_UP:
		case B_PAGE_DOWN:
		case B_HOME:
		case B_END:
			break;
		default:
			MultiBoxView::KeyDown(bytes, numBytes);
			return;
	}

	// Without a selection the first key picks the font in the first box.
	int32 count = fShown.CountShown();
	int32 target = current < 0 && key != B_HOME && key != B_END
		? std::min(fontList->GetFirstInView(), count - 1)
		: TargetOfKey(key, current, count, int32(numRows), int32(numCols));
	if (target < 0)
		return;
	_SelectAndShow(target);
}


void
ListView::_SelectAndShow(int32 position)
{
	int32 first = fontList->GetFirstInView();
	int32 rows = std::max<int32>(int32(numRows), 1);
	int32 columns = std::max<int32>(int32(numCols), 1);
	int32 boxes = rows * columns;

	const fnode* record = fShown.At(position);
	if (record == nullptr)
		return;
	int32 previous = fShown.PositionOf(fontList->GetSelected());
	if (position != previous) {
		BAutolock lock(fontList->Locker());
		fontList->SetSelected(record->number);
	}

	// Out of view the grid scrolls so that the font lies in the first column (with one
	// column, the first row) when it was before the view, in the last one when after it; the
	// bar's scrolling draws the grid.
	if (position < first || position >= first + boxes) {
		if (columns == 1) {
			_SetBarsFor(position < first ? position : position - rows + 1);
		} else {
			int32 column = position / rows;
			_SetBarsFor((position < first ? column : column - columns + 1) * rows);
		}
	}
	if (fontList->GetFirstInView() != first)
		return;

	BRect box;
	if (previous >= first && previous < first + boxes) {
		GetRectAt(previous - first, &box);
		Invalidate(box);
	}
	GetRectAt(position - first, &box);
	Invalidate(box);
}


void
ListView::MakeFocus(bool focus)
{
	MultiBoxView::MakeFocus(focus);
	_ShowFocus();
}


void
ListView::WindowActivated(bool active)
{
	MultiBoxView::WindowActivated(active);
	_ShowFocus();
}


void
ListView::_ShowFocus()
{
	// The frame of the scroll view around the grid turns the keyboard navigation colour.
	BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent());
	if (scrollView != nullptr && Window() != nullptr)
		scrollView->SetBorderHighlighted(IsFocus() && Window()->IsActive());
}
