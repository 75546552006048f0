#ifndef GRID_FIXTURE_H
#define GRID_FIXTURE_H

// The whole program on a catalogue long enough to scroll: the test font set plus kMadeFonts
// made fonts ("Glyphra Grid 00" ... ), written once per test process into its private font
// folder.

#include <GlyphraFixture.h>

#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "TPreferences.h"

#include <FontFixtures.h>
#include <FontMaker.h>

#include <ScrollBar.h>

#include <cstdio>

namespace {

const bool kGridPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

}

class FontGridTest : public GlyphraTest {
protected:
	static constexpr int32 kMadeFonts = 60;

	static void SetUpTestSuite()
	{
		for (int32 i = 0; i < kMadeFonts; i++) {
			char name[32];
			snprintf(name, sizeof(name), "Glyphra Grid %02d", int(i));
			FontMaker::Spec spec;
			spec.family = name;
			FontFixtures::WriteFont(std::string(name) + ".ttf", FontMaker::Make(spec));
		}
	}

	// Starts with that many columns (0: chosen to fit the width).
	void StartWithColumns(float columns)
	{
		WriteSettings([columns](TPreferences& store) {
			store.SetInt32("autoadjust", columns == 0 ? 1 : 0);
			if (columns > 0)
				store.SetFloat("numcols", columns);
		});
		Start();
	}

	int32 FirstInView() { return app->GetFontList()->GetFirstInView(); }
	int32 Selected() { return app->GetFontList()->GetSelected(); }
	int32 Rows()
	{
		WindowLock lock(listWindow);
		return int32(listView->GetNumRows());
	}
	int32 Columns()
	{
		WindowLock lock(listWindow);
		return int32(listView->GetNumCols());
	}
	// Whether the font at that position of the grid's list shows in a box.
	bool InView(int32 position)
	{
		WindowLock lock(listWindow);
		int32 first = FirstInView();
		int32 boxes = int32(listView->GetNumRows()) * int32(listView->GetNumCols());
		return position >= first && position < first + boxes;
	}
	// Moves the bar that scrolls the grid, as a user dragging its thumb does.
	void ScrollBarTo(float value)
	{
		{
			WindowLock lock(listWindow);
			orientation which = int32(listView->GetNumCols()) == 1 ? B_VERTICAL : B_HORIZONTAL;
			listView->ScrollBar(which)->SetValue(value);
		}
		Idle();
	}
};

#endif
