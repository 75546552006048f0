#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <View.h>

#include <set>
#include <string>
#include <vector>

class BClipboard;
class BMessage;

// What Undo would take back (UndoState).
enum undo_state {
	B_UNDO_UNAVAILABLE,
	B_UNDO_TYPING,
	B_UNDO_CUT,
	B_UNDO_PASTE,
	B_UNDO_CLEAR,
	B_UNDO_DROP
};

// A view of UTF-8 text in one font and one colour, laid out in lines inside the text rectangle,
// that the user can select, edit, copy and paste.
//
// Text and offsets. Offsets count bytes. An offset that falls inside a character is moved back
// to the character's first byte, offsets outside the text are brought into it. A character is
// one code point; bytes that form no valid UTF-8 character are one character each (as BFont
// reads them). NUL bytes are never stored: inserted text stops at the first one.
//
// Lines. The text breaks into lines at '\n' and, with word wrap on, where the next character
// would pass the text rectangle's width (TextRect().Width()): after spaces and tabs when the line
// has any, between ideographic (CJK) characters, after a hyphen, otherwise before the character
// that does not fit (a line holds at least one character). Spaces at a wrap hang in the margin:
// they belong to the line they end but do not count in its width. Without word wrap a line is
// as wide as its text. There is always at least one line; a text ending in '\n' has an empty
// last line. Every line is LineHeight() high: the font's ascent + descent + leading rounded up
// (at least 1 pixel); line n's top is TextRect().top + n * LineHeight() and its baseline lies
// the font's ascent below that. Advances are the font's escapements in its spacing mode
// (whole pixels in B_CHAR_SPACING); pair kerning is not applied; a tab advances to the next
// multiple of TabWidth() from the line's start.
//
// Alignment places each line within the text rectangle's width: left, centred, or flush right.
//
// Editing. Insert, Delete and SetText edit for the program: they are not recorded for Undo
// (and drop what Undo held). Offsets at or after an insertion point move with the text after
// it, so a caret at the insertion point ends up after the inserted text; a deletion moves the
// offsets inside it to its start.
//
// The keyboard (in the window's thread, for the focus view, editable): characters from
// B_KEY_DOWN's "bytes" (any script), Return a new line, Tab a tab (Ctrl+Tab moves the focus
// on), Backspace and Delete remove one character (a word with Ctrl) or the selection, the
// arrows, Home, End, Page Up and Page Down move the caret (Ctrl: by words, to the text's ends),
// Shift extends the selection, Ctrl+A selects all, Ctrl+C, Ctrl+X and Ctrl+V copy, cut and
// paste through be_clipboard ("text/plain", B_MIME_TYPE), Ctrl+Z undoes (and, pressed again,
// redoes) the last group of edits: one run of typing, one cut, paste, clear or drop. B_CUT,
// B_COPY, B_PASTE, B_SELECT_ALL, B_UNDO and B_REDO messages do the same (an Edit menu sends them
// to the focus view). A non-editable but selectable view takes Ctrl+A and Ctrl+C only; a view
// that is neither takes no keys, no clicks and never the focus from a click. Dropped
// "text/plain" data is inserted where it falls in an editable view.
//
// The mouse: a press places the caret (Shift extends the selection), a drag selects, a double
// click selects a word (the run of letters, digits and other word characters, or of spaces, or
// one other character), a triple click a line; dragging after a double click extends by words.
//
// Drawing. The view colour fills the view (as for any view); glyphs are drawn in the text colour
// (SetFontAndColor, default B_DOCUMENT_TEXT_COLOR) blended against the low colour. The selection
// of a selectable or editable view has the low colour darkened by B_HIGHLIGHT_BACKGROUND_TINT
// behind it while the view is the focus of the active window, by B_DARKEN_1_TINT otherwise. The
// caret is a steady one-pixel line in the text colour, shown while the view is editable, the
// focus of the active window and the selection is empty. User edits and caret moves scroll the
// view (ScrollTo) to keep the caret in sight.
class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
		const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	// --- Hooks ---
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void WindowActivated(bool active) override;
	void MessageReceived(BMessage* message) override;

	// --- Text ---
	// A null text empties the view. The caret goes to the end, the view scrolls to its start.
	void SetText(const char* text);
	void SetText(const char* text, int32 length);
	// At the start of the selection; length in bytes (the text may stop earlier at a NUL).
	void Insert(const char* text);
	void Insert(const char* text, int32 length);
	void Insert(int32 offset, const char* text, int32 length);
	// The selection, or the bytes from start to end.
	void Delete();
	void Delete(int32 startOffset, int32 endOffset);
	const char* Text() const { return fText.c_str(); }
	int32 TextLength() const { return int32(fText.size()); }
	// Copies length bytes from offset (cut to the text) and a NUL into buffer.
	void GetText(int32 offset, int32 length, char* buffer) const;
	// 0 outside the text.
	uint8 ByteAt(int32 offset) const;

	// --- Lines and positions ---
	int32 CountLines() const { return int32(fLines.size()); }
	// The line of the caret (the selection's start).
	int32 CurrentLine() const;
	void GoToLine(int32 lineNumber);
	int32 LineAt(int32 offset) const;
	int32 LineAt(BPoint point) const;
	// The left-top corner of the character at offset (view coordinates); height gets the
	// line's height.
	BPoint PointAt(int32 offset, float* height = nullptr) const;
	// The offset of the character boundary nearest to the point's x on the line at its y (the
	// first or last line for points above or below the text).
	int32 OffsetAt(BPoint point) const;
	// The first offset of the line; the text's length past the last line.
	int32 OffsetAt(int32 line) const;
	// 0 for a line that does not exist.
	float LineWidth(int32 lineNumber = 0) const;
	float LineHeight(int32 lineNumber = 0) const;
	// The height of lines startLine to endLine, both included, cut to the lines there are (so
	// TextHeight(0, a big number) is the height of all lines); 0 when the range holds none.
	float TextHeight(int32 startLine, int32 endLine) const;
	// The rectangles that a selection from start to end would highlight.
	void GetTextRegion(int32 startOffset, int32 endOffset, BRegion* region) const;

	// --- Selection ---
	// Orders the two ends; the caret (what Shift with the arrows moves) is at the end.
	virtual void Select(int32 startOffset, int32 endOffset);
	void SelectAll();
	void GetSelection(int32* start, int32* end) const;
	virtual void FindWord(int32 offset, int32* fromOffset, int32* toOffset);
	// True when a wrapped line may end after the character at offset.
	virtual bool CanEndLine(int32 offset);
	// Scrolls the least needed to bring the character at offset into the bounds.
	void ScrollToOffset(int32 offset);
	void ScrollToSelection();

	// --- The clipboard and undo ---
	virtual void Cut(BClipboard* clipboard);
	virtual void Copy(BClipboard* clipboard);
	virtual void Paste(BClipboard* clipboard);
	// Deletes the selection as an undoable edit.
	void Clear();
	virtual bool AcceptsPaste(BClipboard* clipboard);
	virtual bool AcceptsDrop(const BMessage* message);
	// Takes back the last group of user edits; called again, it redoes them.
	virtual void Undo(BClipboard* clipboard);
	undo_state UndoState(bool* isRedo) const;
	// On by default; switching it off forgets what Undo held.
	void SetDoesUndo(bool undo);
	bool DoesUndo() const { return fDoesUndo; }

	// --- Appearance and behaviour ---
	// The mask's attributes of font (B_FONT_ALL: all of them) and, when color is given, the text
	// colour, for the whole text (the view is not stylable).
	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
		const rgb_color* color = nullptr);
	void GetFontAndColor(BFont* font, uint32* mode, rgb_color* color = nullptr,
		bool* sameColor = nullptr) const;
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
	void SetTextRect(BRect rect);
	BRect TextRect() const { return fTextRect; }
	void SetAlignment(alignment align);
	alignment Alignment() const { return fAlignment; }
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const { return fWordWrap; }
	// Widths below 1 count as 1.
	void SetTabWidth(float width);
	float TabWidth() const { return fTabWidth; }
	void MakeEditable(bool editable = true);
	bool IsEditable() const { return fEditable; }
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const { return fSelectable; }
	// The most bytes the user may bring the text to (typing, pasting, dropping); the program's
	// own edits are not limited. Negative: no limit.
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const { return fMaxBytes; }
	// Characters (code points) the user may not type, paste or drop.
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);

protected:
	// Every change of the text passes through these two: they edit, lay the text out again, move
	// the selection and invalidate. Overrides call the inherited version. length is in bytes.
	virtual void InsertText(const char* text, int32 length, int32 offset);
	virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
	struct Line {
		int32 offset { 0 };
		float width { 0 };
		// Ended by wrapping, not by '\n' or the end of the text.
		bool wrapped { false };
	};
	enum track_mode { TRACK_NONE, TRACK_CHARS, TRACK_WORDS, TRACK_LINES };
	enum edit_kind { EDIT_NONE, EDIT_TYPING, EDIT_CUT, EDIT_PASTE, EDIT_CLEAR, EDIT_DROP };

	void _Init(BRect textRect, const BFont* font, const rgb_color* color);

	// Characters (TextViewLayout.cpp).
	int32 _NextOffset(int32 offset) const;
	int32 _PreviousOffset(int32 offset) const;
	int32 _Snap(int32 offset) const;
	uint32 _CharAt(int32 offset) const;

	// Layout (TextViewLayout.cpp).
	void _UpdateFontMetrics();
	void _Measure(int32 offset, int32 length);
	void _Layout();
	float _Advance(int32 offset, float x) const;
	int32 _LineEnd(int32 line) const;
	int32 _LineContentEnd(int32 line) const;
	float _LineLeft(int32 line) const;
	float _LineTop(int32 line) const { return fTextRect.top + line * fLineHeight; }
	float _XInLine(int32 line, int32 offset) const;
	int32 _OffsetInLine(int32 line, float x) const;
	int32 _LineAtY(float y) const;

	// Drawing (TextViewDrawing.cpp).
	bool _CaretShown() const;
	bool _Active() const;
	void _DrawLine(int32 line, rgb_color low, rgb_color highlight);
	void _SelectionRects(int32 start, int32 end, std::vector<BRect>* rects) const;

	// Editing (TextView.cpp, TextViewEditing.cpp, TextViewInput.cpp).
	void _SetSelection(int32 anchor, int32 caret, bool scroll);
	void _MoveCaret(int32 offset, bool extend);
	void _Changed();
	std::string _Filtered(const char* text, int32 length) const;
	void _UserReplace(const char* text, int32 length, edit_kind kind);
	void _UserDelete(int32 start, int32 end, edit_kind kind);
	void _PrepareUndo(edit_kind kind);
	void _ForgetUndo();
	uint32 _CurrentModifiers() const;
	bool _HandleCommandKey(char key, uint32 modifiers);
	bool _HandleMoveKey(char key, uint32 modifiers);
	int32 _WordBoundary(int32 offset, bool forward) const;
	int32 _VerticalMove(int32 lines);
	void _TrackTo(BPoint where);
	bool _InsertDropped(BMessage* message);

	std::string fText;
	// The advance of the character that starts at each byte (0 for its other bytes, for tabs
	// and for '\n'), in pixels.
	std::vector<float> fAdvances;
	std::vector<Line> fLines;

	BFont fFont;
	rgb_color fColor;
	float fAscent { 0 };
	float fLineHeight { 1 };

	BRect fTextRect;
	alignment fAlignment { B_ALIGN_LEFT };
	bool fWordWrap { true };
	float fTabWidth { 28 };
	bool fEditable { true };
	bool fSelectable { true };
	int32 fMaxBytes { -1 };
	std::set<uint32> fDisallowed;

	int32 fAnchor { 0 };
	int32 fCaret { 0 };
	// The x that Up and Down keep to while they move from line to line; negative when unset.
	float fGoalX { -1 };

	track_mode fTracking { TRACK_NONE };
	int32 fTrackStart { 0 };
	int32 fTrackEnd { 0 };

	bool fDoesUndo { true };
	edit_kind fUndoKind { EDIT_NONE };
	bool fUndoIsRedo { false };
	std::string fUndoText;
	int32 fUndoAnchor { 0 };
	int32 fUndoCaret { 0 };
	// Where the last run of typing left the caret, so that the next key joins the run.
	int32 fTypingEnd { -1 };
	bool fUndoing { false };
};

#endif
