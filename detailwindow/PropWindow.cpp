/*
 * Holds the font names of a detail window and hands selection, divider and update requests to the
 * one view that fills it. The title and the panes are made from the two name arrays, so these are
 * written first and the rest refreshed afterwards. A message is compared with the window's own
 * commands, then offered to the finding code, and reaches BWindow only if neither takes it.
 */
#include "PropWindow.h"

#include "CharSetView.h"
#include "Commands.h"
#include "FFont.h"
#include "Glyphra.h"
#include "PropView.h"

#include <Application.h>
#include <Message.h>
#include <String.h>
#include <TextView.h>

#include <cstring>

namespace {

// Copies a name into a 64-byte array, cut to 63 bytes at a UTF-8 character boundary.
void
CopyName(char* to, const char* from)
{
	size_t length = from != nullptr ? strnlen(from, B_FONT_FAMILY_LENGTH + 1) : 0;
	if (length > B_FONT_FAMILY_LENGTH) {
		length = B_FONT_FAMILY_LENGTH;
		// from[length] is the first byte left out; while it is a continuation byte, the cut lies
		// inside a character. A three-byte character at bytes 62 to 64 moves the cut from 63 back
		// to 62 and is dropped whole.
		while (length > 0 && (uint8(from[length]) & 0xC0) == 0x80)
			length--;
	}
	if (length > 0)
		memcpy(to, from, length);
	to[length] = '\0';
}

}	// namespace


PropWindow::PropWindow(BRect frame, const char* family, const char* style)
	:
	BWindow(frame, "Details", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE)
{
	// The names must be in place before AddChild, which attaches the view and so has it build
	// panes that read them.
	SetFamilyAndStyle(family, style);
	SetTitle();
	propView = new PropView(Bounds());
	AddChild(propView);
	_AddFindShortcuts();
	// Without a target the message comes to the window, where MessageReceived picks what to copy.
	AddShortcut('C', B_COMMAND_KEY, new BMessage(B_COPY));
}


PropWindow::~PropWindow()
{
}


void
PropWindow::SetFamilyAndStyle(const char* newFamily, const char* newStyle)
{
	CopyName(family, newFamily);
	CopyName(style, newStyle);
}


void
PropWindow::GetFamilyAndStyle(font_family* outFamily, font_style* outStyle) const
{
	if (outFamily != nullptr)
		memcpy(*outFamily, family, sizeof(family));
	if (outStyle != nullptr)
		memcpy(*outStyle, style, sizeof(style));
}


void
PropWindow::SetTitle()
{
	BString title;
	title.SetToFormat("%s %s", family, style);
	BWindow::SetTitle(title.String());
}


void
PropWindow::Update()
{
	if (propView != nullptr)
		propView->Update();
}


void
PropWindow::SelectChar(unsigned short code)
{
	if (propView != nullptr)
		propView->SetCharPos(code);
}


void
PropWindow::LockSplitpane(bool locked)
{
	if (propView != nullptr)
		propView->LockSliderPos(locked);
}


bool
PropWindow::IsSplitpaneLocked() const
{
	return propView != nullptr && propView->IsSliderPosLocked();
}


BubbleHelper*
PropWindow::GetToolTipHandler() const
{
	Glyphra* app = dynamic_cast<Glyphra*>(be_app);
	return app != nullptr ? app->bubbleHelper : nullptr;
}


void
PropWindow::Zoom(BPoint origin, float width, float height)
{
	if (propView != nullptr)
		propView->Zoom(width, height);
	BWindow::Zoom(origin, width, height);
}


void
PropWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_FONT_DRAG:
		{
			FFont font;
			if (FindMessageFont(message, "font", 0, &font) != B_OK)
				break;
			font_family newFamily;
			font_style newStyle;
			font.GetFamilyAndStyle(&newFamily, &newStyle);
			SetFamilyAndStyle(newFamily, newStyle);
			Update();
			SetTitle();
			Activate(true);
			break;
		}

		case M_DETAILS_UPDATE:
			Update();
			break;

		case B_SIMPLE_DATA:
			break;

		case B_COPY:
			// The find field copies its own selection; anywhere else the selected character
			// is copied.
			if (dynamic_cast<BTextView*>(CurrentFocus()) != nullptr)
				CurrentFocus()->MessageReceived(message);
			else if (propView != nullptr && propView->GetCharSetView() != nullptr)
				propView->GetCharSetView()->CopySelection();
			break;

		default:
			if (_FindMessage(message))
				break;
			BWindow::MessageReceived(message);
			break;
	}
}


bool
PropWindow::QuitRequested()
{
	// The window goes away once true is returned, perhaps before the application reads this, so
	// "winptr" can only tell which window closed.
	BMessage closed(M_DETAILS_CLOSED);
	closed.AddRect("rect", Frame());
	closed.AddPointer("winptr", this);
	closed.AddInt16("sppos", int16(propView != nullptr ? propView->GetSliderPos() : 0));
	be_app->PostMessage(&closed);
	return true;
}
