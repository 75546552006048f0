// The character grid's mouse and keyboard: selecting, dragging a character out, typing.

#include "CharSetView.h"

#include "CharList.h"

#include "Commands.h"
#include "DragStart.h"

#include <Clipboard.h>
#include <Message.h>
#include <TypeConstants.h>
#include <UTF8.h>
#include <Window.h>

#include <algorithm>

namespace {

// UTF-8 of a code point of the Basic Multilingual Plane; gives the number of bytes.
int32
utf8_of(unsigned short code, char bytes[3])
{
	if (code < 0x80) {
		bytes[0] = static_cast<char>(code);
		return 1;
	}
	if (code < 0x800) {
		bytes[0] = static_cast<char>(0xC0 | (code >> 6));
		bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
		return 2;
	}
	bytes[0] = static_cast<char>(0xE0 | (code >> 12));
	bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
	bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
	return 3;
}


// The box index (0 ... 15) of a position along one axis.
int32
cell_index(float offset, float cellSize)
{
	if (!(cellSize > 0) || !(offset > 0))
		return 0;
	return std::min(static_cast<int32>(std::min(offset / cellSize, 15.0f)), int32(15));
}

}	// namespace


void
CharSetView::MouseDown(BPoint where)
{
	MakeFocus(true);

	BRect inside = Bounds().InsetByCopy(padding, padding);
	if (where.x < inside.left || where.x > inside.right || where.y < inside.top
		|| where.y > inside.bottom) {
		return;
	}

	_UpdateCellSize();
	int32 column = cell_index(where.x - padding, cellWidth);
	int32 row = cell_index(where.y - padding, cellHeight);
	unsigned short code = static_cast<unsigned short>((charPos & 0xFF00) | (row << 4) | column);
	if (code != charPos)
		SetCharPos(code);

	_TrackDrag(where, code);
}


void
CharSetView::_TrackDrag(BPoint where, unsigned short code)
{
	if (!wait_for_drag_start(this, where))
		return;

	char bytes[3];
	int32 length = utf8_of(code, bytes);
	BMessage message(M_CHAR_DRAG);
	message.AddData("text/plain", B_MIME_TYPE, bytes, length);
	DragMessage(&message, GetCharRect(charPos), nullptr);
}


bool
CharSetView::CopySelection() const
{
	if (charPos == 0 || (charPos >= 0xD800 && charPos <= 0xDFFF))
		return false;
	char bytes[3];
	int32 length = utf8_of(charPos, bytes);
	if (!be_clipboard->Lock())
		return false;
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, bytes, length);
	status_t status = be_clipboard->Commit();
	be_clipboard->Unlock();
	return status == B_OK;
}


bool
CharSetView::_ShiftHeld() const
{
	BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	int32 modifiers = 0;
	if (message != nullptr)
		message->FindInt32("modifiers", &modifiers);
	return (modifiers & B_SHIFT_KEY) != 0;
}


void
CharSetView::ShowCoveredPage(int direction)
{
	int32 page = charPos >> 8;
	for (int32 step = 1; step < 256; step++) {
		int32 next = (page + direction * step + 256) % 256;
		if (charList->PageHasGlyph(static_cast<uint8>(next))) {
			SetCharPos(static_cast<unsigned short>((next << 8) | (charPos & 0xFF)));
			return;
		}
	}
}


void
CharSetView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1)
		return;

	switch (bytes[0]) {
		case B_HOME:
			SetCharPos(0);
			return;
		case B_PAGE_UP:
			if (_ShiftHeld())
				ShowCoveredPage(-1);
			else
				MoveCharPos(-256);
			return;
		case B_PAGE_DOWN:
			if (_ShiftHeld())
				ShowCoveredPage(1);
			else
				MoveCharPos(256);
			return;
		case B_LEFT_ARROW:
			MoveCharPos(-1);
			return;
		case B_RIGHT_ARROW:
			MoveCharPos(1);
			return;
		case B_UP_ARROW:
			MoveCharPos(-16);
			return;
		case B_DOWN_ARROW:
			MoveCharPos(16);
			return;
	}

	// A typed character jumps to its code point.
	uint8 unit[2] = { 0, 0 };
	int32 sourceLength = 1;
	int32 unitLength = 2;
	int32 state = 0;
	if (convert_from_utf8(B_UNICODE_CONVERSION, bytes, &sourceLength,
			reinterpret_cast<char*>(unit), &unitLength, &state, B_SUBSTITUTE) == B_OK
		&& unitLength == 2) {
		unsigned short code = static_cast<unsigned short>((unit[0] << 8) | unit[1]);
		if (code != charPos && code >= 32)
			SetCharPos(code);
	}

	// Space and Return would toggle a control's value, which here is the selection: they
	// and every other key go on with the plain view handling (Tab moves the focus, Return
	// reaches the default button).
	BView::KeyDown(bytes, numBytes);
}
