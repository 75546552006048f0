/*
 * Shows the state of a detail window in a bar: the children hold the code point, its page and the
 * page buttons, while Draw paints the icon and title itself. The children are built on attaching,
 * since recording their pictures needs a view in a window, and the tooltips follow in AllAttached.
 * M_CHAR_CHANGED leads to Update, which rewrites the texts and invalidates the bar. Draw asks the
 * window for the font names each time, so a new font needs no more than a redraw.
 */
#include "TopView.h"

#include "BubbleHelper.h"
#include "Commands.h"
#include "Glyphra.h"
#include "PropWindow.h"

#include <Bitmap.h>
#include <Message.h>
#include <Picture.h>
#include <PictureButton.h>
#include <StringView.h>
#include <TranslationUtils.h>

#include <cstdio>

namespace {

constexpr rgb_color kIconFieldColor = { 160, 160, 160, 0 };
constexpr float kTitleSize = 20;
constexpr float kLabelSize = 10;

}	// namespace


TopView::TopView(BRect frame, BView* target)
	:
	BView(frame, "Top", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS),
	target(target)
{
}


TopView::~TopView()
{
	// Only while the helper that holds the texts is still the application's: a window that
	// outlives the application (or closes while it ends) finds it gone.
	Glyphra* app = dynamic_cast<Glyphra*>(be_app);
	// BView deletes the children after this body has run, so the button pointers still hold here.
	if (tooltips != nullptr && app != nullptr && app->bubbleHelper == tooltips) {
		if (nextButton != nullptr)
			tooltips->SetHelp(nextButton, nullptr);
		if (prevButton != nullptr)
			tooltips->SetHelp(prevButton, nullptr);
	}
	delete ttfIcon;
	delete psIcon;
}


// A picture can only be recorded by an attached view, so a temporary child as large as the bitmap
// does the drawing and is removed again. Call this only while the bar is in a window.
BPicture*
TopView::GetPictureFromBitmap(const char* name)
{
	BBitmap* bitmap = BTranslationUtils::GetBitmap(name);
	if (bitmap == nullptr) {
		printf("error reading bitmap %s\n", name);
		return nullptr;
	}

	BView* temp = new BView(bitmap->Bounds(), "temp", B_FOLLOW_NONE, B_WILL_DRAW);
	AddChild(temp);
	temp->BeginPicture(new BPicture());
	// Set while recording, so that the mode becomes part of the picture and the bitmap's
	// transparent parts stay so when the button plays it.
	temp->SetDrawingMode(B_OP_ALPHA);
	temp->DrawBitmap(bitmap, BPoint(0, 0));
	BPicture* picture = temp->EndPicture();
	RemoveChild(temp);
	delete temp;
	delete bitmap;
	return picture;
}


BPictureButton*
TopView::_AddPageButton(const char* onName, const char* offName, BRect frame, uint32 command)
{
	BPicture* on = GetPictureFromBitmap(onName);
	BPicture* off = GetPictureFromBitmap(offName);
	BPictureButton* button = nullptr;
	if (on != nullptr && off != nullptr) {
		// The constructor takes the off picture before the on picture, the reverse of this
		// method's own order.
		button = new BPictureButton(frame, "picture", off, on, new BMessage(command),
			B_ONE_STATE_BUTTON, B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		AddChild(button);
		button->SetTarget(target);
	}
	// The button keeps copies.
	delete on;
	delete off;
	return button;
}


void
TopView::AttachedToWindow()
{
	if (Parent() != nullptr)
		SetViewColor(Parent()->ViewColor());

	// With the bounds' right edge at 400, the next-page button spans 363 to 395, the previous-page
	// button 331 to 363, the values 250 to 330 and the labels 192 to 249.
	BRect b = Bounds().InsetByCopy(5, 5);
	nextButton = _AddPageButton("npage_on", "npage_off",
		BRect(b.right - 32, b.top, b.right, b.top + 32), M_NEXT_PAGE);
	prevButton = _AddPageButton("ppage_on", "ppage_off",
		BRect(b.right - 64, b.top, b.right - 32, b.top + 32), M_PREV_PAGE);

	// The texts sit left of the previous-page button's place, each right-aligned label
	// running up to its value field. Siblings do not draw over one another, so the labels end
	// where the values begin (overlapping, one would hide the other's first or last pixels)
	// and start 2 pixels further left, where the title ends, to keep room for their text.
	float left = b.right - 64;
	uint32 follow = B_FOLLOW_RIGHT | B_FOLLOW_TOP;
	selectedValue = new BStringView(BRect(left - 81, b.top, left - 1, b.top + 16), "", "",
		follow, B_WILL_DRAW);
	selectedLabel = new BStringView(BRect(left - 139, b.top, left - 82, b.top + 16), "",
		"Selected: ", follow, B_WILL_DRAW);
	pageRangeValue = new BStringView(BRect(left - 81, b.top + 17, left - 1, b.top + 33), "",
		"", follow, B_WILL_DRAW);
	pageRangeLabel = new BStringView(BRect(left - 139, b.top + 17, left - 82, b.top + 33), "",
		"Pagerange: ", follow, B_WILL_DRAW);

	BFont font;
	selectedValue->GetFont(&font);
	font.SetSize(kLabelSize);
	BStringView* texts[] = { selectedValue, selectedLabel, pageRangeValue, pageRangeLabel };
	for (BStringView* text : texts) {
		text->SetFont(&font, B_FONT_ALL);
		text->SetAlignment(text == selectedLabel || text == pageRangeLabel
			? B_ALIGN_RIGHT : B_ALIGN_LEFT);
		AddChild(text);
	}
}


void
TopView::AllAttached()
{
	if (PropWindow* window = dynamic_cast<PropWindow*>(Window()))
		tooltips = window->GetToolTipHandler();
	if (tooltips == nullptr)
		return;
	if (nextButton != nullptr)
		tooltips->SetHelp(nextButton, "Show next page");
	if (prevButton != nullptr)
		tooltips->SetHelp(prevButton, "Show previous page");
}


void
TopView::MessageReceived(BMessage* message)
{
	if (message->what == M_CHAR_CHANGED) {
		int16 code;
		// The field is signed: U+F000 arrives as -4096, and the cast to uint16 turns it back into
		// 61440. A message without the field is dropped.
		if (message->FindInt16("unicode", &code) == B_OK)
			Update(uint16(code));
		return;
	}
	BView::MessageReceived(message);
}


void
TopView::Update(unsigned short code)
{
	if (code != lastCode && selectedValue != nullptr && pageRangeValue != nullptr) {
		char text[32];
		snprintf(text, sizeof(text), "%d", int(code));
		selectedValue->SetText(text);
		// Clearing the low byte gives the page's first code point: 8364 (0x20AC) gives 8192, shown
		// as "8192 - 8447".
		int first = code & 0xFF00;
		snprintf(text, sizeof(text), "%d - %d", first, first + 255);
		pageRangeValue->SetText(text);
		lastCode = code;
	}
	// Done for an unchanged code point too, because the font shown by the icon and title may have
	// changed.
	Invalidate();
}


void
TopView::FrameResized(float width, float height)
{
	// Resizing by itself redraws only the newly exposed part, but the title's cut depends on the
	// whole width.
	Invalidate();
}


// The bitmaps stay this view's and are deleted in the destructor; callers only borrow them. In a
// window of another class the default BFont decides the format.
BBitmap*
TopView::_FormatIcon()
{
	font_family family;
	font_style style;
	BFont font;
	if (PropWindow* window = dynamic_cast<PropWindow*>(Window())) {
		window->GetFamilyAndStyle(&family, &style);
		// A font that is no longer installed has no known format, hence no icon.
		if (font.SetFamilyAndStyle(family, style) != B_OK)
			return nullptr;
	}

	BBitmap** icon;
	const char* name;
	switch (font.FileFormat()) {
		case B_TRUETYPE_WINDOWS:
			icon = &ttfIcon;
			name = "ttficon";
			break;
		case B_POSTSCRIPT_TYPE1_WINDOWS:
			icon = &psIcon;
			name = "psicon";
			break;
		default:
			return nullptr;
	}
	if (*icon == nullptr) {
		*icon = BTranslationUtils::GetBitmap(name);
		if (*icon == nullptr)
			printf("error reading bitmap %s\n", name);
	}
	return *icon;
}


void
TopView::Draw(BRect update)
{
	BRect bounds = Bounds();
	SetHighColor(kIconFieldColor);
	FillRect(BRect(bounds.left, bounds.top, bounds.left + 50, bounds.bottom));

	BBitmap* icon = _FormatIcon();
	if (icon != nullptr && icon->IsValid()) {
		SetDrawingMode(B_OP_ALPHA);
		BRect iconBounds = icon->Bounds();
		// Bounds are inclusive, so an icon 32 pixels wide measures 31 here and starts at x = 9.5.
		DrawBitmap(icon, BPoint((50 - (iconBounds.right - iconBounds.left)) * 0.5f, 5));
		SetDrawingMode(B_OP_COPY);
	}

	font_family family = "";
	font_style style = "";
	if (PropWindow* window = dynamic_cast<PropWindow*>(Window()))
		window->GetFamilyAndStyle(&family, &style);
	BString title;
	title.SetToFormat("%s %s", family, style);

	BFont font;
	GetFont(&font);
	font.SetSize(kTitleSize);
	font.SetSpacing(B_CHAR_SPACING);
	SetFont(&font, B_FONT_ALL);
	SetHighColor(0, 0, 0, 255);
	// Anti-aliased text blends against the low colour: the bar's own.
	SetLowColor(ViewColor());
	// The labels start 208 pixels from the right edge (5 inset, 64 for the buttons, 139 for the
	// texts). At a right edge of 400 the title gets 192 - 55 = 137 pixels. Change this together
	// with the positions in AttachedToWindow.
	float width = (bounds.right - 208) - (bounds.left + 55);
	font.TruncateString(&title, B_TRUNCATE_END, width);
	DrawString(title.String(), BPoint(bounds.left + 55, bounds.top + 28));
}
