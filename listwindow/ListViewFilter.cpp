// ListView's filtered view of the catalogue: which fonts the grid shows (ShownFonts.h).

#include "ListView.h"

#include "FontFilter.h"
#include "FontList.h"
#include "Glyphra.h"

#include <Locker.h>


ShownFonts*
ListView::_Shown()
{
	fontList = app != nullptr ? app->GetFontList() : nullptr;
	// A rebuilt catalogue is filtered again; its selection may now be hidden.
	if (fShown.Update(fontList) && fShown.Filter() != nullptr)
		_DropHiddenSelection();
	return &fShown;
}


const ShownFonts&
ListView::Shown()
{
	return *_Shown();
}


void
ListView::SetFilter(std::unique_ptr<FontFilter> filter)
{
	_Shown();
	fShown.SetFilter(std::move(filter));
	if (fontList == nullptr)
		return;
	_DropHiddenSelection();

	// The grid starts at the first font shown, or where the selected one shows.
	int32 selected = fShown.PositionOf(fontList->GetSelected());
	fontList->SetFirstInView(0);
	fSettingBars = true;
	UpdateScrollBar();
	_SetBarsFor(0);
	fSettingBars = false;
	CalcLeader();
	if (selected >= 0)
		_SelectAndShow(selected);
	Invalidate();
	_UpdateHelpAtPointer();
}


void
ListView::_DropHiddenSelection()
{
	if (fontList->FontAt(fontList->GetSelected()) != nullptr
		&& fShown.PositionOf(fontList->GetSelected()) < 0) {
		BAutolock lock(fontList->Locker());
		fontList->SetSelected(-1);
	}
}
