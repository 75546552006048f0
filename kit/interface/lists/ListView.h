// The guard is not _LIST_VIEW_H: the program has a ListView.h of its own, and both may meet in
// one file. For the same reason the kit includes this header by quotes from its own folder.
#ifndef _KIT_LIST_VIEW_H
#define _KIT_LIST_VIEW_H

#include <Invoker.h>
#include <List.h>
#include <ListItem.h>
#include <StringItem.h>
#include <View.h>

#include <vector>

class BScrollView;

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST,
};

// A vertical list of items (ListItem.h), one row per item, top to bottom, each as high as the
// item says; indexes count the rows from 0.
//
// Selection. A single-selection list has at most one selected item; a multiple-selection list
// any number (a click with the command key toggles an item, one with Shift extends the
// selection from the last clicked item). Every change of the selection, by the user, by Select
// and Deselect, or by removing a selected item, calls SelectionChanged() and then sends the
// selection message; selecting what is already selected changes nothing and sends nothing.
// Select does not scroll; ScrollToSelection does.
//
// Messages. The selection message and the invocation message are sent through BInvoker to the
// list's target (the window, unless SetTarget chose another before the list was attached). A
// copy of the message goes out with "when" (int64, system_time()), "source" (pointer, the
// list) and "index" (int32, the selected indexes in order; one item of -1 when nothing is
// selected). Invoke() sends the invocation message: a double click on an item (both presses on
// the same item) and Return or Enter with an item selected do that. Return with nothing selected,
// or with no invocation message, goes on to the window's default button.
//
// Mouse and keys. A press selects the item under it (disabled items and the empty area below the
// items are ignored) and makes a B_NAVIGABLE list the focus view. Up and down arrows select the previous or
// next enabled item (the first or last when nothing is selected), Home and End the first and
// last, Page Up and Page Down the item one visible height away; each scrolls to keep the
// selection in view. The focus shows as the highlighted border of the list's scroll view, or as
// a frame in B_KEYBOARD_NAVIGATION_COLOR around a list that is in none.
//
// Items are measured (BListItem::Update, in the list's font) when they are added and when the
// list is attached to a window; set the list's font before that.
//
// Scroll bars. The list keeps its scroll bars in step with its items: the vertical bar's range
// is 0 to the items' total height minus the visible height, its proportion the visible share,
// its steps one row (the first item's height) and one page (the visible height less a row); the
// horizontal bar the same with the widest item.
class BListView : public BView, public BInvoker {
public:
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes the items the list still holds.
	~BListView() override;

	// --- Items ---
	// False for a null item or an index outside 0 ... CountItems().
	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 index);
	// Adds the list's items (BListItem pointers) at the end; false when one is null.
	virtual bool AddList(BList* items);
	virtual bool RemoveItem(BListItem* item);
	// The item taken out (the caller owns it again), or null for an index out of range.
	virtual BListItem* RemoveItem(int32 index);
	// False for an index out of range; a count past the end stops there.
	virtual bool RemoveItems(int32 index, int32 count);
	virtual void MakeEmpty();

	BListItem* ItemAt(int32 index) const;
	BListItem* FirstItem() const { return ItemAt(0); }
	BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
	int32 IndexOf(const BListItem* item) const;
	// The row under the point (view coordinates), or -1.
	int32 IndexOf(BPoint point) const;
	bool HasItem(const BListItem* item) const { return IndexOf(item) >= 0; }
	int32 CountItems() const { return int32(fItems.size()); }
	bool IsEmpty() const { return fItems.empty(); }
	// The row's rectangle, as wide as the list's bounds; invalid for an index out of range.
	BRect ItemFrame(int32 index) const;
	void InvalidateItem(int32 index);
	bool SwapItems(int32 a, int32 b);
	bool MoveItem(int32 from, int32 to);

	// --- Selection ---
	void SetListType(list_view_type type);
	list_view_type ListType() const { return fListType; }
	// extend keeps what is selected (multiple-selection lists only). Out of range: nothing.
	void Select(int32 index, bool extend = false);
	void Select(int32 from, int32 to, bool extend = false);
	bool IsItemSelected(int32 index) const;
	// The index of the n-th selected item (n from 0), or -1.
	int32 CurrentSelection(int32 n = 0) const;
	void Deselect(int32 index);
	void DeselectAll();
	// Deselects everything outside from ... to.
	void DeselectExcept(int32 from, int32 to);
	// Scrolls as little as possible to show the whole of the first selected row.
	void ScrollToSelection();

	// Take ownership of the message (null: none).
	virtual void SetSelectionMessage(BMessage* message);
	virtual void SetInvocationMessage(BMessage* message);
	BMessage* SelectionMessage() const { return fSelectionMessage; }
	uint32 SelectionCommand() const;
	BMessage* InvocationMessage() const { return Message(); }
	uint32 InvocationCommand() const { return Command(); }

	// Sends a copy of the message (the invocation message when null) with "when", "source" and
	// "index" added.
	status_t Invoke(BMessage* message = nullptr) override;

	// --- Hooks ---
	virtual void SelectionChanged();
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float newWidth, float newHeight) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void MouseDown(BPoint where) override;

protected:
	// Draws row `index` in `frame`: the item's DrawItem in a saved drawing state with the
	// list's colours set. BOutlineListView adds the outline's indent and triangles.
	virtual void _DrawRow(int32 index, BRect frame);
	// Gives the rows a new order or set (for outlines, the items that show); the selection marks
	// of items that leave the rows are cleared. One selection change is reported when one was
	// cleared or when the caller says it changed the selection itself.
	void _SetRows(std::vector<BListItem*> rows, bool selectionChanged = false);
	void _UpdateItem(BListItem* item);
	void _FixupScrollBars();
	void _SelectionChangedBy(bool changed);
	// The list's scroll view, when it sits in one.
	BScrollView* _ScrollView() const;
	// The next enabled row from `from` in `direction` (+1 or -1), `from` included; -1 if none.
	int32 _EnabledFrom(int32 from, int32 direction) const;
	// Moves the selection to `index` as a key does: selects it (alone unless extending) and
	// scrolls to it.
	void _KeySelect(int32 index, bool extend);
	// The row's width for the horizontal scroll bar.
	virtual float _RowWidth(int32 index) const;

	std::vector<BListItem*> fItems;

private:
	bool _Select(int32 index, bool extend);
	bool _Deselect(int32 index);
	bool _DeselectAll(int32 exceptFrom, int32 exceptTo);
	void _InvalidateFrom(int32 index);
	void _ScrollToRow(int32 index);

	list_view_type fListType;
	BMessage* fSelectionMessage { nullptr };
	// The item of the last press, for double clicks and Shift clicks.
	int32 fLastClicked { -1 };
	int32 fAnchor { -1 };
	bool fFocusShown { false };
};

#endif
