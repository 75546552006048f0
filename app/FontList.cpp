#include "FontList.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <Locker.h>

namespace {

// Marks an entry whose record was added ready-made (AddFont).
const uint32 kNoName = 0xFFFFFFFF;

}	// namespace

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
			const char* recordFamily;
			const char* recordStyle;
			GetNames(i, &recordFamily, &recordStyle);
			if (strcmp(recordFamily, family) == 0 && strcmp(recordStyle, style) == 0) {
				selectedIndex = i;
				FontAt(i)->selected = true;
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
	fEntries.clear();
	fNames.clear();
}


void
FontList::Build()
{
	BAutolock lock(fLock);
	// One pass over the catalogue as it is now; with 10,000 fonts, asking for each family and
	// style by name took 3 to 4 ms of the start.
	const char* lastFamily = nullptr;
	uint32 familyName = kNoName;
	BPrivate::for_each_font_style([&](const char* family, size_t familyLength,
			const char* style, size_t styleLength, uint32 flags) {
		if (family != lastFamily) {
			lastFamily = family;
			familyName = _AddName(family, familyLength);
		}
		fEntries.push_back(Entry { familyName, _AddName(style, styleLength), flags });
		// The record itself is made when it is first asked for.
		AddItem(nullptr);
	});
	printf("Fonts found: %ld\n", static_cast<long>(CountFonts()));
}


uint32
FontList::_AddName(const char* name, size_t length)
{
	uint32 offset = uint32(fNames.size());
	fNames.insert(fNames.end(), name, name + length);
	fNames.push_back('\0');
	return offset;
}


fnode*
FontList::_Make(int32 index) const
{
	const Entry& entry = fEntries[size_t(index)];
	fnode* record = new fnode;
	record->frame = BRect(0, 0, -1, -1);
	memset(record->family, 0, sizeof(font_family));
	memset(record->style, 0, sizeof(font_style));
	strncpy(record->family, _Name(entry.family), sizeof(font_family) - 1);
	strncpy(record->style, _Name(entry.style), sizeof(font_style) - 1);
	BFont font;
	font.SetFamilyAndStyle(record->family, record->style);
	record->face = font.Face();
	record->familyAndStyle = font.FamilyAndStyle();
	record->fileFormat = font.FileFormat();
	record->encoding = font.Encoding();
	record->hasTunedFont = (entry.flags & B_HAS_TUNED_FONT) != 0;
	record->isFixed = (entry.flags & B_IS_FIXED) != 0;
	record->selected = index == selectedIndex;
	record->number = index;
	return record;
}


void
FontList::AddFont(fnode* record)
{
	BAutolock lock(fLock);
	fEntries.push_back(Entry { kNoName, kNoName, 0 });
	AddItem(record);
}


fnode*
FontList::FontAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	// Records are made by whichever thread asks first, under the lock; a record once made is
	// read without it.
	std::atomic_ref<void*> slot(static_cast<void**>(Items())[index]);
	if (void* record = slot.load(std::memory_order_acquire))
		return static_cast<fnode*>(record);
	BAutolock lock(const_cast<BLocker&>(fLock));
	if (void* record = slot.load(std::memory_order_relaxed))
		return static_cast<fnode*>(record);
	fnode* record = _Make(index);
	slot.store(record, std::memory_order_release);
	return record;
}


fnode*
FontList::FirstFont() const
{
	return FontAt(0);
}


fnode*
FontList::GetNext(fnode* record) const
{
	// Records not made yet are null items: null is never a record of the list.
	return FontAt(record != nullptr ? IndexOf(record) + 1 : 0);
}


bool
FontList::GetNames(int32 index, const char** family, const char** style) const
{
	if (index < 0 || index >= CountFonts())
		return false;
	const Entry& entry = fEntries[size_t(index)];
	if (entry.family == kNoName) {
		fnode* record = FontAt(index);
		*family = record->family;
		*style = record->style;
	} else {
		*family = _Name(entry.family);
		*style = _Name(entry.style);
	}
	return true;
}


fnode*
FontList::Get(font_family* family, font_style* style) const
{
	if (family == nullptr || style == nullptr)
		return nullptr;
	for (int32 i = 0; i < CountFonts(); i++) {
		const char* recordFamily;
		const char* recordStyle;
		GetNames(i, &recordFamily, &recordStyle);
		if (strncasecmp(recordFamily, *family, sizeof(font_family)) == 0
			&& strncasecmp(recordStyle, *style, sizeof(font_style)) == 0) {
			return FontAt(i);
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
