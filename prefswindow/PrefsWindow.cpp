// The preferences window at work: the controls to and from the settings model, live update,
// "Apply", "Revert", the default colours, the panels, and closing.

#include "PrefsWindow.h"

#include "ColorButton.h"
#include "Commands.h"
#include "Glyphra.h"
#include "Prefs.h"
#include "StatusSlider.h"

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Locker.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <OutlineListView.h>
#include <PopUpMenu.h>
#include <StringItem.h>
#include <TextControl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// What the controls show, copied from the model under its lock.
struct Settings {
	float fontSize;
	// 0 stands for "Auto-adjust".
	float numCols;
	int32 drawHeights;
	int32 drawBorder;
	int32 splashScreen;
	int32 toolTips;
	int32 liveUpdate;
	BString displayText;
	// In the order of the button array in GetPreferences: background, display, info, stroke,
	// heights, selection.
	rgb_color list[6];
	// Background, display, selection, stroke: unlike the list colours, selection comes before
	// stroke.
	rgb_color detail[4];
};

}	// namespace


PrefsWindow::~PrefsWindow()
{
	// Must happen here, while the controls still exist: the base class destructor deletes them
	// afterwards.
	RemoveToolTips();
}


int32
PrefsWindow::_WholeNumber(float value)
{
	// NaN fails both range comparisons below and would reach the cast, so it is sorted out first.
	if (std::isnan(value))
		return 0;
	// Truncating a float outside int32's range is undefined; such values take its ends.
	if (value >= 2147483520.0f)
		return INT32_MAX;
	// This bound is exact as a float, while 2147483520 above is the largest float below 2^31. In
	// between the cast is defined: 12.9 gives 12 and -3.7 gives -3.
	if (value <= -2147483648.0f)
		return INT32_MIN;
	return int32(value);
}


BMenuItem*
PrefsWindow::_ColumnItem(int32 columns) const
{
	char label[16];
	snprintf(label, sizeof(label), "%d", int(columns));
	// Items are found by their label, so 4 looks for "4". "Auto-adjust" is tried only for 0, and
	// any other count the menu lacks gives null.
	BMenuItem* item = columnsMenu->FindItem(label);
	if (item == nullptr && columns == 0)
		item = columnsMenu->FindItem("Auto-adjust");
	return item;
}


void
PrefsWindow::GetPreferences()
{
	if (prefs == nullptr)
		return;

	// The model is copied under its lock and the controls are set after its release, so that
	// drawing windows are not held up while the controls change.
	Settings settings;
	{
		BAutolock lock(prefs->Locker());
		settings.fontSize = prefs->GetFontSize();
		settings.numCols = prefs->GetNumCols();
		settings.drawHeights = prefs->GetDrawHeights();
		settings.drawBorder = prefs->GetDrawBorder();
		settings.splashScreen = prefs->GetSplashScreen();
		settings.toolTips = prefs->GetToolTips();
		settings.liveUpdate = prefs->GetLiveupdate();
		// The text is copied while the lock is held; without one the field is emptied.
		if (BString* text = prefs->GetDisplayText())
			settings.displayText = *text;
		settings.list[0] = prefs->GetMBgColor();
		settings.list[1] = prefs->GetMDisplayColor();
		settings.list[2] = prefs->GetMInfoColor();
		settings.list[3] = prefs->GetMStrokeColor();
		settings.list[4] = prefs->GetMHeightsColor();
		settings.list[5] = prefs->GetMSelectColor();
		settings.detail[0] = prefs->GetPBgColor();
		settings.detail[1] = prefs->GetPDisplayColor();
		settings.detail[2] = prefs->GetPSelectColor();
		settings.detail[3] = prefs->GetPStrokeColor();
	}

	// The slider keeps its value within 6 to 1000 points.
	fontSizeSlider->SetValue(_WholeNumber(settings.fontSize));

	// A count that has no menu item leaves the menu's mark alone but stays in numColumns, so
	// SetPreferences writes it back.
	numColumns = _WholeNumber(settings.numCols);
	markedColumnItem = _ColumnItem(numColumns);
	if (markedColumnItem != nullptr)
		markedColumnItem->SetMarked(true);

	// SetValue does not invoke a check box, so loading the settings does not come back as a change
	// made by the user.
	drawHeightsBox->SetValue(settings.drawHeights);
	drawBorderBox->SetValue(settings.drawBorder);
	splashBox->SetValue(settings.splashScreen);
	toolTipsBox->SetValue(settings.toolTips);
	liveUpdateBox->SetValue(settings.liveUpdate);

	exampleText->SetText(settings.displayText.String());

	// The order must match the indices filled in above, or colours land on the wrong buttons.
	ColorButton* list[] = { listBgButton, listDisplayButton, listInfoButton, listStrokeButton,
		listHeightsButton, listSelectButton };
	for (int32 i = 0; i < 6; i++)
		list[i]->SetValue(settings.list[i]);
	ColorButton* detail[] = { detailBgButton, detailDisplayButton, detailSelectButton,
		detailStrokeButton };
	for (int32 i = 0; i < 4; i++)
		detail[i]->SetValue(settings.detail[i]);
}


void
PrefsWindow::SetPreferences()
{
	if (prefs == nullptr)
		return;

	// Entries 0 to 5 are the list's colours and 6 to 9 the detail windows', matching the setters
	// below.
	rgb_color colors[10] = { listBgButton->ValueAsColor(), listDisplayButton->ValueAsColor(),
		listInfoButton->ValueAsColor(), listStrokeButton->ValueAsColor(),
		listHeightsButton->ValueAsColor(), listSelectButton->ValueAsColor(),
		detailBgButton->ValueAsColor(), detailDisplayButton->ValueAsColor(),
		detailSelectButton->ValueAsColor(), detailStrokeButton->ValueAsColor() };

	// One lock spans all the setters, so a reader that takes it never sees half of the new
	// settings.
	BAutolock lock(prefs->Locker());
	// The flag follows from the column choice: 0 stores auto-adjust 1 and 0 columns, 4 stores
	// auto-adjust 0 and 4 columns.
	prefs->SetAutoAdjust(numColumns == 0 ? 1 : 0);
	prefs->SetFontSize(float(fontSizeSlider->Value()));
	prefs->SetNumCols(float(numColumns));
	prefs->SetDrawHeights(drawHeightsBox->Value());
	prefs->SetDrawBorder(drawBorderBox->Value());
	prefs->SetSplashScreen(splashBox->Value());
	prefs->SetToolTips(toolTipsBox->Value());
	prefs->SetLiveupdate(liveUpdateBox->Value());
	prefs->SetDisplayText(exampleText->Text());
	prefs->SetMBgColor(&colors[0]);
	prefs->SetMDisplayColor(&colors[1]);
	prefs->SetMInfoColor(&colors[2]);
	prefs->SetMStrokeColor(&colors[3]);
	prefs->SetMHeightsColor(&colors[4]);
	prefs->SetMSelectColor(&colors[5]);
	prefs->SetPBgColor(&colors[6]);
	prefs->SetPDisplayColor(&colors[7]);
	prefs->SetPSelectColor(&colors[8]);
	prefs->SetPStrokeColor(&colors[9]);
}


void
PrefsWindow::UpdatePrefs(bool apply)
{
	// The model is written before the message is posted, so the application finds the new values
	// when it handles it. Without live update or apply, the model stays untouched and the change
	// waits in the controls.
	if (liveUpdateBox->Value() == 1 || apply) {
		SetPreferences();
		be_app->PostMessage(M_APPLY_SETTINGS);
		applyButton->SetEnabled(false);
	} else
		applyButton->SetEnabled(true);
	revertButton->SetEnabled(true);
}


void
PrefsWindow::MessageReceived(BMessage* msg)
{
	switch (msg->what) {
		case M_COLUMNS:
			// "index" is used as the column count itself, with 0 for auto-adjust, which is also
			// the result if the field is missing.
			numColumns = 0;
			msg->FindInt32("index", &numColumns);
			[[fallthrough]];
		case M_DRAW_HEIGHTS:
		case M_FONT_SIZE:
		case M_EXAMPLE_TEXT:
		case M_EXAMPLE_TEXT_CHANGED:
		case M_DRAW_BORDER:
		case M_LIST_COLOR:
			// Marked before UpdatePrefs, since the application notifies the marked windows when it
			// applies. With live update off the mark waits until "Apply".
			_MarkList();
			UpdatePrefs(false);
			break;

		// These three concern neither kind of window, so nothing is marked. Turning live update on
		// also writes the changes that were waiting, as the box already has its new value here;
		// turning it off itself waits for "Apply".
		case M_SPLASH_SCREEN:
		case M_TOOL_TIPS:
		case M_LIVE_UPDATE:
			UpdatePrefs(false);
			break;

		case M_LIST_DEFAULT_COLORS:
			// The palette still shows the colour from before the defaults. SetValue posts no
			// command, so the marking and updating are done here.
			_ClosePalette();
			listBgButton->SetValue(Prefs::GetMBgDefault());
			listDisplayButton->SetValue(Prefs::GetMDisplayDefault());
			listInfoButton->SetValue(Prefs::GetMInfoDefault());
			listStrokeButton->SetValue(Prefs::GetMStrokeDefault());
			listHeightsButton->SetValue(Prefs::GetMHeightsDefault());
			listSelectButton->SetValue(Prefs::GetMSelectDefault());
			_MarkList();
			UpdatePrefs(false);
			break;

		case M_DETAIL_DEFAULT_COLORS:
			_ClosePalette();
			detailBgButton->SetValue(Prefs::GetPBgDefault());
			detailDisplayButton->SetValue(Prefs::GetPDisplayDefault());
			detailSelectButton->SetValue(Prefs::GetPSelectDefault());
			detailStrokeButton->SetValue(Prefs::GetPStrokeDefault());
			// From here on the defaults are treated like a picked colour: mark the detail windows,
			// then update.
			[[fallthrough]];
		case M_DETAIL_COLOR:
			if (prefs != nullptr) {
				BAutolock lock(prefs->Locker());
				prefs->SetDetailWindowForUpdate();
			}
			UpdatePrefs(false);
			break;

		case M_LIST_UPDATE:
			// No marking is needed: each waiting change marked its windows when it was made.
			UpdatePrefs(true);
			break;

		case M_REVERT:
			// Any setting may come back, also ones applied (and so unmarked) long ago: both
			// kinds of window are marked, so that none keeps showing what was reverted.
			if (prefs != nullptr) {
				BAutolock lock(prefs->Locker());
				prefs->LoadPrefs();
				prefs->SetListWindowForUpdate();
				prefs->SetDetailWindowForUpdate();
			}
			// The reloaded model goes into the controls, and the lock was released first because
			// GetPreferences takes it itself. Nothing is left to apply or revert afterwards, so
			// both buttons go off.
			GetPreferences();
			be_app->PostMessage(M_APPLY_SETTINGS);
			applyButton->SetEnabled(false);
			revertButton->SetEnabled(false);
			break;

		case M_SECTION_SELECTED:
			_SectionSelected();
			break;

		default:
			BWindow::MessageReceived(msg);
			break;
	}
}


void
PrefsWindow::_MarkList()
{
	if (prefs == nullptr)
		return;
	// This only leaves a mark in the model; nothing is sent until M_APPLY_SETTINGS is posted.
	BAutolock lock(prefs->Locker());
	prefs->SetListWindowForUpdate();
}


bool
PrefsWindow::QuitRequested()
{
	_ClosePalette();
	BMessage closed(M_PREFS_CLOSED);
	// The frame travels in the message because this window may be gone when the application reads
	// it.
	closed.AddRect("rect", Frame());
	be_app->PostMessage(&closed);
	return true;
}


BWindow*
PrefsWindow::GetAppWindow(const char* name)
{
	// The messenger is dropped, so the caller gets a bare pointer to a window that is no longer
	// locked and may quit at any time. Use _FindAppWindow to talk to the window.
	BMessenger unused;
	return _FindAppWindow(name, &unused);
}


BWindow*
PrefsWindow::_FindAppWindow(const char* name, BMessenger* messenger)
{
	// Through messengers: a window that quits meanwhile fails to lock instead of being touched.
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BMessenger candidate = be_app->WindowMessengerAt(i);
		// The timeout is in microseconds and counts per window: three stuck windows delay the
		// search by 0.6 seconds.
		if (candidate.LockTargetWithTimeout(200000) != B_OK)
			continue;
		BLooper* looper = nullptr;
		candidate.Target(&looper);
		BWindow* window = dynamic_cast<BWindow*>(looper);
		bool found = window != nullptr && strcmp(window->Title(), name) == 0;
		// The title was compared under the lock, which is given back whether or not the window
		// matched.
		looper->Unlock();
		if (found) {
			*messenger = candidate;
			return window;
		}
	}
	return nullptr;
}


// The palette closes through its own QuitRequested, which tells its colour button. It is
// asked by messenger: it may be gone by the time the request would reach it.
void
PrefsWindow::_ClosePalette()
{
	BMessenger palette;
	colorWindow = _FindAppWindow("Palette", &palette);
	if (colorWindow != nullptr) {
		// Sending does not wait for the palette to close, so the pointer is dropped at once.
		palette.SendMessage(B_QUIT_REQUESTED);
		colorWindow = nullptr;
	}
}


void
PrefsWindow::_ShowPanel(BView* panel)
{
	// BView counts Hide and Show calls, so they must stay in pairs. Passing the panel already on
	// view is harmless: it is hidden once and shown once. currentPanel must not be null.
	currentPanel->Hide();
	currentPanel = panel;
	currentPanel->Show();
}


void
PrefsWindow::_SectionSelected()
{
	// With nothing selected the row is -1, which yields no item, and the panel stays.
	int32 row = sectionList->CurrentSelection(0);
	BStringItem* item = dynamic_cast<BStringItem*>(sectionList->ItemAt(row));
	if (item == nullptr)
		return;
	const char* t = item->Text();

	// "Colors" occurs under two parents, so its superitem decides the panel. For a parent, row + 1
	// is its first child only while it is expanded: with "List" at row 1, row 2 gets selected.
	// When it is collapsed the next row belongs to another section, so nothing happens.
	if (strcmp(t, "General") == 0) {
		if (currentPanel != generalBox)
			_ShowPanel(generalBox);
	} else if (strcmp(t, "Display") == 0) {
		if (currentPanel != displayBox)
			_ShowPanel(displayBox);
	} else if (strcmp(t, "Colors") == 0) {
		BStringItem* super = dynamic_cast<BStringItem*>(sectionList->Superitem(item));
		if (super != nullptr && strcmp(super->Text(), "List") == 0)
			_ShowPanel(listColorsBox);
		else if (super != nullptr && strcmp(super->Text(), "Details") == 0)
			_ShowPanel(detailColorsBox);
	} else if (strcmp(t, "List") == 0 || strcmp(t, "Details") == 0) {
		// A parent has no panel: its first child is selected instead, and that selection
		// shows the panel.
		if (sectionList->IsExpanded(sectionList->FullListIndexOf(item)))
			sectionList->Select(row + 1, false);
	}
}
