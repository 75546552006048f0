// BMenu: the items, their layout, drawing and the radio marks.

#include <Menu.h>

#include <Application.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <MenuTracker.h>
#include <Message.h>
#include <SeparatorItem.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BPrivate;


namespace {

// Column menus: a dark outline and a one-pixel bevel around the items.
constexpr float kColumnBorder = 2;
// Room left of a column item's label for the check mark.
constexpr float kLabelInset = 20;
// Room right of the label in a column; left and right of a title in a row.
constexpr float kPadding = 8;
constexpr float kMinimumWidth = 60;

}


// A matrix is turned into a column here, so the rest of the code only has to tell rows from other
// layouts. The frame starts empty; ResizeToPreferred or a subclass gives it a size.
BMenu::BMenu(const char* name, menu_layout layout)
	:
	BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fLayout(layout == B_ITEMS_IN_MATRIX ? B_ITEMS_IN_COLUMN : layout)
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}


BMenu::~BMenu()
{
	// The tracker is told first, while the items still exist.
	MenuTracker::MenuDeleted(this);
	for (BMenuItem* item : fItems) {
		item->_SetSuper(nullptr);
		delete item;
	}
	fItems.clear();
}


// #pragma mark - Items


bool
BMenu::_AddItem(BMenuItem* item, int32 index)
{
	// On false nothing has changed and the caller still owns the item.
	if (item == nullptr || item->Menu() != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->_SetSuper(this);
	// Keeps the selection on the same item: with item 2 selected, inserting at 1 makes it 3. With
	// no selection (-1) the test fails for every valid index.
	if (fSelected >= index)
		fSelected++;
	// An item that arrives marked takes the mark from the others, as if it had been marked in
	// place.
	if (item->IsMarked() && fRadioMode)
		_MarkChanged(item);
	fLayoutValid = false;
	_RefreshAll();
	return true;
}


bool
BMenu::AddItem(BMenuItem* item)
{
	return _AddItem(item, CountItems());
}


bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	return _AddItem(item, index);
}


bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}


bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == nullptr || submenu->Superitem() != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (_AddItem(item, index))
		return true;
	// The item gives the submenu back to the caller.
	submenu->_SetSuperitem(nullptr);
	item->_DropSubmenu();
	delete item;
	return false;
}


bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}


BMenuItem*
BMenu::_Remove(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	BMenuItem* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	item->_SetSuper(nullptr);
	item->_SetSelected(false);
	// Removing the selected item clears the selection; removing one above it shifts it down, so 3
	// becomes 2 and still means the same item.
	if (fSelected == index)
		fSelected = -1;
	else if (fSelected > index)
		fSelected--;
	fLayoutValid = false;
	_RefreshAll();
	return item;
}


bool
BMenu::RemoveItem(BMenuItem* item)
{
	return _Remove(IndexOf(item)) != nullptr;
}


BMenuItem*
BMenu::RemoveItem(int32 index)
{
	return _Remove(index);
}


bool
BMenu::RemoveItem(BMenu* submenu)
{
	int32 index = IndexOf(submenu);
	BMenuItem* item = _Remove(index);
	if (item == nullptr)
		return false;
	// Both links are cut before the item is deleted, because an item deletes the submenu it still
	// holds.
	submenu->_SetSuperitem(nullptr);
	item->_DropSubmenu();
	delete item;
	return true;
}


bool
BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		// The index stays put, since each removal moves the next item into it.
		BMenuItem* item = _Remove(index);
		if (deleteItems)
			delete item;
	}
	return true;
}


BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}


BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr ? item->Submenu() : nullptr;
}


int32
BMenu::IndexOf(const BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found != fItems.end() ? int32(found - fItems.begin()) : -1;
}


int32
BMenu::IndexOf(const BMenu* submenu) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (submenu != nullptr && fItems[i]->Submenu() == submenu)
			return i;
	}
	return -1;
}


BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	// An item's own label is tested before its submenu is entered, so a submenu's title wins over
	// an equal label inside it.
	for (BMenuItem* item : fItems) {
		if (!item->_IsSeparator() && strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}


BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Message() != nullptr && item->Command() == command)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return nullptr;
}


BMenuItem*
BMenu::FindMarked() const
{
	return ItemAt(FindMarkedIndex());
}


int32
BMenu::FindMarkedIndex() const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsMarked())
			return i;
	}
	return -1;
}


status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		if (status != B_OK)
			result = status;
	}
	return result;
}


status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}


// #pragma mark - State


void
BMenu::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	_RefreshAll();
	if (fSuperitem != nullptr)
		fSuperitem->_Changed();
}


bool
BMenu::IsEnabled() const
{
	return fEnabled && (fSuperitem == nullptr || fSuperitem->IsEnabled());
}


void
BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
	if (!on)
		fLabelFromMarked = false;
}


void
BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	if (!on)
		return;
	fRadioMode = true;
	// Applies the label at once. If several items are marked, the first keeps its mark and the
	// rest lose theirs.
	if (BMenuItem* marked = FindMarked())
		_MarkChanged(marked);
}


BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}


BMenu*
BMenu::_Root() const
{
	const BMenu* menu = this;
	while (BMenu* super = menu->Supermenu())
		menu = super;
	return const_cast<BMenu*>(menu);
}


BMessenger
BMenu::_DefaultTarget() const
{
	// Only the root's settings count: its explicit target, then the window of its field, then its
	// own window. In a pop-up the own window is the tracker's, so it is passed over and the
	// application gets the message.
	BMenu* root = _Root();
	if (root->fDefaultTarget.IsValid())
		return root->fDefaultTarget;
	if (root->fField != nullptr && root->fField->Window() != nullptr)
		return BMessenger(nullptr, root->fField->Window());
	if (root->Window() != nullptr && !root->fInPopUp)
		return BMessenger(nullptr, root->Window());
	return be_app_messenger;
}


// The superitem shows the marked item's label; other marks go in a radio menu.
void
BMenu::_MarkChanged(BMenuItem* marked)
{
	if (fRadioMode) {
		for (int32 i = 0; i < CountItems(); i++) {
			BMenuItem* item = fItems[i];
			if (item != marked && item->IsMarked()) {
				item->_SetMarkedQuietly(false);
				_Refresh(item->Frame());
			}
		}
	}
	if (fLabelFromMarked && fSuperitem != nullptr && marked->IsMarked())
		fSuperitem->SetLabel(marked->Label());
}


void
BMenu::_ItemChanged(BMenuItem* item)
{
	// A new label can change the item's size and move those after it, so the whole menu is laid
	// out again at the next Draw.
	fLayoutValid = false;
	_RefreshAll();
}


void
BMenu::_Refresh(BRect rect)
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	// Invalidate needs the window's lock. Without it a message is posted, and the window's thread
	// then redraws the whole menu, since the message carries no rectangle.
	if (window->IsLocked())
		Invalidate(rect);
	else {
		BMessage refresh(B_MENU_REFRESH);
		window->PostMessage(&refresh, this);
	}
}


void
BMenu::_Select(int32 index)
{
	if (index == fSelected)
		return;
	if (BMenuItem* old = ItemAt(fSelected))
		old->Highlight(false);
	// An index out of range ends as -1, which is how the highlight is cleared.
	fSelected = ItemAt(index) != nullptr ? index : -1;
	if (BMenuItem* item = ItemAt(fSelected))
		item->Highlight(true);
}


int32
BMenu::_ItemAt(BPoint where) const
{
	// The frames come from the last _Layout, so a change to the items has to be laid out before
	// this is asked.
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->Frame().Contains(where))
			return i;
	}
	return -1;
}


// #pragma mark - Geometry


float
BMenu::_ItemHeight() const
{
	// With an ascent of 9.3 and a descent of 2.4 the sum 11.7 rounds up to 12, giving 17.
	font_height height;
	GetFontHeight(&height);
	return ceilf(height.ascent + height.descent) + 5;
}


float
BMenu::_LabelInset() const
{
	return fLayout == B_ITEMS_IN_ROW ? kPadding : kLabelInset;
}


float
BMenu::_Padding() const
{
	return kPadding;
}


BRect
BMenu::_ItemArea() const
{
	return Bounds().InsetByCopy(kColumnBorder, kColumnBorder);
}


void
BMenu::_Layout()
{
	fLayoutValid = true;
	BRect area = _ItemArea();
	float x = area.left;
	float y = area.top;
	for (BMenuItem* item : fItems) {
		float width;
		float height;
		item->GetContentSize(&width, &height);
		// Frames include their last pixel, hence the - 1: a title of width 30 at x = 1 gets 46
		// pixels, 1 to 46, and the next starts at 47. Titles fill the area's height, column items
		// its width.
		if (fLayout == B_ITEMS_IN_ROW) {
			width += 2 * kPadding;
			item->_SetFrame(BRect(x, area.top, x + width - 1, area.bottom));
			x += width;
		} else {
			item->_SetFrame(BRect(area.left, y, area.right, y + height - 1));
			y += height;
		}
	}
}


void
BMenu::GetPreferredSize(float* width, float* height)
{
	// total runs along the layout's direction and widest across it, so in a row widest holds the
	// tallest item's height.
	float total = 0;
	float widest = 0;
	for (BMenuItem* item : fItems) {
		float itemWidth;
		float itemHeight;
		item->GetContentSize(&itemWidth, &itemHeight);
		if (fLayout == B_ITEMS_IN_ROW) {
			total += itemWidth + 2 * kPadding;
			widest = std::max(widest, itemHeight);
		} else {
			total += itemHeight;
			widest = std::max(widest, itemWidth + kLabelInset + kPadding);
		}
	}
	// Only the margins between the bounds and the item area count here, not the current size.
	// Since _ItemArea is virtual, a bar gets its own margins.
	BRect inset = Bounds();
	BRect area = _ItemArea();
	float extraWidth = (area.left - inset.left) + (inset.right - area.right);
	float extraHeight = (area.top - inset.top) + (inset.bottom - area.bottom);
	// The - 1 turns pixels into BRect sizes. A column with three 17-pixel items needs 51 + 4 - 1 =
	// 54, that is 55 pixels. An empty column keeps a minimum width and height.
	if (fLayout == B_ITEMS_IN_ROW) {
		*width = total + extraWidth - 1;
		*height = std::max(widest, _ItemHeight()) + extraHeight - 1;
	} else {
		*width = std::max(widest, kMinimumWidth) + extraWidth - 1;
		*height = std::max(total, _ItemHeight() / 2) + extraHeight - 1;
	}
}


void
BMenu::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
	fLayoutValid = false;
}


void
BMenu::InvalidateLayout()
{
	fLayoutValid = false;
	_RefreshAll();
}


// #pragma mark - View hooks


void
BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
	fLayoutValid = false;
}


void
BMenu::_DrawBackground(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color background = ViewColor();
	// The outline and the bevel one pixel inside it fill the two pixels that kColumnBorder keeps
	// clear of items. The dark lines come last and take the shared corners.
	SetHighColor(ui_color(B_CONTROL_BORDER_COLOR));
	StrokeRect(bounds);
	bounds.InsetBy(1, 1);
	BeginLineArray(4);
	AddLine(bounds.LeftBottom(), bounds.LeftTop(), tint_color(background, B_LIGHTEN_2_TINT));
	AddLine(bounds.LeftTop(), bounds.RightTop(), tint_color(background, B_LIGHTEN_2_TINT));
	AddLine(bounds.RightTop(), bounds.RightBottom(), tint_color(background, B_DARKEN_1_TINT));
	AddLine(bounds.RightBottom(), bounds.LeftBottom(), tint_color(background, B_DARKEN_1_TINT));
	EndLineArray();
}


void
BMenu::Draw(BRect updateRect)
{
	// Layout is put off until here, so a series of AddItem calls costs one pass.
	if (!fLayoutValid)
		_Layout();
	_DrawBackground(updateRect);
	for (BMenuItem* item : fItems) {
		if (item->Frame().Intersects(updateRect)) {
			PushState();
			item->Draw();
			PopState();
		}
	}
}


void
BMenu::MouseDown(BPoint where)
{
	// A column menu in a pop-up window hears of the pointer through the tracker; as a view in
	// another window it does nothing by itself.
}


void
BMenu::MessageReceived(BMessage* message)
{
	if (message->what == B_MENU_REFRESH) {
		Invalidate();
		return;
	}
	BView::MessageReceived(message);
}
