// BMenuField: a label and the box that opens a menu.

#include <MenuField.h>

#include <ControlLook.h>
#include <Menu.h>
#include <MenuItem.h>
#include <MenuTracker.h>
#include <Message.h>
#include <Window.h>

#include <cmath>

using namespace BPrivate;


// The field owns fMenuItem, and through it the menu. With a label the divider is half the width
// rounded down (155 gives 77); without one the box starts at 0.
BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags | B_WILL_DRAW),
	fLabel(label),
	fMenu(menu),
	fMenuItem(new BMenuItem(menu)),
	fDivider(label != nullptr && label[0] != '\0' ? floorf(frame.Width() / 2) : 0)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	if (menu != nullptr) {
		// Lets the menu's _DefaultTarget find this field's window.
		menu->_SetField(this);
		// A mark set before the menu had a superitem could not be passed on as a label, so it is
		// fetched here.
		if (menu->IsLabelFromMarked() && menu->FindMarked() != nullptr)
			fMenuItem->_SetLabelQuietly(menu->FindMarked()->Label());
	}
}


BMenuField::~BMenuField()
{
	delete fMenuItem;
}


void
BMenuField::SetLabel(const char* label)
{
	fLabel = label;
	_Refresh();
}


const char*
BMenuField::Label() const
{
	return fLabel.String();
}


void
BMenuField::SetDivider(float divider)
{
	fDivider = divider;
	_Refresh();
}


void
BMenuField::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	// The menu asks its superitem in IsEnabled, so it follows the field as well.
	fMenuItem->SetEnabled(enabled);
	_Refresh();
}


void
BMenuField::_Refresh()
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	if (window->IsLocked())
		Invalidate();
	else {
		BMessage refresh(B_MENU_REFRESH);
		window->PostMessage(&refresh, this);
	}
}


BRect
BMenuField::_Box() const
{
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	// 12 pixels of text give a 19-pixel box, cut off in a low view so that the last row of the
	// bounds stays free.
	float boxHeight = ceilf(height.ascent + height.descent) + 7;
	BRect box(fDivider, bounds.top, bounds.right - 1, bounds.top + boxHeight - 1);
	if (box.bottom > bounds.bottom - 1)
		box.bottom = bounds.bottom - 1;
	return box;
}


void
BMenuField::AttachedToWindow()
{
	BView::AttachedToWindow();
	BView* parent = _Parent();
	if (parent != nullptr)
		SetViewColor(parent->ViewColor());
}


void
BMenuField::Draw(BRect updateRect)
{
	rgb_color panel = ViewColor();
	BFont font;
	GetFont(&font);
	BRect box = _Box();
	// One baseline serves the label and the text in the box, so they line up.
	float baseline = ControlLook::CenteredBaseline(this, box);
	SetLowColor(panel);

	if (fLabel.Length() > 0 && fDivider > 0) {
		// Shortened in a copy; fLabel keeps the full text. Starting at 1 with fDivider - 4 pixels,
		// it ends 3 pixels before the box.
		BString label = fLabel;
		font.TruncateString(&label, B_TRUNCATE_END, fDivider - 4);
		ControlLook::DrawLabel(this, label.String(), BPoint(Bounds().left + 1, baseline),
			fEnabled, panel);
	}

	// The box: the controls' frame around a raised face, like a button that pops up a menu.
	rgb_color face = ControlLook::FaceColor(fEnabled, false);
	SetDrawingMode(B_OP_COPY);
	SetHighColor(face);
	FillRect(box.InsetByCopy(1, 1));
	SetHighColor(ControlLook::FrameColor(fEnabled, panel));
	StrokeRect(box);
	ControlLook::DrawRaisedBevel(this, box.InsetByCopy(1, 1), face, fEnabled);

	// The menu's label, and an arrow that says the box pops up.
	float arrowLeft = box.right - 13;
	BString shown = fMenuItem->Label();
	// For a box from 100 to 198 the arrow starts at 185 and the text gets 77 pixels from 105 on,
	// ending 3 before the arrow.
	font.TruncateString(&shown, B_TRUNCATE_END, arrowLeft - box.left - 8);
	SetLowColor(face);
	ControlLook::DrawLabel(this, shown.String(), BPoint(box.left + 5, baseline), fEnabled, face);
	SetDrawingMode(B_OP_COPY);
	SetHighColor(ControlLook::LabelColor(fEnabled, face));
	float middle = floorf((box.top + box.bottom) / 2);
	FillTriangle(BPoint(arrowLeft, middle - 2), BPoint(arrowLeft + 7, middle - 2),
		BPoint(arrowLeft + 3.5f, middle + 2));

	if (IsFocus() && Window() != nullptr && Window()->IsActive()) {
		float width = font.StringWidth(shown.String());
		ControlLook::DrawFocusLine(this, box.left + 5, box.left + 5 + width, baseline + 2);
	}
}


void
BMenuField::MouseDown(BPoint where)
{
	if (fEnabled && _Box().Contains(where))
		_Open(false);
}


void
BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	// On a disabled field these keys go to BView like any other.
	if (numBytes == 1 && fEnabled) {
		switch (bytes[0]) {
			case B_SPACE:
			case B_ENTER:
			case B_DOWN_ARROW:
			case B_UP_ARROW:
				_Open(true);
				return;
		}
	}
	BView::KeyDown(bytes, numBytes);
}


void
BMenuField::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	// Comes after the base call, because Draw reads IsFocus() for the focus line.
	Invalidate();
}


void
BMenuField::_Open(bool byKeyboard)
{
	// fEnabled is not tested here; MouseDown and KeyDown do that before they call.
	if (fMenu == nullptr || Window() == nullptr)
		return;
	BRect box = _Box();
	MenuOpening opening;
	opening.kind = MenuOpening::B_FIELD_OPENING;
	opening.menu = fMenu;
	opening.where = ConvertToScreen(BPoint(box.left, box.bottom + 1));
	opening.owner = BMessenger(this);
	opening.defaultTarget = BMessenger(nullptr, Window());
	opening.byKeyboard = byKeyboard;
	BPoint pointer;
	uint32 buttons;
	GetMouse(&pointer, &buttons, false);
	opening.pressPoint = ConvertToScreen(pointer);
	MenuTracker::Open(opening);
}


void
BMenuField::_InvokeChosen(BMenuItem* item)
{
	// fMenuItem is in no menu, so the climb to the root ends at fMenu. An item taken out, or moved
	// to another menu, since it was chosen is ignored.
	if (item->Menu() == nullptr || item->Menu()->_Root() != fMenu)
		return;
	if (item->Menu()->IsRadioMode())
		item->SetMarked(true);
	item->Invoke();
}


void
BMenuField::MessageReceived(BMessage* message)
{
	switch (message->what) {
		// Posted by _Refresh. The field is a plain BView, so it does not inherit BMenu's handling
		// of this message.
		case B_MENU_REFRESH:
			Invalidate();
			break;
		case B_MENU_CHOSEN:
		{
			void* item = nullptr;
			if (message->FindPointer("item", &item) == B_OK && item != nullptr)
				_InvokeChosen(static_cast<BMenuItem*>(item));
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}
