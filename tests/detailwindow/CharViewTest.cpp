// The zoom view on real pixels: its framed box, the character's size and place, what it shows
// for code points without a glyph, the switch to another font, and a font file that breaks.

#include <GuiFixture.h>

#include <CharView.h>
#include <FontFixtures.h>
#include <FontMaker.h>

#include <Font.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const rgb_color kBackground = { 255, 255, 230, 255 };
const rgb_color kDisplay = { 20, 20, 120, 255 };
const rgb_color kStroke = { 200, 0, 0, 255 };

// Every printable character of "Glyphra Zoom" (and U+0001) is a box from the descender to the
// ascender, 706 units of 1000 wide: at 141.6 pixels (a view 180 wide) that is 100 pixels.
const bool kFonts = [] {
	FontFixtures::UsePrivateFontFolder();
	FontMaker::Spec zoom;
	zoom.family = "Glyphra Zoom";
	zoom.advance = 706;
	zoom.controls = { 1 };
	FontFixtures::WriteFont("zoom.ttf", FontMaker::Make(zoom));
	FontMaker::Spec fragile;
	fragile.family = "Glyphra Fragile";
	FontFixtures::WriteFont("fragile.ttf", FontMaker::Make(fragile));
	return true;
}();

// The pixels in the view's box that are nearer the display colour than the background: the
// character's ink, in view coordinates.
struct Ink {
	int32 count { 0 };
	BRect bounds;
};

}	// namespace


class CharViewTest : public GuiTest {
protected:
	// A zoom view of bounds (0, 0, 179, 179) at (10, 10) in a shown window.
	void Open(const char* family = "Glyphra Zoom", unsigned short code = 'A', bool draw = true)
	{
		window = OpenWindow(BRect(100, 100, 399, 299));
		view = new CharView(BRect(10, 10, 189, 189), family, "Regular");
		view->SetChar(code);
		view->SetBGColor(kBackground);
		view->SetDisplayColor(kDisplay);
		view->SetStrokeColor(kStroke);
		view->SetDrawMode(draw);
		window->AddChild(view);
		window->Show();
		Idle();
	}

	// Changes the view in the window's thread, redraws it and waits.
	void Change(const std::function<void()>& change)
	{
		{
			WindowLock lock(window);
			change();
			view->Invalidate();
		}
		Idle();
	}

	Ink InkOf(int32 size = 180)
	{
		BPrivate::ScreenImage image = harness->WindowImage(window);
		Ink ink;
		for (int32 y = 1; y < size - 1; y++) {
			for (int32 x = 1; x < size - 1; x++) {
				rgb_color c = image.ColorAt(10 + x, 10 + y);
				// Blue runs from 230 (background) to 120 (display colour), red from 255 to 20;
				// the frame's red (200) and blue (0) tell it apart.
				if (c.blue >= 175 || c.red >= 137)
					continue;
				BRect pixel(x, y, x, y);
				ink.bounds = ink.count == 0 ? pixel : ink.bounds | pixel;
				ink.count++;
			}
		}
		return ink;
	}

	BWindow* window { nullptr };
	CharView* view { nullptr };
};


TEST_F(CharViewTest, FramesTheBoxAndCentresTheCharacterAtFourFifthsOfItsWidth)
{
	Open();
	// The frame on the outer ring, the background inside it.
	for (BPoint p : { BPoint(0, 0), BPoint(179, 0), BPoint(0, 179), BPoint(179, 179),
			BPoint(90, 0), BPoint(0, 90), BPoint(179, 90), BPoint(90, 179) })
		EXPECT_EQ(Pixel(window, 10 + p.x, 10 + p.y), kStroke) << p.x << ", " << p.y;
	for (BPoint p : { BPoint(1, 1), BPoint(178, 178), BPoint(5, 90), BPoint(90, 3) })
		EXPECT_EQ(Pixel(window, 10 + p.x, 10 + p.y), kBackground) << p.x << ", " << p.y;

	// Inside (1, 1, 178, 178), 177 wide: size 141.6, so the box glyph is 706 / 1000 x 141.6 =
	// 100 pixels wide from x = (177 - 100) / 2 = 38.5, and ascender to descender (141.6 high)
	// from y = 17.7 (its band centred in the 177 pixels).
	Ink ink = InkOf();
	std::string saved = Saved(window, "charview");
	EXPECT_NEAR(ink.bounds.left, 39, 1) << saved;
	EXPECT_NEAR(ink.bounds.right, 138, 1) << saved;
	EXPECT_NEAR(ink.bounds.top, 18, 1) << saved;
	EXPECT_NEAR(ink.bounds.bottom, 159, 1) << saved;
	EXPECT_EQ(Pixel(window, 10 + 88, 10 + 88), kDisplay);
}


TEST_F(CharViewTest, TheSizeFollowsTheWidthAfterAResize)
{
	Open();
	// Bounds (0, 0, 99, 179), 97 across inside: size 77.6, the box 54.8 wide and 77.6 high from
	// x = 21.1, centred in the width; its band is centred in the height, which stays 177.
	{
		WindowLock lock(window);
		view->ResizeTo(99, 179);
	}
	Idle();
	Ink ink = InkOf();
	std::string saved = Saved(window, "charview-resized");
	EXPECT_NEAR(ink.bounds.Width() + 1, 54.8, 1.5) << saved;
	EXPECT_NEAR(ink.bounds.Height() + 1, 77.6, 1.5) << saved;
	EXPECT_NEAR((ink.bounds.left + ink.bounds.right) / 2, 48.5, 1) << saved;
	EXPECT_NEAR((ink.bounds.top + ink.bounds.bottom) / 2, 88.5, 1) << saved;
	EXPECT_EQ(Pixel(window, 10 + 99, 10 + 50), kStroke) << "framed at its new size";
}


TEST_F(CharViewTest, ShowsAnEmptyBoxWhereThereIsNothingToDraw)
{
	Open();
	struct Case {
		const char* what;
		unsigned short code;
		bool draw;
		bool ink;
	};
	const Case cases[] = {
		{ "a box glyph", 'A', true, true },
		{ "U+0001, mapped to a box", 1, true, true },
		{ "U+0000 shows U+0001", 0, true, true },
		{ "U+FFFF shows U+0001", 0xFFFF, true, true },
		{ "no glyph for U+00E9", 0xE9, true, false },
		{ "no glyph for U+4E00", 0x4E00, true, false },
		{ "a lone surrogate unit", 0xD800, true, false },
		{ "drawing off", 'A', false, false },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Change([&] {
			view->SetChar(c.code);
			view->SetDrawMode(c.draw);
		});
		EXPECT_EQ(InkOf().count > 0, c.ink) << Saved(window, "charview-case");
		EXPECT_EQ(Pixel(window, 10, 10), kStroke);
		if (!c.ink) {
			EXPECT_EQ(Pixel(window, 10 + 88, 10 + 88), kBackground);
		}
	}
}


TEST_F(CharViewTest, DrawsAndTestsGlyphsInTheNewFont)
{
	Open("Glyphra Zoom", 0xE9);
	EXPECT_EQ(InkOf().count, 0) << "the made font has no é";
	Change([&] { view->SetFamilyAndStyle("DejaVu Sans", "Book"); });
	Ink ink = InkOf();
	EXPECT_GT(ink.count, 200) << Saved(window, "charview-dejavu");
	// DejaVu's é is no box: its ink leaves holes.
	EXPECT_LT(ink.count, ink.bounds.IntegerWidth() * ink.bounds.IntegerHeight());
}


TEST_F(CharViewTest, KeepsDrawingWhenItsFontFileBreaks)
{
	Open("Glyphra Fragile");
	ASSERT_GT(InkOf().count, 0);
	std::string path = FontFixtures::FontFolder() + "/fragile.ttf";
	FontFixtures::Bytes good = FontFixtures::ReadFile(path);
	for (FontFixtures::Damage damage : { FontFixtures::kTruncated, FontFixtures::kRandomBytes,
			FontFixtures::kEmpty }) {
		SCOPED_TRACE(damage);
		FontFixtures::WriteFont("fragile.ttf", FontFixtures::Damaged(good, damage));
		Change([&] { view->SetChar(view->GetChar() == 'A' ? 'B' : 'A'); });
		EXPECT_EQ(Pixel(window, 10, 10), kStroke) << Saved(window, "charview-broken");
		EXPECT_EQ(Pixel(window, 11, 11), kBackground);
	}
	FontFixtures::RemoveFont("fragile.ttf");
	update_font_families(true);
	Change([&] { view->SetFamilyAndStyle("Glyphra Fragile", "Regular"); });
	EXPECT_EQ(Pixel(window, 10, 10), kStroke);
	EXPECT_EQ(Pixel(window, 11, 11), kBackground);
}
