#ifndef CHAR_SET_VIEW_H
#define CHAR_SET_VIEW_H

#include <Control.h>
#include <Font.h>

#include <bitset>
#include <vector>

class CharList;
struct cnode;

// The character grid of a detail window: one page of 256 code points of a font as 16 x 16
// boxes, and the selected code point, which the mouse, the keys and the wheel move.
//
// Pages. The page on show is always the high byte of the selection; box (row, column) holds
// page * 256 + row * 16 + column. Every move wraps around the 65,536 code points.
//
// Geometry. R is the bounds inset by the padding on every side; a box is one sixteenth of R's
// width and height, kept fractional, and neighbouring boxes share their edge lines.
//
// Drawing. Each box is filled (the background colour; the selected box in the selection colour
// while the grid has the focus, grey without it) and outlined; it shows its character centred
// when the font has a glyph for it. A character is clipped to the inside of its box, so a glyph
// larger than its box never paints over the outline or the neighbours. Until SetDrawMode(true)
// the grid draws only the margins and one framed area. A family and style that are not
// installed draw every box empty: no other font stands in for them.
//
// Reports. Every SetCharPos (directly, or through the mouse, keys, wheel and page messages)
// sends M_CHAR_CHANGED with "unicode" (int16, the selected code point; upper-half code points
// arrive negative, receivers take the 16 bits as unsigned) through the control's invocation.
// The selected character can be dragged out as M_CHAR_DRAG with its UTF-8 bytes in
// "text/plain" (B_MIME_TYPE, no NUL).
//
// Messages received: M_PREV_PAGE and M_NEXT_PAGE (the neighbouring page, same row and column),
// B_MOUSE_WHEEL_CHANGED ("be:wheel_delta_y" truncated toward zero, in pages; positive goes to
// later pages).
//
// Rendering ahead. After drawing a page the grid renders the glyphs of the next and the
// previous page, kRowsAhead rows of 16 per message to itself and several threads at once, so
// that they wait in the kit's glyph cache when the user turns the page. It runs in the
// window's thread between other messages and draws any pending update before each step, so
// input is never held up by more than one step (about a row's worth of one thread's work).
// A page that was not rendered ahead has all its glyphs rendered together before its boxes
// are drawn.
//
// Setters store their value only; the caller invalidates the view.
class CharSetView : public BControl {
public:
	// Takes the model message; the names are copied (at most 63 bytes each).
	CharSetView(BRect frame, const char* family, const char* style, BMessage* message);
	~CharSetView() override;

	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;
	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float width, float height) override;
	void MakeFocus(bool focus = true) override;
	// Stores the low 16 bits as the selection when the value differs; no redraw, no report.
	void SetValue(int32 value) override;
	// The selected code point.
	virtual int32 Value() const { return charPos; }

	// Draws one box: fill, outline and (when the font has it) the character.
	void DrawCharBox(unsigned short code, bool selected);
	// The box of the low byte of code on the page shown.
	BRect GetCharRect(unsigned short code) const;

	// Selects code: invalidates the old and new boxes (the whole grid when the page changes)
	// and reports the selection, also when it did not change.
	void SetCharPos(unsigned short code);
	// SetCharPos(charPos + delta), modulo 65,536.
	void MoveCharPos(short delta);
	// Shift+Page Down (direction 1) and Shift+Page Up (-1): the nearest page after or before
	// this one, wrapping around the 256 pages, on which the font has at least one glyph, at
	// the same row and column. Nothing moves (and nothing is reported) when no other page has
	// one.
	void ShowCoveredPage(int direction);
	unsigned short GetCharPos() const { return charPos; }
	// Puts the selected character on the clipboard as UTF-8 "text/plain". U+0000 and the
	// surrogates, which are no text of their own, leave the clipboard as it was (false).
	bool CopySelection() const;
	int GetPageStartPos() const { return (charPos >> 8) * 256; }
	int GetPageEndPos() const { return GetPageStartPos() + 255; }

	void SetBGColor(rgb_color color) { bgColor = color; }
	void SetTextColor(rgb_color color) { textColor = color; }
	void SetSelectColor(rgb_color color) { selectColor = color; }
	void SetStrokeColor(rgb_color color) { strokeColor = color; }
	void SetPadding(int value) { padding = value; }
	void SetDrawMode(bool mode) { drawMode = mode; }
	// Takes the names and asks the new font about glyphs again (every record unprobed).
	void SetFamilyAndStyle(const char* family, const char* style);

	const char* Family() const { return family; }
	const char* Style() const { return style; }
	int Padding() const { return padding; }
	bool DrawMode() const { return drawMode; }
	CharList* GetCharList() const { return charList; }

	// The fill of the selected box while the grid has no focus.
	static constexpr rgb_color kUnfocusedSelectColor = { 160, 160, 160, 0 };

private:
	void _UpdateCellSize();
	// Whether the key being handled came with Shift.
	bool _ShiftHeld() const;
	void _TrackDrag(BPoint where, unsigned short code);
	void _SetNames(const char* newFamily, const char* newStyle);
	// The record's character as UTF-8 (NUL-terminated); 0 bytes when it has none.
	static int32 _TextOf(const cnode* node, char text[4]);
	// Renders the glyphs of the count code points from first that have one (those whose box
	// meets area, when it is valid) in the grid's font, together (BView::PrepareGlyphs).
	void _PrepareGlyphs(unsigned short first, int count, BRect area = BRect());
	// Where the character's baseline starts in a box, for a text `width` pixels wide.
	BPoint _BaselineIn(BRect box, float width) const;

	// Rendering ahead (CharSetViewPrefetch.cpp). The grid's message to itself, "serial": int32.
	static constexpr uint32 kPrefetchRow = 'cgPR';
	void _SchedulePrefetch();
	void _PrefetchRow(BMessage* message);
	void _ForgetPrefetched();

	BFont font;
	CharList* charList { nullptr };
	font_family family {};
	font_style style {};
	float cellWidth { 0 };
	float cellHeight { 0 };
	rgb_color bgColor { 255, 255, 255, 255 };
	rgb_color textColor { 0, 0, 0, 255 };
	rgb_color selectColor { 0, 0, 255, 255 };
	rgb_color strokeColor { 0, 0, 0, 255 };
	font_height fontHeight {};
	unsigned short charPos { 0 };
	int32 padding { 0 };
	bool drawMode { false };
	// Whether the names were found; otherwise font is still the default font.
	bool fontFound { false };

	// Pages whose glyphs were drawn or rendered ahead at prefetchSize; pages still to render
	// (front first) and the next row of the front one; the serial of the message in flight,
	// if any (messages of another serial are stale).
	std::bitset<256> prefetched;
	float prefetchSize { 0 };
	std::vector<int> prefetchPages;
	int prefetchRow { 0 };
	int32 prefetchSerial { 0 };
	bool prefetchPosted { false };
	// Rows rendered ahead per message.
	static constexpr int kRowsAhead = 4;
};

#endif
