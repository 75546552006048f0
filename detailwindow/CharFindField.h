#ifndef CHAR_FIND_FIELD_H
#define CHAR_FIND_FIELD_H

#include "SearchField.h"

#include <vector>

class CharSetView;

// The detail window's bar for finding a character (Ctrl+F): "Find:", a one-line field and how
// the matches stand ("2 of 14", "No match"). What the user types is looked up as a name
// fragment ("euro"), a character typed or pasted ("€") or a code point ("U+20AC", "20ac",
// "#8364") with CharacterSearch; each edit selects the best match in the grid, which shows its
// page. Return selects the next match and Shift+Return the previous one, both wrapping; Up,
// Down, Page Up and Page Down go on to the grid. Escape posts M_FIND_CLOSE to the window,
// which closes the bar.
//
// The window posts M_FIND_CHANGED (from the field, on every edit) on to Search().
class CharFindField : public SearchField {
public:
	CharFindField(BRect frame, CharSetView* grid);

	// The keys the field hands on: Return, Shift+Return and the grid's moves.
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Looks the text up again and selects the best match.
	void Search();
	// The next (1) or the previous (-1) match, wrapping.
	void Step(int direction);

	const std::vector<uint16>& Matches() const { return fMatches; }
	// The position of the selected match in Matches(); -1 with none.
	int32 Current() const { return fCurrent; }

private:
	void _Select();

	CharSetView* fGrid;
	std::vector<uint16> fMatches;
	int32 fCurrent { -1 };
};

#endif
