#ifndef _SCREEN_H
#define _SCREEN_H

#include <Rect.h>

class BWindow;

struct screen_id {
	int32 id;
};

inline bool
operator==(const screen_id& a, const screen_id& b)
{
	return a.id == b.id;
}

// The one screen there is: the display's first monitor, or the headless backend's virtual
// 1024 x 768 screen.
extern const screen_id B_MAIN_SCREEN_ID;

// A screen as the display server sees it. The frame is read each time it is asked for, so a
// BScreen kept for long follows changes of the display.
class BScreen {
public:
	// B_MAIN_SCREEN_ID gives the main screen; any other id an invalid one.
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	// The screen that shows the window; a null window gives the main screen, a window the
	// display server does not know an invalid one.
	BScreen(BWindow* window);
	~BScreen() = default;

	bool IsValid() const { return fValid; }
	// There are no other screens: B_ERROR, and the screen stays what it was.
	status_t SetToNext();
	// The screen's frame in screen coordinates, (0, 0, 1023, 767) for a 1024 x 768 screen;
	// (0, 0, -1, -1) for an invalid screen.
	BRect Frame() const;
	screen_id ID() const;

private:
	bool fValid { false };
};

#endif
