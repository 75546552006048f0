#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <ScrollBar.h>
#include <View.h>

// A frame around a target view, with scroll bars along its right and bottom edges.
//
// Geometry. The scroll view is built around the target's frame as it is when the scroll view is
// made: the frame grows by B_V_SCROLL_BAR_WIDTH on the right for a vertical bar, by
// B_H_SCROLL_BAR_HEIGHT at the bottom for a horizontal one, and by the border on every side
// (B_FANCY_BORDER 2 pixels, B_PLAIN_BORDER 1, B_NO_BORDER 0). The target becomes the scroll
// view's first child, moved to (border, border); the vertical bar lies right of it as high as
// the target, the horizontal bar below it as wide as the target, and with both bars the square
// between their ends is filled with the panel colour. A target of (0, 20, 585, 421) with both
// bars and a fancy border gives a scroll view of (-2, 18, 601, 437).
//
// Resizing. The bars follow the scroll view's right and bottom edges; the target keeps its own
// resizing mode (B_FOLLOW_ALL_SIDES makes it fill the scroll view as that grows).
//
// The bars start with the range 0 to 0 (disabled) and target the target view, so that its
// ScrollBar(orientation) finds them. The fancy border is a sunken bevel with the control frame
// line inside it, the plain border that line alone; SetBorderHighlighted draws the line in the
// keyboard navigation colour, which is how lists in a scroll view show that they have the focus. The wheel over the border or the corner scrolls
// the target's bars.
class BScrollView : public BView {
public:
	// The flags given get B_WILL_DRAW and B_FRAME_EVENTS added, so that the border draws.
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = 0, bool horizontal = false, bool vertical = false,
		border_style border = B_FANCY_BORDER);
	~BScrollView() override;

	// The scroll view's own bars (null for a side without one).
	BScrollBar* ScrollBar(orientation direction) const;
	BView* Target() const { return fTarget; }

	// Keeps the outer frame: the target and the bars move in or out by the difference.
	void SetBorder(border_style border);
	border_style Border() const { return fBorder; }
	status_t SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const { return fHighlighted; }

	// --- Hooks ---
	void Draw(BRect updateRect) override;
	void FrameResized(float newWidth, float newHeight) override;
	void MessageReceived(BMessage* message) override;

	// Pixels of border on each side for a style.
	static float _BorderSize(border_style border);

private:
	void _InvalidateFrame();

	BView* fTarget;
	BScrollBar* fHorizontal { nullptr };
	BScrollBar* fVertical { nullptr };
	border_style fBorder;
	bool fHighlighted { false };
};

#endif
