#include <WindowPlacement.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace BPrivate {

namespace {

// The title bar's width that must be on a screen for the user to grab it.
constexpr float kReachableWidth = 48;
// The rows of a window without decorations that stand in for a title bar.
constexpr float kUndecoratedGrip = 8;


// The squared distance between two rectangles: 0 when they overlap.
float
Distance2(BRect a, BRect b)
{
	float dx = std::max({ 0.0f, b.left - a.right, a.left - b.right });
	float dy = std::max({ 0.0f, b.top - a.bottom, a.top - b.bottom });
	return dx * dx + dy * dy;
}


// Moves the span [start, end] into [low, high] as far as it fits; a longer span starts at low.
float
Shift(float start, float end, float low, float high)
{
	if (end - start > high - low)
		return low - start;
	if (start < low)
		return low - start;
	if (end > high)
		return high - end;
	return 0;
}

}


BRect
OuterFrame(BRect content, const FrameExtents& extents)
{
	return BRect(content.left - extents.left, content.top - extents.top,
		content.right + extents.right, content.bottom + extents.bottom);
}


bool
IsTitleBarReachable(BRect content, const std::vector<BRect>& screens,
	const FrameExtents& extents)
{
	BRect outer = OuterFrame(content, extents);
	BRect titleBar(outer.left, outer.top, outer.right,
		extents.top > 0 ? content.top - 1 : content.top + kUndecoratedGrip - 1);
	float needed = std::min(kReachableWidth, titleBar.Width() + 1);
	for (const BRect& screen : screens) {
		BRect onScreen = titleBar & screen;
		if (onScreen.IsValid() && onScreen.Height() == titleBar.Height()
			&& onScreen.Width() + 1 >= needed)
			return true;
	}
	return false;
}


BRect
PlaceOnScreens(BRect content, const std::vector<BRect>& screens, const FrameExtents& extents)
{
	if (screens.empty() || IsTitleBarReachable(content, screens, extents))
		return content;
	BRect outer = OuterFrame(content, extents);
	const BRect* nearest = nullptr;
	float best = std::numeric_limits<float>::infinity();
	for (const BRect& screen : screens) {
		float distance = Distance2(outer, screen);
		if (distance < best) {
			best = distance;
			nearest = &screen;
		}
	}
	BRect placed = content;
	placed.OffsetBy(Shift(outer.left, outer.right, nearest->left, nearest->right),
		Shift(outer.top, outer.bottom, nearest->top, nearest->bottom));
	return placed;
}

}
