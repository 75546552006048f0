// ListWindow's search field: opening and closing it, and filtering the grid as the user types.

#include "ListWindow.h"

#include "CharacterFilter.h"
#include "FontFilter.h"
#include "ListView.h"
#include "SearchField.h"

#include <MenuBar.h>

#include <memory>

namespace {

// The room the search field takes from the scroll view: its own height and the scroll view's
// border, which then shows below the field.
float
search_room(const SearchField* field)
{
	return field->Bounds().Height() + 1 + 2;
}

}	// namespace


void
ListWindow::_OpenSearch()
{
	if (searchField == nullptr) {
		float top = KeyMenuBar() != nullptr ? KeyMenuBar()->Frame().bottom + 1 : 0;
		searchField = new SearchField(BRect(0, top, Bounds().right, top));
		searchField->SetGrid(listView);
		AddChild(searchField);
		BView* scrollView = listView->Parent();
		float room = search_room(searchField);
		scrollView->MoveBy(0, room);
		scrollView->ResizeBy(0, -room);
		fSearchText = "";
		_UpdateSearchCount();
	}
	searchField->Focus();
}


void
ListWindow::_CloseSearch()
{
	if (searchField == nullptr)
		return;
	float room = search_room(searchField);
	RemoveChild(searchField);
	delete searchField;
	searchField = nullptr;
	fSearchText = "";

	listView->SetFilter(nullptr);
	BView* scrollView = listView->Parent();
	scrollView->MoveBy(0, -room);
	scrollView->ResizeBy(0, room);
	listView->MakeFocus(true);
}


void
ListWindow::_SearchChanged()
{
	if (searchField == nullptr || fSearchText == searchField->Text())
		return;
	fSearchText = searchField->Text();
	if (fSearchText.Length() == 0)
		listView->SetFilter(nullptr);
	else
		listView->SetFilter(std::make_unique<NameFilter>(fSearchText.String()));
	_UpdateSearchCount();
}


void
ListWindow::_UpdateSearchCount()
{
	if (searchField == nullptr)
		return;
	const ShownFonts& shown = listView->Shown();
	BString count = shown.CountText();
	if (count.Length() == 0)
		count = NameFilter("").CountText(shown.CountAll(), shown.CountAll());
	searchField->SetCountText(count.String());
}


void
ListWindow::_ShowFontsWithChar(BMessage* message)
{
	int16 code;
	if (message->FindInt16("unicode", &code) != B_OK)
		return;
	_OpenSearch();
	// The edit that emptying the field queues finds the text unchanged and leaves the filter.
	searchField->SetText("");
	fSearchText = "";
	listView->SetFilter(std::make_unique<CharacterFilter>(uint16(code)));
	_UpdateSearchCount();
	Activate(true);
}
