// The page bar: where its buttons and texts go, the texts it shows for a code point, the icon of
// the font's format, the title, the pictures of the buttons and their tooltips.

#include "DetailFixture.h"

#include "BubbleHelper.h"
#include "Commands.h"
#include "TopView.h"

#include <Bitmap.h>
#include <PictureButton.h>
#include <StringView.h>
#include <TranslationUtils.h>

#include <cstdlib>
#include <memory>

namespace {

// The page bar's bounds are (0, 0, 600, 37).
const BRect kFrame(100, 100, 700, 500);
const rgb_color kField = { 160, 160, 160, 255 };
const rgb_color kBar = { 216, 216, 216, 255 };

// How the named picture shows over a background, drawn by its alpha at (left, top) of the
// image; the blend may round either way.
bool
ShowsPicture(const BPrivate::ScreenImage& image, const char* name, rgb_color background,
	int32 left, int32 top)
{
	std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap(name));
	if (picture == nullptr)
		return false;
	const uint8* bits = static_cast<const uint8*>(picture->Bits());
	int32 width = picture->Bounds().IntegerWidth() + 1;
	int32 height = picture->Bounds().IntegerHeight() + 1;
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			const uint8* pixel = bits + y * picture->BytesPerRow() + x * 4;
			int alpha = pixel[3];
			int expected[3] = { pixel[2], pixel[1], pixel[0] };
			int base[3] = { background.red, background.green, background.blue };
			rgb_color shown = image.ColorAt(left + x, top + y);
			int got[3] = { shown.red, shown.green, shown.blue };
			for (int c = 0; c < 3; c++) {
				int blended = (expected[c] * alpha + base[c] * (255 - alpha) + 127) / 255;
				if (abs(blended - got[c]) > 2)
					return false;
			}
		}
	}
	return true;
}

}	// namespace


class TopViewTest : public DetailTest {
protected:
	void Open(const char* family = "DejaVu Sans", const char* style = "Bold")
	{
		window = OpenDetails(kFrame, family, style);
		top = window->GetPropView()->GetTopView();
	}

	PropWindow* window { nullptr };
	TopView* top { nullptr };
};


TEST_F(TopViewTest, ButtonsAndTextsSitAtTheRightEdge)
{
	Start();
	Open();
	WindowLock lock(window);
	ASSERT_EQ(top->Bounds(), BRect(0, 0, 600, 37));
	ASSERT_NE(top->GetNextButton(), nullptr);
	ASSERT_NE(top->GetPrevButton(), nullptr);
	EXPECT_EQ(top->GetNextButton()->Frame(), BRect(563, 5, 595, 37));
	EXPECT_EQ(top->GetPrevButton()->Frame(), BRect(531, 5, 563, 37));
	EXPECT_EQ(top->GetSelectedValue()->Frame(), BRect(450, 5, 530, 21));
	EXPECT_EQ(top->GetPageRangeValue()->Frame(), BRect(450, 22, 530, 38));
	EXPECT_EQ(top->GetNextButton()->Message()->what, uint32(M_NEXT_PAGE));
	EXPECT_EQ(top->GetPrevButton()->Message()->what, uint32(M_PREV_PAGE));

	// The labels run from where the title ends up to the values.
	std::vector<std::string> labels;
	for (int32 index = 0; BView* child = top->ChildAt(index); index++) {
		BStringView* text = dynamic_cast<BStringView*>(child);
		if (text == nullptr || text == top->GetSelectedValue()
			|| text == top->GetPageRangeValue())
			continue;
		labels.push_back(text->Text());
		EXPECT_EQ(text->Frame().left, 392);
		EXPECT_EQ(text->Frame().right, 449);
		EXPECT_EQ(text->Alignment(), B_ALIGN_RIGHT);
		BFont font;
		text->GetFont(&font);
		EXPECT_EQ(font.Size(), 10);
	}
	EXPECT_EQ(labels, (std::vector<std::string> { "Selected: ", "Pagerange: " }));
}


TEST_F(TopViewTest, TextsShowTheCodePointAndItsPage)
{
	Start();
	// No selection made yet: the grid reported U+0000, which shows nothing.
	window = new PropWindow(kFrame, "DejaVu Sans", "Bold");
	window->Show();
	Idle();
	top = window->GetPropView()->GetTopView();
	auto texts = [&] {
		WindowLock lock(window);
		const char* selected = top->GetSelectedValue()->Text();
		const char* range = top->GetPageRangeValue()->Text();
		return std::string(selected != nullptr ? selected : "(none)") + " | "
			+ (range != nullptr ? range : "(none)");
	};
	EXPECT_EQ(texts(), " | ");

	struct Case {
		const char* name;
		bool withCode;
		int16 code;
		const char* shown;
	} cases[] = {
		{ "U+0041", true, 0x41, "65 | 0 - 255" },
		{ "U+0000 after another", true, 0, "0 | 0 - 255" },
		{ "U+0141", true, 0x141, "321 | 256 - 511" },
		{ "U+FFFF", true, -1, "65535 | 65280 - 65535" },
		{ "no field", false, 0, "65535 | 65280 - 65535" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BMessage changed(M_CHAR_CHANGED);
		if (test.withCode)
			changed.AddInt16("unicode", test.code);
		window->PostMessage(&changed, top);
		Idle();
		EXPECT_EQ(texts(), test.shown);
	}
}


TEST_F(TopViewTest, IconShowsTheFontsFormatOnTheGreyField)
{
	Start();
	struct Case {
		const char* family;
		const char* style;
		const char* icon;
	} cases[] = {
		{ "DejaVu Sans", "Book", "ttficon" },
		{ "Nimbus Sans", "Regular", "psicon" },
		// OpenType with PostScript outlines has no icon of its own.
		{ "C059", "Roman", nullptr },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.family);
		Open(test.family, test.style);
		BPrivate::ScreenImage image = harness->WindowImage(window);
		// A 32-pixel icon at (9.5, 5) covers the columns 10 to 41.
		if (test.icon != nullptr)
			EXPECT_TRUE(ShowsPicture(image, test.icon, kField, 10, 5)) << Saved(window, "icon");
		else {
			for (int32 y = 0; y <= 37; y++) {
				for (int32 x = 0; x <= 50; x++)
					ASSERT_TRUE(SameColor(image.ColorAt(x, y), kField)) << x << ", " << y;
			}
		}
		EXPECT_TRUE(SameColor(image.ColorAt(51, 20), kBar));
		if (window->Lock())
			window->Quit();
	}
}


TEST_F(TopViewTest, TitleIsCutWhereTheTextsBegin)
{
	Start();
	Open();
	// The title's ink, as the first and last columns left of the texts (x 392 on) that hold
	// dark pixels in its rows.
	auto inkColumns = [&] {
		BPrivate::ScreenImage image = harness->WindowImage(window);
		int32 first = -1, last = -1;
		for (int32 x = 51; x < 392; x++) {
			for (int32 y = 5; y <= 34; y++) {
				if (image.ColorAt(x, y).red < 100) {
					if (first < 0)
						first = x;
					last = x;
					break;
				}
			}
		}
		return std::make_pair(first, last);
	};
	std::pair<int32, int32> shortTitle = inkColumns();
	EXPECT_GE(shortTitle.first, 55);
	EXPECT_LE(shortTitle.first, 58);
	EXPECT_LT(shortTitle.second, 250);

	// Long names are cut to end before the texts start at x 392 (an ellipsis ends them).
	window->SetFamilyAndStyle("An Uncommonly Long Family Name For A Font",
		"Extra Condensed Bold Italic");
	window->Update();
	Idle();
	std::pair<int32, int32> longTitle = inkColumns();
	EXPECT_GT(longTitle.second, 360) << Saved(window, "long-title");
	EXPECT_LT(longTitle.second, 390);
}


TEST_F(TopViewTest, ButtonsShowTheirPicturesAndCarryTooltips)
{
	Start();
	Open();
	BPoint next;
	{
		WindowLock lock(window);
		BRect frame = top->GetNextButton()->Frame();
		next = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}
	EXPECT_TRUE(ShowsPicture(harness->WindowImage(window), "npage_off", kBar, 563, 5))
		<< Saved(window, "buttons");
	EXPECT_TRUE(ShowsPicture(harness->WindowImage(window), "ppage_off", kBar, 531, 5));
	harness->MoveMouse(window, next);
	harness->PressMouse();
	Idle();
	EXPECT_TRUE(ShowsPicture(harness->WindowImage(window), "npage_on", kBar, 563, 5))
		<< Saved(window, "button-pressed");
	harness->ReleaseMouse();
	Idle();

	BubbleHelper* helper = app->bubbleHelper;
	ASSERT_NE(helper, nullptr);
	BView* nextButton = top->GetNextButton();
	BView* prevButton = top->GetPrevButton();
	EXPECT_STREQ(helper->GetHelp(nextButton), "Show next page");
	EXPECT_STREQ(helper->GetHelp(prevButton), "Show previous page");
	// Closing the window takes its texts away.
	harness->ClickCloseBox(window);
	Idle();
	EXPECT_EQ(helper->GetHelp(nextButton), nullptr);
	EXPECT_EQ(helper->GetHelp(prevButton), nullptr);
}
