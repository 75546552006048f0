// BMenuBar: the titles in a window, opening their menus, the bar's bevel.

#include <MenuBar.h>

#include <MenuItem.h>
#include <MenuTracker.h>
#include <Message.h>
#include <Window.h>

using namespace BPrivate;


BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(name, layout),
	fResizeToFit(resizeToFit)
{
	// BMenu starts with an empty frame at the top left, so the bar's frame and resizing mode are
	// applied afterwards.
	SetResizingMode(resizingMode);
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
}


BMenuBar::~BMenuBar()
{
}


BRect
BMenuBar::_ItemArea() const
{
	// A lit line at the top and left, two dark ones at the bottom.
	BRect bounds = Bounds();
	return BRect(bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 2);
}


void
BMenuBar::GetPreferredSize(float* width, float* height)
{
	// The base measures with the bar's own _ItemArea: 1 pixel left, right and above, 2 below.
	// Titles 19 pixels high give 19 + 3 - 1 = 21.
	BMenu::GetPreferredSize(width, height);
}


void
BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	if (fResizeToFit) {
		float width;
		float height;
		GetPreferredSize(&width, &height);
		BView* parent = _Parent();
		// Taking off the bar's left makes it end at the parent's right edge: 399 - 10 = 389 for a
		// bar at 10. A column keeps its preferred width.
		if (Layout() == B_ITEMS_IN_ROW && parent != nullptr)
			width = parent->Bounds().Width() - Frame().left;
		ResizeTo(width, height);
	}
	if (Window()->KeyMenuBar() == nullptr)
		Window()->SetKeyMenuBar(this);
}


void
BMenuBar::DetachedFromWindow()
{
	// Otherwise the window would go on pointing at a bar that has left it.
	if (Window() != nullptr && Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(nullptr);
	BMenu::DetachedFromWindow();
}


void
BMenuBar::_DrawBackground(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color background = ViewColor();
	BeginLineArray(4);
	AddLine(bounds.LeftTop(), bounds.RightTop(), tint_color(background, B_LIGHTEN_2_TINT));
	AddLine(bounds.LeftTop(), bounds.LeftBottom(), tint_color(background, B_LIGHTEN_2_TINT));
	// These two rows are the 2 pixels _ItemArea leaves at the bottom. They come after the left
	// line and cover its lower end.
	AddLine(BPoint(bounds.left, bounds.bottom - 1), BPoint(bounds.right, bounds.bottom - 1),
		tint_color(background, B_DARKEN_1_TINT));
	AddLine(bounds.LeftBottom(), bounds.RightBottom(), tint_color(background, B_DARKEN_4_TINT));
	EndLineArray();
}


void
BMenuBar::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	int32 index = _ItemAt(where);
	if (index >= 0)
		_Open(index, false);
}


void
BMenuBar::_Open(int32 index, bool byKeyboard)
{
	if (Window() == nullptr || index < 0 || index >= CountItems())
		return;
	// Items may have changed since the last Draw, and the title frames below must be current.
	_Layout();
	MenuOpening opening;
	opening.kind = MenuOpening::B_BAR_OPENING;
	opening.menu = this;
	opening.owner = BMessenger(this);
	opening.defaultTarget = BMessenger(nullptr, Window());
	opening.byKeyboard = byKeyboard;
	opening.title = index;
	opening.barFrame = ConvertToScreen(Bounds());
	// The four lists run in parallel: entry i of each describes item i, and opening.title indexes
	// them. Disabled titles and separators are included so that the numbers match.
	for (int32 i = 0; BMenuItem* item = ItemAt(i); i++) {
		opening.items.push_back(item);
		opening.titles.push_back(ConvertToScreen(item->Frame()));
		opening.submenus.push_back(item->Submenu());
		opening.enabled.push_back(item->IsEnabled() && !item->_IsSeparator());
	}
	BPoint pointer;
	uint32 buttons;
	GetMouse(&pointer, &buttons, false);
	opening.pressPoint = ConvertToScreen(pointer);
	MenuTracker::Open(opening);
}


void
BMenuBar::_InvokeChosen(BMenuItem* item)
{
	// The item may have left the bar while its message was on the way.
	BMenu* menu = item->Menu();
	bool found = false;
	// Climbs from the item's menu to the top. An item in no menu has a null Menu(), so the loop
	// finds nothing.
	for (BMenu* walk = menu; walk != nullptr; walk = walk->Supermenu())
		found |= walk == this;
	if (!found)
		return;
	if (menu->IsRadioMode())
		item->SetMarked(true);
	item->Invoke();
}


void
BMenuBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_MENU_BAR_SELECT:
			// A message without an index clears the highlight.
			_Select(message->GetInt32("index", -1));
			break;
		case B_MENU_CHOSEN:
		{
			void* item = nullptr;
			if (message->FindPointer("item", &item) == B_OK && item != nullptr)
				_InvokeChosen(static_cast<BMenuItem*>(item));
			break;
		}
		default:
			BMenu::MessageReceived(message);
			break;
	}
}
