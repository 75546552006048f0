// BMenuItem: label, marks, shortcuts, invocation and drawing.

#include <MenuItem.h>

#include <Application.h>
#include <Menu.h>
#include <MenuField.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <cctype>
#include <cmath>


namespace {

// Between the label and the shortcut of a column item.
constexpr float kShortcutGap = 24;
// Room for the arrow of an item with a submenu.
constexpr float kSubmenuArrow = 14;

}


// No target is recorded here: fTargetSet stays false, so Invoke sends to the menu's default target
// until SetTarget is called.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, nullptr, nullptr),
	fLabel(label),
	fShortcut(shortcut),
	fModifiers(modifiers)
{
}


BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BInvoker(message, nullptr, nullptr),
	fSubmenu(submenu)
{
	if (submenu != nullptr) {
		fLabel = submenu->Name();
		// The submenu needs this link to reach the item that opens it.
		submenu->_SetSuperitem(this);
	}
}


BMenuItem::~BMenuItem()
{
	// The item leaves its menu first, so the menu keeps no pointer to a deleted item. The submenu
	// is owned and goes with it, unless _DropSubmenu cleared the pointer.
	if (fSuper != nullptr)
		fSuper->RemoveItem(this);
	delete fSubmenu;
}


void
BMenuItem::_Changed()
{
	// An item outside any menu may still be on show: when its submenu belongs to a menu field, the
	// field's box displays its label and must be refreshed.
	if (fSuper != nullptr)
		fSuper->_ItemChanged(this);
	else if (fSubmenu != nullptr && fSubmenu->_Field() != nullptr)
		fSubmenu->_Field()->_Refresh();
}


void
BMenuItem::SetLabel(const char* label)
{
	if (label == nullptr)
		label = "";
	if (fLabel == label)
		return;
	fLabel = label;
	_Changed();
}


void
BMenuItem::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	_Changed();
	// _Changed reaches only whoever shows this item; the submenu has to be refreshed separately.
	if (fSubmenu != nullptr)
		fSubmenu->_RefreshAll();
}


bool
BMenuItem::IsEnabled() const
{
	// Enabling an item in a disabled menu sets fEnabled, yet this still returns false.
	return fEnabled && (fSuper == nullptr || fSuper->IsEnabled());
}


void
BMenuItem::SetMarked(bool marked)
{
	fMarked = marked;
	if (fSuper == nullptr)
		return;
	// Only marking involves the other items of the menu; unmarking just repaints this one.
	if (marked)
		fSuper->_MarkChanged(this);
	fSuper->_Refresh(fFrame);
}


void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	fModifiers = modifiers;
	// The shortcut text counts towards the width in GetContentSize, so repainting the old frame
	// would not be enough.
	_Changed();
}


char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}


BString
BMenuItem::ShortcutLabel() const
{
	BString label;
	if (fShortcut == 0)
		return label;
	// The command key is implied and never read from fModifiers. For example, 'p' with B_SHIFT_KEY
	// and B_OPTION_KEY gives "Ctrl+Alt+Shift+P".
	label = "Ctrl+";
	if ((fModifiers & B_CONTROL_KEY) != 0)
		label += "Super+";
	if ((fModifiers & B_OPTION_KEY) != 0)
		label += "Alt+";
	if ((fModifiers & B_SHIFT_KEY) != 0)
		label += "Shift+";
	// The cast keeps characters above 127 from reaching toupper as negative values, which is
	// undefined.
	label += char(toupper(uint8(fShortcut)));
	return label;
}


status_t
BMenuItem::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// Two nulls clear the flag, which returns the item to its menu's default target.
	fTargetSet = handler != nullptr || looper != nullptr;
	return BInvoker::SetTarget(handler, looper);
}


status_t
BMenuItem::SetTarget(BMessenger messenger)
{
	fTargetSet = messenger.IsValid();
	return BInvoker::SetTarget(messenger);
}


status_t
BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	BMessage* model = message != nullptr ? message : Message();
	if (model == nullptr)
		return B_BAD_VALUE;
	// Adding to the model itself would pile up another "when", "source" and "index" on each
	// invocation.
	BMessage copy(*model);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fSuper != nullptr ? fSuper->IndexOf(this) : -1);
	if (fTargetSet)
		return BInvoker::Invoke(&copy);
	BMessenger target = fSuper != nullptr ? fSuper->_DefaultTarget() : be_app_messenger;
	return target.SendMessage(&copy, HandlerForReply());
}


// #pragma mark - Drawing


void
BMenuItem::GetContentSize(float* width, float* height)
{
	float labelWidth = 0;
	float itemHeight = 0;
	if (fSuper != nullptr) {
		labelWidth = fSuper->StringWidth(fLabel.String());
		itemHeight = fSuper->_ItemHeight();
		// DrawContent leaves out shortcut and arrow in a row, so they take no width there. In a
		// column, a 40.3 wide label with a 30 wide shortcut needs 40.3 + 24 + 30 = 94.3, rounded
		// up to 95.
		if (fSuper->Layout() != B_ITEMS_IN_ROW) {
			if (fShortcut != 0)
				labelWidth += kShortcutGap + fSuper->StringWidth(ShortcutLabel().String());
			if (fSubmenu != nullptr)
				labelWidth += kSubmenuArrow;
		}
	}
	if (width != nullptr)
		*width = ceilf(labelWidth);
	if (height != nullptr)
		*height = itemHeight;
}


void
BMenuItem::Highlight(bool highlight)
{
	fSelected = highlight;
	if (fSuper != nullptr)
		fSuper->_Refresh(fFrame);
}


void
BMenuItem::Draw()
{
	if (fSuper == nullptr)
		return;
	BMenu* menu = fSuper;
	rgb_color background = menu->ViewColor();
	if (fSelected && IsEnabled())
		background = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
	// DrawContent reads the low color back as its background, so it must be set before that call.
	menu->SetLowColor(background);
	menu->SetHighColor(background);
	menu->FillRect(fFrame);
	DrawContent();
}


void
BMenuItem::DrawContent()
{
	BMenu* menu = fSuper;
	if (menu == nullptr)
		return;
	rgb_color background = menu->LowColor();
	rgb_color text = fSelected ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR)
		: ui_color(B_MENU_ITEM_TEXT_COLOR);
	if (!IsEnabled())
		text = tint_color(menu->ViewColor(), B_DISABLED_LABEL_TINT);
	menu->SetHighColor(text);
	menu->SetDrawingMode(B_OP_OVER);

	font_height height;
	menu->GetFontHeight(&height);
	// Height() is one less than the pixel rows, hence the + 1. With top 0, Height() 19, ascent 11
	// and descent 3, the baseline is (20 - 14) / 2 + 11 = 14.
	float baseline = floorf(fFrame.top + (fFrame.Height() + 1 - (height.ascent + height.descent))
		/ 2 + height.ascent);
	menu->DrawString(fLabel.String(), BPoint(fFrame.left + menu->_LabelInset(), baseline));
	if (menu->Layout() == B_ITEMS_IN_ROW)
		return;

	float middle = floorf((fFrame.top + fFrame.bottom) / 2);
	if (fMarked) {
		// A check mark two pixels thick in the label's inset.
		float left = fFrame.left + 5;
		for (int32 offset = 0; offset < 2; offset++) {
			menu->StrokeLine(BPoint(left, middle + offset - 1), BPoint(left + 3, middle + offset + 2));
			menu->StrokeLine(BPoint(left + 3, middle + offset + 2),
				BPoint(left + 9, middle + offset - 4));
		}
	}
	float right = fFrame.right - menu->_Padding();
	if (fSubmenu != nullptr) {
		menu->FillTriangle(BPoint(right - 4, middle - 4), BPoint(right, middle),
			BPoint(right - 4, middle + 4));
		// Moves the shortcut's right edge clear of the arrow, by the width GetContentSize
		// reserved.
		right -= kSubmenuArrow;
	}
	if (fShortcut != 0) {
		BString shortcut = ShortcutLabel();
		float width = menu->StringWidth(shortcut.String());
		// A disabled item keeps the grey set above for its shortcut too.
		if (IsEnabled())
			menu->SetHighColor(tint_color(background, B_DARKEN_4_TINT));
		menu->DrawString(shortcut.String(), BPoint(right - width, baseline));
	}
}
