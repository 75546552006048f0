#ifndef DETAIL_FIXTURE_H
#define DETAIL_FIXTURE_H

// Tests of detail windows in the running program (GlyphraFixture.h): fonts are selected in the
// catalogue as a click in the grid selects them, and detail windows are opened the way the
// application opens them, or through its M_OPEN_DETAILS.

#include <GlyphraFixture.h>

#include "Commands.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "PropView.h"
#include "PropWindow.h"

#include <Bitmap.h>
#include <Locker.h>
#include <View.h>

#include <cstdio>
#include <vector>

class DetailTest : public GlyphraTest {
protected:
	// Selects the font in the catalogue; its index, or -1 when it is not installed.
	int32 SelectFont(const char* family, const char* style)
	{
		FontList* fonts = app->GetFontList();
		BAutolock lock(fonts->Locker());
		font_family familyName;
		font_style styleName;
		snprintf(familyName, sizeof(familyName), "%s", family);
		snprintf(styleName, sizeof(styleName), "%s", style);
		fnode* record = fonts->Get(&familyName, &styleName);
		fonts->SetSelected(record != nullptr ? record->number : -1);
		return record != nullptr ? record->number : -1;
	}

	// The open detail windows, oldest first.
	std::vector<PropWindow*> DetailWindows()
	{
		std::vector<PropWindow*> windows;
		for (int32 index = 0; BWindow* window = app->WindowAt(index); index++) {
			if (PropWindow* detail = dynamic_cast<PropWindow*>(window))
				windows.push_back(detail);
		}
		return windows;
	}

	// Asks the application for a detail window of the selected font; the new one, or null.
	PropWindow* RequestDetails()
	{
		size_t before = DetailWindows().size();
		be_app_messenger.SendMessage(M_OPEN_DETAILS);
		Idle();
		std::vector<PropWindow*> windows = DetailWindows();
		return windows.size() > before ? windows.back() : nullptr;
	}

	// A detail window made, shown and updated as the application makes one.
	PropWindow* OpenDetails(BRect frame, const char* family, const char* style)
	{
		PropWindow* window = new PropWindow(frame, family, style);
		window->SelectChar(64);
		window->Show();
		window->Update();
		Idle();
		return window;
	}

	// The centre of the list window's box of that font, in the list window's coordinates.
	BPoint ListBoxCenter(int32 index)
	{
		WindowLock lock(listWindow);
		BRect box;
		listView->GetRectAt(long(index), &box);
		BPoint center((box.left + box.right) / 2, (box.top + box.bottom) / 2);
		return listView->ConvertToScreen(center) - listWindow->Frame().LeftTop();
	}

	// A point of a view, in its window's coordinates.
	static BPoint InWindow(BView* view, BPoint where)
	{
		WindowLock lock(view->Window());
		return view->ConvertToScreen(where) - view->Window()->Frame().LeftTop();
	}

	rgb_color Pixel(const BWindow* window, int32 x, int32 y)
	{
		rgb_color color = harness->WindowImage(window).ColorAt(x, y);
		color.alpha = 255;
		return color;
	}
};

// Text as a view draws it: `font` in black on `background` with its baseline at (0, ascent
// rows down), in a picture of width x height pixels. Comparing it with a window's pixels tells
// whether the window drew exactly that text at a place.
inline BPrivate::ScreenImage
RenderText(const char* text, const BFont& font, rgb_color background, int32 width,
	int32 height, float baseline)
{
	BBitmap bitmap(BRect(0, 0, width - 1, height - 1), B_RGB32, true);
	BView* view = new BView(bitmap.Bounds(), "text", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap.Lock();
	bitmap.AddChild(view);
	view->SetHighColor(background);
	view->FillRect(bitmap.Bounds());
	view->SetLowColor(background);
	view->SetHighColor(0, 0, 0, 255);
	view->SetFont(&font, B_FONT_ALL);
	view->DrawString(text, BPoint(0, baseline));
	view->Sync();
	BPrivate::ScreenImage image;
	image.SetSize(width, height);
	const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			const uint8* pixel = bits + y * bitmap.BytesPerRow() + x * 4;
			image.pixels[y * width + x] = 0xff000000u | (uint32(pixel[2]) << 16)
				| (uint32(pixel[1]) << 8) | pixel[0];
		}
	}
	bitmap.Unlock();
	return image;
}

// True when the image holds `part` with its left-top pixel at (left, top).
inline bool
ContainsAt(const BPrivate::ScreenImage& image, const BPrivate::ScreenImage& part, int32 left,
	int32 top)
{
	for (int32 y = 0; y < part.height; y++) {
		for (int32 x = 0; x < part.width; x++) {
			if ((image.At(left + x, top + y) & 0xffffff) != (part.At(x, y) & 0xffffff))
				return false;
		}
	}
	return true;
}

inline bool
SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

#endif
