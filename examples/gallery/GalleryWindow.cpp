// The gallery's window: the kit's controls in boxes, a menu bar, a menu field and alert buttons.

#include "GalleryWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <Picture.h>
#include <PictureButton.h>
#include <PopUpMenu.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Slider.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

namespace {

// main.cpp posts the literal 'galA' to open an alert for a screenshot, so the two values must stay
// the same. A kAlert message carries the alert type as the int32 "type"; kQuiet carries nothing.
enum {
	kAlert = 'galA',
	kQuiet = 'galQ',
};

constexpr float kColumnWidth = 290;
constexpr float kGap = 10;


// Builds the message that MessageReceived() turns back into an _ShowAlert() call. Menu items and
// buttons are each given a new one, because a control owns the message it is constructed with.
BMessage*
AlertMessage(alert_type type)
{
	BMessage* message = new BMessage(kAlert);
	message->AddInt32("type", type);
	return message;
}

}


// The order here matters. The menu bar must exist before its frame can set the top of the columns,
// and the pictures must be recorded before _BuildButtons() puts them into its picture buttons.
GalleryWindow::GalleryWindow(BRect frame)
	:
	BWindow(frame, "Kit gallery", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BView* panel = new BView(Bounds(), "panel", B_FOLLOW_ALL_SIDES, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(panel);
	_BuildMenus(panel);

	// A view can record a picture only while it is attached to a window, so a temporary view is
	// hung into the panel for the four recordings. RemoveChild() does not delete the view, hence
	// the explicit delete.
	BView* scratch = new BView(BRect(0, 0, 31, 31), "scratch", B_FOLLOW_NONE, 0);
	panel->AddChild(scratch);
	fPictures[0] = _Picture(scratch, false, false);
	fPictures[1] = _Picture(scratch, true, false);
	fPictures[2] = _Picture(scratch, false, true);
	fPictures[3] = _Picture(scratch, true, true);
	panel->RemoveChild(scratch);
	delete scratch;

	// BRect edges are inclusive: bottom is the bar's last row of pixels, and the + 1 moves to the
	// first free row before the gap is added.
	float top = panel->FindView("menu bar")->Frame().bottom + 1 + kGap;
	float left = kGap;
	// The same inclusive edges explain the - 1 and the heights. A column 290 wide runs from 10 to
	// 299, the next from 310 to 599, and the third from 610 to the right margin. The upper box
	// covers top to top + 329, so the lower one at top + 340 leaves a gap of 10 pixels.
	_BuildButtons(panel, BRect(left, top, left + kColumnWidth - 1, top + 329));
	_BuildBoxes(panel, BRect(left, top + 340, left + kColumnWidth - 1, Bounds().bottom - kGap));
	left += kColumnWidth + kGap;
	_BuildSliders(panel, BRect(left, top, left + kColumnWidth - 1, top + 169));
	_BuildText(panel, BRect(left, top + 180, left + kColumnWidth - 1, Bounds().bottom - kGap));
	left += kColumnWidth + kGap;
	_BuildLists(panel, BRect(left, top, Bounds().right - kGap, top + 329));
	_BuildColors(panel, BRect(left, top + 340, Bounds().right - kGap, Bounds().bottom - kGap));

	// Focus can be set only now, as _BuildText() creates the "name" text control.
	if (BView* name = FindView("name"))
		name->MakeFocus(true);
}


// The window owns the recorded pictures for its whole life; _Picture() hands them over and nothing
// else here deletes them.
GalleryWindow::~GalleryWindow()
{
	for (BPicture* picture : fPictures)
		delete picture;
}


// Closing the window ends the program: the application is asked to quit, and true lets this window
// close as well.
bool
GalleryWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


void
GalleryWindow::_BuildMenus(BView* parent)
{
	// The last argument lets the bar size itself, so the constructor asks for its frame afterwards
	// and does not count on the height given here.
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 32767, 15), "menu bar",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);

	BMenu* file = new BMenu("File");
	// Shift keeps this shortcut apart from Print, which uses the same letter.
	BMenuItem* pageSetup = new BMenuItem("Page Setup\u2026", new BMessage(kQuiet), 'P',
		B_SHIFT_KEY);
	pageSetup->SetEnabled(false);
	file->AddItem(pageSetup);
	BMenuItem* print = new BMenuItem("Print\u2026", new BMessage(kQuiet), 'P');
	print->SetEnabled(false);
	file->AddItem(print);
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("About the gallery\u2026", AlertMessage(B_INFO_ALERT)));
	file->AddSeparatorItem();
	BMenuItem* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
	// A menu item reports to the window it sits in unless told otherwise; this one must reach the
	// application.
	quit->SetTarget(be_app);
	file->AddItem(quit);
	bar->AddItem(file);

	// The menu screenshot in main.cpp clicks the bar's item 1 and then moves down to the submenu,
	// so Edit has to stay second in the bar, and adding items above "Sample size" would shift what
	// the pointer meets.
	BMenu* edit = new BMenu("Edit");
	edit->AddItem(new BMenuItem("Preferences\u2026", new BMessage(kQuiet), 'S'));
	BMenu* size = new BMenu("Sample size");
	// In radio mode marking one item unmarks the others, so exactly one size shows a mark; index 1
	// below is "Medium".
	size->SetRadioMode(true);
	for (const char* label : { "Small", "Medium", "Large" })
		size->AddItem(new BMenuItem(label, new BMessage(kQuiet)));
	size->ItemAt(1)->SetMarked(true);
	edit->AddItem(size);
	BMenuItem* marked = new BMenuItem("Show borders", new BMessage(kQuiet));
	marked->SetMarked(true);
	edit->AddItem(marked);
	bar->AddItem(edit);

	BMenu* view = new BMenu("View");
	view->AddItem(new BMenuItem("Details\u2026", new BMessage(kQuiet), 'D'));
	view->AddSeparatorItem();
	view->AddItem(new BMenuItem("Refresh", new BMessage(kQuiet), 'R'));
	bar->AddItem(view);

	BMenu* alerts = new BMenu("Alerts");
	alerts->AddItem(new BMenuItem("Information", AlertMessage(B_INFO_ALERT)));
	alerts->AddItem(new BMenuItem("Idea", AlertMessage(B_IDEA_ALERT)));
	alerts->AddItem(new BMenuItem("Warning", AlertMessage(B_WARNING_ALERT)));
	alerts->AddItem(new BMenuItem("Stop", AlertMessage(B_STOP_ALERT)));
	bar->AddItem(alerts);
	parent->AddChild(bar);
}


// Records a 32 by 32 button face: the fill first, then the outline over its edge, then the
// triangle on top. Between BeginPicture() and EndPicture() the drawing goes into the picture and
// not onto the screen. The caller owns the result.
BPicture*
GalleryWindow::_Picture(BView* scratch, bool on, bool round)
{
	BPicture* picture = new BPicture();
	scratch->BeginPicture(picture);
	BRect rect(0, 0, 31, 31);
	scratch->SetHighColor(on ? make_color(102, 152, 203) : make_color(245, 245, 245));
	if (round)
		scratch->FillEllipse(rect);
	else
		scratch->FillRect(rect);
	scratch->SetHighColor(96, 96, 96);
	if (round)
		scratch->StrokeEllipse(rect);
	else
		scratch->StrokeRect(rect);
	// The triangle switches between white and near black to stay visible on the blue and the pale
	// fill.
	scratch->SetHighColor(on ? make_color(255, 255, 255) : make_color(40, 40, 40));
	scratch->FillTriangle(BPoint(11, 8), BPoint(23, 16), BPoint(11, 24));
	return scratch->EndPicture();
}


// Frames inside the box use the box's own coordinates, and y walks down row by row: buttons at 24,
// check boxes from 60, the alerts label at 140, alert buttons at 164, and the menu fields at 204
// and 236. Inserting a row moves everything after it, except the picture buttons, whose positions
// are fixed.
void
GalleryWindow::_BuildButtons(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "buttons");
	box->SetLabel("Buttons and check boxes");
	parent->AddChild(box);
	float x = 12;
	float y = 24;
	BButton* cancel = new BButton(BRect(x, y, x + 79, y + 23), "cancel", "Cancel",
		new BMessage(kQuiet));
	box->AddChild(cancel);
	BButton* ok = new BButton(BRect(x + 90, y, x + 169, y + 23), "ok", "OK",
		new BMessage(kQuiet));
	box->AddChild(ok);
	// The default button is registered with its window, so this follows AddChild(); the box is
	// already attached through the panel.
	ok->MakeDefault(true);
	BButton* off = new BButton(BRect(x + 180, y, x + 259, y + 23), "off", "Disabled",
		new BMessage(kQuiet));
	off->SetEnabled(false);
	box->AddChild(off);

	y += 36;
	const char* labels[] = { "Draw border", "Draw heights", "Live update!" };
	for (int32 i = 0; i < 3; i++) {
		BCheckBox* check = new BCheckBox(BRect(x, y, x + 130, y + 19), labels[i], labels[i],
			new BMessage(kQuiet));
		// The loop shows three states: the first box is checked, the second unchecked, the third
		// unchecked and disabled.
		check->SetValue(i == 0 ? B_CONTROL_ON : B_CONTROL_OFF);
		check->SetEnabled(i != 2);
		box->AddChild(check);
		y += 24;
	}

	BStringView* pictures = new BStringView(BRect(x + 140, 60, frame.Width() - 12, 79),
		"pictures", "Picture buttons:");
	box->AddChild(pictures);
	// The picture for "off" comes first, then the one for "on". These fixed rows place the
	// pictures to the right of the check boxes, which end at x + 130.
	box->AddChild(new BPictureButton(BRect(x + 140, 84, x + 171, 115), "one state",
		fPictures[0], fPictures[1], new BMessage(kQuiet), B_ONE_STATE_BUTTON));
	// A two-state button keeps its value after a click. It starts on, so it shows the blue round
	// picture at first.
	BPictureButton* twoState = new BPictureButton(BRect(x + 185, 84, x + 216, 115),
		"two state", fPictures[2], fPictures[3], new BMessage(kQuiet), B_TWO_STATE_BUTTON);
	twoState->SetValue(B_CONTROL_ON);
	box->AddChild(twoState);

	y += 8;
	box->AddChild(new BStringView(BRect(x, y, frame.Width() - 12, y + 19), "alerts label",
		"Alerts:"));
	y += 24;
	// The two arrays are read with the same index, so a label and its alert type must stay at the
	// same position.
	const char* kinds[] = { "Info", "Idea", "Warning", "Stop" };
	alert_type types[] = { B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT, B_STOP_ALERT };
	for (int32 i = 0; i < 4; i++) {
		float left = x + i * 66;
		box->AddChild(new BButton(BRect(left, y, left + 60, y + 23), kinds[i], kinds[i],
			AlertMessage(types[i])));
	}

	y += 40;
	// The two flags turn on radio mode and make the field show the label of the marked item, which
	// is "Auto-adjust" at the start.
	BPopUpMenu* columns = new BPopUpMenu("Columns", true, true);
	columns->AddItem(new BMenuItem("Auto-adjust", new BMessage(kQuiet)));
	for (int32 i = 1; i <= 8; i++) {
		BString label;
		label.SetToFormat("%d", int(i));
		columns->AddItem(new BMenuItem(label.String(), new BMessage(kQuiet)));
	}
	columns->ItemAt(0)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(x, y, x + 230, y + 20), "columns", "Columns:",
		columns);
	// The divider is measured from the text control's longer label, as in _BuildText(), so both
	// boxes give their labels the same width.
	field->SetDivider(be_plain_font->StringWidth("Example Text:") + 12);
	box->AddChild(field);

	y += 32;
	BPopUpMenu* disabledMenu = new BPopUpMenu("Unavailable");
	disabledMenu->AddItem(new BMenuItem("Nothing", nullptr));
	BMenuField* disabled = new BMenuField(BRect(x, y, x + 230, y + 20), "disabled field",
		"Disabled:", disabledMenu);
	disabled->SetDivider(field->Divider());
	disabled->SetEnabled(false);
	box->AddChild(disabled);
}


void
GalleryWindow::_BuildSliders(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "sliders");
	box->SetLabel("Sliders");
	parent->AddChild(box);
	float width = frame.Width();
	BSlider* block = new BSlider(BRect(12, 22, width - 12, 72), "size", "Font size:",
		new BMessage(kQuiet), 6, 100, B_BLOCK_THUMB);
	block->SetHashMarks(B_HASH_MARKS_BOTTOM);
	block->SetHashMarkCount(10);
	block->SetLimitLabels("6pt", "100pt");
	block->SetValue(36);
	box->AddChild(block);

	BSlider* triangle = new BSlider(BRect(12, 92, width - 12, 152), "fill", "Fill:",
		new BMessage(kQuiet), 0, 100, B_TRIANGLE_THUMB);
	triangle->SetHashMarks(B_HASH_MARKS_BOTH);
	// With marks at both ends, 11 marks divide 0 to 100 into steps of 10.
	triangle->SetHashMarkCount(11);
	rgb_color fill = { 160, 200, 240, 255 };
	triangle->UseFillColor(true, &fill);
	triangle->SetLimitLabels("0", "100");
	triangle->SetValue(60);
	box->AddChild(triangle);
}


// As in the other boxes y runs downwards: string views from 22, the text controls at 84 and 114,
// and the text view from 148 to 14 pixels above the bottom of the box.
void
GalleryWindow::_BuildText(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "text");
	box->SetLabel("Text");
	parent->AddChild(box);
	float width = frame.Width();
	float y = 22;
	alignment alignments[] = { B_ALIGN_LEFT, B_ALIGN_CENTER, B_ALIGN_RIGHT };
	const char* texts[] = { "A string view, left", "centred", "and right" };
	for (int32 i = 0; i < 3; i++) {
		BStringView* string = new BStringView(BRect(12, y, width - 12, y + 17), texts[i],
			texts[i]);
		string->SetAlignment(alignments[i]);
		box->AddChild(string);
		y += 18;
	}
	y += 8;
	BTextControl* name = new BTextControl(BRect(12, y, width - 12, y + 21), "name",
		"Example Text:", "The quick brown fox", new BMessage(kQuiet));
	name->SetDivider(be_plain_font->StringWidth("Example Text:") + 12);
	box->AddChild(name);
	y += 30;
	BTextControl* locked = new BTextControl(BRect(12, y, width - 12, y + 21), "locked",
		"Disabled:", "cannot be edited", new BMessage(kQuiet));
	locked->SetDivider(name->Divider());
	locked->SetEnabled(false);
	box->AddChild(locked);
	y += 32;

	// The scroll view wraps itself around its target, so the text frame must leave room for the
	// border and, on the right, for the scroll bar. The text rectangle below is in the text view's
	// own coordinates, inset by 3 pixels.
	BRect textFrame(14, y + 2, width - 14 - B_V_SCROLL_BAR_WIDTH - 1, frame.Height() - 14);
	BTextView* text = new BTextView(textFrame, "text view",
		BRect(3, 3, textFrame.Width() - 3, textFrame.Height() - 3), B_FOLLOW_NONE,
		B_WILL_DRAW | B_NAVIGABLE);
	text->SetText("A text view in a scroll view. It wraps its words at the edge, and it can "
		"be edited with the keyboard and the mouse: Ünïcödé, Ελληνικά, Кириллица.\n\n"
		"Lines beyond the bottom scroll with the bar on the right.\nOne\nTwo\nThree\nFour");
	text->SetWordWrap(true);
	// Only the scroll view is added to the box; it takes the text view as its child. The two flags
	// ask for no horizontal bar and a vertical one.
	box->AddChild(new BScrollView("text scroll", text, B_FOLLOW_NONE, 0, false, true,
		B_FANCY_BORDER));
}


void
GalleryWindow::_BuildLists(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "lists");
	box->SetLabel("Lists and scroll bars");
	parent->AddChild(box);
	float width = frame.Width();
	// The list gives up the width of its scroll bar so that the bar still ends 6 pixels left of
	// the middle, where the outline starts 6 pixels to the right.
	BRect listFrame(14, 24, width / 2 - 6 - B_V_SCROLL_BAR_WIDTH, 200);
	BListView* list = new BListView(listFrame, "list");
	const char* fonts[] = { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans",
		"Liberation Serif", "Noto Sans", "Noto Serif", "Courier New", "Bitstream Charter",
		"Nimbus Roman", "URW Gothic", "Cantarell" };
	for (const char* font : fonts)
		list->AddItem(new BStringItem(font));
	list->Select(2);
	box->AddChild(new BScrollView("list scroll", list, B_FOLLOW_NONE, 0, false, true));

	BRect outlineFrame(width / 2 + 6, 24, width - 14, 200);
	BOutlineListView* outline = new BOutlineListView(outlineFrame, "outline");
	BStringItem* general = new BStringItem("General");
	BStringItem* listItem = new BStringItem("List");
	BStringItem* details = new BStringItem("Details");
	outline->AddItem(general);
	outline->AddItem(listItem);
	// AddUnder() needs a superitem that is already in the list, so "List" and "Details" are added
	// before their children.
	outline->AddUnder(new BStringItem("Colors"), listItem);
	outline->AddUnder(new BStringItem("Display"), listItem);
	outline->AddItem(details);
	outline->AddUnder(new BStringItem("Colors"), details);
	outline->Collapse(details);
	// The index counts visible rows: General is 0, List is 1, so 2 is the first child of List.
	outline->Select(2);
	box->AddChild(new BScrollView("outline scroll", outline, B_FOLLOW_NONE, 0, false, false,
		B_FANCY_BORDER));

	// Without a target these bars scroll nothing; the proportion sets the thumb's share of the
	// track, here a quarter.
	BScrollBar* horizontal = new BScrollBar(BRect(14, 224, width - 14, 224
		+ B_H_SCROLL_BAR_HEIGHT), "horizontal", nullptr, 0, 100, B_HORIZONTAL);
	horizontal->SetProportion(0.25f);
	horizontal->SetValue(30);
	box->AddChild(horizontal);
	BScrollBar* vertical = new BScrollBar(BRect(14, 246, 14 + B_V_SCROLL_BAR_WIDTH, 316),
		"vertical", nullptr, 0, 100, B_VERTICAL);
	vertical->SetProportion(0.5f);
	vertical->SetValue(70);
	box->AddChild(vertical);
	box->AddChild(new BStringView(BRect(40, 260, width - 14, 300), "bars",
		"Scroll bars on their own"));
}


void
GalleryWindow::_BuildBoxes(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "boxes", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
	box->SetLabel("Boxes: fancy");
	parent->AddChild(box);
	float width = frame.Width();
	float height = frame.Height();
	// The two inner boxes share the width with 12 pixels between them. Each is width / 2 - 18
	// wide, so a label ending at width / 2 - 26 keeps 8 pixels free on both sides.
	BBox* plain = new BBox(BRect(12, 24, width / 2 - 6, height - 12), "plain",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS, B_PLAIN_BORDER);
	plain->AddChild(new BStringView(BRect(8, 8, width / 2 - 26, 26), "plain label",
		"Plain border"));
	box->AddChild(plain);
	BBox* none = new BBox(BRect(width / 2 + 6, 24, width - 12, height - 12), "none",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS, B_NO_BORDER);
	none->AddChild(new BStringView(BRect(8, 8, width / 2 - 26, 26), "none label",
		"No border"));
	box->AddChild(none);
}


void
GalleryWindow::_BuildColors(BView* parent, BRect frame)
{
	BBox* box = new BBox(frame, "colors");
	box->SetLabel("Colour control");
	parent->AddChild(box);
	BColorControl* colors = new BColorControl(BPoint(12, 24), B_CELLS_32x8, 8, "palette",
		new BMessage(kQuiet));
	colors->SetValue(0x3366ccff);
	box->AddChild(colors);
}


// The alert type doubles as the index into kTexts, so the texts must follow the order of the
// alert_type constants, with the empty alert at 0. A type outside the table gets an empty text.
void
GalleryWindow::_ShowAlert(int32 type)
{
	static const char* const kTexts[] = {
		"",
		"The gallery shows every control, list, menu and alert of the kit.",
		"Idea: every control works with the keyboard as well as the mouse. Try Tab.",
		"Warning: this alert has three buttons; the last one is the default.",
		"Stop! This alert waits in the window's thread: the window keeps drawing.",
	};
	const char* text = type >= 0 && type <= B_STOP_ALERT ? kTexts[type] : "";
	if (type == B_STOP_ALERT) {
		BAlert* alert = new BAlert("Stop", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
			B_STOP_ALERT);
		// Go() without an argument returns only after a button is pressed, and the window's
		// message loop waits here until then.
		alert->Go();
		return;
	}
	BAlert* alert;
	if (type == B_WARNING_ALERT) {
		alert = new BAlert("Warning", text, "Cancel", "Don't save", "Save",
			B_WIDTH_FROM_WIDEST, B_WARNING_ALERT);
	} else {
		alert = new BAlert("Gallery", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
			alert_type(type));
	}
	// Go() with an invoker, even a null one, returns at once, and no message reports the button.
	// In both forms the alert deletes itself when it closes.
	alert->Go(nullptr);
}


void
GalleryWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kAlert:
			// A message without a "type" field falls back to the information alert.
			_ShowAlert(message->GetInt32("type", B_INFO_ALERT));
			break;
		// Swallowed on purpose: most controls here only need some message to send, and the base
		// class should not see it.
		case kQuiet:
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}
