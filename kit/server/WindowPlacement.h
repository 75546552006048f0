#ifndef _WINDOW_PLACEMENT_H
#define _WINDOW_PLACEMENT_H

#include <Rect.h>

#include <vector>

namespace BPrivate {

// The window manager's decorations around a window's content area, in pixels on each side
// (_NET_FRAME_EXTENTS on X11: the title bar is usually the top).
struct FrameExtents {
	float left { 0 };
	float top { 0 };
	float right { 0 };
	float bottom { 0 };

	bool operator==(const FrameExtents& other) const = default;
};

// What a backend assumes of a window manager's decorations before it has seen any: rather
// more than common themes draw, so that a window placed with it keeps its title bar on screen.
constexpr FrameExtents kGuessedFrameExtents { 8, 32, 8, 8 };

// The content frame (inclusive edges, as BRect) with the decorations around it.
BRect OuterFrame(BRect content, const FrameExtents& extents);

// Whether the user can reach the window's title bar on one of the screens: at least 48 pixels
// of its width (or all of it, when narrower) and its whole height lie on one screen. Without
// decorations the top rows of the content stand in for the title bar.
bool IsTitleBarReachable(BRect content, const std::vector<BRect>& screens,
	const FrameExtents& extents);

// Where a window of that content frame should open: the frame itself while its title bar is
// reachable; otherwise the frame moved (never resized) onto the screen nearest to it, the
// decorated frame inside that screen as far as it fits, its left-top corner in the screen when
// it is larger. Without any screen the frame stays as it is.
BRect PlaceOnScreens(BRect content, const std::vector<BRect>& screens,
	const FrameExtents& extents);

}

#endif
