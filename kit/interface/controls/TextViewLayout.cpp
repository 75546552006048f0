// BTextView: characters, measuring, line breaking and the geometry of lines and offsets.

#include <TextView.h>

#include <TextViewPrivate.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace BPrivate;


namespace BPrivate {

// Decodes text into characters, measures them, breaks them into lines and converts between
// offsets, lines and points. Offsets are byte positions, and decode_text_char decides where a
// character ends. _Measure stores widths in fAdvances, _Layout builds fLines from them, and the
// geometry methods read both, so after a change of text or font measuring must come before layout,
// and layout before queries. Tabs are the exception: their width depends on where they stand, so
// _Advance computes it on each walk along a line.
int32
decode_text_char(const char* text, int32 available, uint32* codePoint)
{
	const uint8* s = reinterpret_cast<const uint8*>(text);
	uint8 lead = s[0];
	*codePoint = 0xFFFD;
	if (lead < 0x80) {
		*codePoint = lead;
		return 1;
	}
	int32 count;
	uint32 value;
	// The smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and is
	// refused.
	uint32 minimum;
	if ((lead & 0xE0) == 0xC0) {
		count = 1; value = lead & 0x1F; minimum = 0x80;
	} else if ((lead & 0xF0) == 0xE0) {
		count = 2; value = lead & 0x0F; minimum = 0x800;
	} else if ((lead & 0xF8) == 0xF0) {
		count = 3; value = lead & 0x07; minimum = 0x10000;
	} else
		return 1;
	// Each failure returns 1, so decoding resumes at the very next byte and loops keep advancing.
	if (available < count + 1)
		return 1;
	for (int32 i = 1; i <= count; i++) {
		if ((s[i] & 0xC0) != 0x80)
			return 1;
		// Each byte adds six bits: E2 82 AC starts with 2, becomes 130, then 8364, which is
		// U+20AC.
		value = (value << 6) | (s[i] & 0x3F);
	}
	if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
		return 1;
	*codePoint = value;
	return count + 1;
}


bool
is_ideographic(uint32 c)
{
	return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x31FF)
		|| (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
		|| (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF)
		|| (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
		|| (c >= 0x20000 && c <= 0x3FFFF);
}


bool
is_text_space(uint32 c)
{
	// Newline is left out, so a run of spaces in FindWord stops at the end of a line.
	return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}


bool
is_word_char(uint32 c)
{
	if (c < 0x80)
		return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
			|| c == '_';
	if (is_text_space(c))
		return false;
	// Latin-1 signs and punctuation, general punctuation, CJK and full-width punctuation.
	if (c >= 0xA1 && c <= 0xBF)
		return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA;
	if (c == 0xD7 || c == 0xF7 || (c >= 0x2010 && c <= 0x206F) || (c >= 0x3001 && c <= 0x3003)
		|| (c >= 0x3008 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF0F))
		return false;
	// Everything else beyond ASCII counts, including ideographs and the U+FFFD of a stray byte.
	return true;
}

}


// #pragma mark - Characters


uint32
BTextView::_CharAt(int32 offset) const
{
	// Out of range reads as 0, which none of the character classes above accepts.
	if (offset < 0 || offset >= TextLength())
		return 0;
	uint32 codePoint;
	decode_text_char(fText.data() + offset, TextLength() - offset, &codePoint);
	return codePoint;
}


int32
BTextView::_NextOffset(int32 offset) const
{
	int32 length = TextLength();
	if (offset >= length)
		return length;
	if (offset < 0)
		return 0;
	uint32 codePoint;
	return offset + decode_text_char(fText.data() + offset, length - offset, &codePoint);
}


int32
BTextView::_PreviousOffset(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset = std::min(offset, TextLength());
	// The character before ends at offset: the longest valid one that does, else the single
	// byte before (a stray byte is a character of its own).
	for (int32 size = 2; size <= 4 && offset - size >= 0; size++) {
		uint8 byte = uint8(fText[offset - size]);
		if ((byte & 0xC0) == 0x80)
			continue;
		uint32 codePoint;
		// With E2 82 AC before offset 3, size 2 meets a continuation byte, then size 3 meets the
		// lead and decodes to 3 bytes, giving 0. A lead whose length does not match ends the
		// search.
		if (decode_text_char(fText.data() + offset - size, TextLength() - (offset - size),
				&codePoint) == size)
			return offset - size;
		break;
	}
	return offset - 1;
}


int32
BTextView::_Snap(int32 offset) const
{
	int32 length = TextLength();
	offset = std::clamp(offset, int32(0), length);
	if (offset == length || (uint8(fText[offset]) & 0xC0) != 0x80)
		return offset;
	// A continuation byte: move back to the character that covers it, if one does.
	for (int32 back = 1; back <= 3 && offset - back >= 0; back++) {
		uint8 byte = uint8(fText[offset - back]);
		if ((byte & 0xC0) == 0x80)
			continue;
		uint32 codePoint;
		int32 size = decode_text_char(fText.data() + offset - back, length - (offset - back),
			&codePoint);
		// A character that ends before offset does not cover it: in C3 A9 A9 the last byte, at 2,
		// stands alone and keeps its offset.
		return size > back ? offset - back : offset;
	}
	return offset;
}


// #pragma mark - Measuring


void
BTextView::_UpdateFontMetrics()
{
	font_height height;
	fFont.GetHeight(&height);
	fAscent = height.ascent;
	// Whole pixels, and at least 1 because _LineAtY and the page keys divide by it.
	fLineHeight = std::max(1.0f, std::ceil(height.ascent + height.descent + height.leading));
}


void
BTextView::_Measure(int32 offset, int32 length)
{
	if (length <= 0)
		return;
	std::vector<int32> starts;
	for (int32 o = offset; o < offset + length; o = _NextOffset(o))
		starts.push_back(o);
	std::vector<float> escapements(starts.size());
	// GetEscapements counts characters, not bytes, and gives widths as fractions of the font size:
	// 0.5 at size 12 is 6 pixels.
	fFont.GetEscapements(fText.data() + offset, int32(starts.size()), escapements.data());
	bool whole = fFont.Spacing() != B_STRING_SPACING;
	for (size_t i = 0; i < starts.size(); i++) {
		char c = fText[starts[i]];
		float advance = escapements[i] * fFont.Size();
		if (c == '\t' || c == '\n')
			advance = 0;
		else if (whole)
			advance = std::round(advance);
		// Only the entry at a character's first byte is set, so fAdvances must be read at
		// character boundaries.
		fAdvances[starts[i]] = advance;
	}
}


float
BTextView::_Advance(int32 offset, float x) const
{
	if (fText[offset] == '\t') {
		// The next stop after x: with tabs of 40, x 50 gives stop 80 and a width of 30, and x 40
		// also gives 80 rather than a width of 0. The 0.001 makes an x that rounding left just
		// short of a stop count as on it.
		float stop = (std::floor(x / fTabWidth + 0.001f) + 1) * fTabWidth;
		return stop - x;
	}
	return fAdvances[offset];
}


// #pragma mark - Line breaking


bool
BTextView::CanEndLine(int32 offset)
{
	uint32 c = _CharAt(offset);
	if (c == ' ' || c == '\t' || c == '-' || is_ideographic(c))
		return true;
	int32 next = _NextOffset(offset);
	return next < TextLength() && is_ideographic(_CharAt(next));
}


void
BTextView::_Layout()
{
	fLines.clear();
	int32 length = TextLength();
	float maxWidth = fWordWrap ? fTextRect.Width() : std::numeric_limits<float>::infinity();

	int32 start = 0;
	// Each pass makes one line, so even empty text has one, and text ending in a newline gets an
	// empty last line. Other methods index fLines relying on this.
	while (true) {
		Line line;
		line.offset = start;
		float x = 0;
		int32 breakAt = -1;
		float breakWidth = 0;
		bool inSpaces = false;
		float spacesStart = 0;
		int32 o = start;
		bool more = false;
		while (o < length) {
			char c = fText[o];
			if (c == '\n') {
				start = o + 1;
				more = true;
				break;
			}
			float advance = _Advance(o, x);
			bool hanging = fWordWrap && (c == ' ' || c == '\t');
			// Spaces do not cause a wrap, and o > start keeps at least one character on a wrapped
			// line; without it a very narrow rectangle would loop forever.
			if (fWordWrap && !hanging && o > start && x + advance > maxWidth) {
				// Go back to the last break, or split the word if there is none. With characters
				// 10 wide and a width of 50, "foo bar" overflows at the "a" (offset 5): breakAt is
				// 4, so the next line starts at "b" and this one is 30 wide.
				if (breakAt > start) {
					start = breakAt;
					x = breakWidth;
				} else
					start = o;
				line.wrapped = true;
				more = true;
				break;
			}
			// Remember where the run of spaces began, so that a break after several of them leaves
			// the whole run out of the width.
			if (hanging && !inSpaces)
				spacesStart = x;
			inSpaces = hanging;
			x += advance;
			int32 next = _NextOffset(o);
			if (fWordWrap && CanEndLine(o)) {
				breakAt = next;
				breakWidth = hanging ? spacesStart : x;
			}
			o = next;
		}
		// Spaces at the end of a wrapped line hang; elsewhere they count.
		line.width = x;
		fLines.push_back(line);
		if (!more)
			break;
	}
}


// #pragma mark - Lines and positions


int32
BTextView::_LineEnd(int32 line) const
{
	return line + 1 < CountLines() ? fLines[line + 1].offset : TextLength();
}


int32
BTextView::_LineContentEnd(int32 line) const
{
	int32 end = _LineEnd(line);
	// Only a line that did not wrap can end with a newline.
	if (!fLines[line].wrapped && end > fLines[line].offset && fText[end - 1] == '\n')
		end--;
	return end;
}


float
BTextView::_LineLeft(int32 line) const
{
	float room = fTextRect.Width() - fLines[line].width;
	// A line wider than the rectangle starts at the left whatever the alignment, so it overflows
	// only to the right.
	if (room <= 0 || fAlignment == B_ALIGN_LEFT)
		return fTextRect.left;
	if (fAlignment == B_ALIGN_RIGHT)
		return fTextRect.left + room;
	return fTextRect.left + std::floor(room / 2);
}


float
BTextView::_XInLine(int32 line, int32 offset) const
{
	float x = 0;
	int32 end = std::min(offset, _LineContentEnd(line));
	// Sum from the line's start, since a tab needs the x reached so far.
	for (int32 o = fLines[line].offset; o < end; o = _NextOffset(o))
		x += _Advance(o, x);
	return _LineLeft(line) + x;
}


int32
BTextView::_OffsetInLine(int32 line, float x) const
{
	float relative = x - _LineLeft(line);
	int32 end = _LineContentEnd(line);
	float position = 0;
	for (int32 o = fLines[line].offset; o < end; o = _NextOffset(o)) {
		float advance = _Advance(o, position);
		// The nearer edge wins: for a character from 20 to 30, 24 gives the offset before it and
		// 25 the one after.
		if (relative < position + advance / 2)
			return o;
		position += advance;
	}
	// The end of a wrapped line is the start of the next; stay on this one.
	if (fLines[line].wrapped && end > fLines[line].offset)
		return _PreviousOffset(end);
	return end;
}


int32
BTextView::_LineAtY(float y) const
{
	float line = std::floor((y - fTextRect.top) / fLineHeight);
	if (!(line >= 0))
		return 0;
	// Limit as a float before converting, since a very large y would not fit an int32.
	return int32(std::min(line, float(CountLines() - 1)));
}


int32
BTextView::LineAt(int32 offset) const
{
	offset = _Snap(offset);
	auto found = std::upper_bound(fLines.begin(), fLines.end(), offset,
		[](int32 value, const Line& line) { return value < line.offset; });
	return std::max(int32(found - fLines.begin()) - 1, int32(0));
}


int32
BTextView::LineAt(BPoint point) const
{
	return _LineAtY(point.y);
}


int32
BTextView::CurrentLine() const
{
	// The line where the selection starts, even when the caret is at its other end.
	return LineAt(std::min(fAnchor, fCaret));
}


void
BTextView::GoToLine(int32 lineNumber)
{
	int32 offset = OffsetAt(std::clamp(lineNumber, int32(0), CountLines() - 1));
	_SetSelection(offset, offset, true);
}


BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	// Snap first, so that the line and the x are worked out for the same character boundary.
	offset = _Snap(offset);
	int32 line = LineAt(offset);
	if (height != nullptr)
		*height = fLineHeight;
	return BPoint(_XInLine(line, offset), _LineTop(line));
}


int32
BTextView::OffsetAt(BPoint point) const
{
	return _OffsetInLine(_LineAtY(point.y), point.x);
}


int32
BTextView::OffsetAt(int32 line) const
{
	if (line < 0)
		return 0;
	if (line >= CountLines())
		return TextLength();
	return fLines[line].offset;
}


float
BTextView::LineWidth(int32 lineNumber) const
{
	if (lineNumber < 0 || lineNumber >= CountLines())
		return 0;
	return fLines[lineNumber].width;
}


float
BTextView::LineHeight(int32 lineNumber) const
{
	return fLineHeight;
}


float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	startLine = std::max(startLine, int32(0));
	endLine = std::min(endLine, CountLines() - 1);
	if (endLine < startLine)
		return 0;
	return (endLine - startLine + 1) * fLineHeight;
}


// #pragma mark - Words


void
BTextView::FindWord(int32 offset, int32* fromOffset, int32* toOffset)
{
	offset = _Snap(offset);
	int32 length = TextLength();
	int32 from = offset;
	int32 to = offset;
	if (offset < length && fText[offset] != '\n') {
		uint32 c = _CharAt(offset);
		to = _NextOffset(offset);
		// Runs of word characters and runs of spaces; any other character alone.
		bool word = is_word_char(c);
		// In "foo, bar" offset 1 gives 0 to 3, while the comma at 3 gives 3 to 4.
		bool space = is_text_space(c);
		if (word || space) {
			auto same = [&](int32 o) {
				uint32 other = _CharAt(o);
				return word ? is_word_char(other) : is_text_space(other);
			};
			while (from > 0 && same(_PreviousOffset(from)))
				from = _PreviousOffset(from);
			while (to < length && same(to))
				to = _NextOffset(to);
		}
	} else if (offset > 0 && is_word_char(_CharAt(_PreviousOffset(offset)))) {
		// At the end of a line or the text: the word before.
		to = offset;
		while (from > 0 && is_word_char(_CharAt(_PreviousOffset(from))))
			from = _PreviousOffset(from);
	}
	// On an empty line from and to still equal offset, so the range is empty.
	if (fromOffset != nullptr)
		*fromOffset = from;
	if (toOffset != nullptr)
		*toOffset = to;
}


int32
BTextView::_WordBoundary(int32 offset, bool forward) const
{
	int32 length = TextLength();
	if (forward) {
		// Skip what is not a word, then the word: the caret lands after it.
		while (offset < length && !is_word_char(_CharAt(offset)))
			offset = _NextOffset(offset);
		while (offset < length && is_word_char(_CharAt(offset)))
			offset = _NextOffset(offset);
		return offset;
	}
	// Backward lands at the start of a word: in "foo, bar" 8 goes to 5 and 5 to 0, while forward 0
	// goes to 3 and 3 to 8. A newline is no word character, so both directions cross lines.
	while (offset > 0 && !is_word_char(_CharAt(_PreviousOffset(offset))))
		offset = _PreviousOffset(offset);
	while (offset > 0 && is_word_char(_CharAt(_PreviousOffset(offset))))
		offset = _PreviousOffset(offset);
	return offset;
}
