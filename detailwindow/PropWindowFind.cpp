// PropWindow's search for characters (Ctrl+F) and its question to the list window: which
// fonts have the selected character (Ctrl+Shift+F).

#include "PropWindow.h"

#include "CharFindField.h"
#include "CharSetView.h"
#include "Commands.h"
#include "PropView.h"
#include "SplitView.h"

#include <Application.h>
#include <Message.h>

#include <algorithm>
#include <cmath>


void
PropWindow::_AddFindShortcuts()
{
	AddShortcut('f', 0, new BMessage(M_FIND));
	AddShortcut('f', B_SHIFT_KEY, new BMessage(M_SHOW_FONTS_WITH_CHAR));
}


bool
PropWindow::_FindMessage(BMessage* message)
{
	switch (message->what) {
		case M_FIND:
			_OpenFind();
			return true;
		case M_FIND_CHANGED:
			if (findField != nullptr)
				findField->Search();
			return true;
		case M_FIND_CLOSE:
			_CloseFind();
			return true;
		case M_SHOW_FONTS_WITH_CHAR:
		{
			// The application hands the question to the list window.
			if (propView == nullptr || propView->GetCharSetView() == nullptr)
				return true;
			BMessage question(M_SHOW_FONTS_WITH_CHAR);
			question.AddInt16("unicode", int16(propView->GetCharSetView()->GetCharPos()));
			be_app->PostMessage(&question);
			return true;
		}
	}
	return false;
}


void
PropWindow::_OpenFind()
{
	if (propView == nullptr || propView->GetSplitView() == nullptr)
		return;
	if (findField == nullptr) {
		// The bar takes its height from the bottom of the split view.
		BRect bounds = propView->Bounds();
		findField = new CharFindField(BRect(bounds.left, bounds.bottom, bounds.right,
			bounds.bottom), propView->GetCharSetView());
		float height = findField->Bounds().Height() + 1;
		findField->MoveTo(bounds.left, bounds.bottom - height + 1);
		SplitView* split = propView->GetSplitView();
		// The lower split view may push the divider left (it is never wider than the height
		// less 74); closing the bar puts it back unless the user moved it meanwhile.
		dividerBeforeFind = split->GetBarPosition();
		split->ResizeBy(0, -height);
		int32 room = int32(truncf(split->Bounds().Height())) - 74;
		dividerWithFind = split->IsBarLocked() ? dividerBeforeFind
			: std::min(dividerBeforeFind, room);
		propView->AddChild(findField);
	}
	findField->Focus();
}


void
PropWindow::_CloseFind()
{
	if (findField == nullptr)
		return;
	float height = findField->Bounds().Height() + 1;
	propView->RemoveChild(findField);
	delete findField;
	findField = nullptr;
	SplitView* split = propView->GetSplitView();
	split->ResizeBy(0, height);
	if (dividerWithFind != dividerBeforeFind && split->GetBarPosition() == dividerWithFind) {
		split->SetBarPosition(dividerBeforeFind);
		split->UpdateLimits(0);
	}
	propView->GetCharSetView()->MakeFocus(true);
}
