// The info panel: where the zoom view, the labels, the values and the grip go, the font facts it
// shows, its two mouse actions, and the selection it shows enlarged.

#include "DetailFixture.h"

#include "BubbleHelper.h"
#include "CharView.h"
#include "Commands.h"
#include "LeftView.h"
#include "SplitView.h"
#include "TPreferences.h"

namespace {

// The panel's bounds are (0, 0, split, 400): the window is 600 wide, and 437 high less the page
// bar's 37 pixels.
const BRect kFrame(100, 100, 700, 537);
constexpr float kTop = 37;
const rgb_color kPanel = { 216, 216, 216, 255 };
const rgb_color kStrip = { 160, 160, 160, 255 };

}	// namespace


class LeftViewTest : public DetailTest {
protected:
	void StartWithSplit(int32 split)
	{
		WriteSettings([&](TPreferences& store) { store.SetInt32("splitpanepos", split); });
		Start();
	}

	PropWindow* Open(const char* family, const char* style)
	{
		window = OpenDetails(kFrame, family, style);
		left = window->GetPropView()->GetLeftView();
		return window;
	}

	// Whether the panel shows the text as a line: labels in the plain font at size 10 from x 10
	// on the grey strip, values in the plain font from x 55, with the baseline at y.
	bool ShowsLine(const char* text, bool label, float baseline)
	{
		BFont font(be_plain_font);
		if (label)
			font.SetSize(10);
		int32 width = label ? 40 : 130;
		BPrivate::ScreenImage expected = RenderText(text, font, label ? kStrip : kPanel, width,
			16, 12);
		return ContainsAt(harness->WindowImage(window), expected, label ? 10 : 55,
			int32(kTop + baseline) - 12);
	}

	int32 SplitPosition()
	{
		WindowLock lock(window);
		return window->GetPropView()->GetSliderPos();
	}

	PropWindow* window { nullptr };
	LeftView* left { nullptr };
};


TEST_F(LeftViewTest, ZoomViewLabelsValuesAndGripFollowThePanelsWidth)
{
	struct Case {
		int32 split;
		BRect zoom;
		float firstBaseline;
	} cases[] = {
		{ 190, BRect(5, 5, 185, 185), 205 },
		{ 250, BRect(5, 5, 245, 245), 265 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.split);
		settingsDir.reset();
		settingsDir = std::make_unique<SettingsDir>();
		StartWithSplit(test.split);
		Open("DejaVu Sans", "Book");
		{
			WindowLock lock(window);
			ASSERT_EQ(left->Bounds(), BRect(0, 0, test.split, 400));
			EXPECT_EQ(left->GetCharView()->Frame(), test.zoom);
		}
		const char* labels[] = { "Family:", "Style:", "Type:", "Fixed:" };
		const char* values[] = { "DejaVu Sans", "Book", "Windows True Type", "no" };
		for (int line = 0; line < 4; line++) {
			float baseline = test.firstBaseline + 16 * line;
			EXPECT_TRUE(ShowsLine(labels[line], true, baseline)) << labels[line] << " "
				<< Saved(window, "leftview-layout");
			EXPECT_TRUE(ShowsLine(values[line], false, baseline)) << values[line];
		}

		// The grip: 46 x 16 pixels with its top-left corner 5 pixels in from the lower right.
		BPrivate::ScreenImage image = harness->WindowImage(window);
		float gripLeft = test.split - 50;
		int32 gripPixels = 0;
		for (int32 y = 0; y < 16; y++) {
			EXPECT_TRUE(SameColor(image.ColorAt(int32(gripLeft) - 1, kTop + 380 + y), kPanel));
			for (int32 x = 0; x < 46; x++)
				gripPixels += SameColor(image.ColorAt(gripLeft + x, kTop + 380 + y), kPanel) ? 0 : 1;
		}
		EXPECT_GT(gripPixels, 46 * 16 / 2) << Saved(window, "leftview-grip");
		Quit();
		harness->Stop();
	}
}


// In a low window the splitter lets the panel be as wide as its height less 74 (and wider until
// the next layout), room for the zoom view and four lines: the zoom view gets smaller, so that
// all eight lines show whole, and a value beside the grip ends short of it.
TEST_F(LeftViewTest, LowPanelsShrinkTheZoomViewToShowEveryLine)
{
	struct Case {
		const char* what;
		BRect frame;
		float panelHeight;
	} cases[] = {
		{ "the lowest window", BRect(100, 100, 560, 371), 234 },
		{ "a low one", BRect(100, 100, 700, 400), 263 },
	};
	const char* labels[] = { "Family:", "Style:", "Type:", "Fixed:", "Code:", "Name:", "Block:",
		"Glyphs:" };
	StartWithSplit(250);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		window = OpenDetails(test.frame, "DejaVu Sans", "Book");
		left = window->GetPropView()->GetLeftView();
		BRect zoom;
		BRect bounds;
		{
			WindowLock lock(window);
			bounds = left->Bounds();
			zoom = left->GetCharView()->Frame();
		}
		ASSERT_EQ(bounds.Height(), test.panelHeight);
		EXPECT_EQ(zoom.LeftTop(), BPoint(5, 5));
		EXPECT_EQ(zoom.Width(), zoom.Height());
		EXPECT_LT(zoom.Width(), bounds.Width() - 10);
		float lastBaseline = zoom.Height() + 25 + 7 * 16;
		EXPECT_LE(lastBaseline + 4, bounds.bottom) << "the last line's descent is cut";
		for (int line = 0; line < 8; line++) {
			EXPECT_TRUE(ShowsLine(labels[line], true, zoom.Height() + 25 + 16 * line))
				<< labels[line] << " " << Saved(window, "leftview-low");
		}

		// The Glyphs value runs into the grip's rows: the columns just left of the grip stay
		// the panel's colour.
		BPrivate::ScreenImage image = harness->WindowImage(window);
		for (int32 y = int32(bounds.bottom) - 20; y <= int32(bounds.bottom) - 5; y++) {
			for (int32 x = int32(bounds.right) - 53; x < int32(bounds.right) - 50; x++)
				EXPECT_TRUE(SameColor(image.ColorAt(x, kTop + y), kPanel)) << x << "," << y;
		}
		window->Lock();
		window->Quit();
		Idle();
	}
}


TEST_F(LeftViewTest, TypeAndFixedWidthFollowTheFont)
{
	StartWithSplit(190);
	struct Case {
		const char* family;
		const char* style;
		const char* type;
		const char* fixed;
	} cases[] = {
		{ "DejaVu Sans", "Book", "Windows True Type", "no" },
		{ "DejaVu Sans Mono", "Book", "Windows True Type", "yes" },
		{ "Nimbus Sans", "Regular", "Windows Postscript", "no" },
		{ "Nimbus Mono PS", "Regular", "Windows Postscript", "yes" },
		// OpenType with PostScript outlines.
		{ "C059", "Roman", "OpenType", "no" },
		// A font that is not installed has no facts of its own.
		{ "No Such Family", "Regular", "Unknown", "no" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.family);
		Open(test.family, test.style);
		EXPECT_TRUE(ShowsLine(test.family, false, 205)) << Saved(window, "leftview-facts");
		EXPECT_TRUE(ShowsLine(test.style, false, 221));
		EXPECT_TRUE(ShowsLine(test.type, false, 237));
		EXPECT_TRUE(ShowsLine(test.fixed, false, 253));
		if (window->Lock())
			window->Quit();
	}
}


TEST_F(LeftViewTest, SecondaryPressLocksAndGripDragsTheDivider)
{
	StartWithSplit(190);
	Open("DejaVu Sans", "Book");
	// Window coordinates of the grip's centre and of a point on the panel away from it.
	const BPoint grip(140 + 23, kTop + 380 + 8);
	const BPoint panel(20, kTop + 300);
	// The panel hands the press on as a message of its own, which the split view takes after
	// whatever input is already queued: the pointer moves once the press has been handled.
	auto drag = [&](BPoint from, float dx) {
		harness->MoveMouse(window, from);
		harness->PressMouse();
		Idle();
		// In steps of 5 pixels, as a hand moves.
		int steps = int(dx / 5);
		for (int step = 1; step <= steps; step++)
			harness->MoveMouse(window, from + BPoint(dx * step / steps, 0));
		Idle();
		harness->ReleaseMouse();
	};

	struct Step {
		const char* name;
		std::function<void()> act;
		bool locked;
		int32 position;
	} steps[] = {
		{ "secondary press on the panel", [&] {
			harness->Click(window, panel, B_SECONDARY_MOUSE_BUTTON);
		}, true, 190 },
		{ "locked: the grip does not drag", [&] { drag(grip, 40); }, true, 190 },
		{ "secondary press on the grip", [&] {
			harness->Click(window, grip, B_SECONDARY_MOUSE_BUTTON);
		}, false, 190 },
		{ "a drag away from the grip", [&] { drag(panel, 40); }, false, 190 },
		{ "a drag of the grip", [&] { drag(grip, 40); }, false, 230 },
		// The grid keeps 300 of the window's 600 pixels.
		{ "dragged to the limit", [&] { drag(grip + BPoint(40, 0), 200); }, false, 300 },
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		step.act();
		Idle();
		EXPECT_EQ(window->IsSplitpaneLocked(), step.locked);
		EXPECT_EQ(SplitPosition(), step.position);
	}
}


TEST_F(LeftViewTest, CharChangedShowsTheCodePointEnlarged)
{
	StartWithSplit(190);
	Open("DejaVu Sans", "Book");
	struct Case {
		const char* name;
		bool withCode;
		int16 code;
		unsigned short shown;
	} cases[] = {
		{ "U+0041", true, 0x41, 0x41 },
		// Code points of the upper half travel as negative numbers.
		{ "U+FFF0", true, -16, 0xFFF0 },
		{ "no field", false, 0, 0xFFF0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BMessage changed(M_CHAR_CHANGED);
		if (test.withCode)
			changed.AddInt16("unicode", test.code);
		window->PostMessage(&changed, left);
		Idle();
		WindowLock lock(window);
		EXPECT_EQ(left->GetCharView()->GetChar(), test.shown);
	}
}


// Below the font's four lines the panel describes the selected character: its code point, name
// and block, and what the font has of that block and of the plane (CharInfoTest has the
// counts). A name cut to the panel's width shows whole in a tooltip over its line only.
TEST_F(LeftViewTest, CharacterLinesNameTheSelectionAndCutNamesHaveATooltip)
{
	StartWithSplit(190);
	Open("DejaVu Sans", "Book");
	{
		WindowLock lock(window);
		window->SelectChar(0x20AC);
	}
	Idle();
	BString glyphs;
	{
		WindowLock lock(window);
		EXPECT_EQ(left->CharLinesTop(), 205 + 64);
		glyphs = left->GetCharInfo().GlyphsText();
	}
	const char* labels[] = { "Code:", "Name:", "Block:", "Glyphs:" };
	const char* values[] = { "U+20AC", "EURO SIGN", "Currency Symbols", glyphs.String() };
	for (int line = 0; line < 4; line++) {
		float baseline = 205 + 64 + 16 * line;
		EXPECT_TRUE(ShowsLine(labels[line], true, baseline)) << labels[line] << " "
			<< Saved(window, "leftview-character");
		EXPECT_TRUE(ShowsLine(values[line], false, baseline)) << values[line];
	}

	// A name longer than the value column: the tooltip over the name line has it whole; over
	// the code line, and once the pointer leaves, there is none.
	const char* longName = "ARABIC LIGATURE SALLALLAHOU ALAYHE WASALLAM";
	{
		WindowLock lock(window);
		window->SelectChar(0xFDFA);
	}
	Idle();
	struct Case {
		const char* name;
		float y;
		const char* help;
	} cases[] = {
		{ "name line", 205 + 64 + 16 - 5, longName },
		{ "code line", 205 + 64 - 5, nullptr },
		{ "name line again", 205 + 64 + 16 - 5, longName },
		{ "above the lines", 100, nullptr },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		harness->MoveMouse(window, InWindow(left, BPoint(100, test.y)));
		Idle();
		const char* help = app->bubbleHelper->GetHelp(left);
		if (test.help == nullptr)
			EXPECT_EQ(help, nullptr);
		else
			EXPECT_STREQ(help, test.help);
	}
}
