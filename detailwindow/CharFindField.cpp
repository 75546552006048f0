/*
 * Turns the text of a find field into a list of matching characters and shows one of them in the
 * grid. Search() fills the list and Step() moves through it; both end in _Select(), which updates
 * the count text and the grid. fCurrent is -1 exactly while the list is empty.
 */
#include "CharFindField.h"

#include "CharSetView.h"
#include "CharacterSearch.h"
#include "FontFilter.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <String.h>
#include <Window.h>


CharFindField::CharFindField(BRect frame, CharSetView* grid)
	:
	SearchField(frame),
	fGrid(grid)
{
	SetResizingMode(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	// The field hands its moving keys here; what the grid should have goes on to it.
	SetGrid(this);
}


void
CharFindField::KeyDown(const char* bytes, int32 numBytes)
{
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	if (numBytes == 1 && bytes[0] == B_RETURN) {
		int32 modifiers = 0;
		if (current != nullptr)
			current->FindInt32("modifiers", &modifiers);
		Step((modifiers & B_SHIFT_KEY) != 0 ? -1 : 1);
		return;
	}
	if (current != nullptr && fGrid != nullptr && current->what == B_KEY_DOWN) {
		// Posted as the whole message, so the grid handles the key later, as its own key event.
		Window()->PostMessage(current, fGrid);
		return;
	}
	SearchField::KeyDown(bytes, numBytes);
}


void
CharFindField::Search()
{
	fMatches = CharacterSearch::Find(Text());
	fCurrent = fMatches.empty() ? -1 : 0;
	_Select();
}


void
CharFindField::Step(int direction)
{
	if (fMatches.empty())
		return;
	int32 count = int32(fMatches.size());
	// The remainder of a negative number is negative in C++, hence the added count: with 14
	// matches, -1 from 0 becomes 13.
	fCurrent = ((fCurrent + direction) % count + count) % count;
	_Select();
}


void
CharFindField::_Select()
{
	BString count;
	if (fCurrent >= 0) {
		count.SetToFormat("%s of %s", FontFilter::FormatCount(fCurrent + 1).String(),
			FontFilter::FormatCount(int32(fMatches.size())).String());
		if (fGrid != nullptr)
			fGrid->SetCharPos(fMatches[size_t(fCurrent)]);
	} else if (Text()[0] != '\0')
		count = "No match";
	SetCountText(count.String());
}
