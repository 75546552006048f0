#ifndef BUBBLE_WATCH_H
#define BUBBLE_WATCH_H

#include <Point.h>
#include <Rect.h>

// When the tooltip helper looks for a help text and when it hides the bubble, decided one poll
// of the pointer at a time (BubbleHelper polls every 100 ms), without threads or windows.
//
// Watching: a poll whose point differs from the previous poll's, or with a button down, starts
// the rest count again; the seventh poll in a row at the same point (the pointer rested for
// about 0.7 s) asks for a look-up (LOOK_UP) and starts counting anew. When the look-up finds a
// text the helper shows it and calls Shown().
//
// Showing: the bubble is hidden (HIDE) at the first poll with a button down or with the
// pointer off the point where it was shown, or at the poll that makes max(20, text length)
// polls since it was shown (about max(2, length / 10) seconds).
//
// After hiding, polls wait until the pointer is off that point (buttons do not matter), so a
// bubble never comes back before the pointer has moved; then watching starts again.
class BubbleWatch {
public:
	enum step {
		STAY,
		LOOK_UP,
		HIDE
	};

	// The bubble of a text of that many bytes stays for this many polls at most.
	static int32 DisplayLimit(int32 textLength) { return textLength > 20 ? textLength : 20; }

	// Where the bubble's window goes (its left-top corner) for a pointer at `pointer`, all in
	// screen coordinates, with width and height as in BRect: 20 pixels below the pointer;
	// above it (its bottom 4 pixels above the pointer) when it would pass the screen's bottom
	// minus 3; pushed left to end at the screen's right edge when it would pass that. The left
	// and top edges are not tested.
	static BPoint Placement(BPoint pointer, float width, float height, BRect screen);

	step Poll(BPoint point, uint32 buttons);
	// The look-up found a text of that length and the bubble shows at `where`.
	void Shown(BPoint where, int32 textLength);
	// Back to watching (the bubble window could not be reached).
	void Reset();

	// Help that is switched off only stops the watching; a bubble on show runs its course.
	bool IsWatching() const { return fState == WATCHING; }
	bool IsShowing() const { return fState == SHOWING; }

private:
	enum state {
		WATCHING,
		SHOWING,
		WAITING_FOR_MOVE
	};

	state fState { WATCHING };
	BPoint fPrevious;
	bool fHasPrevious { false };
	int32 fRest { 0 };
	BPoint fShownAt;
	int32 fShownPolls { 0 };
	int32 fLimit { 0 };
};

#endif
