// The font grid follows every setting that the preferences window edits, as soon as it is
// applied with live update on: sample text, size, columns and auto-adjust, borders, height
// lines and the six colours.

#include "PrefsFixture.h"

#include "ListView.h"
#include "ListWindow.h"
#include "StatusSlider.h"
#include "TPreferences.h"

#include <CheckBox.h>
#include <Font.h>
#include <TextControl.h>

#include <cmath>

namespace {

const rgb_color kMagenta = make_color(255, 0, 255, 0);
const rgb_color kTeal = make_color(0, 128, 128, 0);
const rgb_color kOrange = make_color(255, 128, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255, 0);
const rgb_color kRed = make_color(200, 0, 0, 0);

int32
Packed(rgb_color c)
{
	return int32((uint32(c.red) << 24) | (uint32(c.green) << 16) | (uint32(c.blue) << 8));
}

bool
Near(rgb_color a, rgb_color b, int32 tolerance = 0)
{
	return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
		&& std::abs(a.blue - b.blue) <= tolerance;
}

}	// namespace


class PrefsListUpdateTest : public PrefsWindowTest {
protected:
	void SetUp() override
	{
		PrefsWindowTest::SetUp();
		WriteSettings([](TPreferences& store) {
			store.SetInt32("liveupdate", 1);
			store.SetInt32("drawborder", 1);
			store.SetInt32("drawheights", 0);
		});
		Start();
		window = OpenPrefs();
		ASSERT_NE(window, nullptr);
		// Beside the list window, so that clicks on the grid reach it.
		harness->MoveByUser(window, BPoint(620, 400));
		Idle();
	}

	// Picks a colour for one of the buttons, as the palette does.
	void PickColor(int32 panel, const char* label, rgb_color color)
	{
		ColorButton* button = Find<ColorButton>(Panel(window, "Colors", panel), label);
		ASSERT_NE(button, nullptr) << label;
		BMessage picked(M_PALETTE_COLOR);
		picked.AddInt32("be:value", Packed(color));
		BMessenger(button).SendMessage(&picked);
		Idle();
	}

	void Check(const char* label, int32 value)
	{
		BCheckBox* box = Find<BCheckBox>(window, label);
		ASSERT_NE(box, nullptr) << label;
		{
			WindowLock lock(window);
			box->SetValue(value);
		}
		Post(window, box->Message()->what);
		Idle();
	}

	// Box `index` of the grid in the list window's coordinates.
	BRect Box(long index)
	{
		WindowLock lock(listWindow);
		BRect box;
		listView->GetRectAt(index, &box);
		box = listView->ConvertToScreen(box);
		box.OffsetBy(-listWindow->Frame().left, -listWindow->Frame().top);
		return box;
	}

	rgb_color ListPixel(float x, float y)
	{
		return harness->WindowImage(listWindow).ColorAt(int32(floorf(x + 0.5f)),
			int32(floorf(y + 0.5f)));
	}

	// How many pixels of the area are within a few steps of the colour.
	int32 CountColor(BRect area, rgb_color color)
	{
		BPrivate::ScreenImage image = harness->WindowImage(listWindow);
		int32 count = 0;
		for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
			for (int32 x = int32(area.left); x <= int32(area.right); x++)
				count += Near(image.ColorAt(x, y), color, 8);
		}
		return count;
	}

	// The strip of box 0 where the sample is drawn, and the one of the label below it.
	BRect SampleArea()
	{
		BRect box = Box(0);
		return BRect(box.left + 2, box.top + 2, box.right - 2, box.top + box.Height() * 0.6f);
	}

	BRect LabelArea()
	{
		BRect box = Box(0);
		return BRect(box.left + 2, box.top + box.Height() * 0.7f, box.right - 2,
			box.bottom - 2);
	}

	PrefsWindow* window { nullptr };
};


TEST_F(PrefsListUpdateTest, ColoursBordersAndHeightLines)
{
	BRect box = Box(1);
	BPoint inside(box.right - 3, box.bottom - 3);
	BPoint edge(box.left, (box.top + box.bottom) / 2);

	PickColor(0, "Background", kTeal);
	EXPECT_TRUE(Near(ListPixel(inside.x, inside.y), kTeal)) << Saved(listWindow, "bg");

	// "Revert" after changes applied live: the grid shows the started settings again.
	Post(window, M_REVERT);
	Idle();
	EXPECT_TRUE(Near(ListPixel(inside.x, inside.y), make_color(255, 255, 255)))
		<< Saved(listWindow, "reverted");
	PickColor(0, "Background", kTeal);

	PickColor(0, "Borders", kOrange);
	EXPECT_TRUE(Near(ListPixel(edge.x, edge.y), kOrange)) << Saved(listWindow, "border");
	Check("Draw Border", 0);
	EXPECT_TRUE(Near(ListPixel(edge.x, edge.y), kTeal)) << Saved(listWindow, "no-border");

	// The first height line runs 4 pixels below the box's top.
	BPoint line(box.right - 3, box.top + 4);
	EXPECT_TRUE(Near(ListPixel(line.x, line.y), kTeal));
	PickColor(0, "Height Lines", kBlue);
	Check("Draw Heights", 1);
	EXPECT_TRUE(Near(ListPixel(line.x, line.y), kBlue)) << Saved(listWindow, "heights");

	// The selected box takes the selection colour.
	BRect first = Box(0);
	harness->Click(listWindow, BPoint(first.right - 3, first.bottom - 3));
	Idle();
	PickColor(0, "Selection", kOrange);
	EXPECT_TRUE(Near(ListPixel(first.right - 3, first.bottom - 3), kOrange))
		<< Saved(listWindow, "selection");

	// The sample and the label in their colours.
	EXPECT_EQ(CountColor(SampleArea(), kMagenta), 0);
	PickColor(0, "Display Text", kMagenta);
	EXPECT_GT(CountColor(SampleArea(), kMagenta), 20) << Saved(listWindow, "display");
	EXPECT_EQ(CountColor(LabelArea(), kRed), 0);
	PickColor(0, "Info Text", kRed);
	EXPECT_GT(CountColor(LabelArea(), kRed), 20) << Saved(listWindow, "info");
}


TEST_F(PrefsListUpdateTest, SampleTextSizeAndColumns)
{
	PickColor(0, "Display Text", kMagenta);
	BTextControl* text = Find<BTextControl>(window, "Example Text:");
	ASSERT_NE(text, nullptr);
	struct Case {
		const char* text;
		bool drawn;
	} texts[] = { { "", false }, { "MMMMMMMM", true }, { " ", false }, { "W", true } };
	for (const Case& test : texts) {
		{
			WindowLock lock(window);
			text->SetText(test.text);
		}
		Post(window, M_EXAMPLE_TEXT_CHANGED);
		Idle();
		EXPECT_EQ(CountColor(SampleArea(), kMagenta) > 20, test.drawn)
			<< "\"" << test.text << "\" " << Saved(listWindow, "sample-text");
	}

	// The row height follows the size.
	StatusSlider* slider = Find<StatusSlider>(window, "Font Size:");
	ASSERT_NE(slider, nullptr);
	for (int32 size : { 12, 72, 25 }) {
		{
			WindowLock lock(window);
			slider->SetValue(size);
		}
		Post(window, M_FONT_SIZE);
		Idle();
		BFont plain(be_plain_font);
		font_height plainHeight;
		plain.GetHeight(&plainHeight);
		BFont sample(plain);
		sample.SetSize(size);
		font_height sampleHeight;
		sample.GetHeight(&sampleHeight);
		WindowLock lock(listWindow);
		EXPECT_FLOAT_EQ(listView->GetRowHeight(), sampleHeight.ascent + 12
			+ sampleHeight.descent + plainHeight.ascent + plainHeight.descent) << size;
	}

	// Columns: a number, then auto-adjust, which fits as many as the sample allows.
	{
		WindowLock lock(window);
		text->SetText("Love");
	}
	Post(window, M_EXAMPLE_TEXT_CHANGED);
	for (int32 index : { 2, 5, 0 }) {
		BMessage choice(M_COLUMNS);
		choice.AddInt32("index", index);
		BMessenger(window).SendMessage(&choice);
		Idle();
		WindowLock lock(listWindow);
		float expected = index;
		if (index == 0) {
			BFont sample(be_plain_font);
			sample.SetSize(25);
			expected = truncf(listView->Bounds().right / (sample.StringWidth("Love") * 1.125f));
		}
		EXPECT_EQ(listView->GetNumCols(), expected) << index;
	}
}
