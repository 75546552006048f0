#ifndef _OUTLINE_LIST_VIEW_H
#define _OUTLINE_LIST_VIEW_H

#include "ListView.h"

// A list whose items form an outline: an item's subitems follow it in the full list with a
// deeper outline level (BListItem::OutlineLevel), and show only while it and every item above
// it are expanded.
//
// Two kinds of index. The full list holds every item in outline order (FullList... operations,
// AddItem with an index, RemoveItem with an index, IsExpanded). The rows are the items that
// show, and everything inherited from BListView counts rows: ItemAt, IndexOf, CountItems,
// Select, CurrentSelection, the "index" field of the messages.
//
// Expanding and collapsing. An item with subitems has a disclosure triangle left of it,
// pointing right when collapsed and down when expanded; a press on the triangle (the
// kLatchWidth pixels before the item's text area) toggles it without touching the selection.
// With the keyboard, the right arrow expands the selected item, or, when it is expanded
// already, selects its first subitem; the left arrow collapses it, or, when it is collapsed or
// has no subitems, selects its superitem. Collapsing hides the subitems; a selected one is
// deselected and the collapsed item is selected instead (one selection change).
//
// Layout. Each outline level indents the row by kIndent pixels; after the indent come the
// triangle's kLatchWidth pixels and then the item, drawn in the rest of the row. A selected row
// is highlighted across its whole width.
//
// Removing an item takes its subitems out with it; the caller owns them all again.
class BOutlineListView : public BListView {
public:
	BOutlineListView(BRect frame, const char* name,
		list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes every item of the full list.
	~BOutlineListView() override;

	// Adds the item as the last subitem of `superitem`, one level below it; false when the
	// superitem is not in the list or the item is null.
	bool AddUnder(BListItem* item, BListItem* superitem);
	// At the end of the full list, or at a full-list index, with the item's own outline level.
	bool AddItem(BListItem* item) override;
	bool AddItem(BListItem* item, int32 fullListIndex) override;
	bool RemoveItem(BListItem* item) override;
	BListItem* RemoveItem(int32 fullListIndex) override;
	// Removes the count items from fullListIndex on, and the subitems of the last of them.
	bool RemoveItems(int32 fullListIndex, int32 count) override;
	void MakeEmpty() override;

	BListItem* FullListItemAt(int32 fullListIndex) const;
	int32 FullListIndexOf(const BListItem* item) const;
	int32 FullListIndexOf(BPoint point) const;
	BListItem* FullListFirstItem() const { return FullListItemAt(0); }
	BListItem* FullListLastItem() const { return FullListItemAt(FullListCountItems() - 1); }
	bool FullListHasItem(const BListItem* item) const { return FullListIndexOf(item) >= 0; }
	int32 FullListCountItems() const { return int32(fFullList.size()); }
	bool FullListIsEmpty() const { return fFullList.empty(); }
	// The full-list index of the n-th selected item, or -1.
	int32 FullListCurrentSelection(int32 n = 0) const;

	// The nearest item above with a lower outline level; null at level 0 or for an item that
	// is not in the list.
	BListItem* Superitem(const BListItem* item) const;
	bool HasSubitems(const BListItem* item) const;
	void Expand(BListItem* item);
	void Collapse(BListItem* item);
	// Whether the item at that full-list index is expanded; false out of range.
	bool IsExpanded(int32 fullListIndex) const;
	// The items below `under` (its direct subitems only, with oneLevelOnly); under null means
	// the whole outline (its level-0 items with oneLevelOnly).
	int32 CountItemsUnder(BListItem* under, bool oneLevelOnly) const;
	BListItem* ItemUnderAt(BListItem* under, bool oneLevelOnly, int32 index) const;

	// --- Hooks ---
	void AttachedToWindow() override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MouseDown(BPoint where) override;

	// --- Kit internals ---
	static constexpr float kIndent = 10;
	static constexpr float kLatchWidth = 14;
	// The triangle's area in the row, invalid for an out-of-range row.
	BRect _LatchFrame(int32 index) const;

protected:
	void _DrawRow(int32 index, BRect frame) override;
	float _RowWidth(int32 index) const override;

private:
	void _RebuildRows(bool selectionChanged = false);
	// The full-list indexes [first, last] of the item's subitems (empty when last < first).
	void _SubitemSpan(int32 fullListIndex, int32* first, int32* last) const;
	void _Toggle(BListItem* item);

	std::vector<BListItem*> fFullList;
};

#endif
