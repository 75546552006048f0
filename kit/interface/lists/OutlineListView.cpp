/*
 * Shows a tree of items as an indented list whose branches open and close. The tree is kept flat
 * in fFullList, where an item's subitems follow it with higher outline levels; that list owns the
 * items, hidden ones included. The inherited fItems holds the same pointers for the visible rows
 * only, so the base class can draw, select and find rows without knowing about hidden items.
 * Adding, removing, expanding and collapsing change the full list or an item's expanded state,
 * then call _RebuildRows, which derives the rows anew and passes them to _SetRows. Adding and
 * removing by index use full list indexes, while selecting and drawing use row indexes.
 */
#include "OutlineListView.h"

#include <ControlLook.h>
#include <Font.h>
#include <Keys.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace BPrivate;


BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
	uint32 resizingMode, uint32 flags)
	:
	BListView(frame, name, type, resizingMode, flags)
{
}


BOutlineListView::~BOutlineListView()
{
	// Goes over the full list, since hidden items are in no row. The base destructor runs
	// afterwards and must find fItems empty.
	for (BListItem* item : fFullList)
		delete item;
	// The rows are the same items.
	fItems.clear();
}


// #pragma mark - The full list


bool
BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
	int32 super = FullListIndexOf(superitem);
	if (item == nullptr || super < 0)
		return false;
	int32 first;
	int32 last;
	_SubitemSpan(super, &first, &last);
	// The level has to be set before the item is added, because rebuilding the rows reads it to
	// decide whether the item shows.
	item->_SetOutlineLevel(superitem->OutlineLevel() + 1);
	// The new item goes behind all that is already under the superitem: for a superitem at 2 with
	// 3 to 5 below it, last is 5 and the item lands at 6. With nothing below, last is the
	// superitem's own index.
	return AddItem(item, last + 1);
}


bool
BOutlineListView::AddItem(BListItem* item)
{
	return AddItem(item, FullListCountItems());
}


bool
BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
	// An item may be in the list only once; a second entry would be deleted twice by the
	// destructor, and searches would find just the first.
	if (item == nullptr || fullListIndex < 0 || fullListIndex > FullListCountItems()
		|| FullListHasItem(item))
		return false;
	item->Deselect();
	fFullList.insert(fFullList.begin() + fullListIndex, item);
	// Measured even if it lands in a collapsed branch, so its size is known when it shows.
	_UpdateItem(item);
	_RebuildRows();
	return true;
}


bool
BOutlineListView::RemoveItem(BListItem* item)
{
	return RemoveItem(FullListIndexOf(item)) != nullptr;
}


BListItem*
BOutlineListView::RemoveItem(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == nullptr)
		return nullptr;
	// The item's subitems leave the list with it. None of them is deleted and only the item is
	// returned, so a caller that needs the others must fetch them beforehand.
	RemoveItems(fullListIndex, 1);
	return item;
}


bool
BOutlineListView::RemoveItems(int32 fullListIndex, int32 count)
{
	if (fullListIndex < 0 || fullListIndex >= FullListCountItems())
		return false;
	count = std::clamp(count, int32(0), FullListCountItems() - fullListIndex);
	if (count == 0)
		return true;
	int32 first;
	int32 last;
	_SubitemSpan(fullListIndex + count - 1, &first, &last);
	// One past the last index to remove. Removing one item at 2 with subitems at 3 and 4 gives
	// last 4 and end 5; without subitems, end is 3.
	int32 end = std::max(last, fullListIndex + count - 1) + 1;
	bool changed = false;
	for (int32 i = fullListIndex; i < end; i++) {
		changed |= fFullList[i]->IsSelected();
		fFullList[i]->Deselect();
	}
	fFullList.erase(fFullList.begin() + fullListIndex, fFullList.begin() + end);
	// The marks are already cleared, so _SetRows can't notice the change by itself and has to be
	// told. Until this call fItems still points to the removed items.
	_RebuildRows(changed);
	return true;
}


void
BOutlineListView::MakeEmpty()
{
	if (fFullList.empty())
		return;
	bool changed = false;
	for (BListItem* item : fFullList) {
		changed |= item->IsSelected();
		item->Deselect();
	}
	fFullList.clear();
	_RebuildRows(changed);
}


BListItem*
BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
	if (fullListIndex < 0 || fullListIndex >= FullListCountItems())
		return nullptr;
	return fFullList[fullListIndex];
}


int32
BOutlineListView::FullListIndexOf(const BListItem* item) const
{
	if (item == nullptr)
		return -1;
	auto found = std::find(fFullList.begin(), fFullList.end(), item);
	return found != fFullList.end() ? int32(found - fFullList.begin()) : -1;
}


int32
BOutlineListView::FullListIndexOf(BPoint point) const
{
	// Goes from point to row to item to full list index; a point on no row gives a null item and
	// so -1.
	return FullListIndexOf(ItemAt(IndexOf(point)));
}


int32
BOutlineListView::FullListCurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (int32 i = 0; i < FullListCountItems(); i++) {
		if (fFullList[i]->IsSelected() && n-- == 0)
			return i;
	}
	return -1;
}


// #pragma mark - The outline


void
BOutlineListView::_SubitemSpan(int32 fullListIndex, int32* first, int32* last) const
{
	*first = fullListIndex + 1;
	*last = fullListIndex;
	// The span starts out empty, with first one above last, and stays so for a bad index or an
	// item without subitems.
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == nullptr)
		return;
	uint32 level = item->OutlineLevel();
	// Takes in deeper levels too and stops at the first item of the same or a lower level. For
	// levels 0 1 2 1 0, index 0 gives 1 to 3, index 1 gives 2 to 2 and index 3 gives the empty
	// span 4 to 3.
	while (*last + 1 < FullListCountItems() && fFullList[*last + 1]->OutlineLevel() > level)
		(*last)++;
}


BListItem*
BOutlineListView::Superitem(const BListItem* item) const
{
	int32 index = FullListIndexOf(item);
	if (index < 0)
		return nullptr;
	uint32 level = item->OutlineLevel();
	// The nearest earlier item with a lower level is the superitem; the levels need not differ by
	// exactly one.
	for (int32 i = index - 1; i >= 0; i--) {
		if (fFullList[i]->OutlineLevel() < level)
			return fFullList[i];
	}
	return nullptr;
}


bool
BOutlineListView::HasSubitems(const BListItem* item) const
{
	int32 index = FullListIndexOf(item);
	if (index < 0)
		return false;
	int32 first;
	int32 last;
	_SubitemSpan(index, &first, &last);
	return last >= first;
}


void
BOutlineListView::Expand(BListItem* item)
{
	if (!FullListHasItem(item) || item->IsExpanded())
		return;
	// Only this item's state changes, so collapsed items further down stay collapsed when the
	// branch opens.
	item->SetExpanded(true);
	_RebuildRows();
}


void
BOutlineListView::Collapse(BListItem* item)
{
	int32 index = FullListIndexOf(item);
	if (index < 0 || !item->IsExpanded())
		return;
	item->SetExpanded(false);
	int32 first;
	int32 last;
	_SubitemSpan(index, &first, &last);
	// The marks are cleared here and not left to _SetRows, because the method must know whether a
	// hidden item was selected in order to move the selection.
	bool hiddenSelected = false;
	for (int32 i = first; i <= last; i++) {
		hiddenSelected |= fFullList[i]->IsSelected();
		fFullList[i]->Deselect();
	}
	// The selection moves up to the item that hid it, when that one shows.
	if (hiddenSelected && IndexOf(item) >= 0) {
		// Keeps the single-selection rule before the collapsed item gets its mark.
		if (ListType() == B_SINGLE_SELECTION_LIST) {
			for (BListItem* other : fFullList)
				other->Deselect();
		}
		// Marks the item directly, since Select() would send a report of its own. The rebuild
		// below redraws the view and reports one change.
		item->Select();
	}
	_RebuildRows(hiddenSelected);
}


bool
BOutlineListView::IsExpanded(int32 fullListIndex) const
{
	BListItem* item = FullListItemAt(fullListIndex);
	return item != nullptr && item->IsExpanded();
}


int32
BOutlineListView::CountItemsUnder(BListItem* under, bool oneLevelOnly) const
{
	int32 count = 0;
	// Counts until ItemUnderAt runs out, so both methods agree on which items qualify.
	while (ItemUnderAt(under, oneLevelOnly, count) != nullptr)
		count++;
	return count;
}


BListItem*
BOutlineListView::ItemUnderAt(BListItem* under, bool oneLevelOnly, int32 index) const
{
	if (index < 0)
		return nullptr;
	// A null superitem stands for the whole list, with level 0 as its one level.
	int32 first = 0;
	int32 last = FullListCountItems() - 1;
	uint32 level = 0;
	if (under != nullptr) {
		int32 super = FullListIndexOf(under);
		if (super < 0)
			return nullptr;
		_SubitemSpan(super, &first, &last);
		level = under->OutlineLevel() + 1;
	}
	for (int32 i = first; i <= last; i++) {
		if (oneLevelOnly && fFullList[i]->OutlineLevel() != level)
			continue;
		// Items skipped for their level don't use up the index.
		if (index-- == 0)
			return fFullList[i];
	}
	return nullptr;
}


// The rows are the items whose superitems are all expanded.
void
BOutlineListView::_RebuildRows(bool selectionChanged)
{
	std::vector<BListItem*> rows;
	// The largest value means that nothing is being hidden, as no level exceeds it. With levels 0
	// 1 2 0 and the first item collapsed, the limit becomes 0, the next two are skipped, and the
	// last, not above 0, shows and lifts the limit.
	uint32 hiddenBelow = std::numeric_limits<uint32>::max();
	for (BListItem* item : fFullList) {
		if (item->OutlineLevel() > hiddenBelow)
			continue;
		hiddenBelow = std::numeric_limits<uint32>::max();
		rows.push_back(item);
		if (!item->IsExpanded())
			hiddenBelow = item->OutlineLevel();
	}
	_SetRows(std::move(rows), selectionChanged);
}


void
BOutlineListView::_Toggle(BListItem* item)
{
	if (item->IsExpanded())
		Collapse(item);
	else
		Expand(item);
}


// #pragma mark - Hooks


void
BOutlineListView::AttachedToWindow()
{
	// The base class measures just the visible rows.
	BListView::AttachedToWindow();
	// Hidden items measure in the list's font too, for when they show.
	for (BListItem* item : fFullList) {
		if (IndexOf(item) < 0)
			_UpdateItem(item);
	}
}


void
BOutlineListView::MouseDown(BPoint where)
{
	int32 index = IndexOf(where);
	BListItem* item = ItemAt(index);
	// A press on the triangle's area opens or closes the branch without selecting the item, and
	// works for disabled items too. Without subitems the press there is an ordinary one.
	if (item != nullptr && HasSubitems(item) && _LatchFrame(index).Contains(where)) {
		if ((Flags() & B_NAVIGABLE) != 0)
			MakeFocus(true);
		_Toggle(item);
		return;
	}
	BListView::MouseDown(where);
}


void
BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
	int32 selected = CurrentSelection(0);
	BListItem* item = ItemAt(selected);
	if (item == nullptr || numBytes != 1
		|| (bytes[0] != B_LEFT_ARROW && bytes[0] != B_RIGHT_ARROW)) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	bool hasSubitems = HasSubitems(item);
	if (bytes[0] == B_RIGHT_ARROW) {
		if (!hasSubitems)
			return;
		// An expanded item with subitems has the first of them in the row right below, so selected
		// + 1 is a valid row.
		if (!item->IsExpanded())
			Expand(item);
		else
			_KeySelect(selected + 1, false);
		return;
	}
	if (hasSubitems && item->IsExpanded()) {
		Collapse(item);
		return;
	}
	// The superitem of a visible row is visible as well. A top-level item has none, which gives -1
	// and leaves the selection alone.
	int32 super = IndexOf(Superitem(item));
	if (super >= 0)
		_KeySelect(super, false);
}


// #pragma mark - Drawing


BRect
BOutlineListView::_LatchFrame(int32 index) const
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return BRect();
	BRect frame = ItemFrame(index);
	frame.left += item->OutlineLevel() * kIndent;
	frame.right = frame.left + kLatchWidth - 1;
	return frame;
}


float
BOutlineListView::_RowWidth(int32 index) const
{
	// Indent and triangle space count towards the width, or the horizontal bar would stop short of
	// the end of deeply nested rows.
	BListItem* item = ItemAt(index);
	return item->Width() + item->OutlineLevel() * kIndent + kLatchWidth;
}


void
BOutlineListView::_DrawRow(int32 index, BRect frame)
{
	BListItem* item = fItems[index];
	rgb_color background = ViewColor();
	if (background == B_TRANSPARENT_COLOR)
		background = LowColor();
	float contentLeft = frame.left + item->OutlineLevel() * kIndent + kLatchWidth;

	PushState();
	SetDrawingMode(B_OP_COPY);
	// The item draws only from contentLeft on, so the strip to its left is filled here, in the
	// selection colour if needed, to make the row look whole.
	SetHighColor(item->IsSelected() ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : background);
	FillRect(BRect(frame.left, frame.top, contentLeft - 1, frame.bottom));
	if (HasSubitems(item)) {
		BRect latch = _LatchFrame(index);
		// Rounded down to whole pixels: edges at 10 and 21 give 15, not 15.5.
		BPoint center(std::floor((latch.left + latch.right) / 2),
			std::floor((latch.top + latch.bottom) / 2));
		SetHighColor(ControlLook::FrameColor(item->IsEnabled(), background));
		// The triangle points down for an open branch and right for a closed one.
		if (item->IsExpanded()) {
			FillTriangle(BPoint(center.x - 4, center.y - 2), BPoint(center.x + 4, center.y - 2),
				BPoint(center.x, center.y + 2));
		} else {
			FillTriangle(BPoint(center.x - 2, center.y - 4), BPoint(center.x - 2, center.y + 4),
				BPoint(center.x + 2, center.y));
		}
	}
	// Set again because the strip and the triangle changed the high colour, and the item expects
	// the list's text colour.
	SetLowColor(background);
	SetHighColor(ui_color(B_LIST_ITEM_TEXT_COLOR));
	item->DrawItem(this, BRect(contentLeft, frame.top, frame.right, frame.bottom), true);
	PopState();
}
