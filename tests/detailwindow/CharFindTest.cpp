// Finding characters in a detail window (Ctrl+F) and asking the list window which fonts have the
// selected one (Ctrl+Shift+F).

#include "DetailFixture.h"

#include "CharFindField.h"
#include "CharSetView.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "SearchField.h"
#include "SplitView.h"

#include <Keys.h>

#include <fontconfig/fontconfig.h>

#include <set>
#include <string>

namespace {

const BRect kFrame(100, 100, 700, 537);
constexpr int32 kFKey = B_A_KEY + 3;	// a s d f

// Whether fontconfig, asked itself, gives the font file a character set with the code point.
bool
fontconfig_has(const char* file, uint32 code)
{
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file));
	FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
	FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
	bool has = false;
	for (int i = 0; fonts != nullptr && i < fonts->nfont; i++) {
		FcCharSet* charset = nullptr;
		if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch
			&& FcCharSetHasChar(charset, code))
			has = true;
	}
	if (fonts != nullptr)
		FcFontSetDestroy(fonts);
	FcObjectSetDestroy(objects);
	FcPatternDestroy(pattern);
	return has;
}

std::string
label(const fnode* record)
{
	return std::string(record->family) + " " + record->style;
}

}	// namespace


class CharFindTest : public DetailTest {
protected:
	void Open()
	{
		Start();
		window = OpenDetails(kFrame, "DejaVu Sans", "Book");
		grid = window->GetPropView()->GetCharSetView();
		harness->Click(window, BPoint(300, 200));
		Idle();
	}

	void Type(const char* text)
	{
		for (const char* c = text; *c != '\0'; c++) {
			char one[2] = { *c, '\0' };
			harness->TypeText(one);
		}
		Idle();
	}

	void Key(int32 key, bool shift = false)
	{
		if (shift)
			harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
		harness->TypeKey(key);
		if (shift)
			harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
		Idle();
	}

	unsigned short Selected()
	{
		WindowLock lock(window);
		return grid->GetCharPos();
	}

	std::string FieldCount()
	{
		WindowLock lock(window);
		CharFindField* field = window->GetFindField();
		return field != nullptr ? field->CountText() : "(closed)";
	}

	PropWindow* window { nullptr };
	CharSetView* grid { nullptr };
};


// Each edit selects the best match; Return and Shift+Return step through the matches, wrapping;
// a query without a match leaves the selection; Escape closes the bar and gives the grid back
// its keys and its height.
TEST_F(CharFindTest, CtrlFFindsByNameCharacterOrCodePoint)
{
	Open();
	float gridHeight;
	{
		WindowLock lock(window);
		gridHeight = window->GetPropView()->GetSplitView()->Bounds().Height();
	}
	TypeShortcut(kFKey);
	Idle();
	{
		WindowLock lock(window);
		ASSERT_NE(window->GetFindField(), nullptr);
		EXPECT_TRUE(window->GetFindField()->HasFocus());
		EXPECT_LT(window->GetPropView()->GetSplitView()->Bounds().Height(), gridHeight);
	}

	// "euro": EURO-CURRENCY SIGN (U+20A0), then EURO SIGN (U+20AC).
	Type("euro");
	EXPECT_EQ(Selected(), 0x20A0);
	EXPECT_EQ(FieldCount(), "1 of 2");
	struct Step {
		bool shift;
		unsigned short selected;
		const char* count;
	} steps[] = {
		{ false, 0x20AC, "2 of 2" },
		{ false, 0x20A0, "1 of 2" },
		{ true, 0x20AC, "2 of 2" },
		{ true, 0x20A0, "1 of 2" },
	};
	for (const Step& step : steps) {
		Key(B_RETURN_KEY, step.shift);
		EXPECT_EQ(Selected(), step.selected);
		EXPECT_EQ(FieldCount(), step.count);
	}

	struct Query {
		const char* text;
		unsigned short selected;
	} queries[] = {
		{ "U+0416", 0x0416 },
		{ "#8364", 0x20AC },
		{ "\xC3\xA9", 0x00E9 },	// the character pasted
		{ "zzqqxx", 0x00E9 },	// no match: the selection stays
	};
	for (const Query& query : queries) {
		SCOPED_TRACE(query.text);
		{
			// Pasted at once, as a whole.
			WindowLock lock(window);
			window->GetFindField()->SetText(query.text);
		}
		Idle();
		EXPECT_EQ(Selected(), query.selected);
	}
	EXPECT_EQ(FieldCount(), "No match");

	Key(B_ESCAPE_KEY);
	WindowLock lock(window);
	EXPECT_EQ(window->GetFindField(), nullptr);
	EXPECT_TRUE(grid->IsFocus());
	EXPECT_EQ(window->GetPropView()->GetSplitView()->Bounds().Height(), gridHeight);
}


// In a window so low that the find bar's height pushes the divider left (the info panel is
// never wider than the split view's height less 74), closing the bar puts it back; a divider
// the user moved while the bar was open stays where it was put.
TEST_F(CharFindTest, TheFindBarGivesTheDividerBackWhenItCloses)
{
	Start();
	// A split view 280 high: the stored divider (200) fits with 6 pixels to spare.
	window = OpenDetails(BRect(100, 100, 700, 100 + 37 + 280), "DejaVu Sans", "Book");
	grid = window->GetPropView()->GetCharSetView();
	SplitView* split = window->GetPropView()->GetSplitView();
	auto divider = [&] {
		WindowLock lock(window);
		return split->GetBarPosition();
	};
	ASSERT_EQ(divider(), 200);
	for (bool moved : { false, true }) {
		SCOPED_TRACE(moved ? "moved by the user" : "left alone");
		TypeShortcut(kFKey);
		Idle();
		int32 pushed = divider();
		{
			WindowLock lock(window);
			ASSERT_NE(window->GetFindField(), nullptr);
			EXPECT_EQ(pushed, int32(split->Bounds().Height()) - 74);
		}
		EXPECT_LT(pushed, 200);
		if (moved) {
			WindowLock lock(window);
			split->SetBarPosition(170);
		}
		Key(B_ESCAPE_KEY);
		{
			WindowLock lock(window);
			EXPECT_EQ(window->GetFindField(), nullptr);
		}
		EXPECT_EQ(divider(), moved ? 170 : 200);
		if (moved) {
			WindowLock lock(window);
			split->SetBarPosition(200);
		}
	}
}


// Ctrl+Shift+F shows in the list window the fonts whose fontconfig character set has the
// selected character, with the count, and brings the list window to the front; the fonts are
// checked against fontconfig asked directly, for characters most, some and no fonts have.
TEST_F(CharFindTest, CtrlShiftFShowsTheFontsWithTheSelectedCharacter)
{
	Open();
	FontList* fonts = app->GetFontList();
	int32 all = fonts->CountFonts();
	struct Case {
		unsigned short code;
		const char* codeText;
	} cases[] = {
		{ 0x0041, "U+0041" },
		{ 0x20AC, "U+20AC" },
		{ 0x0416, "U+0416" },
		{ 0x4E00, "U+4E00" },
		{ 0xE000, "U+E000" },
	};
	std::set<size_t> sizes;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.codeText);
		{
			WindowLock lock(window);
			window->SelectChar(c.code);
		}
		window->Activate(true);
		Idle();
		TypeShortcut(kFKey, true);
		Idle();

		std::set<std::string> expected;
		for (int32 i = 0; i < all; i++) {
			BFont font;
			ASSERT_EQ(font.SetFamilyAndStyle(fonts->FontAt(i)->family, fonts->FontAt(i)->style),
				B_OK);
			if (fontconfig_has(font.FilePath(), c.code))
				expected.insert(label(fonts->FontAt(i)));
		}
		sizes.insert(expected.size());
		std::set<std::string> shown;
		std::string count;
		{
			WindowLock lock(listWindow);
			const ShownFonts& view = listView->Shown();
			for (int32 i = 0; i < view.CountShown(); i++)
				shown.insert(label(view.At(i)));
			ASSERT_NE(listWindow->GetSearchField(), nullptr);
			count = listWindow->GetSearchField()->CountText();
			EXPECT_TRUE(listWindow->IsActive());
		}
		EXPECT_EQ(shown, expected);
		EXPECT_EQ(count, std::string(c.codeText) + ": " + std::to_string(expected.size())
			+ " of " + std::to_string(all) + " fonts");
	}
	// The cases tell fonts apart: not every one has all or none of the fonts.
	EXPECT_GE(sizes.size(), 3u);
}
