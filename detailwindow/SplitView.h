#ifndef SPLIT_VIEW_H
#define SPLIT_VIEW_H

#include <SplitPane.h>

// The detail window's splitter: a split pane with an invisible vertical bar (thickness and
// inset 0, so the panes cover it) between the font info panel (pane one) and the character grid
// (pane two). The info panel forwards presses on its grip here as B_MOUSE_DOWN messages, which
// start a drag; the alignment never flips.
//
// Limits, on top of the split pane's: the info panel keeps at least 160 pixels and is never
// wider than the view's height minus 74; the grid keeps at least 300. The window's minimum size
// follows: 460 x 271 while the bar is free, (position + 300) x (position + 111) while it is
// locked, so that a locked split keeps both panes' widths. (460 = 160 + 300 and
// 271 = 160 + 74 + 37, the split view starting 37 pixels below the window's top.) A window
// that opened smaller than that (the default detail frame is 400 x 400) is not widened: the
// panes share what it has, the info panel's 160 pixels first, until the user makes it larger.
//
// The limits rule (UpdateLimits) only changes the bar position and minSizeTwo and the window's
// size limits; the panes follow at the next layout. Update lays out first and applies the rule
// afterwards, so a resize that pushes the bar back shows from the following layout on.
class SplitView : public SplitPane {
public:
	SplitView(BRect frame, BView* one, BView* two);
	~SplitView() override;

	// Applies the rule for the movement the drag is about to make, then drags.
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override;
	// Update, then the rule for the new size; does not invalidate.
	void FrameResized(float width, float height) override;
	// The split pane's layout, then the rule.
	void Update() override;

	// The rule for the view's own size; dx is the bar movement about to be applied (0: none).
	void UpdateLimits(float dx);
	// Unlocked: when position + 74 + trunc(dx) passes trunc(height), the bar goes to
	// trunc(height) - 74 and minSizeTwo to trunc(width) - that (the bar may move left, not
	// right); otherwise minSizeTwo is 300. Then, with the window locked (nothing when it cannot
	// be), the window's minimum size as above, its maximum kept.
	void UpdateLimits(float width, float height, float dx);
	// For a window zoom to width x height: a free bar takes the position (scaled to the new
	// width by the caller); a locked one is kept at most at trunc(width) - 374, minSizeTwo then
	// 374. Then the rule for that size.
	void UpdatePos(float width, float height, int position);
	// Sets the window's minimum size, its maximum kept, with the window locked (nothing when
	// it cannot be). A window already smaller than that keeps its size: the minimum is then
	// its size, so that a limit never grows a window by itself.
	void SetWindowMinimumSize(float minWidth, float minHeight);
};

#endif
