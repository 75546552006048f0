// Finding fonts in the list window: Ctrl+F opens the search field, typing filters the grid
// keystroke by keystroke, the count follows, Escape brings every font back. The selection,
// clicks and keys work on the filtered grid; the catalogue itself never changes.

#include <GlyphraFixture.h>

#include "Commands.h"
#include "FontFilter.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "SearchField.h"

#include <Keys.h>
#include <String.h>

#include <algorithm>
#include <strings.h>

#include <string>
#include <vector>

namespace {

std::string
Label(const fnode* record)
{
	return std::string(record->family) + " " + record->style;
}

bool
Contains(const std::string& label, const char* text)
{
	std::string folded = NameFilter::Fold(label.c_str());
	return folded.find(NameFilter::Fold(text)) != std::string::npos;
}

}

class FindFontsTest : public GlyphraTest {
protected:
	void OpenSearch()
	{
		TypeShortcut(B_A_KEY + 3);	// F
		Idle();
	}

	void TypeText(const char* text)
	{
		for (const char* c = text; *c != '\0'; c++) {
			char one[2] = { *c, '\0' };
			harness->TypeText(one);
		}
		Idle();
	}

	void Backspace(int32 times)
	{
		for (int32 i = 0; i < times; i++)
			harness->TypeKey(B_BACKSPACE_KEY);
		Idle();
	}

	// The labels of the fonts the grid shows, in order.
	std::vector<std::string> ShownLabels()
	{
		WindowLock lock(listWindow);
		const ShownFonts& shown = listView->Shown();
		std::vector<std::string> labels;
		for (int32 i = 0; i < shown.CountShown(); i++)
			labels.push_back(Label(shown.At(i)));
		return labels;
	}

	// The catalogue's labels that contain the text, in catalogue order.
	std::vector<std::string> Matching(const char* text)
	{
		std::vector<std::string> labels;
		FontList* fonts = app->GetFontList();
		for (int32 i = 0; i < fonts->CountFonts(); i++) {
			if (Contains(Label(fonts->FontAt(i)), text))
				labels.push_back(Label(fonts->FontAt(i)));
		}
		return labels;
	}

	std::string CountText()
	{
		WindowLock lock(listWindow);
		SearchField* field = listWindow->GetSearchField();
		return field != nullptr ? field->CountText() : "(closed)";
	}

	// Clicks the box at that position of the grid's list (it must be in view).
	void ClickPosition(int32 position, int32 clicks = 1)
	{
		BPoint where;
		{
			WindowLock lock(listWindow);
			BRect box;
			listView->GetRectAt(long(position - app->GetFontList()->GetFirstInView()), &box);
			where = listView->ConvertToScreen(box.LeftTop() + BPoint(20, 10))
				- listWindow->Frame().LeftTop();
		}
		if (clicks == 2)
			harness->DoubleClick(listWindow, where);
		else
			harness->Click(listWindow, where);
		Idle();
	}
};


TEST_F(FindFontsTest, TypingFiltersTheGridKeystrokeByKeystroke)
{
	Start();
	FontList* fonts = app->GetFontList();
	int32 all = fonts->CountFonts();
	std::vector<fnode*> records;
	for (int32 i = 0; i < all; i++)
		records.push_back(fonts->FontAt(i));

	OpenSearch();
	ASSERT_NE(listWindow->GetSearchField(), nullptr);
	EXPECT_EQ(CountText(), std::to_string(all) + " of " + std::to_string(all) + " fonts");

	// Each step types or deletes; the grid shows what the field holds after it. The test
	// set has DejaVu Sans Mono, Liberation Mono and Nimbus Mono PS.
	struct Step {
		const char* type;
		int32 erase;
		const char* field;
	} const steps[] = {
		{ "m", 0, "m" },
		{ "o", 0, "mo" },
		{ "no", 0, "mono" },	// substring of the family
		{ "", 4, "" },	// all deleted: every font again
		{ "MONO", 0, "MONO" },	// case does not matter
		{ "", 4, "" },
		{ "ono", 0, "ono" },	// inside a word: the same fonts as "mono" and more
		{ "", 3, "" },
		{ "bold ital", 0, "bold ital" },	// across the style's words
		{ "", 9, "" },
		{ "zqx", 0, "zqx" },	// nothing matches
	};
	for (const Step& step : steps) {
		TypeText(step.type);
		Backspace(step.erase);
		SCOPED_TRACE(std::string("field \"") + step.field + "\"");
		std::vector<std::string> expected = Matching(step.field);
		std::vector<std::string> shown = ShownLabels();
		std::sort(expected.begin(), expected.end());
		std::sort(shown.begin(), shown.end());
		EXPECT_EQ(shown, expected);
		EXPECT_EQ(CountText(), std::to_string(expected.size()) + " of " + std::to_string(all)
			+ " fonts");
	}
	EXPECT_GT(Matching("mono").size(), 3u);
	EXPECT_TRUE(Matching("zqx").empty());

	// An empty result shows only empty boxes: the first is grey, not a font.
	{
		WindowLock lock(listWindow);
		EXPECT_EQ(listView->Shown().At(0), nullptr);
	}

	// The catalogue itself is untouched: the same records in the same order.
	ASSERT_EQ(fonts->CountFonts(), all);
	for (int32 i = 0; i < all; i++)
		EXPECT_EQ(fonts->FontAt(i), records[size_t(i)]);

	harness->TypeKey(B_ESCAPE_KEY);
	Idle();
	EXPECT_EQ(listWindow->GetSearchField(), nullptr);
	EXPECT_EQ(int32(ShownLabels().size()), all);
	WindowLock lock(listWindow);
	EXPECT_TRUE(listView->IsFocus()) << "the grid takes the keys again";
}


TEST_F(FindFontsTest, WordStartsRankFirst)
{
	Start();
	OpenSearch();
	// "Oblique", "Mono" and "Book" start words with an o; "Bold" and "Roman" hold one inside.
	TypeText("o");
	NameFilter filter("o");
	std::vector<int32> ranks;
	{
		WindowLock lock(listWindow);
		const ShownFonts& shown = listView->Shown();
		for (int32 i = 0; i < shown.CountShown(); i++)
			ranks.push_back(filter.Rank(*shown.At(i)));
	}
	EXPECT_NE(std::find(ranks.begin(), ranks.end(), 0), ranks.end());
	EXPECT_NE(std::find(ranks.begin(), ranks.end(), 1), ranks.end());
	EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()))
		<< "a font with the o inside a word comes before one where it starts a word";
}


TEST_F(FindFontsTest, TheSelectionStaysWhileItShowsAndClicksAndKeysWorkOnTheFilteredGrid)
{
	Start();
	FontList* fonts = app->GetFontList();
	font_family family = "Liberation Mono";
	font_style style = "Bold";
	fnode* libertionBold = fonts->Get(&family, &style);
	ASSERT_NE(libertionBold, nullptr);
	{
		WindowLock lock(listWindow);
		fonts->SetSelected(libertionBold->number);
	}

	OpenSearch();
	TypeText("mono");
	EXPECT_EQ(fonts->GetSelected(), libertionBold->number) << "still shown: still selected";
	TypeText(" bold ital");
	EXPECT_EQ(fonts->GetSelected(), -1) << "hidden: no longer selected";

	// A click in the filtered grid selects the font shown there, a double click opens it.
	Backspace(10);
	std::vector<std::string> shown = ShownLabels();
	ASSERT_GT(shown.size(), 2u);
	ClickPosition(2, 2);
	ASSERT_NE(fonts->FontAt(fonts->GetSelected()), nullptr);
	EXPECT_EQ(Label(fonts->FontAt(fonts->GetSelected())), shown[2]);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);
	CloseDetailWindows();

	// The keys move through the filtered fonts, from the field as from the grid.
	OpenSearch();
	harness->TypeKey(B_DOWN_ARROW_KEY);
	Idle();
	EXPECT_EQ(Label(fonts->FontAt(fonts->GetSelected())), shown[3]);
	harness->TypeKey(B_RETURN_KEY);
	Idle();
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 2);
	CloseDetailWindows();
	{
		WindowLock lock(listWindow);
		EXPECT_TRUE(listWindow->GetSearchField()->HasFocus()) << "the field kept the keys";
		EXPECT_STREQ(listWindow->GetSearchField()->Text(), "mono");
	}

	harness->TypeKey(B_ESCAPE_KEY);
	Idle();
	EXPECT_EQ(Label(fonts->FontAt(fonts->GetSelected())), shown[3])
		<< "the selection stays when every font shows again";
}
