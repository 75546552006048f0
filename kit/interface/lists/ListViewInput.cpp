// BListView: the mouse and the keyboard.

#include "ListView.h"

#include <Keys.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>


void
BListView::MouseDown(BPoint where)
{
	if ((Flags() & B_NAVIGABLE) != 0)
		MakeFocus(true);

	int32 clicks = 1;
	int32 modifiers = 0;
	// Without a current message, as when the method is called directly, the press counts as a
	// single click with no modifiers.
	if (BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr) {
		clicks = message->GetInt32("clicks", 1);
		modifiers = message->GetInt32("modifiers", 0);
	}

	int32 index = IndexOf(where);
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->IsEnabled()) {
		// A press that hits nothing usable breaks the pair, so the next press can't complete a
		// double click.
		fLastClicked = -1;
		return;
	}
	// The second press of a double click on the item that the first one selected.
	if (clicks > 1 && index == fLastClicked && item->IsSelected()) {
		Invoke();
		return;
	}
	fLastClicked = index;

	if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_COMMAND_KEY) != 0) {
		if (item->IsSelected())
			Deselect(index);
		else
			Select(index, true);
		// The toggled row becomes the anchor even when it was just deselected.
		fAnchor = index;
	} else if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0
		&& ItemAt(fAnchor) != nullptr) {
		// The anchor stays put, so further Shift clicks span from the same row: with anchor 2, a
		// click on 5 selects 2 to 5, and one on 0 then selects 0 to 2.
		Select(fAnchor, index, false);
	} else {
		Select(index);
		fAnchor = index;
	}
}


void
BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes != 1) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	int32 modifiers = 0;
	if (BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr)
		modifiers = message->GetInt32("modifiers", 0);
	bool extend = fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0;

	int32 count = CountItems();
	int32 selected = CurrentSelection(0);
	// Keys that extend a multiple selection move from its last item.
	if (extend) {
		// Upward keys keep the first selected row as their start. With 2 to 4 selected, Shift and
		// Down goes on to 5, Shift and Up to 1.
		for (int32 i = count - 1; i >= 0; i--) {
			if (fItems[i]->IsSelected()) {
				if (bytes[0] == B_DOWN_ARROW || bytes[0] == B_PAGE_DOWN || bytes[0] == B_END)
					selected = i;
				break;
			}
		}
	}

	float page = Bounds().Height() + 1;
	int32 target = -1;
	switch (bytes[0]) {
		case B_UP_ARROW:
			target = selected < 0 ? _EnabledFrom(count - 1, -1) : _EnabledFrom(selected - 1, -1);
			break;
		case B_DOWN_ARROW:
			target = selected < 0 ? _EnabledFrom(0, 1) : _EnabledFrom(selected + 1, 1);
			break;
		case B_HOME:
			target = _EnabledFrom(0, 1);
			break;
		case B_END:
			target = _EnabledFrom(count - 1, -1);
			break;
		case B_PAGE_UP:
		case B_PAGE_DOWN:
		{
			if (count == 0)
				return;
			bool down = bytes[0] == B_PAGE_DOWN;
			// With rows of 20, a page of 100 and row 2 selected (top 40), Page Down looks at 140
			// and finds row 7. Page Up looks at -60, finds no row and takes row 0.
			BRect frame = ItemFrame(std::max(selected, int32(0)));
			int32 row = IndexOf(BPoint(0, frame.top + (down ? page : -page)));
			if (row < 0)
				row = down ? count - 1 : 0;
			// Searches back towards the start, so that the jump stays within a page when the row
			// it hit is disabled.
			target = _EnabledFrom(row, down ? -1 : 1);
			// The page held only disabled items: go past them.
			if (target >= 0 && selected >= 0 && (down ? target <= selected : target >= selected))
				target = _EnabledFrom(row, down ? 1 : -1);
			break;
		}
		case B_RETURN:
			if (selected >= 0 && InvocationMessage() != nullptr) {
				Invoke();
				return;
			}
			BView::KeyDown(bytes, numBytes);
			return;
		default:
			BView::KeyDown(bytes, numBytes);
			return;
	}
	// With no enabled row that way, as for Up on the first row, the key has no effect.
	if (target >= 0)
		_KeySelect(target, extend);
}


void
BListView::_KeySelect(int32 index, bool extend)
{
	Select(index, extend);
	_ScrollToRow(index);
}


int32
BListView::_EnabledFrom(int32 from, int32 direction) const
{
	// A start outside the rows ends the loop at once, so callers may pass selected + 1 or, for an
	// empty list, count - 1 unchecked.
	for (int32 i = from; i >= 0 && i < CountItems(); i += direction) {
		if (fItems[i]->IsEnabled())
			return i;
	}
	return -1;
}
