#include "CharSetView.h"

#include "CharList.h"
#include "Commands.h"

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include <cmath>
#include <cstring>

namespace {

void
copy_name(char* destination, const char* source)
{
	// The names are font_family and font_style arrays: 63 bytes and a NUL.
	strncpy(destination, source != nullptr ? source : "", B_FONT_FAMILY_LENGTH);
	destination[B_FONT_FAMILY_LENGTH] = '\0';
}

}	// namespace


CharSetView::CharSetView(BRect frame, const char* familyName, const char* styleName,
	BMessage* message)
	:
	BControl(frame, "CharSetView", "", message, B_FOLLOW_ALL,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE)
{
	_SetNames(familyName, styleName);
	// Every pixel is painted by Draw, so nothing needs erasing first.
	SetViewColor(B_TRANSPARENT_32_BIT);
	charList = new CharList(font);
}


CharSetView::~CharSetView()
{
	delete charList;
}


void
CharSetView::_SetNames(const char* newFamily, const char* newStyle)
{
	copy_name(family, newFamily);
	copy_name(style, newStyle);
	fontFound = font.SetFamilyAndStyle(family, style) == B_OK;
}


void
CharSetView::SetFamilyAndStyle(const char* newFamily, const char* newStyle)
{
	_SetNames(newFamily, newStyle);
	charList->Empty();
	charList->SetTargetFont(font);
	_ForgetPrefetched();
}


void
CharSetView::AttachedToWindow()
{
	// The base classes are left out on purpose: BControl would take the parent's view colour
	// and make the window the target, while the grid paints itself and its owner chooses the
	// target.
	_UpdateCellSize();
	// A message to render ahead that was in flight before belongs to the old attachment.
	prefetchSerial++;
	prefetchPosted = false;
	SetCharPos(charPos);
}


void
CharSetView::FrameResized(float width, float height)
{
	// B_FULL_UPDATE_ON_RESIZE redraws everything; the box size is kept current for presses
	// that come before that drawing.
	_UpdateCellSize();
}


void
CharSetView::MakeFocus(bool focus)
{
	// Only the selected box shows the focus, so only that box is drawn again.
	bool had = IsFocus();
	BView::MakeFocus(focus);
	if (!focus || had != IsFocus())
		Invalidate(GetCharRect(charPos));
}


void
CharSetView::SetValue(int32 value)
{
	if (value == Value())
		return;
	charPos = static_cast<unsigned short>(value);
	SetValueNoUpdate(charPos);
}


void
CharSetView::SetCharPos(unsigned short code)
{
	unsigned short old = charPos;
	charPos = code;
	// The control's own value follows, so that its "be:value" says the same as "unicode".
	SetValueNoUpdate(charPos);

	if ((old >> 8) != (code >> 8)) {
		Invalidate();
	} else {
		Invalidate(GetCharRect(old));
		Invalidate(GetCharRect(code));
	}

	BMessage message(M_CHAR_CHANGED);
	message.AddInt16("unicode", static_cast<int16>(code));
	Invoke(&message);
}


void
CharSetView::MoveCharPos(short delta)
{
	SetCharPos(static_cast<unsigned short>(charPos + delta));
}


void
CharSetView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_PREV_PAGE:
			MoveCharPos(-256);
			break;
		case M_NEXT_PAGE:
			MoveCharPos(256);
			break;
		case B_MOUSE_WHEEL_CHANGED:
		{
			float delta = 0;
			message->FindFloat("be:wheel_delta_y", &delta);
			// Whole pages only; 256 pages are a full turn, which keeps the product in range
			// for any delta.
			double pages = std::isfinite(delta) ? std::fmod(std::trunc(delta), 256.0) : 0;
			MoveCharPos(static_cast<short>(static_cast<int32>(pages) * 256));
			break;
		}
		case kPrefetchRow:
			_PrefetchRow(message);
			break;
		default:
			BControl::MessageReceived(message);
			break;
	}
}
