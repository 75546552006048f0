#ifndef SPLIT_PANE_H
#define SPLIT_PANE_H

#include <Message.h>
#include <Point.h>
#include <View.h>

// The 'what' of the message that carries a split pane's whole configuration (GetState,
// SetState, and MessageReceived for a posted one).
enum {
	SPLIT_PANE_STATE = 'spst'
};

// A container of two views, the panes, with a bar between them that the user drags. With a
// vertical bar (alignment B_VERTICAL, 1) pane one sits left of pane two; with a horizontal bar
// (B_HORIZONTAL, 0, and any other value) pane one sits above pane two.
//
// Geometry. The bar position p is the offset of the bar's first pixel column (row) from the
// container's left (top) edge; t is the bar's thickness and i the inset, the margin between the
// container's edges and the panes. With W and H the bounds' width and height (right - left,
// bottom - top) and D = W for a vertical bar, H otherwise, a layout (Update) gives:
//   vertical:   pane one (i, i, p, H - i),     pane two (p + t, i, W - i, H - i)
//   horizontal: pane one (i, i, W - i, p - i), pane two (i, p + t, W - i, H - i)
// and keeps p between minSizeOne and D - t - minSizeTwo (minSizeOne wins when both cannot
// hold), unless the bar is locked. Each layout also sets the panes' resizing modes: pane two
// follows all sides, pane one the left and top-bottom (vertical bar) or left-right and top
// (horizontal bar), so that a resize between two layouts keeps pane one's size.
//
// The mouse. A primary press on the container (the bar or the inset border; presses on the
// panes go to the panes, which may forward them here as B_MOUSE_DOWN messages) starts a drag
// unless the bar is locked: the bar follows the pointer by whole pixels until the button is
// released. A secondary press flips the orientation unless the alignment is locked.
//
// The state message (SPLIT_PANE_STATE) holds, in this order: "onedetachable", "twodetachable"
// (bool), "align", "pos", "thick", "jump", "pad", "minsizeone", "minsizetwo" (int32),
// "poslock", "alignlock" (bool). The detachable flags and the jump are only stored and reported.
//
// Setters store their value; those that change the geometry (alignment, position, thickness,
// inset) lay out again once the container is attached and invalidate it, SetJump lays out
// without invalidating, the others take effect at the next layout. Runs in the window's thread;
// Update and MouseDown take the window lock themselves, which nests with the caller's.
class SplitPane : public BView {
public:
	// The bar starts at half the frame's width; one and two become children (either may be
	// null). Nothing is laid out before the container is attached.
	SplitPane(BRect frame, BView* one, BView* two, uint32 resizingMode);
	~SplitPane() override;

	void MessageReceived(BMessage* message) override;
	// Takes over the parent's view colour and lays the panes out.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override;
	void FrameResized(float width, float height) override;

	// Lays the panes out as the geometry above says; does not redraw the bar.
	virtual void Update();

	// A new message (the caller's) with the whole configuration.
	BMessage* GetState() const;
	// Takes every field the message has; missing integers stay, missing flags become false.
	void SetState(BMessage* state);

	// Puts a view in place of pane one (two): the old pane leaves the container (it is not
	// deleted), the new one is added. No layout: call Update for one.
	void AddChildOne(BView* view);
	void AddChildTwo(BView* view);

	void SetAlignment(uint32 alignment);
	void SetBarPosition(int32 position);
	void SetBarThickness(int32 thickness);
	void SetViewInsetBy(int32 inset);
	void SetJump(int32 jump);
	void SetViewOneDetachable(bool detachable) { viewOneDetachable = detachable; }
	void SetViewTwoDetachable(bool detachable) { viewTwoDetachable = detachable; }
	void SetMinSizeOne(int32 size) { minSizeOne = size; }
	void SetMinSizeTwo(int32 size) { minSizeTwo = size; }
	void SetBarLocked(bool locked) { barLocked = locked; }
	void SetBarAlignmentLocked(bool locked) { alignmentLocked = locked; }
	// Editing is always allowed; the setter does nothing.
	void SetEditable(bool editable) {}

	uint32 GetAlignment() const { return alignment; }
	int32 GetBarPosition() const { return barPosition; }
	int32 GetBarThickness() const { return barThickness; }
	int32 GetJump() const { return jump; }
	int32 GetViewInsetBy() const { return viewInset; }
	int32 GetMinSizeOne() const { return minSizeOne; }
	int32 GetMinSizeTwo() const { return minSizeTwo; }
	bool IsViewOneDetachable() const { return viewOneDetachable; }
	bool IsViewTwoDetachable() const { return viewTwoDetachable; }
	bool IsBarLocked() const { return barLocked; }
	bool IsBarAlignmentLocked() const { return alignmentLocked; }
	bool HasViewOne() const { return viewOne != nullptr; }
	bool HasViewTwo() const { return viewTwo != nullptr; }
	bool IsEditable() const { return true; }

protected:
	// Subclasses that add rules of their own (SplitView) change the fields directly where a
	// setter would lay out again.

	// The pointer at the previous event of a drag, in the container's coordinates.
	BPoint lastPoint { 0, 0 };
	BView* viewOne;
	BView* viewTwo;
	int32 barPosition;
	bool viewOneDetachable { false };
	bool viewTwoDetachable { false };
	uint32 alignment { B_VERTICAL };
	int32 barThickness { 10 };
	int32 jump { 1 };
	int32 viewInset { 3 };
	bool barLocked { false };
	bool alignmentLocked { false };
	bool dragging { false };
	bool attached { false };
	int32 minSizeOne { 0 };
	int32 minSizeTwo { 0 };

private:
	// D of the geometry: the bounds' extent across the bar.
	float _Extent() const;
	// The colour the bar's face and the inset border show: the parent's view colour.
	rgb_color _FaceColor() const;
};

#endif
