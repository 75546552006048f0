#ifndef SEARCH_FIELD_H
#define SEARCH_FIELD_H

#include <View.h>

class BStringView;

namespace SearchFieldPrivate {
class SearchText;
}

// Messages of the find bar to the list window.
enum {
	// "Find…" (Ctrl+F): opens the search field, or gives it the keys again.
	M_FIND = 'Find',
	// The text changed: sent for every edit, keystroke by keystroke.
	M_FIND_CHANGED = 'FndC',
	// Escape in the field: clear and close it.
	M_FIND_CLOSE = 'FndX',
};

// The bar that the list window opens above its grid to find fonts by name: "Find:", a one-line
// text field and, right of it, how many fonts show ("12 of 2,581 fonts"). It follows the
// window's width.
//
// Keys in the field: text edits as in any text view, each edit sending M_FIND_CHANGED to the
// window; Escape sends M_FIND_CLOSE; Up, Down, Page Up, Page Down and Return go on to the
// grid given to SetGrid (as B_KEY_DOWN messages to it), so that the user can pick a result
// and open it without leaving the field. Left, Right, Home and End move the caret.
class SearchField : public BView {
public:
	// The frame's height is made PreferredHeight().
	explicit SearchField(BRect frame);
	~SearchField() override;

	void Draw(BRect updateRect) override;

	const char* Text() const;
	void SetText(const char* text);
	void SetCountText(const char* text);
	const char* CountText() const;
	// The view that gets the keys for moving through the results (not owned).
	void SetGrid(BView* grid);

	// Gives the text field the keys, with all its text selected.
	void Focus();
	// True while the text field has the keys.
	bool HasFocus() const;

	// The bar's height: a line of the plain font in its frame, with a margin above and below.
	static float PreferredHeight();

private:
	friend class SearchFieldPrivate::SearchText;

	BRect _FieldFrame() const;

	SearchFieldPrivate::SearchText* fText { nullptr };
	BStringView* fCount { nullptr };
	BView* fGrid { nullptr };
};

#endif
