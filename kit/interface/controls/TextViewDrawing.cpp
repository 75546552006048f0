// BTextView: drawing the lines, the selection and the caret.

#include <TextView.h>

#include <Region.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


// Draws the view in layers: the selection's rectangles, then the lines that the update rectangle
// touches, then the caret. _Active, true for the focus view of the active window, picks the
// selection's tint and helps decide whether the caret shows. Draw works out the low and highlight
// colours once and passes them to _DrawLine, which switches between them. GetTextRegion reports
// the same rectangles that Draw fills.
bool
BTextView::_Active() const
{
	BWindow* window = Window();
	return window != nullptr && IsFocus() && window->IsActive();
}


bool
BTextView::_CaretShown() const
{
	return fEditable && fAnchor == fCaret && _Active();
}


void
BTextView::_SelectionRects(int32 start, int32 end, std::vector<BRect>* rects) const
{
	start = _Snap(start);
	end = _Snap(end);
	if (start > end)
		std::swap(start, end);
	if (start == end)
		return;
	int32 last = LineAt(end);
	for (int32 line = LineAt(start); line <= last; line++) {
		int32 lineStart = fLines[line].offset;
		int32 contentEnd = _LineContentEnd(line);
		int32 from = std::max(start, lineStart);
		int32 to = std::min(end, contentEnd);
		if (from > to)
			continue;
		float left = _XInLine(line, from);
		float right = _XInLine(line, to);
		// A selection that goes on past the line's end covers the rest of the line.
		if (end > contentEnd && line + 1 < CountLines())
			right = std::max(right, fTextRect.right + 1);
		// Where the selection ends at a line's very start, left equals right and there is nothing
		// to highlight.
		if (right <= left)
			continue;
		float top = _LineTop(line);
		// BRect includes both edges, hence the - 1: left 10 and right 30 fill the pixels 10 to 29.
		rects->push_back(BRect(left, top, right - 1, top + fLineHeight - 1));
	}
}


void
BTextView::GetTextRegion(int32 startOffset, int32 endOffset, BRegion* region) const
{
	if (region == nullptr)
		return;
	region->MakeEmpty();
	std::vector<BRect> rects;
	_SelectionRects(startOffset, endOffset, &rects);
	for (const BRect& rect : rects)
		region->Include(rect);
}


void
BTextView::Draw(BRect updateRect)
{
	// The font, drawing mode and colours change below and in _DrawLine; PopState puts the caller's
	// back.
	PushState();
	SetFont(&fFont);
	SetDrawingMode(B_OP_COPY);
	rgb_color low = LowColor();
	rgb_color highlight = tint_color(low,
		_Active() ? B_HIGHLIGHT_BACKGROUND_TINT : B_DARKEN_1_TINT);

	int32 first = _LineAtY(updateRect.top);
	int32 last = _LineAtY(updateRect.bottom);
	if ((fEditable || fSelectable) && fAnchor != fCaret) {
		std::vector<BRect> rects;
		_SelectionRects(fAnchor, fCaret, &rects);
		SetHighColor(highlight);
		for (const BRect& rect : rects) {
			if (rect.Intersects(updateRect))
				FillRect(rect);
		}
	}
	for (int32 line = first; line <= last; line++)
		_DrawLine(line, low, highlight);

	if (_CaretShown()) {
		float height;
		BPoint point = PointAt(fCaret, &height);
		// Whole pixels keep the caret one sharp column. StrokeLine includes both ends, so a height
		// of 15 covers y to y + 14.
		float x = std::floor(point.x);
		SetHighColor(fColor);
		StrokeLine(BPoint(x, point.y), BPoint(x, point.y + height - 1));
	}
	PopState();
}


void
BTextView::_DrawLine(int32 line, rgb_color low, rgb_color highlight)
{
	int32 start = fLines[line].offset;
	int32 end = _LineContentEnd(line);
	if (start == end)
		return;
	// With no selection both stay -1, so no offset splits a run and no run counts as selected.
	int32 selectionStart = -1;
	int32 selectionEnd = -1;
	if ((fEditable || fSelectable) && fAnchor != fCaret)
		GetSelection(&selectionStart, &selectionEnd);

	float left = _LineLeft(line);
	float baseline = _LineTop(line) + fAscent;
	SetHighColor(fColor);

	// Runs of characters drawn in one call: split at tabs and at the selection's ends, where
	// the low colour that glyphs blend against changes.
	float x = 0;
	int32 runStart = start;
	float runX = 0;
	// Testing the run's first byte is enough, because runs are split at both ends of the
	// selection.
	auto flush = [&](int32 runEnd) {
		if (runEnd > runStart) {
			bool selected = runStart >= selectionStart && runStart < selectionEnd;
			SetLowColor(selected ? highlight : low);
			DrawString(fText.data() + runStart, runEnd - runStart,
				BPoint(left + runX, baseline));
		}
	};
	// For "ab", a tab and "cd" with 1 to 4 selected, the calls draw "a" plain, "b" and "c" on the
	// highlight, and "d" plain. The tab itself is never drawn; it just moves x.
	for (int32 offset = start; offset < end; offset = _NextOffset(offset)) {
		bool split = offset == selectionStart || offset == selectionEnd;
		if (fText[offset] == '\t' || split) {
			flush(offset);
			runStart = offset;
			runX = x;
		}
		// _Advance needs x because a tab's width depends on where it starts.
		x += _Advance(offset, x);
		if (fText[offset] == '\t') {
			runStart = _NextOffset(offset);
			runX = x;
		}
	}
	flush(end);
}
