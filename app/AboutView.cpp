/*
 * Repaints the whole about box on each draw, picture first so that the text and outline land on
 * top; input and pulses end the window.
 */
#include "AboutView.h"

#include <AppDefs.h>
#include <Bitmap.h>
#include <Font.h>
#include <String.h>
#include <TranslationUtils.h>
#include <Window.h>

#include <cstdio>
#include <memory>


AboutView::AboutView(BRect frame)
	:
	BView(frame, "About", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS)
{
}


AboutView::~AboutView()
{
}


void
AboutView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	SetLowColor(255, 255, 255, 255);
	SetHighColor(0, 0, 0, 255);

	std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap("aboutpic"));
	if (picture != nullptr) {
		if (picture->IsValid()) {
			DrawBitmap(picture.get(), BPoint(0, 70));
			// Waits for the drawing to finish, as the bitmap is freed when this function returns.
			Sync();
		} else
			printf("About Box: Error getting Image!\n");
	}

	BFont title(be_bold_font);
	title.SetSize(35);
	SetFont(&title, B_FONT_ALL);
	float width = title.StringWidth(kTitle);
	// Centres the title: 299 wide in bounds of 399, it starts at x = 50.
	DrawString(kTitle, BPoint((bounds.right - bounds.left - width) * 0.5f, 50));

	SetFont(be_plain_font, B_FONT_ALL);
	SetFontSize(12);
	float height = bounds.bottom - bounds.top;
	BString version;
	version.SetToFormat("Version %s", kVersion);
	DrawString(version.String(), BPoint(14, height - 23));
	DrawString(kCredit, BPoint(14, height - 10));

	StrokeRect(Frame());
}


void
AboutView::MouseDown(BPoint where)
{
	// Called in the window's own thread this does not return, so nothing may follow it.
	Window()->Quit();
}


void
AboutView::Pulse()
{
	// The old count is compared: 0 and 1 pass, 2 posts the request.
	if (pulseCount++ > 1)
		Window()->PostMessage(B_QUIT_REQUESTED);
}
