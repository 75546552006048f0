// BListView: the items, the selection, the scroll bars and the drawing.

#include "ListView.h"

#include <ControlLook.h>
#include <Font.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fListType(type)
{
	SetViewColor(ui_color(B_LIST_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_LIST_BACKGROUND_COLOR));
}


BListView::~BListView()
{
	// Only items still in the rows are deleted here. A subclass that owns the items through
	// another list must empty fItems first, as BOutlineListView does, or they would be deleted
	// twice.
	for (BListItem* item : fItems)
		delete item;
	delete fSelectionMessage;
}


// #pragma mark - Items


bool
BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}


bool
BListView::AddItem(BListItem* item, int32 index)
{
	// An index equal to CountItems() is valid and appends.
	if (item == nullptr || index < 0 || index > CountItems())
		return false;
	// An item comes in unselected, so a single-selection list can't end up with two marks and no
	// selection change has to be reported.
	item->Deselect();
	fItems.insert(fItems.begin() + index, item);
	// Row indexes shift here, so the remembered ones would name other items. With -1 the next
	// press counts as a first one, and a Shift click selects like a plain click.
	fLastClicked = fAnchor = -1;
	// Measured before the scroll bars are set, because their ranges come from the items' heights
	// and widths.
	_UpdateItem(item);
	_FixupScrollBars();
	_InvalidateFrom(index);
	return true;
}


bool
BListView::AddList(BList* items)
{
	if (items == nullptr)
		return false;
	// Looks through the whole list before adding, so that a null item leaves the rows untouched.
	for (int32 i = 0; i < items->CountItems(); i++) {
		if (items->ItemAt(i) == nullptr)
			return false;
	}
	for (int32 i = 0; i < items->CountItems(); i++)
		AddItem(static_cast<BListItem*>(items->ItemAt(i)));
	return true;
}


bool
BListView::RemoveItem(BListItem* item)
{
	return RemoveItem(IndexOf(item)) != nullptr;
}


BListItem*
BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return nullptr;
	// Done before the erase, while the row still has a frame. Afterwards the index of a removed
	// last row would be out of range and the whole view would be redrawn.
	_InvalidateFrom(index);
	fItems.erase(fItems.begin() + index);
	fLastClicked = fAnchor = -1;
	bool wasSelected = item->IsSelected();
	item->Deselect();
	_FixupScrollBars();
	// Reported last, when rows and scroll bars already agree, because SelectionChanged() is
	// virtual and may look at the list.
	_SelectionChangedBy(wasSelected);
	return item;
}


bool
BListView::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= CountItems())
		return false;
	// With 5 rows, index 3 and count 10 the count becomes 2; a negative count becomes 0 and
	// removes nothing.
	count = std::clamp(count, 0, CountItems() - index);
	_InvalidateFrom(index);
	bool changed = false;
	for (int32 i = index; i < index + count; i++) {
		changed |= fItems[i]->IsSelected();
		fItems[i]->Deselect();
	}
	fItems.erase(fItems.begin() + index, fItems.begin() + index + count);
	fLastClicked = fAnchor = -1;
	_FixupScrollBars();
	_SelectionChangedBy(changed);
	return true;
}


void
BListView::MakeEmpty()
{
	if (fItems.empty())
		return;
	bool changed = false;
	for (BListItem* item : fItems) {
		changed |= item->IsSelected();
		item->Deselect();
	}
	// The items are dropped, not deleted; from here on they belong to the caller.
	fItems.clear();
	fLastClicked = fAnchor = -1;
	_FixupScrollBars();
	Invalidate();
	_SelectionChangedBy(changed);
}


BListItem*
BListView::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}


int32
BListView::IndexOf(const BListItem* item) const
{
	if (item == nullptr)
		return -1;
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? int32(found - fItems.begin()) : -1;
}


int32
BListView::IndexOf(BPoint point) const
{
	// The pixel row that the point rounds to.
	float y = std::floor(point.y + 0.5f);
	// Each row covers its top up to, but not including, the next row's top. With rows 20 high, y
	// 19.4 rounds to 19 and hits row 0, while 19.6 rounds to 20 and hits row 1.
	float top = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		float bottom = top + fItems[i]->Height();
		if (y >= top && y < bottom)
			return i;
		top = bottom;
	}
	return -1;
}


BRect
BListView::ItemFrame(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return BRect();
	float top = 0;
	for (int32 i = 0; i < index; i++)
		top += fItems[i]->Height();
	BRect bounds = Bounds();
	// The bottom edge is inclusive, hence the - 1: a row 20 high that starts at 40 spans 40 to 59.
	return BRect(bounds.left, top, bounds.right, top + fItems[index]->Height() - 1);
}


void
BListView::InvalidateItem(int32 index)
{
	BRect frame = ItemFrame(index);
	if (frame.IsValid())
		Invalidate(frame);
}


bool
BListView::SwapItems(int32 a, int32 b)
{
	if (ItemAt(a) == nullptr || ItemAt(b) == nullptr)
		return false;
	std::swap(fItems[a], fItems[b]);
	fLastClicked = fAnchor = -1;
	_InvalidateFrom(std::min(a, b));
	return true;
}


bool
BListView::MoveItem(int32 from, int32 to)
{
	BListItem* item = ItemAt(from);
	if (item == nullptr || to < 0 || to >= CountItems())
		return false;
	// The target index is the item's place after the move. Moving 0 to 2 in A B C D leaves B C D,
	// then gives B C A D; moving to the last index appends.
	fItems.erase(fItems.begin() + from);
	fItems.insert(fItems.begin() + to, item);
	fLastClicked = fAnchor = -1;
	_InvalidateFrom(std::min(from, to));
	return true;
}


void
BListView::_UpdateItem(BListItem* item)
{
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
}


void
BListView::_InvalidateFrom(int32 index)
{
	BRect bounds = Bounds();
	BRect frame = ItemFrame(index);
	// An index without a valid frame leaves the rectangle at the full bounds, so everything
	// visible is redrawn.
	if (frame.IsValid())
		bounds.top = std::max(bounds.top, frame.top);
	Invalidate(bounds);
}


void
BListView::_SetRows(std::vector<BListItem*> rows, bool selectionChanged)
{
	bool changed = selectionChanged;
	// This reads the old rows, so items that are leaving must still exist when _SetRows is called.
	// Only selected ones are searched for in the new rows.
	for (BListItem* item : fItems) {
		if (item->IsSelected() && std::find(rows.begin(), rows.end(), item) == rows.end()) {
			item->Deselect();
			changed = true;
		}
	}
	fItems = std::move(rows);
	fLastClicked = fAnchor = -1;
	_FixupScrollBars();
	Invalidate();
	_SelectionChangedBy(changed);
}


void
BListView::_FixupScrollBars()
{
	// For 10 rows of 20 in bounds 99 high, total is 200 and visible 100 (edges are inclusive,
	// hence + 1). The range is then 0 to 100, the proportion 0.5 and the steps 20 and 80.
	BRect bounds = Bounds();
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		float total = 0;
		for (BListItem* item : fItems)
			total += item->Height();
		float visible = bounds.Height() + 1;
		float row = fItems.empty() ? 0 : fItems[0]->Height();
		bar->SetRange(0, std::max(0.0f, total - visible));
		bar->SetProportion(total > 0 ? visible / total : 1);
		// The page step never falls below one row, even in a view lower than two rows.
		bar->SetSteps(row, std::max(row, visible - row));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float widest = 0;
		for (int32 i = 0; i < CountItems(); i++)
			widest = std::max(widest, _RowWidth(i));
		float visible = bounds.Width() + 1;
		bar->SetRange(0, std::max(0.0f, widest - visible));
		bar->SetProportion(widest > 0 ? visible / widest : 1);
		bar->SetSteps(10, std::max(10.0f, visible - 10));
	}
}


float
BListView::_RowWidth(int32 index) const
{
	return fItems[index]->Width();
}


BScrollView*
BListView::_ScrollView() const
{
	// A scroll view that scrolls some other view doesn't count; the list then draws its own focus
	// frame.
	BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent());
	return scrollView != nullptr && scrollView->Target() == this ? scrollView : nullptr;
}


// #pragma mark - Hooks


void
BListView::AttachedToWindow()
{
	// A target set before attaching is kept.
	if (!Messenger().IsValid())
		SetTarget(Window());
	for (BListItem* item : fItems)
		_UpdateItem(item);
	_FixupScrollBars();
}


void
BListView::FrameResized(float newWidth, float newHeight)
{
	_FixupScrollBars();
	// The focus frame follows the edges of the bounds, so after a resize the old one has to be
	// painted over.
	if (IsFocus() && _ScrollView() == nullptr)
		Invalidate();
}


void
BListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// Compared with what is shown, not with IsFocus() before: the view that takes the focus
	// from this one has it already when this one hears of it.
	bool shown = IsFocus();
	if (shown == fFocusShown)
		return;
	fFocusShown = shown;
	if (BScrollView* scrollView = _ScrollView())
		scrollView->SetBorderHighlighted(shown);
	else
		Invalidate();
}


void
BListView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	float top = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		float height = fItems[i]->Height();
		BRect frame(bounds.left, top, bounds.right, top + height - 1);
		top += height;
		// The rows lie in ascending order, so those above the update area are skipped and the
		// first one below it ends the loop.
		if (frame.bottom < updateRect.top)
			continue;
		if (frame.top > updateRect.bottom)
			break;
		_DrawRow(i, frame);
	}
	// Drawn after the rows, which would otherwise cover it.
	if (IsFocus() && _ScrollView() == nullptr)
		ControlLook::DrawFocusFrame(this, bounds);
}


void
BListView::_DrawRow(int32 index, BRect frame)
{
	rgb_color background = ViewColor();
	if (background == B_TRANSPARENT_COLOR)
		background = LowColor();
	// The saved state keeps whatever colours or modes an item sets in DrawItem from reaching the
	// next row.
	PushState();
	SetLowColor(background);
	SetHighColor(ui_color(B_LIST_ITEM_TEXT_COLOR));
	fItems[index]->DrawItem(this, frame, true);
	PopState();
}
