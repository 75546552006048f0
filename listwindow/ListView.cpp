#include "ListView.h"

#include "FontList.h"
#include "Glyphra.h"
#include "Prefs.h"
#include "SettingsBounds.h"

#include <Application.h>
#include <Locker.h>
#include <Region.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <String.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

struct ListView::BoxSettings {
	rgb_color background;
	rgb_color selection;
	rgb_color heights;
	rgb_color stroke;
	rgb_color display;
	rgb_color info;
	bool drawHeights;
	bool drawBorder;
	float fontSize;
	BString text;
};


ListView::ListView(BRect frame)
	:
	MultiBoxView(frame, 3, 30)
{
	app = dynamic_cast<Glyphra*>(be_app);
	prefs = app != nullptr ? app->prefs : nullptr;
}


ListView::~ListView()
{
	_SetHelp(-1, nullptr);
}


void
ListView::MessageReceived(BMessage* message)
{
	MultiBoxView::MessageReceived(message);
}


void
ListView::Init()
{
	if (prefs == nullptr)
		return;

	float sampleSize;
	float columns;
	bool autoAdjust;
	BString text;
	{
		BAutolock lock(prefs->Locker());
		BRect bounds = Bounds();
		prefs->SetMViewRect(&bounds);
		prefs->Update();
		SetRowHeight(prefs->GetRowHeight());
		sampleSize = SettingsBounds::FontSize(prefs->GetFontSize());
		columns = prefs->GetNumCols();
		autoAdjust = prefs->GetAutoAdjust() != 0;
		if (BString* displayText = prefs->GetDisplayText())
			text = SettingsBounds::SampleText(*displayText);
	}

	BFont font(be_plain_font);
	font.GetHeight(&plainHeight);
	infoBaseline = plainHeight.ascent + 4;

	font.SetSize(sampleSize);
	font.GetHeight(&sampleHeight);
	baseline = sampleHeight.ascent;
	descentLine = sampleHeight.ascent + sampleHeight.descent;
	infoBaseline += descentLine;

	float sampleWidth = font.StringWidth(text.String()) * 1.125f;

	if (autoAdjust) {
		float fitting = sampleWidth > 0 ? truncf(Bounds().right / sampleWidth) : 0;
		columns = fitting < 1 ? 1 : fitting;
	}
	SetNumCols(SettingsBounds::Columns(columns, Bounds().right));
	// The row count and column width follow the new row height and columns at once, so that
	// the scroll bars below are set for the grid as it will be drawn.
	UpdateProperties();

	if (BWindow* window = Window()) {
		float minWidth, maxWidth, minHeight, maxHeight;
		window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		// A row taller than the screen (the largest sizes) does not make the window outgrow
		// the screen, and its frame is not stored so.
		float screenHeight = BScreen(B_MAIN_SCREEN_ID).Frame().Height();
		window->SetSizeLimits(100, maxWidth, std::min(rowHeight + 33 + 14, screenHeight),
			maxHeight);

		// A window no larger than one box grows to hold one, within the screen.
		BRect fit(0, 0, sampleWidth + 10, rowHeight + 14);
		if (fit.Contains(window->Bounds())) {
			fit = fit | window->Bounds();
			fit = window->ConvertToScreen(fit);
			fit = fit & BScreen(B_MAIN_SCREEN_ID).Frame();
			fit.bottom -= 25;
			fit = window->ConvertFromScreen(fit);
			window->ResizeTo(fit.right, fit.bottom);
		}
	}

	// The first font in view stays in view through a change of geometry: the bars are set
	// to the column (with one column, the row) that now holds it before CalcLeader reads them
	// back. Without this, a bar whose range shrinks keeps its value at the new end.
	_Shown();
	int32 first = fontList != nullptr ? fontList->GetFirstInView() : 0;
	fSettingBars = true;
	UpdateScrollBar();
	_SetBarsFor(first);
	fSettingBars = false;
	CalcLeader();
	_UpdateHelpAtPointer();
}


void
ListView::_SetBarsFor(int32 position)
{
	if (position < 0)
		position = 0;
	if (long(numCols) == 1) {
		if (BScrollBar* bar = ScrollBar(B_VERTICAL))
			bar->SetValue(float(position) + 1);
	} else if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float rows = numRows >= 1 ? numRows : 1;
		bar->SetValue(floorf(float(position) / rows) + 1);
	}
}


void
ListView::CalcLeader()
{
	_Shown();
	if (fontList == nullptr)
		return;

	float steps;
	if (long(numCols) == 1) {
		BScrollBar* bar = ScrollBar(B_VERTICAL);
		steps = truncf((bar != nullptr ? bar->Value() : 1) - 1);
	} else {
		BScrollBar* bar = ScrollBar(B_HORIZONTAL);
		steps = truncf(numRows * ((bar != nullptr ? bar->Value() : 1) - 1));
	}

	// Walking the records one by one from the first gives the record at that index, or the
	// last one when the walk runs out; an empty catalogue keeps 0.
	int32 count = fShown.CountShown();
	int32 index = 0;
	if (count > 0 && steps > 0)
		index = steps >= count ? count - 1 : int32(steps);
	fontList->SetFirstInView(index);
}


void
ListView::UpdateScrollBar()
{
	_Shown();
	if (fontList == nullptr)
		return;

	float fonts = fShown.CountShown();
	// A view lower than one row is kept from happening by the window's size limits; the bars
	// still get finite values if it does.
	float rows = numRows >= 1 ? numRows : 1;
	float cols = numCols;
	BScrollBar* horizontal = ScrollBar(B_HORIZONTAL);
	BScrollBar* vertical = ScrollBar(B_VERTICAL);

	if (long(cols) != 1) {
		float total = ceilf(fonts / rows);
		if (horizontal != nullptr) {
			horizontal->SetRange(1, total - cols + 1);
			horizontal->SetProportion(1 / (total / cols));
			horizontal->SetSteps(1, cols);
		}
		if (vertical != nullptr)
			vertical->SetRange(0, 0);
	} else {
		if (vertical != nullptr) {
			vertical->SetRange(1, fonts - rows + 1);
			vertical->SetProportion(1 / ceilf(fonts / rows));
			vertical->SetSteps(1, rows);
		}
		if (horizontal != nullptr)
			horizontal->SetRange(0, 0);
	}
}


void
ListView::ScrollTo(BPoint where)
{
	// Init moves the bars itself and works out the first font once they are set.
	if (fSettingBars)
		return;
	CalcLeader();
	Draw(Bounds());
	_UpdateHelpAtPointer();
}


void
ListView::FrameResized(float width, float height)
{
	UpdateProperties();
	Init();
	MultiBoxView::FrameResized(width, height);
}


void
ListView::_ReadBoxSettings(BoxSettings* settings)
{
	BAutolock lock(prefs->Locker());
	settings->background = prefs->GetMBgColor();
	settings->selection = prefs->GetMSelectColor();
	settings->heights = prefs->GetMHeightsColor();
	settings->stroke = prefs->GetMStrokeColor();
	settings->display = prefs->GetMDisplayColor();
	settings->info = prefs->GetMInfoColor();
	settings->drawHeights = prefs->GetDrawHeights() != 0;
	settings->drawBorder = prefs->GetDrawBorder() != 0;
	settings->fontSize = SettingsBounds::FontSize(prefs->GetFontSize());
	if (BString* text = prefs->GetDisplayText())
		settings->text = SettingsBounds::SampleText(*text);
}


void
ListView::DrawContentBox(long index)
{
	BFont labelFont(be_plain_font);
	BFont sampleFont(be_plain_font);

	_Shown();
	if (fontList == nullptr || prefs == nullptr)
		return;

	BRect r;
	GetRectAt(index, &r);
	SetDrawingMode(B_OP_COPY);
	SetPenSize(0);

	fnode* record = fShown.At(fontList->GetFirstInView() + int32(index));
	if (record == nullptr) {
		SetHighColor(make_color(216, 216, 216, 0));
		FillRect(BRect(r.left + 1, r.top + 1, r.right, r.bottom));
		return;
	}

	BoxSettings settings;
	_ReadBoxSettings(&settings);

	rgb_color box = record->selected ? settings.selection : settings.background;
	SetHighColor(box);
	SetLowColor(box);
	FillRect(r);

	if (settings.drawHeights) {
		SetHighColor(settings.heights);
		float right = r.left + colWidth;
		StrokeLine(BPoint(r.left, r.top + 4), BPoint(right, r.top + 4));
		StrokeLine(BPoint(r.left, r.top + 4 + baseline), BPoint(right, r.top + 4 + baseline));
		StrokeLine(BPoint(r.left, r.top + 4 + descentLine),
			BPoint(right, r.top + 4 + descentLine));
	}

	SetHighColor(settings.stroke);
	if (settings.drawBorder)
		StrokeRect(r);

	// The texts stay inside the box's edge lines: a damaged font's outlines, or glyphs larger
	// than the box, must not paint over the neighbouring boxes.
	PushState();
	BRegion inside(BRect(floorf(r.left + 0.5f) + 1, floorf(r.top + 0.5f) + 1,
		floorf(r.right + 0.5f) - 1, floorf(r.bottom + 0.5f) - 1));
	ConstrainClippingRegion(&inside);

	sampleFont.SetFamilyAndStyle(record->family, record->style);
	sampleFont.SetSize(settings.fontSize);
	sampleFont.SetSpacing(settings.fontSize > 18 ? B_CHAR_SPACING : B_STRING_SPACING);
	SetFont(&sampleFont, B_FONT_ALL);

	// The truncation's copy is a BString, sized by the kit to hold the text and an ellipsis.
	SetHighColor(settings.display);
	// A font that cannot draw the sample text shows letters of its own instead.
	BString truncated[1];
	fSamples.GetTextFor(sampleFont, settings.text, fontList->CountBuilds(), colWidth - 10,
		&truncated[0]);
	DrawString(truncated[0].String(), BPoint(r.left + 10, r.top + 4 + baseline));

	SetHighColor(settings.info);
	SetFont(&labelFont, B_FONT_ALL);
	BString label;
	label.SetToFormat("%s %s", record->family, record->style);
	const char* labels[1] = { label.String() };
	labelFont.GetTruncatedStrings(labels, 1, B_TRUNCATE_END, colWidth - 10, truncated);
	DrawString(truncated[0].String(), BPoint(r.left + 10, r.top + 4 + infoBaseline));
	PopState();
}


void
ListView::PrintRect(BRect* rect)
{
	fprintf(stderr, "Rect-> X:%f, Y:%f, W:%f, H:%f\n", rect->left, rect->top,
		rect->right - rect->left, rect->bottom - rect->top);
}
