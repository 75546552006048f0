// BTextView: the text and the program's edits, the selection, scrolling and the settings.

#include <TextView.h>

#include <Message.h>
#include <TextViewPrivate.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace BPrivate;


// Keeps the text as UTF-8 bytes in fText, with an entry in fAdvances for each byte, and applies
// the program's edits, selections and settings to them. Insert, Delete and SetText drop the undo
// state and then go through the virtual InsertText and DeleteText. Those two change both
// containers, measure the bytes around the edit, shift the anchor and caret, lay the lines out and
// invalidate. Edit and selection offsets pass through _Snap first, so they land on character
// boundaries. Settings redo just the measuring and layout that they affect.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	_Init(textRect, nullptr, nullptr);
}


BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	_Init(textRect, initialFont, initialColor);
}


BTextView::~BTextView()
{
}


// No _Measure is needed here because the text is still empty. The layout must run all the same,
// since it gives an empty view its one line.
void
BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	fFont = font != nullptr ? *font : *be_plain_font;
	fColor = color != nullptr ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	_UpdateFontMetrics();
	_Layout();
}


// SetFontAndColor hands the font to the view only while there is a window, so a font chosen
// earlier reaches the view here.
void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	SetFont(&fFont);
}


// #pragma mark - Text


void
BTextView::SetText(const char* text)
{
	SetText(text, text != nullptr ? int32(strlen(text)) : 0);
}


// Replacing "abc" with "xy" is two changes, DeleteText(0, 3) and then InsertText("xy", 2, 0), so
// an override sees both. An empty old or new text skips its half.
void
BTextView::SetText(const char* text, int32 length)
{
	_ForgetUndo();
	if (TextLength() > 0)
		DeleteText(0, TextLength());
	if (text != nullptr && length > 0)
		InsertText(text, length, 0);
	_SetSelection(TextLength(), TextLength(), false);
	fGoalX = -1;
	ScrollTo(BPoint(0, 0));
}


void
BTextView::Insert(const char* text)
{
	Insert(text, text != nullptr ? int32(strlen(text)) : 0);
}


void
BTextView::Insert(const char* text, int32 length)
{
	Insert(std::min(fAnchor, fCaret), text, length);
}


void
BTextView::Insert(int32 offset, const char* text, int32 length)
{
	if (text == nullptr || length <= 0)
		return;
	_ForgetUndo();
	InsertText(text, length, offset);
}


void
BTextView::Delete()
{
	Delete(std::min(fAnchor, fCaret), std::max(fAnchor, fCaret));
}


void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	_ForgetUndo();
	DeleteText(startOffset, endOffset);
}


void
BTextView::InsertText(const char* text, int32 length, int32 offset)
{
	if (text == nullptr || length <= 0)
		return;
	// Four bytes "ab", NUL, "c" insert just "ab". Text that starts with a NUL changes nothing.
	length = int32(strnlen(text, size_t(length)));
	if (length == 0)
		return;
	offset = _Snap(offset);
	fText.insert(size_t(offset), text, size_t(length));
	// Keeps one advance per byte; the zeros hold the places until _Measure fills them in.
	fAdvances.insert(fAdvances.begin() + offset, size_t(length), 0.0f);
	// A stray byte on either side may join the inserted bytes into one character: measure a
	// few bytes around them again.
	int32 from = _Snap(std::max(offset - 3, int32(0)));
	// Three bytes to each side are enough because a UTF-8 character has at most four. Two bytes
	// inserted at 10 in a long text measure from 7 (or the start of the character there) to 15.
	_Measure(from, std::min(offset + length + 3, TextLength()) - from);

	// Three bytes inserted at 5 move a caret at 5 to 8 and leave one at 4. Snapping again matters
	// because the new bytes may have joined with old ones, leaving the position inside a
	// character.
	for (int32* position : { &fAnchor, &fCaret }) {
		if (*position >= offset)
			*position += length;
		*position = _Snap(*position);
	}
	_Layout();
	_Changed();
}


void
BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	fromOffset = _Snap(fromOffset);
	toOffset = _Snap(toOffset);
	if (fromOffset > toOffset)
		std::swap(fromOffset, toOffset);
	if (fromOffset == toOffset)
		return;
	int32 length = toOffset - fromOffset;
	fText.erase(size_t(fromOffset), size_t(length));
	fAdvances.erase(fAdvances.begin() + fromOffset, fAdvances.begin() + toOffset);
	int32 from = _Snap(std::max(fromOffset - 3, int32(0)));
	_Measure(from, std::min(fromOffset + 3, TextLength()) - from);

	// Deleting 4 to 9 moves a caret at 12 to 7 and one at 6 to 4. The bytes that now meet may form
	// one character, hence the snap.
	for (int32* position : { &fAnchor, &fCaret }) {
		if (*position >= toOffset)
			*position -= length;
		else if (*position > fromOffset)
			*position = fromOffset;
		*position = _Snap(*position);
	}
	_Layout();
	_Changed();
}


// The buffer needs room for length + 1 bytes. The offset is clamped first so that the upper limit
// for length cannot be negative; a negative length writes just the NUL.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == nullptr)
		return;
	offset = std::clamp(offset, int32(0), TextLength());
	length = std::clamp(length, int32(0), TextLength() - offset);
	memcpy(buffer, fText.data() + offset, size_t(length));
	buffer[length] = '\0';
}


uint8
BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return 0;
	return uint8(fText[offset]);
}


void
BTextView::_Changed()
{
	if (Window() != nullptr)
		Invalidate();
}


// #pragma mark - Selection


void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	startOffset = _Snap(startOffset);
	endOffset = _Snap(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	// Up and Down then take their column from the new caret, not from an earlier run of moves.
	fGoalX = -1;
	_SetSelection(startOffset, endOffset, false);
}


void
BTextView::SelectAll()
{
	Select(0, TextLength());
}


void
BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != nullptr)
		*start = std::min(fAnchor, fCaret);
	if (end != nullptr)
		*end = std::max(fAnchor, fCaret);
}


// Redraws only when an end really moved, but scrolls on request even if nothing changed, as the
// caret may be out of sight.
void
BTextView::_SetSelection(int32 anchor, int32 caret, bool scroll)
{
	anchor = _Snap(anchor);
	caret = _Snap(caret);
	if (anchor != fAnchor || caret != fCaret) {
		fAnchor = anchor;
		fCaret = caret;
		_Changed();
	}
	if (scroll)
		ScrollToOffset(fCaret);
}


void
BTextView::ScrollToSelection()
{
	ScrollToOffset(fCaret);
}


void
BTextView::ScrollToOffset(int32 offset)
{
	BRect bounds = Bounds();
	float height;
	BPoint point = PointAt(offset, &height);
	float margin = std::max(fTextRect.left, 0.0f);

	// With bounds from 0 to 99 and a margin of 3, a point at x = 200 gives left = 200 + 3 - 99 =
	// 104, which puts it 3 pixels inside the right edge.
	float left = bounds.left;
	if (point.x < bounds.left + margin)
		left = point.x - margin;
	else if (point.x > bounds.right - margin)
		left = point.x + margin - bounds.Width();
	// Never further than the widest line (and the caret after it) needs.
	float right = 0;
	for (int32 line = 0; line < CountLines(); line++)
		right = std::max(right, _LineLeft(line) + fLines[line].width + 1);
	left = std::min(left, right + margin - bounds.Width());
	// The lower limit comes last: for text narrower than the view the cap above is negative, and
	// the view must then return to 0.
	left = std::floor(std::max(left, 0.0f));

	float top = bounds.top;
	if (point.y < bounds.top)
		top = point.y - std::max(fTextRect.top, 0.0f);
	else if (point.y + height - 1 > bounds.bottom)
		top = point.y + height - 1 - bounds.Height();
	top = std::floor(std::max(top, 0.0f));

	if (left != bounds.left || top != bounds.top)
		ScrollTo(BPoint(left, top));
}


// #pragma mark - Settings


void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	if (font != nullptr && mode != 0) {
		if ((mode & B_FONT_ALL) == B_FONT_ALL)
			fFont = *font;
		else {
			if ((mode & B_FONT_FAMILY_AND_STYLE) != 0) {
				font_family family;
				font_style style;
				font->GetFamilyAndStyle(&family, &style);
				fFont.SetFamilyAndStyle(family, style);
			}
			if ((mode & B_FONT_SIZE) != 0)
				fFont.SetSize(font->Size());
			if ((mode & B_FONT_SHEAR) != 0)
				fFont.SetShear(font->Shear());
			if ((mode & B_FONT_ROTATION) != 0)
				fFont.SetRotation(font->Rotation());
			if ((mode & B_FONT_SPACING) != 0)
				fFont.SetSpacing(font->Spacing());
			if ((mode & B_FONT_ENCODING) != 0)
				fFont.SetEncoding(font->Encoding());
			if ((mode & B_FONT_FACE) != 0)
				fFont.SetFace(font->Face());
			if ((mode & B_FONT_FLAGS) != 0)
				fFont.SetFlags(font->Flags());
		}
		// The order matters: advances depend on the font, and line breaks depend on the advances.
		_UpdateFontMetrics();
		_Measure(0, TextLength());
		_Layout();
		if (Window() != nullptr)
			SetFont(&fFont);
	}
	if (color != nullptr)
		fColor = *color;
	_Changed();
}


// The whole text shares one font and colour, so the mask is always complete and sameColor always
// true. The overload with an offset ignores it for the same reason.
void
BTextView::GetFontAndColor(BFont* font, uint32* mode, rgb_color* color, bool* sameColor) const
{
	if (font != nullptr)
		*font = fFont;
	if (mode != nullptr)
		*mode = B_FONT_ALL;
	if (color != nullptr)
		*color = fColor;
	if (sameColor != nullptr)
		*sameColor = true;
}


void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	GetFontAndColor(font, nullptr, color, nullptr);
}


void
BTextView::SetTextRect(BRect rect)
{
	fTextRect = rect;
	_Layout();
	_Changed();
}


// Needs no new layout: a Line holds its offset and width but no position, and alignment changes
// neither.
void
BTextView::SetAlignment(alignment align)
{
	fAlignment = align;
	_Changed();
}


void
BTextView::SetWordWrap(bool wrap)
{
	fWordWrap = wrap;
	_Layout();
	_Changed();
}


void
BTextView::SetTabWidth(float width)
{
	// An infinite or NaN width falls back to 28, while 0.5 becomes 1. Tabs have no stored advance,
	// so a new layout is enough without measuring again.
	fTabWidth = std::isfinite(width) ? std::max(width, 1.0f) : 28.0f;
	_Layout();
	_Changed();
}


void
BTextView::MakeEditable(bool editable)
{
	fEditable = editable;
	// Ends the run of typing, so keys typed after editing is switched on again do not join it.
	if (!editable)
		fTypingEnd = -1;
	_Changed();
}


void
BTextView::MakeSelectable(bool selectable)
{
	fSelectable = selectable;
	// A drag under way stops and the selection collapses to the caret, so no selection stays
	// behind.
	if (!selectable) {
		fTracking = TRACK_NONE;
		_SetSelection(fCaret, fCaret, false);
	}
	_Changed();
}


// Text already longer than the limit is left as it is.
void
BTextView::SetMaxBytes(int32 max)
{
	fMaxBytes = max;
}


void
BTextView::DisallowChar(uint32 character)
{
	fDisallowed.insert(character);
}


void
BTextView::AllowChar(uint32 character)
{
	fDisallowed.erase(character);
}
