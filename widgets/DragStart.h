#ifndef DRAG_START_H
#define DRAG_START_H

#include <Point.h>

class BView;

// Follows a press from a view's MouseDown until it turns into a drag or ends, polling the
// pointer every 20 ms in the window's thread (the window handles no other message meanwhile).
// True once the pointer lies outside the square of 3 pixels around `where` (view coordinates)
// while a button is held, or in the same poll as the release; false when every button is up
// first, also when none is held at the call.
bool wait_for_drag_start(BView* view, BPoint where);

#endif
