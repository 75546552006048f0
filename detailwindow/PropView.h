#ifndef PROP_VIEW_H
#define PROP_VIEW_H

#include <View.h>

class CharSetView;
class Glyphra;
class LeftView;
class Prefs;
class SplitView;
class TopView;

// The single top view of a detail window. It builds the panes when the window adds it: the
// page bar (TopView) as a band 37 pixels high across the top, and below it the split view with
// the info panel (LeftView) on the left and the character grid (CharSetView) on the right, the
// divider at the stored split position. It draws nothing itself; its light grey view colour
// (216, 216, 216) is taken over by the panes, so the window shows it around the boxes. The
// window's minimum size is 460 x 271.
//
// Routing. The panes talk only through this view: M_CHAR_CHANGED from the grid is posted on to
// the info panel and then to the page bar; M_PREV_PAGE and M_NEXT_PAGE from the page bar's
// buttons to the grid. Posting (not calling) lets each pane handle the news in a later turn of
// the window's loop, in the order posted. Drops of plain data are taken without effect; font
// drops go on to the window.
//
// Until the first Update the grid and the zoom view draw only empty frames.
//
// Threads: everything runs with the window locked; Update takes the lock itself, so that the
// application may call it from its own thread.
class PropView : public BView {
public:
	PropView(BRect frame);
	~PropView() override;

	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;

	// Takes the window's font names and the settings' detail colours into every pane and
	// switches them to full drawing.
	virtual void Update();

	// Selects the code point in the grid, which reports it to the other panes. Nothing before
	// the panes exist.
	void SetCharPos(unsigned short code);
	int GetSliderPos() const;
	// Moves the divider unless it is locked and force is false.
	void SetSliderPos(int position, bool force);
	bool IsSliderPosLocked() const;
	void LockSliderPos(bool locked);
	// Called just before the window zooms to width x height: the divider keeps its share of
	// the window's width (unless it is locked, SplitView.h).
	void Zoom(float width, float height);

	TopView* GetTopView() const { return topView; }
	LeftView* GetLeftView() const { return leftView; }
	CharSetView* GetCharSetView() const { return charSetView; }
	SplitView* GetSplitView() const { return splitView; }

	// The view colour the panes take over.
	static constexpr rgb_color kBackgroundColor = { 216, 216, 216, 0 };
	// Height of the page bar.
	static constexpr float kTopHeight = 37;

private:
	// The settings' detail colours into the grid.
	void _ApplyGridColors();

	Glyphra* app { nullptr };
	Prefs* prefs { nullptr };
	TopView* topView { nullptr };
	LeftView* leftView { nullptr };
	CharSetView* charSetView { nullptr };
	SplitView* splitView { nullptr };
};

#endif
