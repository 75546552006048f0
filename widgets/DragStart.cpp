/*
 * Blocks in a loop that compares the pointer with a small square around the press.
 */
#include "DragStart.h"

#include <OS.h>
#include <Rect.h>
#include <View.h>


bool
wait_for_drag_start(BView* view, BPoint where)
{
	BRect square(where.x - 3, where.y - 3, where.x + 3, where.y + 3);
	BPoint point;
	uint32 buttons;
	view->GetMouse(&point, &buttons, true);
	if (buttons == 0)
		return false;

	while (true) {
		snooze(20000);
		view->GetMouse(&point, &buttons, true);
		// Tested before the buttons, so a quick drag released between two polls still counts.
		if (!square.Contains(point))
			return true;
		if (buttons == 0)
			return false;
	}
}
