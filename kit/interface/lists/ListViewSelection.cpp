// BListView: the selection, its messages and scrolling to it.

#include "ListView.h"

#include <Message.h>
#include <OS.h>

#include <algorithm>

using namespace BPrivate;


void
BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	if (type == B_SINGLE_SELECTION_LIST) {
		// The first selected row survives the change to single selection; the others are cleared
		// and reported as one change.
		int32 first = CurrentSelection(0);
		_SelectionChangedBy(first >= 0 && _DeselectAll(first, first));
	}
}


void
BListView::Select(int32 index, bool extend)
{
	// The private methods only mark items and return whether anything changed. The public ones
	// report that once, however many rows were touched.
	_SelectionChangedBy(_Select(index, extend));
}


void
BListView::Select(int32 from, int32 to, bool extend)
{
	if (from > to)
		std::swap(from, to);
	// With 5 rows, 3 to 9 becomes 3 to 4, while 7 to 9 becomes 7 to 4 and selects nothing.
	from = std::max(from, int32(0));
	to = std::min(to, CountItems() - 1);
	if (from > to)
		return;
	if (fListType == B_SINGLE_SELECTION_LIST) {
		Select(from);
		return;
	}
	// Rows inside the range keep their marks, so selecting the same range again reports no change.
	bool changed = extend ? false : _DeselectAll(from, to);
	for (int32 i = from; i <= to; i++)
		changed |= _Select(i, true);
	_SelectionChangedBy(changed);
}


bool
BListView::_Select(int32 index, bool extend)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return false;
	bool changed = false;
	// The row itself is exempt, or selecting it again would clear and set its mark and count as a
	// change.
	if (fListType == B_SINGLE_SELECTION_LIST || !extend)
		changed = _DeselectAll(index, index);
	if (!item->IsSelected()) {
		item->Select();
		InvalidateItem(index);
		changed = true;
	}
	return changed;
}


bool
BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != nullptr && item->IsSelected();
}


int32
BListView::CurrentSelection(int32 n) const
{
	if (n < 0)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		// n counts down only on selected rows: with 1, 4 and 6 selected, n = 1 gives 4.
		if (fItems[i]->IsSelected() && n-- == 0)
			return i;
	}
	return -1;
}


void
BListView::Deselect(int32 index)
{
	_SelectionChangedBy(_Deselect(index));
}


bool
BListView::_Deselect(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->IsSelected())
		return false;
	item->Deselect();
	InvalidateItem(index);
	return true;
}


void
BListView::DeselectAll()
{
	// No row has index -1, so this range exempts none.
	_SelectionChangedBy(_DeselectAll(-1, -1));
}


void
BListView::DeselectExcept(int32 from, int32 to)
{
	if (from > to)
		std::swap(from, to);
	_SelectionChangedBy(_DeselectAll(from, to));
}


bool
BListView::_DeselectAll(int32 exceptFrom, int32 exceptTo)
{
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		if (i >= exceptFrom && i <= exceptTo)
			continue;
		// The |= calls _Deselect for each row; a short-circuiting || would stop at the first
		// change.
		changed |= _Deselect(i);
	}
	return changed;
}


void
BListView::_SelectionChangedBy(bool changed)
{
	if (!changed)
		return;
	SelectionChanged();
	if (fSelectionMessage != nullptr)
		InvokeNotify(fSelectionMessage, B_CONTROL_MODIFIED);
}


void
BListView::SelectionChanged()
{
}


void
BListView::ScrollToSelection()
{
	_ScrollToRow(CurrentSelection(0));
}


void
BListView::_ScrollToRow(int32 index)
{
	BRect frame = ItemFrame(index);
	if (!frame.IsValid())
		return;
	BRect bounds = Bounds();
	// Bounds of 0 to 99 and a row at 120 to 139 give a new top of 40. For a row higher than the
	// view, std::min picks the row's top, so its beginning shows.
	if (frame.top < bounds.top)
		ScrollTo(BPoint(bounds.left, frame.top));
	else if (frame.bottom > bounds.bottom)
		ScrollTo(BPoint(bounds.left, std::min(frame.top, frame.bottom - bounds.Height())));
}


void
BListView::SetSelectionMessage(BMessage* message)
{
	// Without this check, setting the same message again would delete it and keep the dead
	// pointer.
	if (message == fSelectionMessage)
		return;
	delete fSelectionMessage;
	fSelectionMessage = message;
}


void
BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}


uint32
BListView::SelectionCommand() const
{
	return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}


status_t
BListView::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	// The fields go into a copy; added to the stored message, they would pile up with each send.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	bool any = false;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsSelected()) {
			copy.AddInt32("index", i);
			any = true;
		}
	}
	if (!any)
		copy.AddInt32("index", -1);
	return BInvoker::Invoke(&copy);
}
