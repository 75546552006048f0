#include "FontList.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include <Locker.h>

FontList::FontList()
	:
	BList(count_font_families() > 0 ? count_font_families() : 1)
{
	Init(true);
	selectedIndex = -1;
	firstInView = 0;
}


FontList::~FontList()
{
	Empty();
}


bool
FontList::Init(bool force)
{
	BAutolock lock(fLock);
	if (!force && !update_font_families(false))
		return false;

	// Remember the selected font by name, so that the mark follows it into the new list.
	font_family family = {};
	font_style style = {};
	fnode* selected = FontAt(selectedIndex);
	if (selected != nullptr) {
		memcpy(family, selected->family, sizeof(family));
		memcpy(style, selected->style, sizeof(style));
	}

	Empty();
	update_font_families(true);
	Build();
	builds++;

	selectedIndex = -1;
	if (selected != nullptr) {
		for (int32 i = 0; i < CountFonts(); i++) {
			fnode* record = FontAt(i);
			if (strcmp(record->family, family) == 0 && strcmp(record->style, style) == 0) {
				record->selected = true;
				selectedIndex = i;
				break;
			}
		}
	}
	return true;
}


void
FontList::Empty()
{
	BAutolock lock(fLock);
	for (int32 i = CountItems() - 1; i >= 0; i--)
		delete static_cast<fnode*>(RemoveItem(i));
}


void
FontList::Build()
{
	BAutolock lock(fLock);
	BFont font;
	int32 families = count_font_families();
	for (int32 f = 0; f < families; f++) {
		font_family family;
		uint32 flags = 0;
		if (get_font_family(f, &family, &flags) != B_OK)
			continue;
		int32 styles = count_font_styles(family);
		for (int32 s = 0; s < styles; s++) {
			font_style style;
			if (get_font_style(family, s, &style, &flags) != B_OK)
				continue;
			fnode* record = new fnode;
			record->frame = BRect(0, 0, -1, -1);
			font.SetFamilyAndStyle(family, style);
			memcpy(record->family, family, sizeof(font_family));
			memcpy(record->style, style, sizeof(font_style));
			record->face = font.Face();
			record->familyAndStyle = font.FamilyAndStyle();
			record->fileFormat = font.FileFormat();
			record->encoding = font.Encoding();
			record->hasTunedFont = (flags & B_HAS_TUNED_FONT) != 0;
			record->isFixed = (flags & B_IS_FIXED) != 0;
			record->selected = false;
			record->number = CountFonts();
			AddFont(record);
		}
	}
	printf("Fonts found: %ld\n", static_cast<long>(CountFonts()));
}


void
FontList::AddFont(fnode* record)
{
	AddItem(record);
}


fnode*
FontList::FontAt(int32 index) const
{
	return static_cast<fnode*>(ItemAt(index));
}


fnode*
FontList::FirstFont() const
{
	return FontAt(0);
}


fnode*
FontList::GetNext(fnode* record) const
{
	return FontAt(IndexOf(record) + 1);
}


fnode*
FontList::Get(font_family* family, font_style* style) const
{
	if (family == nullptr || style == nullptr)
		return nullptr;
	for (int32 i = 0; i < CountFonts(); i++) {
		fnode* record = FontAt(i);
		if (strncasecmp(record->family, *family, sizeof(font_family)) == 0
			&& strncasecmp(record->style, *style, sizeof(font_style)) == 0) {
			return record;
		}
	}
	return nullptr;
}


void
FontList::SetFirstInView(int32 index)
{
	firstInView = index > CountFonts() ? CountFonts() : index;
}


void
FontList::SetSelected(int32 index)
{
	if (index == selectedIndex)
		return;
	if (fnode* old = FontAt(selectedIndex))
		old->selected = false;
	if (fnode* record = FontAt(index))
		record->selected = true;
	selectedIndex = index;
}
