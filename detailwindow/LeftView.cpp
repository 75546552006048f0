/*
 * Lays out and paints the info panel, and keeps its zoom view and character facts in step with the
 * window. AttachedToWindow creates the zoom view in its undrawn state, and Update then brings in
 * the font names and colours and turns full drawing on. From there M_CHAR_CHANGED feeds each
 * selected character to both the zoom view and charInfo. Every text line hangs from the zoom
 * view's height, so a change of size moves all of them. The code runs with the window locked, and
 * the Prefs lock is held only while colours are copied.
 */
#include "LeftView.h"

#include "CharView.h"
#include "Commands.h"
#include "Glyphra.h"
#include "Prefs.h"
#include "PropWindow.h"

#include <Locker.h>
#include <Bitmap.h>
#include <Message.h>
#include <String.h>
#include <TranslationUtils.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

// The strip colour, value column and line height are repeated in LeftViewCharacter.cpp, whose line
// height is 64 / 4 = 16. Change both together, or the character lines no longer match the font's
// lines.
constexpr rgb_color kLabelStripColor = { 160, 160, 160, 0 };
constexpr float kLabelStripWidth = 50;
constexpr float kValueLeft = 55;
constexpr float kLineHeight = 16;
constexpr float kLabelSize = 10;

struct DetailColors {
	rgb_color background;
	rgb_color display;
	rgb_color stroke;
};


// Copies the three colours under one lock, so they belong to the same state of the settings. The
// pointer must not be null; callers test it first.
DetailColors
ReadColors(Prefs* prefs)
{
	BAutolock lock(prefs->Locker());
	return { prefs->GetPBgColor(), prefs->GetPDisplayColor(), prefs->GetPStrokeColor() };
}


// Both names are emptied first, so they are valid empty strings when the window is null or no
// PropWindow.
void
ReadNames(BWindow* window, font_family* family, font_style* style)
{
	(*family)[0] = '\0';
	(*style)[0] = '\0';
	if (PropWindow* propWindow = dynamic_cast<PropWindow*>(window))
		propWindow->GetFamilyAndStyle(family, style);
}

}	// namespace


LeftView::LeftView(BRect frame)
	:
	BView(frame, "Left", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS)
{
	// With another kind of application object both pointers stay null, and the zoom view keeps its
	// default colours.
	app = dynamic_cast<Glyphra*>(be_app);
	if (app != nullptr)
		prefs = app->prefs;
}


LeftView::~LeftView()
{
	// A point left of the value column empties the help text, which withdraws any tooltip set for
	// this view. It has to happen here, while the zoom view that CharLinesTop measures still
	// exists; BView's destructor deletes that child later.
	_UpdateHelp(BPoint(-1, -1));
	delete knob;
}


void
LeftView::AttachedToWindow()
{
	font_family family;
	font_style style;
	ReadNames(Window(), &family, &style);

	if (Parent() != nullptr)
		SetViewColor(Parent()->ViewColor());

	BRect r = Bounds().InsetByCopy(5, 5);
	float side = ZoomSide(Bounds().Width(), Bounds().Height());
	r.right = r.left + side;
	r.bottom = r.top + side;
	charView = new CharView(r, family, style);
	if (prefs != nullptr) {
		DetailColors colors = ReadColors(prefs);
		charView->SetBGColor(colors.background);
		charView->SetDisplayColor(colors.display);
		charView->SetStrokeColor(colors.stroke);
	}
	charView->SetChar(0);
	AddChild(charView);
}


void
LeftView::FrameResized(float width, float height)
{
	// Called by the split view's first layout too, before the zoom view exists.
	if (width != 0 && charView != nullptr) {
		// Measured from the bounds, so the side is the same one AttachedToWindow would choose for
		// this size.
		float side = ZoomSide(Bounds().Width(), Bounds().Height());
		charView->ResizeTo(side, side);
	}
	Invalidate();
}


void
LeftView::Update()
{
	if (charView == nullptr)
		return;
	font_family family;
	font_style style;
	ReadNames(Window(), &family, &style);
	charView->SetDrawMode(true);
	charView->SetFamilyAndStyle(family, style);
	// charInfo needs the font as well, since its glyph counts depend on it.
	charInfo.SetFont(family, style);
	if (prefs != nullptr) {
		DetailColors colors = ReadColors(prefs);
		charView->SetBGColor(colors.background);
		charView->SetDisplayColor(colors.display);
		charView->SetStrokeColor(colors.stroke);
	}
	charView->Invalidate();
	Invalidate();
}


void
LeftView::MessageReceived(BMessage* message)
{
	if (message->what == M_CHAR_CHANGED) {
		int16 code;
		if (message->FindInt16("unicode", &code) == B_OK && charView != nullptr) {
			// The field is signed: U+FB01 arrives as -1279, and the cast turns it back into
			// 0xFB01.
			charView->SetChar(uint16(code));
			charView->Invalidate();
			charInfo.SetChar(uint16(code));
			// Redraws only the character lines, from one line height above the first baseline to
			// 16 pixels below the fourth. The zoom view was invalidated separately.
			Invalidate(BRect(Bounds().left, CharLinesTop() - kLineHeight, Bounds().right,
				CharLinesTop() + kCharLinesHeight));
		}
		return;
	}
	BView::MessageReceived(message);
}


const char*
LeftView::FormatName(font_file_format format)
{
	switch (format) {
		case B_TRUETYPE_WINDOWS:
			return "Windows True Type";
		case B_POSTSCRIPT_TYPE1_WINDOWS:
			return "Windows Postscript";
		case B_OPENTYPE_CFF_FONT:
			return "OpenType";
		default:
			return "Unknown";
	}
}


void
LeftView::DrawTruncString(BRect rect, const char* text)
{
	_DrawTruncString(rect, text, *be_plain_font);
}


void
LeftView::_DrawTruncString(BRect rect, const char* text, const BFont& font)
{
	// The view must draw with the same font that measures the cut below, or the text could overrun
	// its column. Only the left, top and right of rect count.
	SetFont(&font, B_FONT_ALL);
	BString truncated(text);
	font.TruncateString(&truncated, B_TRUNCATE_END, rect.right - rect.left);
	DrawString(truncated.String(), BPoint(rect.left, rect.top));
}


// With a descent of 3, 145 pixels are needed below the box. A panel 190 wide and 400 high gives
// min(180, 255) = 180; at a height of 271 it gives min(180, 126) = 126.
float
LeftView::ZoomSide(float width, float height) const
{
	// The eighth line's baseline lies side + 25 + 7 lines down; its descent and a margin of 5
	// must fit above the bottom.
	font_height metrics;
	be_plain_font->GetHeight(&metrics);
	float below = 25 + 7 * kLineHeight + ceilf(metrics.descent) + 5;
	float side = width - 10;
	float fitting = std::max(kMinZoomSide, floorf(height - below));
	return std::max(0.0f, std::min(side, fitting));
}


float
LeftView::_ValueRight(float baseline) const
{
	font_height metrics;
	be_plain_font->GetHeight(&metrics);
	// Until the grip is loaded a box of 45 by 15 takes its place. In a panel of (0, 0, 190, 300)
	// that box starts at (140, 280): a baseline at 270 with a descent of 3 may run to 190, one at
	// 285 stops at 136.
	BRect knobFrame = knob != nullptr ? _KnobFrame()
		: BRect(Bounds().right - 50, Bounds().bottom - 20, Bounds().right - 5,
			Bounds().bottom - 5);
	if (baseline + ceilf(metrics.descent) < knobFrame.top
		|| baseline - ceilf(metrics.ascent) > knobFrame.bottom)
		return Bounds().right;
	return knobFrame.left - 4;
}


// Reads the bitmap's bounds, so the knob must be loaded before the call.
BRect
LeftView::_KnobFrame() const
{
	BRect r = Bounds().InsetByCopy(5, 5);
	BRect knobBounds = knob->Bounds();
	float width = knobBounds.right - knobBounds.left;
	float height = knobBounds.bottom - knobBounds.top;
	return BRect(r.right - width, r.bottom - height, r.right, r.bottom);
}


void
LeftView::Draw(BRect update)
{
	BRect b = Bounds();
	SetDrawingMode(B_OP_COPY);
	SetHighColor(ViewColor());
	FillRect(BRect(b.left + kLabelStripWidth, b.top, b.right, b.bottom));
	SetHighColor(kLabelStripColor);
	FillRect(BRect(b.left, b.top, b.left + kLabelStripWidth, b.bottom));

	float zoomHeight = 100;
	if (charView != nullptr)
		zoomHeight = charView->Bounds().bottom - charView->Bounds().top;
	// The first baseline. For a zoom side of 180 it is 205, the font's lines end at 253 and
	// "Code:" falls on 269. CharLinesTop computes that last value on its own and must agree, or
	// tooltips and partial redraws miss their lines.
	float y0 = b.top + zoomHeight + 25;

	SetHighColor(0, 0, 0, 255);
	// In B_OP_COPY text edges blend towards the low colour, so it has to match the ground beneath:
	// the strip here, the view colour for the values.
	SetLowColor(kLabelStripColor);
	// The labels have 40 pixels: the plain font at the size of the page bar's labels fits
	// them, where its own size would cut "Family:".
	BFont labelFont(be_plain_font);
	labelFont.SetSize(kLabelSize);
	const char* labels[] = { "Family:", "Style:", "Type:", "Fixed:" };
	BRect line(b.left + 10, y0, kLabelStripWidth, y0 + kLineHeight);
	for (const char* label : labels) {
		_DrawTruncString(line, label, labelFont);
		line.OffsetBy(0, kLineHeight);
	}

	font_family family;
	font_style style;
	ReadNames(Window(), &family, &style);
	BFont font;
	// A font no longer installed has no facts of its own to show: the default font's would be
	// wrong.
	bool known = font.SetFamilyAndStyle(family, style) == B_OK;
	const char* values[] = {
		family,
		style,
		known ? FormatName(font.FileFormat()) : "Unknown",
		known && font.IsFixed() ? "yes" : "no",
	};
	SetLowColor(ViewColor());
	line = BRect(kValueLeft, y0, b.right, y0 + kLineHeight);
	for (const char* value : values) {
		line.right = _ValueRight(line.top);
		DrawTruncString(line, value);
		line.OffsetBy(0, kLineHeight);
	}
	line.right = b.right;
	_DrawCharLines(BRect(b.left + 10, line.top, kLabelStripWidth, line.bottom), line, labelFont);

	// Loaded after the texts of the first drawing, which therefore used the fallback box of
	// _ValueRight. A failed load is tried again at the next drawing. The bitmap belongs to this
	// view.
	if (knob == nullptr) {
		knob = BTranslationUtils::GetBitmap("schubknopf");
		if (knob == nullptr)
			return;
	}
	if (knob->IsValid()) {
		SetDrawingMode(B_OP_COPY);
		DrawBitmap(knob, _KnobFrame().LeftTop());
	}
}


void
LeftView::MouseDown(BPoint where)
{
	if (knob == nullptr || !knob->IsValid())
		return;
	BMessage* current = Window()->CurrentMessage();
	int32 buttons = 0;
	// Without a current message no button counts as pressed, and the press does nothing.
	if (current != nullptr)
		current->FindInt32("buttons", &buttons);

	if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0) {
		if (PropWindow* window = dynamic_cast<PropWindow*>(Window()))
			window->LockSplitpane(!window->IsSplitpaneLocked());
		return;
	}

	// The split view takes a press on the grip as a press on its divider.
	if (current != nullptr && current->what == B_MOUSE_DOWN && _KnobFrame().Contains(where)
		&& Parent() != nullptr)
		Window()->PostMessage(current, Parent());
}
