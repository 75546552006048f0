// The broken-font corpus (BrokenFonts.h) through everything that reads fonts: the catalogue,
// the font grid scrolled over every font, the character list of every font and the character
// grid's pages. Nothing may crash, hang or read out of bounds (make test-asan runs it under
// AddressSanitizer); the fonts that are fonts are listed, with names the catalogue can hold.

#include <GlyphraFixture.h>

#include "CharList.h"
#include "CharSetView.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "TPreferences.h"

#include <BrokenFonts.h>
#include <FontFixtures.h>

#include <Font.h>
#include <ScrollBar.h>
#include <UTF8.h>
#include <Window.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const bool kCorpus = (FontFixtures::UsePrivateFontFolder(), BrokenFonts::Write(), true);


// Whether the bytes are UTF-8 (no stray continuation bytes, no cut characters).
bool
IsUTF8(const char* text)
{
	for (const uint8* byte = reinterpret_cast<const uint8*>(text); *byte != 0;) {
		int length = *byte < 0x80 ? 1 : (*byte & 0xE0) == 0xC0 ? 2 : (*byte & 0xF0) == 0xE0 ? 3
			: (*byte & 0xF8) == 0xF0 ? 4 : 0;
		if (length == 0)
			return false;
		for (int i = 1; i < length; i++) {
			if ((byte[i] & 0xC0) != 0x80)
				return false;
		}
		byte += length;
	}
	return true;
}

}


TEST_F(GlyphraTest, TheCatalogueListsTheBrokenFontsThatAreFontsWithNamesItCanHold)
{
	Start();
	FontList* fonts = app->GetFontList();
	std::set<std::string> families;
	for (int32 i = 0; i < fonts->CountFonts(); i++) {
		fnode* record = fonts->FontAt(i);
		ASSERT_NE(memchr(record->family, '\0', sizeof(record->family)), nullptr);
		ASSERT_NE(memchr(record->style, '\0', sizeof(record->style)), nullptr);
		EXPECT_TRUE(IsUTF8(record->family)) << i;
		EXPECT_TRUE(IsUTF8(record->style)) << i;
		families.insert(record->family);
	}
	for (const std::string& family : BrokenFonts::kListedFamilies)
		EXPECT_EQ(families.count(family), 1u) << family;
	// Every installed font of the test set is still there.
	EXPECT_EQ(families.count("DejaVu Sans"), 1u);
	EXPECT_EQ(families.count("Nimbus Sans"), 1u);
}


TEST_F(GlyphraTest, TheFontGridDrawsEveryBrokenFont)
{
	// Height lines and borders on, so that everything a box draws is drawn.
	WriteSettings([](TPreferences& store) {
		store.SetInt32("splashscreen", 0);
		store.SetInt32("drawheights", 1);
		store.SetFloat("numcols", 3);
	});
	Start();
	float low = 0;
	float high = 0;
	{
		WindowLock lock(listWindow);
		listView->ScrollBar(B_HORIZONTAL)->GetRange(&low, &high);
	}
	for (float value = 1; value <= high; value++) {
		{
			WindowLock lock(listWindow);
			listView->ScrollBar(B_HORIZONTAL)->SetValue(value);
		}
		Idle();
	}
	// And a press on every font in view of the last page: the drag image is drawn in each.
	harness->Click(listWindow, BPoint(100, 100));
	Idle();
	Quit();
}


TEST_F(GlyphraTest, EveryPageOfEveryBrokenFontIsProbedAndDrawn)
{
	Start();
	FontList* fonts = app->GetFontList();
	BWindow* window = new BWindow(BRect(100, 100, 499, 499), "pages", B_TITLED_WINDOW, 0);
	CharSetView* grid = new CharSetView(window->Bounds(), "", "", nullptr);
	grid->SetDrawMode(true);
	window->AddChild(grid);
	window->Show();
	Idle();
	for (int32 i = 0; i < fonts->CountFonts(); i++) {
		fnode* record = fonts->FontAt(i);
		// The installed fonts are known to be good; the broken ones are all pages long.
		bool broken = strncmp(record->family, "Broken", 6) == 0
			|| strcmp(record->family, "long-name") == 0 || record->family[0] == '<';
		if (!broken)
			continue;
		SCOPED_TRACE(record->family);
		BFont font;
		ASSERT_EQ(font.SetFamilyAndStyle(record->family, record->style), B_OK);
		CharList characters(font);
		int32 glyphs = 0;
		for (int32 page = 0; page < 256; page++) {
			characters.PrepareRange(uint16(page * 256), 256);
			for (int32 code = page * 256; code < page * 256 + 256; code++) {
				if (characters.CharAt(uint16(code))->flags & CNODE_HAS_GLYPH)
					glyphs++;
			}
		}
		EXPECT_LE(glyphs, 65536);

		{
			WindowLock lock(window);
			grid->SetFamilyAndStyle(record->family, record->style);
		}
		for (int32 page = 0; page < 256; page += 17) {
			{
				WindowLock lock(window);
				grid->SetCharPos(uint16(page * 256 + 0x41));
				grid->Invalidate();
			}
			Idle();
		}
	}
	window->Lock();
	window->Quit();
	Idle();
}
