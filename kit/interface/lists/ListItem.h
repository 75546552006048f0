#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <SupportDefs.h>

class BFont;
class BMessage;
class BOutlineListView;
class BRect;
class BView;

// One row of a BListView or BOutlineListView. The list asks the item for its height, tells it
// the list's font (Update) when it is added and when the list is attached to a window, and
// asks it to draw itself (DrawItem) in the frame the list gives it; everything else (the
// selection, the outline) the list keeps in the item.
//
// An item belongs to at most one list at a time. The list deletes the items it still holds when
// it is deleted itself; items taken out (RemoveItem, MakeEmpty) belong to the caller again.
class BListItem {
public:
	// outlineLevel 0 is the top of an outline; `expanded` says whether the item's subitems
	// show (an item without subitems keeps the flag all the same).
	BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BListItem();

	BListItem(const BListItem&) = delete;
	BListItem& operator=(const BListItem&) = delete;

	float Height() const { return fHeight; }
	float Width() const { return fWidth; }
	void SetHeight(float height) { fHeight = height; }
	void SetWidth(float width) { fWidth = width; }

	bool IsSelected() const { return fSelected; }
	// Mark the item only: the list's own Select and Deselect also redraw and report.
	void Select() { fSelected = true; }
	void Deselect() { fSelected = false; }

	// Disabled items are drawn greyed and cannot be selected by the mouse or the keys.
	virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
	bool IsEnabled() const { return fEnabled; }

	bool IsExpanded() const { return fExpanded; }
	// Marks the item only: BOutlineListView::Expand and Collapse also show or hide the subitems.
	void SetExpanded(bool expanded) { fExpanded = expanded; }
	uint32 OutlineLevel() const { return fLevel; }

	// Draws the item in `frame` (the owner's coordinates). With `complete`, or when the item is
	// selected, the background is filled too: the owner's low colour, or
	// B_LIST_SELECTED_BACKGROUND_COLOR for a selected item.
	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Default: the owner's width, and the height of one line of the font plus 4 pixels.
	virtual void Update(BView* owner, const BFont* font);

	// --- Kit internals ---
	void _SetOutlineLevel(uint32 level) { fLevel = level; }

private:
	float fWidth { 0 };
	float fHeight { 0 };
	uint32 fLevel;
	bool fSelected { false };
	bool fEnabled { true };
	bool fExpanded;
};

// BeOS programs find BStringItem through this header.
#include <StringItem.h>

#endif
