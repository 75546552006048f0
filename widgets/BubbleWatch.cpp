/*
 * A three-state machine that answers pointer samples with a step. Poll leaves WATCHING only when
 * the caller follows a LOOK_UP with Shown.
 */
#include "BubbleWatch.h"


BPoint
BubbleWatch::Placement(BPoint pointer, float width, float height, BRect screen)
{
	BPoint where(pointer.x, pointer.y + 20);
	// With a screen bottom of 767, pointer y 750 and height 20, 770 + 20 passes 764, so the top
	// becomes 770 - 44 = 726.
	if (where.y + height > screen.bottom - 3)
		where.y -= height + 24;
	if (where.x + width > screen.right)
		where.x = screen.right - width;
	return where;
}


BubbleWatch::step
BubbleWatch::Poll(BPoint point, uint32 buttons)
{
	switch (fState) {
		case WATCHING:
		{
			bool resting = fHasPrevious && point == fPrevious && buttons == 0;
			fPrevious = point;
			fHasPrevious = true;
			if (!resting) {
				fRest = 0;
				return STAY;
			}
			// The count is tested before it grows: 0 to 5 stay, 6 looks up.
			if (fRest++ > 5) {
				fRest = 0;
				return LOOK_UP;
			}
			return STAY;
		}

		case SHOWING:
			fShownPolls++;
			fPrevious = point;
			if (buttons != 0 || point != fShownAt || fShownPolls >= fLimit) {
				fState = WAITING_FOR_MOVE;
				return HIDE;
			}
			return STAY;

		case WAITING_FOR_MOVE:
			fPrevious = point;
			if (point != fShownAt) {
				fState = WATCHING;
				fRest = 0;
			}
			return STAY;
	}
	return STAY;
}


void
BubbleWatch::Shown(BPoint where, int32 textLength)
{
	fState = SHOWING;
	fShownAt = where;
	fShownPolls = 0;
	fLimit = DisplayLimit(textLength);
}


void
BubbleWatch::Reset()
{
	fState = WATCHING;
	fRest = 0;
	fHasPrevious = false;
}
