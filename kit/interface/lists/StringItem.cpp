/*
 * Measures and draws a one-line text row. Update turns the font's metrics into the item's size and
 * stores the baseline offset, which DrawItem then uses, so Update has to run before the first
 * drawing. SetText only swaps the string; the width stays the old one until the next Update.
 */
#include <StringItem.h>

#include <ControlLook.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <cmath>

using namespace BPrivate;


BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
	:
	BListItem(outlineLevel, expanded),
	fText(text != nullptr ? text : "")
{
}


BStringItem::~BStringItem()
{
}


void
BStringItem::SetText(const char* text)
{
	fText = text != nullptr ? text : "";
}


void
BStringItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	SetWidth(std::ceil(font->StringWidth(fText.String())) + 2 * kTextInset);
	SetHeight(std::ceil(height.ascent + height.descent + height.leading) + 4);
	fBaselineOffset = std::round(2 + height.ascent);
}


void
BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background = owner->LowColor();
	if (IsSelected())
		background = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	owner->SetDrawingMode(B_OP_COPY);
	// An unselected row is filled only on a complete redraw; otherwise the text goes over what is
	// there.
	if (IsSelected() || complete) {
		owner->SetHighColor(background);
		owner->FillRect(frame);
	}
	rgb_color text = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);
	if (!IsEnabled())
		text = ControlLook::LabelColor(false, background);
	// Anti-aliased text blends with the row's own background.
	owner->SetLowColor(background);
	owner->SetHighColor(text);
	owner->DrawString(fText.String(), BPoint(frame.left + kTextInset,
		frame.top + fBaselineOffset));
}
