// BTextView: what the user's edits do, undo, the clipboard and drops.

#include <TextView.h>

#include <Clipboard.h>
#include <Message.h>
#include <TextViewPrivate.h>

#include <algorithm>
#include <cstring>

using namespace BPrivate;


namespace {

// User edits pass through a filter and a byte limit, then change the text with DeleteText and
// InsertText. Typing, paste and drops go to _UserReplace; cut, clear and the delete keys go to
// _UserDelete. Both call _PrepareUndo before they touch the text, because it saves the whole text
// and the selection as the single undo step. fTypingEnd joins consecutive typing into one step,
// and Undo swaps the saved state with the current one, so that a second Undo is a redo.
const char* const kTextType = "text/plain";

}


// #pragma mark - User edits


std::string
BTextView::_Filtered(const char* text, int32 length) const
{
	std::string result;
	if (text == nullptr || length <= 0)
		return result;
	// Clipboard and drop data may carry a terminating zero: the six bytes of "hello" with its zero
	// become five here.
	length = int32(strnlen(text, size_t(length)));
	for (int32 offset = 0; offset < length;) {
		uint32 codePoint;
		int32 size = decode_text_char(text + offset, length - offset, &codePoint);
		// Bytes that do not decode are looked up as U+FFFD but copied unchanged.
		if (fDisallowed.count(codePoint) == 0)
			result.append(text + offset, size_t(size));
		offset += size;
	}
	return result;
}


void
BTextView::_UserReplace(const char* text, int32 length, edit_kind kind)
{
	if (!fEditable)
		return;
	std::string insert = _Filtered(text, length);
	// Input that was filtered away entirely must not delete the selection.
	if (insert.empty() && length > 0)
		return;
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	if (fMaxBytes >= 0) {
		// The selection's bytes count as free, since they go first. With a limit of 10, 9 bytes of
		// text and 2 of them selected, room is 3, and "aéé" (5 bytes) is cut to "aé".
		int32 room = std::max(fMaxBytes - (TextLength() - (end - start)), int32(0));
		if (int32(insert.size()) > room) {
			// Cut at a character boundary.
			int32 cut = 0;
			for (int32 offset = 0; offset < int32(insert.size());) {
				uint32 codePoint;
				int32 size = decode_text_char(insert.data() + offset,
					int32(insert.size()) - offset, &codePoint);
				if (offset + size > room)
					break;
				offset += size;
				cut = offset;
			}
			insert.resize(size_t(cut));
			// Nothing fits, so leave before the selection is deleted.
			if (insert.empty())
				return;
		}
	}
	if (insert.empty() && start == end)
		return;
	_PrepareUndo(kind);
	if (end > start)
		DeleteText(start, end);
	if (!insert.empty())
		InsertText(insert.data(), int32(insert.size()), start);
	int32 caret = start + int32(insert.size());
	fGoalX = -1;
	_SetSelection(caret, caret, true);
	fTypingEnd = kind == EDIT_TYPING ? caret : -1;
}


void
BTextView::_UserDelete(int32 start, int32 end, edit_kind kind)
{
	if (!fEditable || start >= end)
		return;
	_PrepareUndo(kind);
	DeleteText(start, end);
	fGoalX = -1;
	_SetSelection(start, start, true);
	// Backspace and Delete arrive as EDIT_TYPING, so they can join the same undo step as the
	// characters typed before them.
	fTypingEnd = kind == EDIT_TYPING ? start : -1;
}


// #pragma mark - Undo


void
BTextView::_PrepareUndo(edit_kind kind)
{
	if (!fDoesUndo)
		return;
	// Typing continues a run of typing that left the caret where it is now.
	if (kind == EDIT_TYPING && fUndoKind == EDIT_TYPING && !fUndoIsRedo && fAnchor == fCaret
		&& fCaret == fTypingEnd)
		return;
	fUndoKind = kind;
	fUndoIsRedo = false;
	fUndoText = fText;
	fUndoAnchor = fAnchor;
	fUndoCaret = fCaret;
}


void
BTextView::_ForgetUndo()
{
	// EDIT_NONE alone makes Undo return early, so the saved anchor and caret can stay as they are.
	fUndoKind = EDIT_NONE;
	fUndoIsRedo = false;
	fUndoText.clear();
	fTypingEnd = -1;
}


void
BTextView::Undo(BClipboard* clipboard)
{
	if (!fDoesUndo || !fEditable || fUndoKind == EDIT_NONE)
		return;
	std::string current = fText;
	int32 anchor = fAnchor;
	int32 caret = fCaret;

	// Edit only the part that differs, through the hooks, so that subclasses see the change.
	const std::string& target = fUndoText;
	size_t prefix = 0;
	size_t limit = std::min(current.size(), target.size());
	while (prefix < limit && current[prefix] == target[prefix])
		prefix++;
	size_t suffix = 0;
	// The limit keeps suffix and prefix from overlapping: from "aa" to "aaa" the prefix takes both
	// bytes, the suffix none, and one "a" is inserted at 2.
	while (suffix < limit - prefix
		&& current[current.size() - 1 - suffix] == target[target.size() - 1 - suffix])
		suffix++;
	// Keep whole characters on both sides of the change.
	prefix = size_t(_Snap(int32(prefix)));
	int32 removeEnd = int32(current.size() - suffix);
	// When only the last byte of a two-byte character matched, the suffix starts inside it; move
	// past that character so that all of it is replaced.
	while (removeEnd < TextLength() && _Snap(removeEnd) != removeEnd) {
		removeEnd++;
		suffix--;
	}
	std::string inserted = target.substr(prefix, target.size() - suffix - prefix);
	if (removeEnd > int32(prefix))
		DeleteText(int32(prefix), removeEnd);
	if (!inserted.empty())
		InsertText(inserted.data(), int32(inserted.size()), int32(prefix));

	fGoalX = -1;
	_SetSelection(fUndoAnchor, fUndoCaret, true);
	fUndoText = current;
	fUndoAnchor = anchor;
	fUndoCaret = caret;
	fUndoIsRedo = !fUndoIsRedo;
	fTypingEnd = -1;
}


undo_state
BTextView::UndoState(bool* isRedo) const
{
	if (isRedo != nullptr)
		*isRedo = fUndoIsRedo;
	switch (fUndoKind) {
		case EDIT_TYPING: return B_UNDO_TYPING;
		case EDIT_CUT: return B_UNDO_CUT;
		case EDIT_PASTE: return B_UNDO_PASTE;
		case EDIT_CLEAR: return B_UNDO_CLEAR;
		case EDIT_DROP: return B_UNDO_DROP;
		default: return B_UNDO_UNAVAILABLE;
	}
}


void
BTextView::SetDoesUndo(bool undo)
{
	fDoesUndo = undo;
	if (!undo)
		_ForgetUndo();
}


// #pragma mark - Clipboard


void
BTextView::Copy(BClipboard* clipboard)
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	// An empty selection returns before Clear, so the clipboard keeps what it had.
	if (clipboard == nullptr || start == end || !clipboard->Lock())
		return;
	clipboard->Clear();
	clipboard->Data()->AddData(kTextType, B_MIME_TYPE, fText.data() + start, end - start);
	clipboard->Commit();
	clipboard->Unlock();
}


void
BTextView::Cut(BClipboard* clipboard)
{
	// Copy comes first because it reads the selection that _UserDelete removes.
	Copy(clipboard);
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	_UserDelete(start, end, EDIT_CUT);
}


void
BTextView::Paste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == nullptr || !clipboard->Lock())
		return;
	const void* data = nullptr;
	ssize_t size = 0;
	std::string text;
	// The data found belongs to the clipboard's message, so copy it while the lock is held.
	if (clipboard->Data()->FindData(kTextType, B_MIME_TYPE, &data, &size) == B_OK && size > 0)
		text.assign(static_cast<const char*>(data), size_t(size));
	clipboard->Unlock();
	if (!text.empty())
		_UserReplace(text.data(), int32(text.size()), EDIT_PASTE);
}


void
BTextView::Clear()
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	_UserDelete(start, end, EDIT_CLEAR);
}


bool
BTextView::AcceptsPaste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == nullptr || !clipboard->Lock())
		return false;
	bool accepts = clipboard->Data()->HasData(kTextType, B_MIME_TYPE);
	clipboard->Unlock();
	return accepts;
}


bool
BTextView::AcceptsDrop(const BMessage* message)
{
	return fEditable && message != nullptr && message->HasData(kTextType, B_MIME_TYPE);
}


bool
BTextView::_InsertDropped(BMessage* message)
{
	if (!AcceptsDrop(message))
		return false;
	const void* data = nullptr;
	ssize_t size = 0;
	// The drop offers text but holds none: report it as handled, so that MessageReceived looks no
	// further.
	if (message->FindData(kTextType, B_MIME_TYPE, &data, &size) != B_OK || size <= 0)
		return true;
	int32 offset = OffsetAt(ConvertFromScreen(message->DropPoint()));
	// Collapse the selection to the drop point, otherwise _UserReplace would overwrite whatever
	// was selected.
	_SetSelection(offset, offset, false);
	_UserReplace(static_cast<const char*>(data), int32(size), EDIT_DROP);
	return true;
}
