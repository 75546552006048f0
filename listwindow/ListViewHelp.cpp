// ListView's tooltips: a box whose label is cut shows the font's full family and style in the
// tooltip helper's bubble when the pointer rests over it.

#include "ListView.h"

#include "BubbleHelper.h"
#include "FontList.h"
#include "Glyphra.h"

#include <String.h>


BString
ListView::FullNameIfCut(const fnode* record, float columnWidth)
{
	BString label;
	label.SetToFormat("%s %s", record->family, record->style);
	if (be_plain_font->StringWidth(label.String()) <= columnWidth - 10)
		return BString();
	return label;
}


void
ListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	MultiBoxView::MouseMoved(where, transit, dragMessage);
	if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW || dragMessage != nullptr) {
		_SetHelp(-1, nullptr);
		return;
	}
	_UpdateHelp(where);
}


void
ListView::_UpdateHelpAtPointer()
{
	if (Window() == nullptr || !fHasHelp)
		return;
	BPoint where;
	uint32 buttons;
	GetMouse(&where, &buttons, false);
	fHelpNumber = -2;
	_UpdateHelp(where);
}


void
ListView::_UpdateHelp(BPoint where)
{
	// Boxes lie above the strip below the last whole row, left of the last column's end.
	_Shown();
	long index = -1;
	if (fontList != nullptr && where.y < numRows * rowHeight && where.x < numCols * colWidth
		&& where.x >= 0 && where.y >= 0)
		index = GetElementAt(where);
	const fnode* record = index >= 0 ? fShown.At(fontList->GetFirstInView() + int32(index))
		: nullptr;
	if (record == nullptr) {
		_SetHelp(-1, nullptr);
		return;
	}
	if (record->number == fHelpNumber)
		return;
	BString name = FullNameIfCut(record, colWidth);
	_SetHelp(record->number, name.Length() > 0 ? name.String() : nullptr);
}


void
ListView::_SetHelp(int32 number, const char* text)
{
	if (number == fHelpNumber && (text != nullptr) == fHasHelp)
		return;
	fHelpNumber = number;
	fHasHelp = text != nullptr;
	if (app != nullptr && app->bubbleHelper != nullptr)
		app->bubbleHelper->SetHelp(this, text);
}
