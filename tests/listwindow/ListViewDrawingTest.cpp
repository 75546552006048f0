// The font grid's drawing and scrolling, in the running program on the headless backend.

#include <GlyphraFixture.h>

#include "Commands.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "TPreferences.h"

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <View.h>

#include <cmath>
#include <memory>

namespace {

const rgb_color kRed = { 255, 0, 0, 0 };

// A pixel row or column under the painter's rule: a line at y covers the row floor(y + 0.5).
int32
Pixel(float coordinate)
{
	return int32(floorf(coordinate + 0.5f));
}

bool
Same(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::string
Describe(rgb_color color)
{
	return "rgb(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", "
		+ std::to_string(color.blue) + ")";
}

struct Bars {
	float hMin, hMax, hProportion, hSmall, hLarge;
	float vMin, vMax, vProportion, vSmall, vLarge;
};

}

class ListViewDrawingTest : public GlyphraTest {
protected:
	Bars ReadBars()
	{
		Bars bars {};
		WindowLock lock(listWindow);
		BScrollBar* h = listView->ScrollBar(B_HORIZONTAL);
		BScrollBar* v = listView->ScrollBar(B_VERTICAL);
		h->GetRange(&bars.hMin, &bars.hMax);
		h->GetSteps(&bars.hSmall, &bars.hLarge);
		bars.hProportion = h->Proportion();
		v->GetRange(&bars.vMin, &bars.vMax);
		v->GetSteps(&bars.vSmall, &bars.vLarge);
		bars.vProportion = v->Proportion();
		return bars;
	}

	void SetBar(orientation which, float value)
	{
		{
			WindowLock lock(listWindow);
			listView->ScrollBar(which)->SetValue(value);
		}
		Idle();
	}

	int32 FirstInView() { return app->GetFontList()->GetFirstInView(); }
	int32 CountFonts() { return app->GetFontList()->CountFonts(); }

	// The box's rectangle in window coordinates (the grid sits below the menu bar).
	BRect BoxInWindow(long index)
	{
		BPoint origin = GridOrigin();
		WindowLock lock(listWindow);
		BRect box;
		listView->GetRectAt(index, &box);
		return box.OffsetByCopy(origin.x, origin.y);
	}

	BPoint GridOrigin()
	{
		WindowLock lock(listWindow);
		return listView->Parent()->ConvertToParent(listView->Frame().LeftTop());
	}
};


TEST_F(ListViewDrawingTest, BoxMetricsComeFromThePlainFontAtTheSampleSize)
{
	WriteSettings([](TPreferences& store) {
		store.SetInt32("drawheights", 1);
		store.SetData("mheightscolor", B_RGB_COLOR_TYPE, &kRed, sizeof(kRed));
	});
	Start();

	font_height plain;
	font_height sample;
	BFont font(be_plain_font);
	font.GetHeight(&plain);
	font.SetSize(25);
	font.GetHeight(&sample);
	float rowHeight = sample.ascent + 12 + sample.descent + plain.ascent + plain.descent;
	EXPECT_FLOAT_EQ(listView->GetRowHeight(), rowHeight);

	BPrivate::ScreenImage image = Image(listWindow);
	BPoint origin = GridOrigin();
	float colWidth = listView->GetColWidth();
	// Near the right edge of box 0 only the height lines are drawn: the texts end 10 pixels
	// short of the column.
	int32 x = int32(origin.x + colWidth) - 4;
	const float lines[] = { 4, 4 + sample.ascent, 4 + sample.ascent + sample.descent };
	for (float line : lines) {
		int32 y = int32(origin.y) + Pixel(line);
		EXPECT_TRUE(Same(image.ColorAt(x, y), kRed)) << "no height line at y = " << y << ": "
			<< Describe(image.ColorAt(x, y)) << "; " << Saved(listWindow, "metrics");
		EXPECT_FALSE(Same(image.ColorAt(x, y + 2), kRed));
	}
	// The border between the first two rows lies on the row height.
	rgb_color border = image.ColorAt(x - 20, int32(origin.y) + Pixel(rowHeight));
	EXPECT_TRUE(Same(border, make_color(0, 0, 0))) << Describe(border);

	// The sample ("Love is all around!", no descenders) and the label ("C059 Roman") stand on
	// their baselines: their lowest ink is the row just above.
	auto lowestInk = [&](float from, float to) {
		int32 lowest = -1;
		for (int32 y = int32(origin.y + from); y <= int32(origin.y + to); y++) {
			for (int32 px = int32(origin.x) + 10; px < int32(origin.x + colWidth) - 12; px++) {
				rgb_color c = image.ColorAt(px, y);
				if (c.red < 128 && c.green < 128 && c.blue < 128)
					lowest = y;
			}
		}
		return lowest;
	};
	float baseline = 4 + sample.ascent;
	float infoBaseline = 4 + sample.ascent + sample.descent + plain.ascent + 4;
	EXPECT_NEAR(lowestInk(6, baseline + 2), int32(origin.y) + Pixel(baseline) - 1, 1);
	EXPECT_NEAR(lowestInk(baseline + 3, rowHeight - 1), int32(origin.y) + Pixel(infoBaseline) - 1,
		1) << Saved(listWindow, "baselines");
}


// Above 18 points every glyph advances by whole pixels; at 18 and below the advances stay
// fractional. The sample in box 0 must match the same text drawn offscreen in that mode.
TEST_F(ListViewDrawingTest, SampleSpacingChangesAbove18Points)
{
	const char* text = "AVAWAY Toe";
	for (float size : { 18.0f, 18.5f }) {
		SCOPED_TRACE(size);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) {
			store.SetFloat("fontsize", size);
			store.SetString("displaytext", text);
			store.SetInt32("drawborder", 0);
		});
		Start();

		fnode* first = app->GetFontList()->FontAt(0);
		BFont font(be_plain_font);
		font.SetSize(size);
		font_height sample;
		font.GetHeight(&sample);
		font.SetFamilyAndStyle(first->family, first->style);
		float colWidth = listView->GetColWidth();
		BPoint origin = GridOrigin();
		BPrivate::ScreenImage image = Image(listWindow);

		// What box 0's sample area would hold in each spacing mode.
		auto reference = [&](uint8 spacing) {
			BRect bounds(0, 0, colWidth, listView->GetRowHeight());
			BBitmap bitmap(bounds, B_RGB32, true);
			BView* view = new BView(bounds, "reference", 0, B_WILL_DRAW);
			bitmap.Lock();
			bitmap.AddChild(view);
			view->SetHighColor(255, 255, 255, 0);
			view->SetLowColor(255, 255, 255, 0);
			view->FillRect(bounds);
			BFont spaced(font);
			spaced.SetSpacing(spacing);
			view->SetFont(&spaced);
			view->SetHighColor(0, 0, 0, 0);
			view->DrawString(text, BPoint(10, 4 + sample.ascent));
			bitmap.RemoveChild(view);
			bitmap.Unlock();
			delete view;
			int32 differing = 0;
			const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
			int32 stride = bitmap.BytesPerRow() / 4;
			for (int32 y = 5; y < int32(4 + sample.ascent + sample.descent); y++) {
				for (int32 x = 2; x < int32(colWidth) - 2; x++) {
					uint32 shown = image.At(int32(origin.x) + x, int32(origin.y) + y);
					if ((shown & 0xffffff) != (bits[y * stride + x] & 0xffffff))
						differing++;
				}
			}
			return differing;
		};
		int32 fromString = reference(B_STRING_SPACING);
		int32 fromChar = reference(B_CHAR_SPACING);
		if (size > 18) {
			EXPECT_EQ(fromChar, 0) << Saved(listWindow, "spacing-char");
			EXPECT_GT(fromString, 0);
		} else {
			EXPECT_EQ(fromString, 0) << Saved(listWindow, "spacing-string");
			EXPECT_GT(fromChar, 0);
		}
		Quit();
	}
}


TEST_F(ListViewDrawingTest, AutomaticColumnsFitTheSampleWidth)
{
	struct Case {
		const char* text;
		// 0: work it out from the width of the text.
		float columns;
	} cases[] = {
		{ "Love is all around!", 0 },
		{ "ii", 0 },
		// No sample text, or one wider than the view: one column.
		{ "", 1 },
		{ "A sample text so long that not even one whole copy of it fits the window", 1 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.text);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) {
			store.SetInt32("autoadjust", 1);
			store.SetString("displaytext", test.text);
		});
		Start();
		float expected = test.columns;
		if (expected == 0) {
			BFont font(be_plain_font);
			font.SetSize(25);
			WindowLock lock(listWindow);
			expected = truncf(listView->Bounds().right / (font.StringWidth(test.text) * 1.125f));
			ASSERT_GT(expected, 1);
		}
		EXPECT_EQ(listView->GetNumCols(), expected);
		Quit();
	}
}


TEST_F(ListViewDrawingTest, ScrollBarsMoveTheFirstFontByColumnsOrByFonts)
{
	// Three columns: the horizontal bar moves one column of fonts at a time.
	WriteSettings([](TPreferences& store) { store.SetFloat("numcols", 3); });
	Start();
	float rows = listView->GetNumRows();
	float total = ceilf(CountFonts() / rows);
	ASSERT_GT(total, 3) << "the test needs more fonts than fit the window";
	Bars bars = ReadBars();
	EXPECT_EQ(bars.hMin, 1);
	EXPECT_EQ(bars.hMax, total - 3 + 1);
	EXPECT_FLOAT_EQ(bars.hProportion, 3 / total);
	EXPECT_EQ(bars.hSmall, 1);
	EXPECT_EQ(bars.hLarge, 3);
	EXPECT_EQ(bars.vMax, bars.vMin);
	EXPECT_EQ(FirstInView(), 0);

	SetBar(B_HORIZONTAL, 3);
	EXPECT_EQ(FirstInView(), 2 * rows);
	// The wheel goes to the horizontal bar, the vertical one having nothing to scroll.
	harness->MoveMouse(listWindow, BPoint(100, 100));
	harness->Wheel(0, -1);
	Idle();
	EXPECT_EQ(FirstInView(), rows);
	Quit();

	// One column: the vertical bar moves one font at a time.
	settingsDir.reset();
	settingsDir = std::make_unique<SettingsDir>();
	WriteSettings([](TPreferences& store) { store.SetFloat("numcols", 1); });
	Start();
	rows = listView->GetNumRows();
	bars = ReadBars();
	EXPECT_EQ(bars.vMin, 1);
	EXPECT_EQ(bars.vMax, CountFonts() - rows + 1);
	EXPECT_FLOAT_EQ(bars.vProportion, 1 / ceilf(CountFonts() / rows));
	EXPECT_EQ(bars.vSmall, 1);
	EXPECT_EQ(bars.vLarge, rows);
	EXPECT_EQ(bars.hMax, bars.hMin);
	SetBar(B_VERTICAL, 5);
	EXPECT_EQ(FirstInView(), 4);
	Quit();

	// Every font in view: nothing to scroll, the first font stays first.
	settingsDir.reset();
	settingsDir = std::make_unique<SettingsDir>();
	WriteSettings([](TPreferences& store) {
		store.SetFloat("fontsize", 8);
		store.SetFloat("numcols", 4);
		store.SetRect("mainrect", BRect(0, 0, 1000, 760));
	});
	Start();
	ASSERT_GE(listView->GetNumRows() * 4, CountFonts());
	bars = ReadBars();
	EXPECT_LE(bars.hMax, 1);
	SetBar(B_HORIZONTAL, 2);
	EXPECT_EQ(FirstInView(), 0);
}


TEST_F(ListViewDrawingTest, WindowKeepsItsMinimumSize)
{
	Start();
	harness->ResizeByUser(listWindow, 20, 20);
	Idle();
	BRect frame = listWindow->Frame();
	EXPECT_EQ(frame.Width(), 100);
	// Windows have whole pixels: the limit is the row height + 47 taken down to a whole size.
	EXPECT_EQ(frame.Height(), floorf(listView->GetRowHeight() + 47));
	// The grid still shows one whole row.
	EXPECT_GE(listView->GetNumRows(), 1);
}


TEST_F(ListViewDrawingTest, EmptyBoxesAreGreyAndLeaveTheirNeighboursEdges)
{
	Start();
	float rows = listView->GetNumRows();
	int32 fonts = CountFonts();
	ASSERT_NE(fonts % int32(rows), 0) << "the last column must be partly filled";
	// Scroll to the end: the last column of fonts ends part way down.
	Bars bars = ReadBars();
	SetBar(B_HORIZONTAL, bars.hMax);
	long lastFont = fonts - 1 - FirstInView();
	long empty = lastFont + 1;
	ASSERT_EQ(empty % long(rows), lastFont % long(rows) + 1) << "same column";

	BPrivate::ScreenImage image = Image(listWindow);
	BRect box = BoxInWindow(empty);
	BPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
	const rgb_color grey = make_color(216, 216, 216);
	const rgb_color black = make_color(0, 0, 0);
	EXPECT_TRUE(Same(image.ColorAt(int32(middle.x), int32(middle.y)), grey))
		<< Saved(listWindow, "empty-box");
	// Its top edge is the font box's bottom border, its left edge the border of the font
	// beside it.
	EXPECT_TRUE(Same(image.ColorAt(int32(middle.x), Pixel(box.top)), black));
	EXPECT_TRUE(Same(image.ColorAt(Pixel(box.left), int32(middle.y)), black));
	EXPECT_TRUE(Same(image.ColorAt(int32(middle.x), Pixel(box.top) + 1), grey));

	// Below the last whole row lies the panel-coloured strip.
	BRect bottom = BoxInWindow(long(rows) - 1);
	EXPECT_TRUE(Same(image.ColorAt(int32(middle.x), Pixel(bottom.bottom) + 2),
		ui_color(B_PANEL_BACKGROUND_COLOR)));
}


// Settings applied to the list window: the grid re-reads them, its rows follow the new size
// and the scroll bars match at once.
TEST_F(ListViewDrawingTest, ListUpdateReadsTheSettingsAgain)
{
	Start();
	float oldHeight = listView->GetRowHeight();
	{
		BAutolock lock(app->prefs->Locker());
		app->prefs->SetFontSize(12);
		app->prefs->SetNumCols(2);
	}
	listWindow->PostMessage(M_LIST_UPDATE);
	Idle();
	EXPECT_LT(listView->GetRowHeight(), oldHeight);
	float rows = listView->GetNumRows();
	Bars bars = ReadBars();
	EXPECT_EQ(bars.hMax, ceilf(CountFonts() / rows) - 2 + 1);
	EXPECT_EQ(bars.hLarge, 2);
}
