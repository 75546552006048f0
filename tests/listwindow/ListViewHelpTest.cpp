// Tooltips of the font grid: the box under the pointer gives the tooltip helper the font's
// full family and style when its label is cut, and nothing otherwise; the text follows the
// grid when it scrolls under a resting pointer.

#include <GlyphraFixture.h>

#include "BubbleHelper.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"

#include <FontFixtures.h>
#include <FontMaker.h>

#include <cstring>
#include <string>

namespace {

const char* const kLong = "Glyphra Tooltip Family Long Name";
const char* const kShort = "Glyphra Tip";

const bool kFontsWritten = [] {
	FontFixtures::UsePrivateFontFolder();
	for (const char* family : { kLong, kShort }) {
		FontMaker::Spec spec;
		spec.family = family;
		FontFixtures::WriteFont(std::string(family) + ".ttf", FontMaker::Make(spec));
	}
	return true;
}();

}

class ListViewHelpTest : public GlyphraTest {
protected:
	// The grid's point at the middle of the box of the record, in window coordinates.
	BPoint BoxMiddle(const char* family)
	{
		font_family name = {};
		strncpy(name, family, sizeof(name) - 1);
		font_style style = "Regular";
		fnode* record = app->GetFontList()->Get(&name, &style);
		EXPECT_NE(record, nullptr) << family;
		WindowLock lock(listWindow);
		BRect box;
		listView->GetRectAt(long(record->number - app->GetFontList()->GetFirstInView()), &box);
		EXPECT_TRUE(listView->Bounds().Contains(box)) << family << " is not in view";
		BPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
		return listView->ConvertToScreen(middle) - listWindow->Frame().LeftTop();
	}

	std::string Help()
	{
		const char* text = app->bubbleHelper->GetHelp(listView);
		return text != nullptr ? text : "(none)";
	}
};


TEST_F(ListViewHelpTest, ACutLabelGivesTheFullNameToTheTooltip)
{
	Start();
	ASSERT_NE(app->bubbleHelper, nullptr);
	std::string full = std::string(kLong) + " Regular";

	harness->MoveMouse(listWindow, BoxMiddle(kLong));
	Idle();
	EXPECT_EQ(Help(), full);
	harness->MoveMouse(listWindow, BoxMiddle(kShort));
	Idle();
	EXPECT_EQ(Help(), "(none)") << "a label that fits needs no tooltip";
	harness->MoveMouse(listWindow, BoxMiddle(kLong));
	Idle();
	EXPECT_EQ(Help(), full);

	// Past the last whole row there are no boxes.
	BPoint strip;
	{
		WindowLock lock(listWindow);
		strip = listView->ConvertToScreen(BPoint(20, listView->Bounds().bottom - 1))
			- listWindow->Frame().LeftTop();
	}
	harness->MoveMouse(listWindow, strip);
	Idle();
	EXPECT_EQ(Help(), "(none)");

	// A grid wide enough for the whole name shows it in the box: no tooltip then.
	harness->ResizeByUser(listWindow, 1000, 435);
	Idle();
	harness->MoveMouse(listWindow, BoxMiddle(kLong));
	Idle();
	EXPECT_EQ(Help(), "(none)");
}


TEST_F(ListViewHelpTest, TheTextFollowsTheGridScrollingUnderARestingPointer)
{
	Start();
	harness->MoveMouse(listWindow, BoxMiddle(kLong));
	Idle();
	ASSERT_NE(Help(), "(none)");
	// The wheel moves the grid by a column: another font lies under the pointer.
	harness->Wheel(0, 1);
	Idle();
	{
		WindowLock lock(listWindow);
		EXPECT_NE(app->GetFontList()->GetFirstInView(), 0);
	}
	std::string help = Help();
	EXPECT_EQ(help.find(kLong), std::string::npos) << help;
}
