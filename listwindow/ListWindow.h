#ifndef LIST_WINDOW_H
#define LIST_WINDOW_H

#include <String.h>
#include <Window.h>

class ListView;
class SearchField;

// The main window: a menu bar ("File", "Edit", "View") over the font grid in a scroll view with
// both bars. It rebuilds the catalogue on M_REFRESH, re-reads the settings on M_LIST_UPDATE,
// shows the about box on B_ABOUT_REQUESTED, and reports its frame to the application
// (M_LIST_CLOSED with "rect") when it closes, which it always agrees to. "Quit", "Preferences…"
// and "Details…" go straight to the application; the two print items are disabled.
//
// Finding fonts (ListWindowFind.cpp): "Find…" in the Edit menu (Ctrl+F, M_FIND) opens a search
// field between the menu bar and the grid, or gives it the keys again. Each edit filters the
// grid to the fonts whose name holds the text (NameFilter); the field shows "N of M fonts".
// Escape there clears the filter and closes the field; the grid then takes the keys.
// M_SHOW_FONTS_WITH_CHAR ("unicode", from a detail window through the application) opens the
// field empty and filters the grid to the fonts with a glyph for that character
// (CharacterFilter, "U+20AC: 1,204 of 2,581 fonts"), and brings the window to the front; an
// edit in the field then filters by name again.
class ListWindow : public BWindow {
public:
	ListWindow(BRect frame);
	~ListWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// Sets the scroll bars for the catalogue before the window first shows.
	void Show() override;

	ListView* GetListView() const { return listView; }
	// The search field while it is open, else null.
	SearchField* GetSearchField() const { return searchField; }

private:
	// Ctrl+C: the selected font's family and style on the clipboard as text, with the HTML
	// fragment a drag carries.
	void _CopySelectedFont();
	void _OpenSearch();
	void _CloseSearch();
	void _SearchChanged();
	void _UpdateSearchCount();
	void _ShowFontsWithChar(BMessage* message);

	ListView* listView { nullptr };
	SearchField* searchField { nullptr };
	// The text the grid was last filtered by, so that edits queued up filter once.
	BString fSearchText;
};

#endif
