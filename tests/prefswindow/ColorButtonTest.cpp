// The colour button, its palette window and the palette's colour control, in real windows on
// the headless backend.

#include "CControl.h"
#include "ColorButton.h"
#include "Commands.h"
#include "PaletteWindow.h"

#include <GuiFixture.h>

#include <InterfaceDefs.h>
#include <Messenger.h>

#include <mutex>
#include <vector>

namespace {

const uint32 kCommand = 'tcol';

// Holds colour buttons on a panel and records, for every command a button posts, the colour
// that button showed at that moment.
class ButtonWindow : public BWindow {
public:
	ButtonWindow(BPoint leftTop, int32 count)
		:
		BWindow(BRect(leftTop.x, leftTop.y, leftTop.x + 120, leftTop.y + 20 * count + 10),
			"buttons", B_TITLED_WINDOW, 0)
	{
		BView* panel = new BView(Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(panel);
		for (int32 i = 0; i < count; i++) {
			rgb_color color = make_color(uint8(20 * i), 40, 60, 0);
			ColorButton* button = new ColorButton(BRect(0, 20 * i, 112, 20 * i + 15), "",
				"Background", B_FOLLOW_NONE, B_WILL_DRAW, &color, kCommand + i);
			button->SetDivider(90);
			panel->AddChild(button);
			buttons.push_back(button);
		}
	}

	void MessageReceived(BMessage* message) override
	{
		uint32 index = message->what - kCommand;
		if (index < buttons.size()) {
			std::lock_guard<std::mutex> guard(lock);
			posts.push_back({ int32(index), buttons[index]->ValueAsColor() });
			return;
		}
		BWindow::MessageReceived(message);
	}

	struct Post {
		int32 button;
		rgb_color color;
	};
	std::vector<Post> Posts()
	{
		std::lock_guard<std::mutex> guard(lock);
		return posts;
	}

	std::vector<ColorButton*> buttons;

private:
	std::mutex lock;
	std::vector<Post> posts;
};

bool
SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}	// namespace


class ColorButtonTest : public GuiTest {
protected:
	ButtonWindow* Open(BPoint leftTop, int32 count = 1)
	{
		ButtonWindow* window = new ButtonWindow(leftTop, count);
		window->Show();
		Idle();
		return window;
	}

	// Clicks the button (window coordinates of its panel's button `index` at x) and waits
	// for the palette it opens or loads.
	PaletteWindow* ClickButton(ButtonWindow* window, int32 index, float x = 5)
	{
		harness->Click(window, BPoint(x, 20 * index + 5));
		Idle();
		return ColorButton::OpenPalette();
	}

	// Picks palette cell `cell` with a click, as a user does.
	void PickCell(PaletteWindow* palette, int32 cell)
	{
		BRect frame;
		{
			WindowLock lock(palette);
			frame = palette->Control()->CellFrame(cell);
			frame.OffsetBy(palette->Control()->Frame().LeftTop());
		}
		harness->Click(palette, BPoint((frame.left + frame.right) / 2,
			(frame.top + frame.bottom) / 2));
		Idle();
	}

	void ClosePalette()
	{
		PaletteWindow* palette = ColorButton::OpenPalette();
		if (palette == nullptr)
			return;
		harness->ClickCloseBox(palette);
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor(
			[] { return ColorButton::OpenPalette() == nullptr; }));
		Idle();
	}
};


TEST_F(ColorButtonTest, ValuesAndDividerChangeOnlyTheButton)
{
	ButtonWindow* window = Open(BPoint(100, 100));
	ColorButton* button = window->buttons[0];
	{
		WindowLock lock(window);
		// Packed 0xRRGGBBAA.
		button->SetValue(int32(0xFF000080));
		EXPECT_TRUE(SameColor(button->ValueAsColor(), make_color(255, 0, 0, 128)));
		button->SetValue(make_color(1, 2, 3, 4));
		EXPECT_TRUE(SameColor(button->ValueAsColor(), make_color(1, 2, 3, 4)));
	}
	Idle();
	EXPECT_TRUE(window->Posts().empty()) << "SetValue posted the button's command";

	// A button made without a colour is black with alpha 0, its swatch the right half; a
	// divider where the swatch starts already changes nothing.
	ColorButton wide(BRect(0, 0, 180, 15), "", nullptr, B_FOLLOW_NONE, B_WILL_DRAW, nullptr, 0);
	EXPECT_TRUE(SameColor(wide.ValueAsColor(), make_color(0, 0, 0, 0)));
	EXPECT_EQ(wide.Divider(), 90);
	EXPECT_EQ(wide.SwatchFrame(), BRect(90, 0, 180, 15));
	wide.SetDivider(90);
	EXPECT_EQ(wide.SwatchFrame(), BRect(90, 0, 180, 15));
}


// The swatch is sunken: mid-grey outer and dark-grey inner edges at the top and left, white at
// the outer bottom and right, the colour inside, the inner bottom and right lines included.
TEST_F(ColorButtonTest, SwatchIsDrawnSunkenAroundTheColour)
{
	ButtonWindow* window = Open(BPoint(100, 100));
	rgb_color color = make_color(200, 30, 90, 255);
	{
		WindowLock lock(window);
		window->buttons[0]->SetValue(color);
	}
	Idle();

	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	rgb_color shadow = tint_color(panel, B_DARKEN_1_TINT);
	rgb_color dark = tint_color(panel, B_DARKEN_4_TINT);
	rgb_color white = make_color(255, 255, 255);
	// The swatch spans x 90 to 112, y 0 to 15.
	const int32 L = 90, T = 0, R = 112, B = 15;
	struct Case {
		const char* where;
		int32 x, y;
		rgb_color expected;
	} cases[] = {
		{ "outer top, left end", L, T, shadow },
		{ "outer top, right end", R, T, shadow },
		{ "outer left, bottom end", L, B, shadow },
		{ "outer right", R, T + 1, white },
		{ "outer bottom", L + 1, B, white },
		{ "outer bottom, right end", R, B, white },
		{ "inner top", L + 1, T + 1, dark },
		{ "inner top, right end", R - 1, T + 1, dark },
		{ "inner left", L + 1, B - 1, dark },
		{ "inner bottom", L + 2, B - 1, color },
		{ "inner right", R - 1, T + 2, color },
		{ "inside", L + 10, T + 7, color },
		{ "left of the swatch", L - 1, T + 14, panel },
	};
	for (const Case& test : cases) {
		rgb_color pixel = Pixel(window, test.x, test.y);
		EXPECT_TRUE(SameColor(pixel, make_color(test.expected.red, test.expected.green,
			test.expected.blue))) << test.where << ": " << pixel << "; "
			<< Saved(window, "color-button-swatch");
	}
}


TEST_F(ColorButtonTest, PaletteOpensNextToTheClickAndStaysOnTheScreen)
{
	// The headless screen is 1024 x 768; the palette is the 259 x 67 control plus 5 pixels
	// on each side.
	struct Case {
		const char* name;
		BPoint windowAt;
		BPoint click;
		BRect expected;
	} cases[] = {
		{ "fits", BPoint(100, 100), BPoint(5, 5), BRect(135, 135, 403, 211) },
		// The click plus (30, 30) lies 20 pixels from the right edge: moved back onto it.
		{ "right edge", BPoint(880, 100), BPoint(93, 5), BRect(755, 135, 1023, 211) },
		{ "bottom edge", BPoint(100, 700), BPoint(5, 5), BRect(135, 691, 403, 767) },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ButtonWindow* window = Open(test.windowAt);
		harness->Click(window, test.click);
		Idle();
		PaletteWindow* palette = ColorButton::OpenPalette();
		ASSERT_NE(palette, nullptr);
		EXPECT_EQ(palette->Frame(), test.expected);
		EXPECT_STREQ(palette->Title(), "Palette");
		ClosePalette();
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}


TEST_F(ColorButtonTest, EachPickedColourSetsTheSwatchThenPostsTheCommandOnce)
{
	ButtonWindow* window = Open(BPoint(100, 100));
	PaletteWindow* palette = ClickButton(window, 0);
	ASSERT_NE(palette, nullptr);
	{
		// The palette shows the button's colour, without alpha.
		WindowLock lock(palette);
		EXPECT_EQ(uint32(palette->Control()->Value()), 0x00283C00u);
	}

	const int32 cells[] = { 3 * 32, 4 * 32 + 10, 0 };
	for (int32 cell : cells)
		PickCell(palette, cell);
	std::vector<ButtonWindow::Post> posts = window->Posts();
	ASSERT_EQ(posts.size(), 3u);
	for (size_t i = 0; i < posts.size(); i++) {
		EXPECT_EQ(posts[i].button, 0);
		EXPECT_TRUE(SameColor(posts[i].color, BColorControl::PaletteColor(cells[i]))) << i;
	}

	// A message from the palette's control as the platform delivers it.
	BMessage picked(M_PALETTE_COLOR);
	picked.AddInt32("be:value", int32(0x11223344));
	BMessenger(window->buttons[0]).SendMessage(&picked);
	Idle();
	posts = window->Posts();
	ASSERT_EQ(posts.size(), 4u);
	EXPECT_TRUE(SameColor(posts[3].color, make_color(0x11, 0x22, 0x33, 0x44)));

	// The palette drops the alpha of the colour it is given.
	{
		WindowLock lock(palette);
		palette->SetColor(make_color(10, 20, 30, 200));
		EXPECT_EQ(uint32(palette->Control()->Value()), 0x0A141E00u);
	}
	ClosePalette();
}


// There is one palette for all buttons. It serves the button clicked last, so that a user
// who clicks "Selection" after "Background" changes the selection colour.
TEST_F(ColorButtonTest, OpenPaletteServesTheButtonClickedLast)
{
	ButtonWindow* window = Open(BPoint(100, 100), 2);
	PaletteWindow* first = ClickButton(window, 0);
	ASSERT_NE(first, nullptr);
	int32 windows = application->CountWindows();

	PaletteWindow* second = ClickButton(window, 1, 100);
	EXPECT_EQ(second, first);
	EXPECT_EQ(application->CountWindows(), windows);
	{
		WindowLock lock(first);
		EXPECT_EQ(first->Target(), window->buttons[1]);
		EXPECT_EQ(uint32(first->Control()->Value()), 0x14283C00u);
	}

	rgb_color before = window->buttons[0]->ValueAsColor();
	PickCell(first, 5 * 32 + 20);
	std::vector<ButtonWindow::Post> posts = window->Posts();
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].button, 1);
	EXPECT_TRUE(SameColor(window->buttons[1]->ValueAsColor(),
		BColorControl::PaletteColor(5 * 32 + 20)));
	EXPECT_TRUE(SameColor(window->buttons[0]->ValueAsColor(), before));

	// Closing it tells the button it serves; the next click opens a new palette.
	int32 serial = first->Serial();
	ClosePalette();
	PaletteWindow* next = ClickButton(window, 0);
	ASSERT_NE(next, nullptr);
	EXPECT_NE(next->Serial(), serial);

	// A late notice of the palette that went leaves the new one known; a notice without a
	// palette number, or with the new one's, clears it.
	BMessage late(M_CONFIG_QUIT);
	late.AddInt32("palette", serial);
	BMessenger(window->buttons[0]).SendMessage(&late);
	Idle();
	EXPECT_EQ(ColorButton::OpenPalette(), next);
	BMessenger(window->buttons[0]).SendMessage(M_CONFIG_QUIT);
	Idle();
	EXPECT_EQ(ColorButton::OpenPalette(), nullptr);
	BMessenger(next).SendMessage(B_QUIT_REQUESTED);
}


TEST_F(ColorButtonTest, DestroyingTheButtonsClosesTheOpenPaletteOnce)
{
	ButtonWindow* window = Open(BPoint(100, 100), 10);
	PaletteWindow* palette = ClickButton(window, 4);
	ASSERT_NE(palette, nullptr);
	BMessenger paletteMessenger(palette);
	// The palette is also asked to close, as the preferences window does when it closes:
	// whichever path comes first closes it, the other leaves it alone.
	paletteMessenger.SendMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] { return !paletteMessenger.IsValid(); }));
	EXPECT_EQ(ColorButton::OpenPalette(), nullptr);
	Idle();

	// Without the request: the first button destroyed closes it, the other nine find none.
	window = Open(BPoint(100, 100), 10);
	palette = ClickButton(window, 9);
	ASSERT_NE(palette, nullptr);
	paletteMessenger = BMessenger(palette);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_FALSE(paletteMessenger.IsValid());
	EXPECT_EQ(ColorButton::OpenPalette(), nullptr);
}


TEST_F(ColorButtonTest, PaletteWhoseButtonIsGoneStillCloses)
{
	ButtonWindow* window = Open(BPoint(100, 100));
	PaletteWindow* palette = ClickButton(window, 0);
	ASSERT_NE(palette, nullptr);
	BMessenger paletteMessenger(palette);
	// A new button forgets the open palette, so the old button's window goes without
	// closing it.
	delete new ColorButton(BRect(0, 0, 10, 10), "", nullptr, B_FOLLOW_NONE, 0, nullptr, 0);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	ASSERT_TRUE(paletteMessenger.IsValid());

	testing::internal::CaptureStderr();
	harness->ClickCloseBox(palette);
	bool closed = BPrivate::TestHarness::WaitFor([&] { return !paletteMessenger.IsValid(); });
	std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(closed);
	EXPECT_NE(errors.find("Error sendging M_CONFIG_QUIT: "), std::string::npos) << errors;
}
