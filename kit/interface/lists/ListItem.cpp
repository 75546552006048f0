/*
 * Gives list items their starting outline state and a default size taken from the font and the
 * owning view's bounds.
 */
#include <ListItem.h>

#include <Font.h>
#include <View.h>

#include <cmath>


BListItem::BListItem(uint32 outlineLevel, bool expanded)
	:
	fLevel(outlineLevel),
	fExpanded(expanded)
{
}


BListItem::~BListItem()
{
}


void
BListItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	// A BRect's width is right minus left, so a view 100 pixels wide reports 99 and needs the 1.
	SetWidth(owner != nullptr ? owner->Bounds().Width() + 1 : 0);
	SetHeight(std::ceil(height.ascent + height.descent + height.leading) + 4);
}
