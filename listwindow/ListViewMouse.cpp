// ListView's mouse handling: selection, double click, the pop-up menu and dragging a font out.

#include "ListView.h"

#include "Commands.h"
#include "DragStart.h"
#include "FFont.h"
#include "FontList.h"
#include "Glyphra.h"
#include "Prefs.h"
#include "SettingsBounds.h"

#include <Application.h>
#include <Bitmap.h>
#include <Locker.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <String.h>
#include <TypeConstants.h>
#include <Window.h>

#include <cstdio>
#include <memory>


void
ListView::MouseDown(BPoint where)
{
	int32 buttons = 0;
	int32 clicks = 0;
	if (BMessage* message = Window()->CurrentMessage()) {
		message->FindInt32("buttons", &buttons);
		message->FindInt32("clicks", &clicks);
	}

	if (!IsFocus())
		MakeFocus(true);

	// The strip below the last whole row shows no boxes.
	BRect strip = Bounds();
	strip.top = numRows * rowHeight + 1;
	if (strip.Contains(where))
		return;

	// The second press of a double click in the box of the first one.
	if (clicks > 1 && (buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
		BRect box;
		GetRectAt(where, &box);
		if (box.Contains(lastClick)) {
			be_app->PostMessage(M_OPEN_DETAILS);
			return;
		}
	}

	lastClick = where;
	_Shown();
	if (fontList == nullptr)
		return;

	int32 firstInView = fontList->GetFirstInView();
	fnode* previous = fontList->FontAt(fontList->GetSelected());
	fnode* record = fShown.At(firstInView + int32(GetElementAt(where)));
	if (record == nullptr)
		return;

	if (record != previous) {
		{
			// The application's thread reads the selection under the catalogue's lock.
			BAutolock lock(fontList->Locker());
			fontList->SetSelected(record->number);
		}
		// The old box is drawn again only when it shows: drawn at an index outside the grid
		// it would leave its edge line on a box that does.
		if (previous != nullptr) {
			long index = fShown.PositionOf(previous->number) - firstInView;
			if (index >= 0 && index < long(numRows) * long(numCols))
				DrawContentBox(index);
		}
		DrawContentBox(fShown.PositionOf(record->number) - firstInView);
	}

	if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0)
		_ShowPopUp(where);

	_TrackDrag(where, record);
}


void
ListView::_ShowPopUp(BPoint where)
{
	std::unique_ptr<BPopUpMenu> menu(
		new BPopUpMenu("PopUp", false, true, B_ITEMS_IN_COLUMN));
	menu->AddItem(new BMenuItem("Details", new BMessage(M_OPEN_DETAILS)));
	menu->AddItem(new BSeparatorItem());
	menu->AddItem(new BMenuItem("Refresh", new BMessage(M_REFRESH)));

	BMenuItem* chosen = menu->Go(ConvertToScreen(where), false, false, false);
	if (chosen == nullptr || chosen->Message() == nullptr)
		return;
	if (chosen->Message()->what == M_OPEN_DETAILS)
		be_app->PostMessage(M_OPEN_DETAILS);
	else
		Window()->PostMessage(M_REFRESH);
}


void
ListView::_TrackDrag(BPoint where, const fnode* record)
{
	while (wait_for_drag_start(this, where)) {
		BMessage* message = _MakeDragMessage(record);
		BBitmap* image = _MakeDragImage(record);
		if (image != nullptr) {
			DragMessage(message, image, B_OP_ALPHA, BPoint(10, 10));
			delete message;
			return;
		}
		delete message;
		// Without an image no drag starts; the press is followed until it ends.
	}
}


BString
ListView::PlainTextOf(const fnode* record)
{
	BString text;
	text.SetToFormat("%s %s", record->family, record->style);
	return text;
}


BString
ListView::HTMLOf(const fnode* record)
{
	// The family name goes inside an attribute: escaped, no name can end it or add markup.
	BString family;
	for (const char* c = record->family; *c != '\0'; c++) {
		switch (*c) {
			case '&': family += "&amp;"; break;
			case '<': family += "&lt;"; break;
			case '>': family += "&gt;"; break;
			case '"': family += "&quot;"; break;
			default: family += *c; break;
		}
	}
	BString html("<FONT FACE=\"");
	html += family;
	html += "\"></FONT>";
	return html;
}


BMessage*
ListView::_MakeDragMessage(const fnode* record)
{
	BMessage* message = new BMessage(M_FONT_DRAG);

	float size;
	{
		BAutolock lock(prefs->Locker());
		// The size the grid shows: a receiver never gets one it cannot draw.
		size = SettingsBounds::FontSize(prefs->GetFontSize());
	}
	FFont font;
	font.SetFamilyAndStyle(record->family, record->style);
	font.SetSize(size);
	font.SetMask(0xff);
	if (AddMessageFont(message, "font", &font) != B_OK)
		printf("Error while adding FFont class to Drag & Drop Message!\n");

	BString text = PlainTextOf(record);
	message->AddData("text/plain", B_MIME_TYPE, text.String(), text.Length(), true, 1);
	BString html = HTMLOf(record);
	message->AddData("text/html", B_MIME_TYPE, html.String(), html.Length(), true, 1);
	return message;
}


BBitmap*
ListView::_MakeDragImage(const fnode* record)
{
	// The name in the plain font: a font without Latin letters would show it as empty boxes.
	BFont font(be_plain_font);
	font.SetSize(20);

	BString label = PlainTextOf(record);
	const char* strings[1] = { label.String() };
	escapement_delta delta[1] = { { 0, 0 } };
	BRect box[1];
	font.GetBoundingBoxesForStrings(strings, 1, B_SCREEN_METRIC, delta, box);
	BRect bounds = box[0];
	bounds.InsetBy(-5, -5);
	bounds.OffsetTo(0, 0);

	std::unique_ptr<BBitmap> bitmap(new BBitmap(bounds, B_RGB32, true, false));
	if (!bitmap->IsValid())
		return nullptr;
	BView* view = new BView(bounds, "temp", 0, B_WILL_DRAW);

	rgb_color selection, stroke, display;
	{
		BAutolock lock(prefs->Locker());
		selection = prefs->GetMSelectColor();
		stroke = prefs->GetMStrokeColor();
		display = prefs->GetMDisplayColor();
	}
	selection.alpha = 196;
	stroke.alpha = 196;
	display.alpha = 196;

	bitmap->Lock();
	bitmap->AddChild(view);
	view->SetLowColor(selection);
	view->SetHighColor(selection);
	view->FillRect(bounds);
	view->SetHighColor(stroke);
	view->StrokeRect(bounds);
	view->SetHighColor(display);
	view->SetFont(&font, B_FONT_ALL);
	font_height height;
	font.GetHeight(&height);
	view->DrawString(label.String(), BPoint(5, height.ascent + 5 - height.descent));
	bitmap->RemoveChild(view);
	bitmap->Unlock();
	delete view;
	return bitmap.release();
}
