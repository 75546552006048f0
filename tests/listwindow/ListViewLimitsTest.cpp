// The font grid with what a damaged or hand-edited settings file or a damaged font brings:
// values that cannot be drawn are held within bounds where they are drawn and kept as they are
// in the file, and a box's drawing stays inside the box.

#include <GlyphraFixture.h>

#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "SettingsBounds.h"
#include "TPreferences.h"

#include <FontFixtures.h>
#include <FontMaker.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

const char* const kSmearFamily = "Glyphra Smear";

int32
Pixel(float coordinate)
{
	return int32(floorf(coordinate + 0.5f));
}

// Floats compare as stored, NaN included.
bool
SameFloat(float a, float b)
{
	return memcmp(&a, &b, sizeof(float)) == 0;
}

}

class ListViewLimitsTest : public GlyphraTest {
protected:
	static void SetUpTestSuite()
	{
		// Every glyph's outline reaches 20 em beyond its box on each side.
		FontMaker::Spec smear;
		smear.family = kSmearFamily;
		smear.overhang = 20000;
		FontFixtures::WriteFont("smear.ttf", FontMaker::Make(smear));
	}

	BPoint GridOrigin()
	{
		WindowLock lock(listWindow);
		return listView->Parent()->ConvertToParent(listView->Frame().LeftTop());
	}
};


TEST_F(ListViewLimitsTest, ADamagedFontsGlyphsStayInsideItsBox)
{
	Start();
	FontList* fonts = app->GetFontList();
	long smear = -1;
	for (int32 i = 0; i < fonts->CountFonts(); i++) {
		if (strcmp(fonts->FontAt(i)->family, kSmearFamily) == 0)
			smear = i - fonts->GetFirstInView();
	}
	long rows = long(listView->GetNumRows());
	long boxes = rows * long(listView->GetNumCols());
	ASSERT_GE(smear, 0);
	ASSERT_LT(smear, boxes) << "the damaged font's box must be in view";

	// Left of its texts every other box shows its background: nothing from the damaged
	// font's box reaches in.
	BPrivate::ScreenImage image = Image(listWindow);
	BPoint origin = GridOrigin();
	for (long index = 0; index < boxes; index++) {
		if (index == smear)
			continue;
		BRect box;
		{
			WindowLock lock(listWindow);
			listView->GetRectAt(index, &box);
		}
		box.OffsetBy(origin);
		for (int32 y = Pixel(box.top) + 1; y < Pixel(box.bottom); y++) {
			for (int32 x = Pixel(box.left) + 1; x <= Pixel(box.left) + 8; x++) {
				rgb_color color = image.ColorAt(x, y);
				ASSERT_TRUE(color.red == 255 && color.green == 255 && color.blue == 255)
					<< "box " << index << " at (" << x << ", " << y << ") beside the damaged "
					<< "font's box " << smear << "; " << Saved(listWindow, "smeared-boxes");
			}
		}
	}
}


// Each case starts the program on a file with one absurd value: the window comes up at its
// stored frame (within the screen for the largest size) with a grid of a few columns and
// rows of a drawable size, and quitting writes the value back unchanged.
TEST_F(ListViewLimitsTest, SettingsThatCannotBeDrawnAreHeldWithinBoundsAndKept)
{
	const float kNaN = std::numeric_limits<float>::quiet_NaN();
	const float kInfinity = std::numeric_limits<float>::infinity();
	const BString hugeText(std::string(1 << 20, 'W').c_str());
	struct Case {
		const char* label;
		const char* key;
		float value;
		float columns;	// the grid's columns; 0: no more than fit kMinColumnWidth
		float rowSize;	// the size whose row height the grid has
	} cases[] = {
		{ "1e9 columns", "numcols", 1e9f, 0, 25 },
		{ "infinite columns", "numcols", kInfinity, 0, 25 },
		{ "no columns", "numcols", 0, 1, 25 },
		{ "negative columns", "numcols", -3, 1, 25 },
		{ "columns not a number", "numcols", kNaN, 1, 25 },
		{ "a size of 1e9", "fontsize", 1e9f, 3, SettingsBounds::kMaxFontSize },
		{ "a negative size", "fontsize", -5, 3, 0 },
		{ "a size not a number", "fontsize", kNaN, 3, 25 },
		{ "a sample text of a megabyte", "displaytext", 0, 3, 25 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.label);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		WriteSettings([&](TPreferences& store) {
			if (strcmp(test.key, "displaytext") == 0)
				store.SetString(test.key, hugeText.String());
			else
				store.SetFloat(test.key, test.value);
		});
		Start();

		BRect frame = listWindow->Frame();
		if (test.rowSize == SettingsBounds::kMaxFontSize) {
			// A row taller than the screen: the window grows to the screen, not beyond it,
			// and shows no whole row.
			EXPECT_LE(frame.Width(), 1023);
			EXPECT_LE(frame.Height(), 767);
		} else {
			EXPECT_EQ(frame, BRect(50, 50, 650, 485));
			EXPECT_GE(listView->GetNumRows(), 1);
		}
		float right = listView->Bounds().right;
		float columns = listView->GetNumCols();
		if (test.columns == 0) {
			EXPECT_EQ(columns, floorf((right + 1) / SettingsBounds::kMinColumnWidth));
		} else
			EXPECT_EQ(columns, test.columns);
		Prefs sized;
		sized.SetFontSize(test.rowSize);
		sized.Update();
		EXPECT_EQ(listView->GetRowHeight(), sized.GetRowHeight());

		Quit();
		BMessage settings;
		ASSERT_EQ(ReadSettings(&settings), B_OK);
		if (strcmp(test.key, "displaytext") == 0)
			EXPECT_EQ(BString(settings.GetString(test.key, "")), hugeText);
		else {
			float stored = 0;
			EXPECT_EQ(settings.FindFloat(test.key, &stored), B_OK);
			EXPECT_TRUE(SameFloat(stored, test.value)) << stored;
		}
		harness->Stop();
	}
}
