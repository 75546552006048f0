// The preferences window's construction: the outline, the four panels with their controls,
// the bottom row, and the tooltips.

#include "PrefsWindow.h"

#include "BubbleHelper.h"
#include "ColorButton.h"
#include "Commands.h"
#include "Glyphra.h"
#include "Prefs.h"
#include "StatusSlider.h"

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <Locker.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <PopUpMenu.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <TextControl.h>

#include <cstdio>
#include <vector>

namespace {

// Texts are measured in the plain font.
float
sw(const char* text)
{
	BFont plain(be_plain_font);
	return plain.StringWidth(text);
}

BCheckBox*
MakeCheckBox(BPoint leftTop, const char* label, uint32 command)
{
	BRect frame(leftTop.x, leftTop.y, leftTop.x + sw(label) + 50, leftTop.y + 20);
	return new BCheckBox(frame, "", label, new BMessage(command),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
}

BButton*
MakeButton(BRect frame, const char* label, uint32 command)
{
	return new BButton(frame, "", label, new BMessage(command), B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
}

BBox*
MakePanel(BRect frame, const char* label)
{
	BBox* box = new BBox(frame, nullptr, B_FOLLOW_NONE, B_WILL_DRAW, B_FANCY_BORDER);
	box->SetLabel(label);
	return box;
}

}	// namespace


// The order of the steps counts: ResizeTo comes before Bounds() is read, the background box is in
// the window before anything goes into it, and the tooltips come after every control exists. The
// window is 400 by 300, which puts the panels at (100, 10) to (390, 240).
PrefsWindow::PrefsWindow(BRect frame)
	:
	BWindow(frame, "Preferences", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE)
{
	app = dynamic_cast<Glyphra*>(be_app);
	prefs = app != nullptr ? app->prefs : nullptr;
	// Only the position is the caller's.
	ResizeTo(400, 300);

	BRect r = Bounds();
	backgroundBox = new BBox(r, nullptr, B_FOLLOW_NONE, B_WILL_DRAW, B_PLAIN_BORDER);
	AddChild(backgroundBox);

	r.InsetBy(10, 10);
	// _BuildSections takes 50 off the bottom itself, so it gets r before the next line does the
	// same for the panels. With r from (10, 10) to (390, 290), list and panels both end at 240 and
	// leave the strip below for the bottom row.
	_BuildSections(r);
	r.bottom -= 50;

	float w = sectionList->Frame().Width();
	// The list starts at x = 10 and is 80 wide; a gap of 10 puts this edge at 100. All four panels
	// share the frame and lie on top of each other, so just one may be showing.
	BRect panel(r.left + w + 10, r.top, r.right, r.bottom);

	generalBox = MakePanel(panel, "General");
	backgroundBox->AddChild(generalBox);
	// The one panel that is not hidden. It must agree with the row _BuildSections selects, which
	// is General.
	currentPanel = generalBox;
	listColorsBox = MakePanel(panel, "Colors");
	backgroundBox->AddChild(listColorsBox);
	listColorsBox->Hide();
	detailColorsBox = MakePanel(panel, "Colors");
	backgroundBox->AddChild(detailColorsBox);
	detailColorsBox->Hide();
	displayBox = MakePanel(panel, "Display Parameters");
	backgroundBox->AddChild(displayBox);
	displayBox->Hide();

	_BuildGeneral();
	// Addresses of the members, for _BuildColors to fill in. The order picks label and place:
	// index 4 becomes "Height Lines", at the left of the third row. The count passed along must
	// match the entries.
	ColorButton** listButtons[] = { &listBgButton, &listDisplayButton, &listSelectButton,
		&listStrokeButton, &listHeightsButton, &listInfoButton };
	_BuildColors(listColorsBox, M_LIST_COLOR, listButtons, 6, M_LIST_DEFAULT_COLORS,
		&listDefaultColorsButton);
	ColorButton** detailButtons[] = { &detailBgButton, &detailDisplayButton,
		&detailSelectButton, &detailStrokeButton };
	_BuildColors(detailColorsBox, M_DETAIL_COLOR, detailButtons, 4, M_DETAIL_DEFAULT_COLORS,
		&defaultColorsButton);
	_BuildDisplay();
	_BuildBottomRow();

	AddToolTips();
	GetPreferences();
}


void
PrefsWindow::_BuildSections(BRect r)
{
	BRect listFrame(r.left, r.top, r.left + 80, r.bottom - 50);
	sectionList = new BOutlineListView(listFrame, "ListView", B_SINGLE_SELECTION_LIST,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	// These two are kept in variables because AddUnder needs the parent item. Two rows read
	// "Colors", so the text alone does not tell which section a row belongs to; its parent does.
	BStringItem* list = new BStringItem("List");
	BStringItem* details = new BStringItem("Details");
	sectionList->AddItem(new BStringItem("General"));
	sectionList->AddItem(list);
	sectionList->AddUnder(new BStringItem("Colors"), list);
	sectionList->AddUnder(new BStringItem("Display"), list);
	sectionList->AddItem(details);
	sectionList->AddUnder(new BStringItem("Colors"), details);
	sectionList->SetSelectionMessage(new BMessage(M_SECTION_SELECTED));

	backgroundBox->AddChild(new BScrollView("scroll_cities", sectionList,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, false, B_FANCY_BORDER));
	// Row 0 is General, the panel left showing. MakeFocus works only on a view that is in a
	// window, so the list has to be added to the attached background box before this.
	sectionList->Select(0, false);
	sectionList->MakeFocus(true);
}


void
PrefsWindow::_BuildGeneral()
{
	BRect p = generalBox->Bounds().InsetByCopy(10, 15);
	splashBox = MakeCheckBox(BPoint(p.left, p.top), "Show splashscreen", M_SPLASH_SCREEN);
	generalBox->AddChild(splashBox);
	// Placed from the actual frame of the box above, so it moves down if that check box turns out
	// taller than the 20 pixels asked for.
	toolTipsBox = MakeCheckBox(BPoint(p.left, splashBox->Frame().bottom + 8), "Show Tool Tips",
		M_TOOL_TIPS);
	generalBox->AddChild(toolTipsBox);
}


// Two columns of buttons 16 pixels high, rows 23 pixels apart, in the order of `buttons`:
// left, right, left, right, ... The column edges come from the first (list) panel.
void
PrefsWindow::_BuildColors(BBox* box, uint32 command, ColorButton** buttons[], int32 count,
	uint32 defaultCommand, BButton** defaultButton)
{
	static const char* const kLabels[] = { "Background", "Display Text", "Selection",
		"Borders", "Height Lines", "Info Text" };

	BRect p = box->Bounds().InsetByCopy(25, 30);
	// Only the list panel sets the columns and the detail panel reuses them, so the list panel
	// must be built first. In a panel 290 wide, p runs from 25 to 265 and cw is (240 - 14) / 2 =
	// 113, which gives columns 25 to 138 and 152 to 265.
	if (box == listColorsBox) {
		float cw = (p.right - p.left - 14) * 0.5f;
		colorLeft[0] = p.left;
		colorRight[0] = p.left + cw;
		colorLeft[1] = p.left + cw + 14;
		colorRight[1] = p.right;
	}
	for (int32 i = 0; i < count; i++) {
		// Integer division puts two buttons in each row: i = 2 and i = 3 both give row 1, at 30 +
		// 23 = 53.
		float top = p.top + (i / 2) * 23;
		BRect frame(colorLeft[i % 2], top, colorRight[i % 2], top + 16);
		ColorButton* button = new ColorButton(frame, "", kLabels[i], B_FOLLOW_NONE,
			B_WILL_DRAW, nullptr, command);
		button->SetDivider(90);
		box->AddChild(button);
		*buttons[i] = button;
	}

	const char* label = "Default Colors";
	BRect b = box->Bounds();
	BButton* button = MakeButton(BRect(b.right - 20 - sw(label) - 30, b.bottom - 43,
		b.right - 20, b.bottom - 23), label, defaultCommand);
	box->AddChild(button);
	*defaultButton = button;
}


void
PrefsWindow::_BuildDisplay()
{
	BRect p = displayBox->Bounds().InsetByCopy(10, 15);
	float L = p.left;
	float R = p.right;

	fontSizeSlider = new StatusSlider(BRect(L, p.top, R, p.top + 50), "FontSize", "Font Size:",
		new BMessage(M_FONT_SIZE), 6, 1000, B_TRIANGLE_THUMB, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	rgb_color fill = make_color(160, 200, 240, 0);
	fontSizeSlider->UseFillColor(true, &fill);
	fontSizeSlider->SetUpdateText("%upt");
	fontSizeSlider->SetHashMarks(B_HASH_MARKS_BOTH);
	{
		// The lock covers just the reading of the size and is released at the end of this block,
		// before the other controls are built.
		BAutolock lock(prefs != nullptr ? prefs->Locker() : nullptr);
		if (prefs != nullptr)
			fontSizeSlider->SetValue(_WholeNumber(prefs->GetFontSize()));
	}
	fontSizeSlider->SetHashMarkCount(13);
	fontSizeSlider->SetKeyIncrementValue(1);
	fontSizeSlider->SetLimitLabels("6pt", "1000pt");
	// The same command goes out while the thumb is dragged and when it is let go, so one drag can
	// send M_FONT_SIZE many times.
	fontSizeSlider->SetModificationMessage(new BMessage(M_FONT_SIZE));
	displayBox->AddChild(fontSizeSlider);

	columnsMenu = new BPopUpMenu("Columns", true, true, B_ITEMS_IN_COLUMN);
	columnsMenu->AddItem(new BMenuItem("Auto-adjust", new BMessage(M_COLUMNS)));
	// Auto-adjust is item 0, so n is also the index of its item. All of them send the same
	// command; the index that BMenuItem adds to the message when invoked tells them apart, so
	// reordering the items changes its meaning.
	for (int32 n = 1; n <= 8; n++) {
		char label[16];
		snprintf(label, sizeof(label), "%d", int(n));
		columnsMenu->AddItem(new BMenuItem(label, new BMessage(M_COLUMNS)));
	}
	float s = fontSizeSlider->Frame().bottom;
	columnsField = new BMenuField(BRect(L, s + 16, L + sw("Number of Columns:") + 100, s + 36),
		"", "Columns:", columnsMenu, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	BFont plain(be_plain_font);
	columnsField->SetFont(&plain, B_FONT_ALL);
	// The text control below gets the same divider, measured from its longer label, so that the
	// menu and the text field start at the same x.
	columnsField->SetDivider(sw("Example Text:") + 12);
	displayBox->AddChild(columnsField);

	float m = columnsField->Frame().bottom;
	exampleText = new BTextControl(BRect(L, m + 12, R - 8, m + 37), "", nullptr, "blubber",
		new BMessage(M_EXAMPLE_TEXT), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	exampleText->SetModificationMessage(new BMessage(M_EXAMPLE_TEXT_CHANGED));
	exampleText->SetDivider(sw("Example Text:") + 12);
	exampleText->SetLabel("Example Text:");
	exampleText->SetViewColor(216, 216, 216, 0);
	displayBox->AddChild(exampleText);

	float t = exampleText->Frame().bottom;
	drawBorderBox = MakeCheckBox(BPoint(L, t + 20), "Draw Border", M_DRAW_BORDER);
	displayBox->AddChild(drawBorderBox);
	drawHeightsBox = MakeCheckBox(BPoint(L, drawBorderBox->Frame().bottom + 8), "Draw Heights",
		M_DRAW_HEIGHTS);
	displayBox->AddChild(drawHeightsBox);
}


void
PrefsWindow::_BuildBottomRow()
{
	// In the 400 by 300 box this gives a row from y = 260 to 280, below the panels, which end at
	// 240.
	BRect q = backgroundBox->Bounds().InsetByCopy(10, 20);
	liveUpdateBox = MakeCheckBox(BPoint(q.left, q.bottom - 20), "Live update!", M_LIVE_UPDATE);
	backgroundBox->AddChild(liveUpdateBox);

	// Apply uses the width measured for "Revert" too, so both are made equally wide.
	float width = sw("Revert") + 30;
	revertButton = MakeButton(BRect(q.right - width, q.bottom - 20, q.right, q.bottom),
		"Revert", M_REVERT);
	backgroundBox->AddChild(revertButton);
	revertButton->SetEnabled(false);

	float right = revertButton->Frame().left - 20;
	applyButton = MakeButton(BRect(right - width, q.bottom - 20, right, q.bottom), "Apply",
		M_LIST_UPDATE);
	backgroundBox->AddChild(applyButton);
	applyButton->MakeDefault(true);
	applyButton->SetEnabled(false);
}


// The controls with tooltips, in the order they are given them. The list panel's "Default
// Colors" has none.
std::vector<PrefsWindow::ToolTip>
PrefsWindow::_ToolTips() const
{
	// Built afresh on each call from the current member pointers. AddToolTips and RemoveToolTips
	// both walk this list, so a control added here is covered by both.
	return {
		{ splashBox, "Show splashscreen when starting Glyphra" },
		{ listBgButton, "Select color for background" },
		{ listDisplayButton, "Select color for fontinformation" },
		{ listInfoButton, "Select color for infotext" },
		{ listStrokeButton, "Select color for borders" },
		{ listHeightsButton, "Select color for height lines" },
		{ listSelectButton, "Select color for selection" },
		{ detailBgButton, "Select color for background" },
		{ detailDisplayButton, "Select color for font" },
		{ detailSelectButton, "Select color for selection" },
		{ detailStrokeButton, "Select color for borders" },
		{ defaultColorsButton, "Set default colors" },
		{ fontSizeSlider, "Change size of fonts" },
		{ columnsField, "Change number of columns" },
		{ exampleText, "Change example text" },
		{ drawBorderBox, "Draw borders for each font" },
		{ drawHeightsBox, "Show lines for fontheights" },
		{ liveUpdateBox, "Settings apply live to the changes" },
		{ revertButton, "Revert to last saved settings" },
		{ applyButton, "Apply settings" },
		{ toolTipsBox, "Show tool tips" },
	};
}


void
PrefsWindow::AddToolTips()
{
	bubbleHelper = app != nullptr ? app->bubbleHelper : nullptr;
	if (bubbleHelper == nullptr)
		return;
	for (const ToolTip& tip : _ToolTips())
		bubbleHelper->SetHelp(tip.view, tip.text);
}


// Passes a null text for each view that AddToolTips gave one. The helper is fetched from the
// application again, so if it is gone by now the method ends early.
void
PrefsWindow::RemoveToolTips()
{
	bubbleHelper = app != nullptr ? app->bubbleHelper : nullptr;
	if (bubbleHelper == nullptr)
		return;
	for (const ToolTip& tip : _ToolTips())
		bubbleHelper->SetHelp(tip.view, nullptr);
}
