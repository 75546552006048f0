/*
 * Implements a menu item that is just a two-tone line, with a fixed height and no width of its
 * own.
 */
#include <SeparatorItem.h>

#include <Menu.h>

#include <cmath>


BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", nullptr)
{
	// The qualified call reaches the base class, since this class's own SetEnabled does nothing.
	BMenuItem::SetEnabled(false);
}


BSeparatorItem::~BSeparatorItem()
{
}


void
BSeparatorItem::SetEnabled(bool enabled)
{
}


void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != nullptr)
		*width = 0;
	if (height != nullptr)
		*height = 9;
}


void
BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == nullptr)
		return;
	BRect frame = Frame();
	rgb_color background = menu->ViewColor();
	// Flooring puts the lines on whole pixels: a frame from 20 to 29 gives 24, so dark at 24 and
	// light at 25.
	float middle = floorf((frame.top + frame.bottom) / 2);
	menu->SetHighColor(background);
	menu->FillRect(frame);
	menu->BeginLineArray(2);
	menu->AddLine(BPoint(frame.left + 2, middle), BPoint(frame.right - 2, middle),
		tint_color(background, B_DARKEN_2_TINT));
	menu->AddLine(BPoint(frame.left + 2, middle + 1), BPoint(frame.right - 2, middle + 1),
		tint_color(background, B_LIGHTEN_2_TINT));
	menu->EndLineArray();
}
