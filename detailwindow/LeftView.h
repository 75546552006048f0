#ifndef LEFT_VIEW_H
#define LEFT_VIEW_H

#include <View.h>

#include "CharInfo.h"

class BBitmap;
class CharView;
class Glyphra;
class Prefs;

// The info panel, the left pane of a detail window. At the top, 5 pixels from the edges, the
// zoom view (CharView) shows the selected character in a square box as wide as the panel less
// 10 pixels. Below it, on a grey strip 50 pixels wide, the labels "Family:", "Style:", "Type:"
// and "Fixed:" (in the plain font at size 10), and from x 55 their values (plain font), one line every 16 pixels with the first baseline
// 20 pixels below the zoom view: the family and style, the file type ("Windows True Type",
// "Windows Postscript", "OpenType" for OpenType with PostScript outlines, "Unknown" for any
// other format or a font that is not installed) and "yes" or "no" for fixed width. Texts too
// long for their column end in an ellipsis. In the lower right corner, 5 pixels from both
// edges, sits the grip ("schubknopf").
//
// The mouse. A primary press on the grip is handed to the parent (the split view) as its own
// press, which starts dragging the divider unless it is locked; a secondary press anywhere on
// the panel (the zoom view takes its own presses) locks or unlocks the divider. Until the grip
// has been drawn once, or when its picture is missing, presses are ignored.
//
// Below those four lines, the selected character (LeftViewCharacter.cpp): "Code:" (U+20AC),
// "Name:" (its Unicode name), "Block:" (its Unicode block) and "Glyphs:" (how many characters the
// font has in that block and in the whole plane). A value cut to fit shows whole in a tooltip
// while the pointer rests on its line.
//
// M_CHAR_CHANGED ("unicode", int16, taken as unsigned) shows that code point enlarged and
// describes it; the message is used up even without the field.
class LeftView : public BView {
public:
	LeftView(BRect frame);
	~LeftView() override;

	void MessageReceived(BMessage* message) override;
	// Creates the zoom view.
	void AttachedToWindow() override;
	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	// Keeps the zoom view square and redraws the panel.
	void FrameResized(float width, float height) override;

	// Takes the window's font names and the settings' detail colours into the zoom view and
	// switches it to full drawing.
	virtual void Update();

	// The text in the plain system font, cut at its end to rect's width, with its baseline
	// starting at rect's left-top corner.
	void DrawTruncString(BRect rect, const char* text);

	// The name of a file format as the panel shows it.
	static const char* FormatName(font_file_format format);

	CharView* GetCharView() const { return charView; }
	const CharInfo& GetCharInfo() const { return charInfo; }
	// The baseline of the "Code:" line; the other character lines follow 16 pixels apart.
	float CharLinesTop() const;

	// The room the four character lines take below the font's four lines.
	static constexpr float kCharLinesHeight = 64;
	// The zoom view's side for a panel of that size: the bounds' width less 10, made smaller
	// where the panel is too low for the eight lines below it (the splitter lets the panel be
	// as wide as its height less 74, which leaves room for four), but not below kMinZoomSide;
	// only a window smaller than its minimum size then cuts lines at the bottom.
	float ZoomSide(float width, float height) const;
	static constexpr float kMinZoomSide = 48;

private:
	// The grip's place: bounds inset by 5, the bitmap in the lower right corner.
	BRect _KnobFrame() const;
	// The right end of the value of the line with that baseline: the bounds' right edge, or
	// short of the grip for a line beside it.
	float _ValueRight(float baseline) const;
	void _DrawTruncString(BRect rect, const char* text, const BFont& font);
	// The character lines: labels in labelLine, values in valueLine (the first line's; the top
	// edge is the baseline), each further line one line height lower.
	void _DrawCharLines(BRect labelLine, BRect valueLine, const BFont& labelFont);
	// The tooltip for the character line under the pointer, when its value is cut.
	void _UpdateHelp(BPoint where);

	Glyphra* app { nullptr };
	Prefs* prefs { nullptr };
	CharView* charView { nullptr };
	BBitmap* knob { nullptr };
	CharInfo charInfo;
	// The text given to the tooltip helper, empty when none.
	BString fHelp;
};

#endif
