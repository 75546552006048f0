// BTextView: keys, the mouse, focus and the edit messages.

#include <TextView.h>

#include <Clipboard.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


// Turns keys, mouse events and edit messages into caret moves, selections and calls to the editing
// methods. KeyDown tries command keys first, then movement, then deletion and plain characters,
// and hands keys it has no use for to BView. MouseDown sets fTracking and keeps the first range in
// fTrackStart and fTrackEnd; MouseMoved and MouseUp extend it through _TrackTo. fGoalX holds the x
// that vertical moves aim for, with -1 meaning it must be measured again. _MoveCaret and MouseDown
// reset fTypingEnd, so that later typing starts a new undo step.
uint32
BTextView::_CurrentModifiers() const
{
	BWindow* window = Window();
	BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
	int32 modifiers = 0;
	if (message != nullptr)
		message->FindInt32("modifiers", &modifiers);
	return uint32(modifiers);
}


// #pragma mark - Keys


void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	uint32 modifiers = _CurrentModifiers();
	char key = bytes[0];
	bool shortcut = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;

	// Runs before the fEditable test so that select all and copy also work in a view that is only
	// selectable.
	if (numBytes == 1 && (modifiers & B_COMMAND_KEY) != 0 && _HandleCommandKey(key, modifiers))
		return;
	// Everything below, the arrow keys included, needs an editable view.
	if (!fEditable) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	if (numBytes == 1 && _HandleMoveKey(key, modifiers))
		return;

	if (numBytes == 1) {
		int32 start;
		int32 end;
		GetSelection(&start, &end);
		bool byWord = (modifiers & B_COMMAND_KEY) != 0;
		switch (key) {
			case B_BACKSPACE:
				// A selection is deleted as it is; only a bare caret widens to a character or,
				// with Command, to a word. At offset 0 the range stays empty and _UserDelete
				// ignores it.
				if (start == end)
					start = byWord ? _WordBoundary(start, false) : _PreviousOffset(start);
				_UserDelete(start, end, EDIT_TYPING);
				return;
			case B_DELETE:
				if (start == end)
					end = byWord ? _WordBoundary(end, true) : _NextOffset(end);
				_UserDelete(start, end, EDIT_TYPING);
				return;
			case B_RETURN:
				if (!shortcut)
					_UserReplace("\n", 1, EDIT_TYPING);
				return;
			case B_TAB:
				// Return with Command or Control stops above without typing; Tab leaves the switch
				// instead and reaches BView through the test for control characters.
				if (shortcut)
					break;
				_UserReplace("\t", 1, EDIT_TYPING);
				return;
			default:
				break;
		}
		if (uint8(key) < 0x20) {
			// Escape, Insert, function keys and what else types no character.
			BView::KeyDown(bytes, numBytes);
			return;
		}
	}
	if (shortcut) {
		// Ctrl with a key that is not one of ours: the character is a shortcut's, not text.
		BView::KeyDown(bytes, numBytes);
		return;
	}
	// A character outside ASCII comes as several bytes, which is why the key tests above apply to
	// single bytes only.
	_UserReplace(bytes, numBytes, EDIT_TYPING);
}


bool
BTextView::_HandleCommandKey(char key, uint32 modifiers)
{
	bool canSelect = fSelectable || fEditable;
	switch (key) {
		case 'a':
		case 'A':
			if (!canSelect)
				return false;
			SelectAll();
			return true;
		case 'c':
		case 'C':
			if (!canSelect)
				return false;
			Copy(be_clipboard);
			return true;
		case 'x':
		case 'X':
			if (!fEditable)
				return false;
			Cut(be_clipboard);
			return true;
		case 'v':
		case 'V':
			if (!fEditable)
				return false;
			Paste(be_clipboard);
			return true;
		case 'z':
		case 'Z':
			if (!fEditable)
				return false;
			Undo(be_clipboard);
			return true;
		default:
			return false;
	}
}


bool
BTextView::_HandleMoveKey(char key, uint32 modifiers)
{
	bool extend = (modifiers & B_SHIFT_KEY) != 0;
	bool far = (modifiers & B_COMMAND_KEY) != 0;
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	switch (key) {
		case B_LEFT_ARROW:
			fGoalX = -1;
			// Without Shift, an arrow collapses the selection to its edge instead of moving: with
			// 3 to 7 selected and the caret at 7, Left goes to 3, not 6.
			if (!extend && start != end)
				_MoveCaret(start, false);
			else
				_MoveCaret(far ? _WordBoundary(fCaret, false) : _PreviousOffset(fCaret), extend);
			return true;
		case B_RIGHT_ARROW:
			fGoalX = -1;
			if (!extend && start != end)
				_MoveCaret(end, false);
			else
				_MoveCaret(far ? _WordBoundary(fCaret, true) : _NextOffset(fCaret), extend);
			return true;
		case B_UP_ARROW:
			// fGoalX is not reset here, so a run of vertical moves finds its x again after
			// crossing a shorter line.
			_MoveCaret(_VerticalMove(-1), extend);
			return true;
		case B_DOWN_ARROW:
			_MoveCaret(_VerticalMove(1), extend);
			return true;
		case B_PAGE_UP:
		case B_PAGE_DOWN:
		{
			// The whole lines that fit, but at least one: a height of 100 with lines of 15 moves
			// by 6.
			int32 lines = std::max(int32(Bounds().Height() / fLineHeight), int32(1));
			_MoveCaret(_VerticalMove(key == B_PAGE_UP ? -lines : lines), extend);
			return true;
		}
		case B_HOME:
		{
			fGoalX = -1;
			_MoveCaret(far ? 0 : fLines[LineAt(fCaret)].offset, extend);
			return true;
		}
		case B_END:
		{
			fGoalX = -1;
			if (far) {
				_MoveCaret(TextLength(), extend);
				return true;
			}
			int32 line = LineAt(fCaret);
			int32 lineEnd = _LineContentEnd(line);
			// Stay before the space a wrapped line ends with, on this line.
			if (fLines[line].wrapped && lineEnd > fLines[line].offset
				&& (fText[lineEnd - 1] == ' ' || fText[lineEnd - 1] == '\t'))
				lineEnd--;
			_MoveCaret(lineEnd, extend);
			return true;
		}
		default:
			return false;
	}
}


int32
BTextView::_VerticalMove(int32 lines)
{
	int32 line = LineAt(fCaret);
	if (fGoalX < 0)
		fGoalX = _XInLine(line, fCaret);
	int32 target = line + lines;
	// Beyond the first or last line the caret goes to the start or end of the text, so Up on the
	// first line moves to 0.
	if (target < 0)
		return 0;
	if (target >= CountLines())
		return TextLength();
	return _OffsetInLine(target, fGoalX);
}


void
BTextView::_MoveCaret(int32 offset, bool extend)
{
	// Extending keeps fAnchor and moves only the caret; otherwise both land on offset.
	_SetSelection(extend ? fAnchor : offset, offset, true);
	fTypingEnd = -1;
}


// #pragma mark - The mouse


void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable) {
		BView::MouseDown(where);
		return;
	}
	if (!IsFocus())
		MakeFocus(true);
	int32 clicks = 1;
	int32 modifiers = 0;
	BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	if (message != nullptr) {
		message->FindInt32("clicks", &clicks);
		message->FindInt32("modifiers", &modifiers);
	}
	int32 offset = OffsetAt(where);
	fGoalX = -1;
	fTypingEnd = -1;
	// Editable but not selectable: place the caret without starting to track, so that a drag
	// selects nothing.
	if (!fSelectable) {
		_SetSelection(offset, offset, true);
		return;
	}

	if ((modifiers & B_SHIFT_KEY) != 0) {
		fTracking = TRACK_CHARS;
		// Shift extends from the old anchor, and storing it here makes _TrackTo keep the same
		// fixed end.
		fTrackStart = fTrackEnd = fAnchor;
		_SetSelection(fAnchor, offset, true);
	} else if (clicks == 2) {
		fTracking = TRACK_WORDS;
		FindWord(offset, &fTrackStart, &fTrackEnd);
		_SetSelection(fTrackStart, fTrackEnd, false);
	} else if (clicks >= 3) {
		fTracking = TRACK_LINES;
		int32 line = LineAt(where);
		fTrackStart = fLines[line].offset;
		// _LineEnd lies after the newline, so a triple click selects that too.
		fTrackEnd = _LineEnd(line);
		_SetSelection(fTrackStart, fTrackEnd, false);
	} else {
		fTracking = TRACK_CHARS;
		fTrackStart = fTrackEnd = offset;
		_SetSelection(offset, offset, true);
	}
	// Keeps pointer events coming while the button is held, even outside the view, so that the
	// drag can end in MouseUp.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}


void
BTextView::_TrackTo(BPoint where)
{
	int32 offset = OffsetAt(where);
	int32 from = offset;
	int32 to = offset;
	// With the word from 4 to 7 pressed, moving to the word from 0 to 3 gives anchor 7 and caret
	// 0; moving to the one from 8 to 11 gives anchor 4 and caret 11.
	switch (fTracking) {
		case TRACK_WORDS:
			FindWord(offset, &from, &to);
			break;
		case TRACK_LINES:
		{
			int32 line = LineAt(where);
			from = fLines[line].offset;
			to = _LineEnd(line);
			break;
		}
		case TRACK_CHARS:
			_SetSelection(fTrackStart, offset, true);
			return;
		default:
			return;
	}
	// Whole words or lines from the first one pressed to the one under the pointer, the caret
	// at the far end.
	if (from < fTrackStart)
		_SetSelection(fTrackEnd, from, true);
	else
		_SetSelection(fTrackStart, std::max(to, fTrackEnd), true);
}


void
BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fTracking == TRACK_NONE) {
		BView::MouseMoved(where, transit, dragMessage);
		return;
	}
	// A move that reports no button held means the release went elsewhere.
	int32 buttons = 1;
	// buttons starts as held, so a call outside a B_MOUSE_MOVED message goes on tracking.
	BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	if (message != nullptr && message->what == B_MOUSE_MOVED)
		message->FindInt32("buttons", &buttons);
	if (buttons == 0) {
		fTracking = TRACK_NONE;
		return;
	}
	_TrackTo(where);
}


void
BTextView::MouseUp(BPoint where)
{
	if (fTracking == TRACK_NONE) {
		BView::MouseUp(where);
		return;
	}
	// The release may be at a point no move reported, so extend once more before tracking ends.
	_TrackTo(where);
	fTracking = TRACK_NONE;
}


// #pragma mark - Focus and messages


void
BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// Losing the focus ends a drag; otherwise the next MouseMoved would still change the
	// selection.
	if (!focus)
		fTracking = TRACK_NONE;
	_Changed();
}


void
BTextView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	_Changed();
}


void
BTextView::MessageReceived(BMessage* message)
{
	// A drop that _InsertDropped declines is treated as an ordinary message by the switch.
	if (message->WasDropped() && _InsertDropped(message))
		return;
	switch (message->what) {
		case B_CUT:
			Cut(be_clipboard);
			return;
		case B_COPY:
			Copy(be_clipboard);
			return;
		case B_PASTE:
			Paste(be_clipboard);
			return;
		case B_SELECT_ALL:
			if (fSelectable || fEditable)
				SelectAll();
			return;
		case B_UNDO:
			Undo(be_clipboard);
			return;
		case B_REDO:
			// With one saved state, redo is Undo run again, and it applies only while that state
			// came from an undo.
			if (fUndoIsRedo)
				Undo(be_clipboard);
			return;
		default:
			BView::MessageReceived(message);
	}
}
