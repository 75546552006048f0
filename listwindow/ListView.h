#ifndef LIST_VIEW_H
#define LIST_VIEW_H

#include "FallbackSamples.h"
#include "MultiBoxView.h"
#include "ShownFonts.h"

#include <Font.h>
#include <Point.h>

#include <memory>

class BMessage;
class FontFilter;
class FontList;
class Glyphra;
class Prefs;
struct fnode;

// The grid of font samples that fills the list window. Box i shows the font at position
// firstInView + i of the fonts shown: the whole catalogue in order, or the part a filter lets
// through (SetFilter, ListViewFilter.cpp), so that the catalogue itself never changes. Each
// box shows the sample text in that font at the settings' size, and below it the
// family and style in the plain font, in the settings' colours (a font that cannot draw the
// sample text draws letters of its own instead, FallbackSamples.h); the selected font's box is
// filled with the selection colour, boxes past the last font are grey.
//
// The view never scrolls its drawing. Its scroll view's bars choose which record comes first:
// with one column the vertical bar moves one font at a time, with several columns the
// horizontal bar moves one column (numRows fonts). Bar values start at 1. A new geometry (a
// resize, other settings) keeps the first font in view in view: it lands in the first column.
//
// The metrics (baselines, height lines, row height) come from the plain font at the sample
// size, measured once per Init, so they are the same in every box; only the fonts of the boxes
// drawn are opened. The settings are read under the model's lock.
//
// Keyboard (ListViewKeys.cpp, for the focused grid): the arrows, Page Up, Page Down, Home and
// End move the selection (see TargetOfKey; without a selection the first key picks the first
// font in view) and scroll it into view; Return posts M_OPEN_DETAILS for the selected font.
//
// Mouse (ListViewMouse.cpp): a press takes the focus and selects the font under it; a double click in the box of
// the previous press posts M_OPEN_DETAILS to the application; the secondary button opens a
// pop-up menu ("Details", "Refresh"); moving more than 3 pixels away from the press in x or y
// drags the font out as M_FONT_DRAG with "font" (the flattened record), "text/plain" (family,
// space, style) and "text/html" (<FONT FACE="family"></FONT>, with &, <, > and " in the family
// written as entities). Presses in the strip below the last whole row are ignored.
class ListView : public MultiBoxView {
public:
	ListView(BRect frame);
	~ListView() override;

	void MessageReceived(BMessage* message) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	// Keeps the tooltip helper's text for the grid that of the box under the pointer
	// (ListViewHelp.cpp): the full family and style when the box's label is cut, else none.
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	// The focused grid shows it: the scroll view's frame around it is highlighted while the
	// window is active.
	void MakeFocus(bool focus = true) override;
	void WindowActivated(bool active) override;
	void FrameResized(float width, float height) override;
	// The scroll bars move the view through here: the point is ignored, the first font in view
	// is worked out from the bars and the whole view is drawn at once.
	void ScrollTo(BPoint where) override;
	using BView::ScrollTo;
	void DrawContentBox(long index) override;

	// Re-reads the settings and recomputes the metrics, the columns, the window's size limits
	// and the scroll bars. Draws nothing itself.
	void Init();
	// Sets the catalogue's first record in view from the scroll bar.
	void CalcLeader();
	// Sets range, proportion and steps of both scroll bars from the catalogue.
	void UpdateScrollBar();
	// Shows only the fonts the filter lets through, in its order (null: all of them). The
	// selected font stays selected when it still shows, else nothing is selected. The grid
	// starts again at the first font shown, or at the selected one's column, and is drawn anew.
	void SetFilter(std::unique_ptr<FontFilter> filter);
	// The fonts the grid shows, brought up to date with the catalogue.
	const ShownFonts& Shown();
	// What the boxes drawn so far chose to show.
	const FallbackSamples& Samples() const { return fSamples; }

	// Writes the rectangle to standard error; a debugging aid.
	void PrintRect(BRect* rect);

	// Where a key moves the selection from position `current` of `count` fonts laid out in
	// columns of `rows` (ListViewKeys.cpp): -1 when the key does not move it; `current` itself
	// when the move runs into the grid's edge. Down and Up go one box on or back in the
	// grid's numbering (down the column, then on to the next one), Right and Left to the same
	// row of the next or previous column (the next column's last font when it is shorter;
	// nothing with one column), Page Down and Page Up by a screenful (rows times columns; with
	// one column, rows), Home and End to the first and the last font.
	static int32 TargetOfKey(char key, int32 current, int32 count, int32 rows, int32 columns);

	// "family style" when the label of the record's box is cut at that column width (it is
	// drawn in the plain font, 10 pixels short of the column), else empty.
	static BString FullNameIfCut(const fnode* record, float columnWidth);

	// The text/plain and text/html bytes that a drag of the record carries (no trailing NUL).
	static BString PlainTextOf(const fnode* record);
	static BString HTMLOf(const fnode* record);

private:
	// What a box needs of the settings, copied under the model's lock.
	struct BoxSettings;
	void _ReadBoxSettings(BoxSettings* settings);

	// Part of MouseDown: follows the pointer until it leaves the 3-pixel square around the
	// press (then drags the record out) or the buttons are released.
	void _TrackDrag(BPoint where, const fnode* record);
	BMessage* _MakeDragMessage(const fnode* record);
	BBitmap* _MakeDragImage(const fnode* record);
	void _ShowPopUp(BPoint where);
	// Selects the font at that position and scrolls it into view.
	void _SelectAndShow(int32 position);
	void _ShowFocus();
	// Registers the help text for the box of record `number` (-1: none) with the tooltip
	// helper, when it changes.
	void _SetHelp(int32 number, const char* text);
	void _UpdateHelp(BPoint where);
	// After the grid scrolled or changed its geometry, a text registered for a box is that of
	// the box now under the pointer.
	void _UpdateHelpAtPointer();
	// The fonts shown, after fetching the catalogue (into fontList) and following a rebuild.
	ShownFonts* _Shown();
	// Clears a selection that the filter hides.
	void _DropHiddenSelection();
	// Sets the bars so that the grid's first column (with one column, its first row) holds
	// the font at that position.
	void _SetBarsFor(int32 position);

	Glyphra* app { nullptr };
	Prefs* prefs { nullptr };
	FontList* fontList { nullptr };
	font_height plainHeight {};
	font_height sampleHeight {};
	float descentLine { 0 };
	float baseline { 0 };
	float infoBaseline { 0 };
	BPoint lastClick;
	// While Init sets the bars, their scrolling is not followed.
	bool fSettingBars { false };
	// What the grid shows of the catalogue; box i is position firstInView + i of it.
	ShownFonts fShown;
	// What each font's box draws, chosen as boxes are drawn.
	FallbackSamples fSamples;
	// The record whose full name the tooltip helper holds for the grid, and whether it holds
	// one.
	int32 fHelpNumber { -1 };
	bool fHasHelp { false };
};

#endif
