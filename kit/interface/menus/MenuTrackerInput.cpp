// The menu session's input: what the pointer and the keys do to the open menus.

#include <MenuTracker.h>

#include <Keys.h>
#include <Menu.h>
#include <Message.h>

#include <cmath>

namespace BPrivate {

namespace {

// A release this close to where the menu opened (in x and in y) ends the opening click.
constexpr float kClickSlop = 4;

}


bool
MenuTracker::_HitTest(BPoint screen, int32* levelIndex, int32* index) const
{
	for (int32 i = int32(fLevels.size()) - 1; i >= 0; i--) {
		const Level& level = fLevels[i];
		if (!level.frame.Contains(screen))
			continue;
		*levelIndex = i;
		*index = -1;
		for (int32 j = 0; j < int32(level.items.size()); j++) {
			if (level.items[j].Contains(screen))
				*index = j;
		}
		return true;
	}
	return false;
}


void
MenuTracker::_Pointer(BMessage* message)
{
	uint32 what = uint32(message->GetInt32("what", 0));
	BPoint where;
	message->FindPoint("screen_where", &where);
	if (fabsf(where.x - fOpenPoint.x) > kClickSlop || fabsf(where.y - fOpenPoint.y) > kClickSlop)
		fMovedAway = true;
	bool bar = fOpening.kind == MenuOpening::B_BAR_OPENING;
	int32 levelIndex = -1;
	int32 index = -1;
	bool hit = _HitTest(where, &levelIndex, &index);

	BPoint previous = fLastWhere;
	fLastWhere = where;
	switch (what) {
		case B_MOUSE_MOVED:
		{
			// A window that appears under a still pointer reports it: that is no move, and it
			// must not take away what the keyboard selected.
			if (where == previous)
				break;
			if (hit && index >= 0) {
				if (bar && levelIndex == 0)
					_SwitchTitle(index, false);
				else
					_Select(levelIndex, index, true);
				break;
			}
			// The pointer just left the items of the innermost menu: it loses its highlight
			// (the bar keeps its open title).
			int32 last = int32(fLevels.size()) - 1;
			if (last > 0 || !bar) {
				int32 wasLevel = -1;
				int32 wasIndex = -1;
				if (_HitTest(previous, &wasLevel, &wasIndex) && wasLevel == last && wasIndex >= 0
					&& (!hit || levelIndex == last))
					_Select(last, -1, false);
			}
			break;
		}

		case B_MOUSE_DOWN:
			fPressSeen = true;
			if (!hit || (bar && levelIndex == 0 && (index < 0 || index == fLevels[0].selected))) {
				// Outside every menu, on the bar beside the titles, or on the open title again.
				_Finish(nullptr);
				return;
			}
			if (index < 0)
				break;
			if (bar && levelIndex == 0)
				_SwitchTitle(index, false);
			else
				_Select(levelIndex, index, true);
			break;

		case B_MOUSE_UP:
		{
			// The release of the press that opened the menus only chooses after a drag.
			bool opening = !fPressSeen && !fReleaseSeen;
			fReleaseSeen = true;
			if (hit) {
				const Level& level = fLevels[levelIndex];
				bool leaf = index >= 0 && level.submenus[index] == nullptr;
				bool onTitle = bar && levelIndex == 0;
				if (leaf && level.selectable[index] && (!opening || (fMovedAway && !onTitle)))
					_Choose(levelIndex, index);
				return;
			}
			if (opening && fMovedAway && !fOpening.openAnyway)
				_Finish(nullptr);
			break;
		}
	}
}


void
MenuTracker::_Key(BMessage* message)
{
	const char* bytes = message->GetString("bytes", "");
	if (bytes[0] == '\0' || bytes[1] != '\0' || fLevels.empty())
		return;
	bool bar = fOpening.kind == MenuOpening::B_BAR_OPENING;
	int32 last = int32(fLevels.size()) - 1;
	Level& level = fLevels[last];
	int32 titleCount = bar ? int32(fLevels[0].items.size()) : 0;
	auto nextTitle = [&](int32 direction) {
		if (titleCount > 0)
			_SwitchTitle((fLevels[0].selected + direction + titleCount) % titleCount, true);
	};

	switch (bytes[0]) {
		case B_ESCAPE:
			_Finish(nullptr);
			break;
		case B_DOWN_ARROW:
		case B_UP_ARROW:
		{
			int32 direction = bytes[0] == B_DOWN_ARROW ? 1 : -1;
			if (!level.row)
				_SelectNext(last, direction);
			else if (direction > 0)
				_OpenSubmenu(last, true);
			break;
		}
		case B_RIGHT_ARROW:
			if (level.row)
				_SelectNext(last, 1);
			else if (level.selected >= 0 && level.submenus[level.selected] != nullptr)
				_OpenSubmenu(last, true);
			else
				nextTitle(1);
			break;
		case B_LEFT_ARROW:
			if (level.row)
				_SelectNext(last, -1);
			else if (last > (bar ? 1 : 0))
				_CloseFrom(last);
			else
				nextTitle(-1);
			break;
		case B_ENTER:
		case B_SPACE:
			if (level.selected < 0)
				break;
			if (level.submenus[level.selected] != nullptr)
				_OpenSubmenu(last, true);
			else if (level.selectable[level.selected])
				_Choose(last, level.selected);
			break;
	}
}

}
