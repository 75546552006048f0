// The character grid's drawing: geometry, colours, the characters of the font, and fonts that
// are broken or go away while the grid shows them.

#include "CharSetFixture.h"

#include "CharList.h"

#include <FontFixtures.h>
#include <FontMaker.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

using namespace FontFixtures;

namespace {

// Copies of DejaVu Sans under names of their own (same length as "DejaVu Sans"): one with
// noise for glyph outlines, and three that the tests take away or damage while they show. And
// a made font whose characters are boxes 2.5 em wide and 2.4 em high, far larger than a box of
// the grid.
const bool kFixtures = [] {
	UsePrivateFontFolder();
	FontMaker::Spec huge;
	huge.family = "GridHuge";
	huge.ascender = 1200;
	huge.descender = -1200;
	huge.advance = 2500;
	WriteFont("huge.ttf", FontMaker::Make(huge));
	Bytes dejavu = ReadFile(kDejaVuSans);
	WriteFont("garbled.ttf", Damaged(Renamed(dejavu, "DejaVu Sans", "GridGarbled"),
		kGarbageGlyphs));
	WriteFont("removed.ttf", Renamed(dejavu, "DejaVu Sans", "GridRemoved"));
	WriteFont("trimmed.ttf", Renamed(dejavu, "DejaVu Sans", "GridTrimmed"));
	WriteFont("rewrite.ttf", Renamed(dejavu, "DejaVu Sans", "GridRewrite"));
	return true;
}();

// The box's pixels: the outline ring and the inside.
struct BoxPixels {
	int32 left, top, right, bottom;
};

}	// namespace


class CharSetViewDrawingTest : public CharSetTest {
protected:
	void SetUp() override
	{
		CharSetTest::SetUp();
		ASSERT_TRUE(kFixtures);
	}

	BoxPixels PixelsOf(unsigned short code)
	{
		BRect box = CharRect(code);
		return { PixelOf(box.left), PixelOf(box.top), PixelOf(box.right), PixelOf(box.bottom) };
	}

	// Whether anything but the fill shows inside the box's outline.
	bool HasInk(const BPrivate::ScreenImage& image, unsigned short code, rgb_color fill)
	{
		BoxPixels box = PixelsOf(code);
		for (int32 y = box.top + 1; y < box.bottom; y++) {
			for (int32 x = box.left + 1; x < box.right; x++) {
				if (!same_color(image.ColorAt(x, y), fill))
					return true;
			}
		}
		return false;
	}

	// Every box outline of the page in the outline colour, the margins in the surround: what a
	// glyph painting outside its box would break. Gives the first wrong pixel, or "".
	std::string FrameIntact(const BPrivate::ScreenImage& image)
	{
		char where[80];
		for (int32 y = 0; y < 330; y++) {
			for (int32 x = 0; x < 330; x++) {
				bool margin = x < 5 || x > 324 || y < 5 || y > 324;
				bool line = false;
				for (int32 i = 0; i < 16 && !margin; i++) {
					BoxPixels box = PixelsOf(i * 17);	// the diagonal: every row and column
					line = line || x == box.left || x == box.right || y == box.top
						|| y == box.bottom;
				}
				if (!margin && !line)
					continue;
				rgb_color expected = margin ? kSurround : kStroke;
				if (!same_color(image.ColorAt(x, y), expected)) {
					snprintf(where, sizeof(where), "%s pixel (%d, %d)",
						margin ? "margin" : "outline", int(x), int(y));
					return where;
				}
			}
		}
		return "";
	}

	// What the font says about the character that box `code` shows (U+0000 shows U+0001):
	// whether it has a glyph, and whether that glyph has ink.
	void AskFont(const char* family, const char* style, unsigned short code, bool* hasGlyph,
		bool* hasInk)
	{
		*hasGlyph = *hasInk = false;
		BFont font;
		if (font.SetFamilyAndStyle(family, style) != B_OK)
			return;
		uint16 shown = code == 0 ? 1 : code;
		char text[4] = {};
		if (shown < 0x80) {
			text[0] = char(shown);
		} else if (shown < 0x800) {
			text[0] = char(0xC0 | (shown >> 6));
			text[1] = char(0x80 | (shown & 0x3F));
		} else {
			text[0] = char(0xE0 | (shown >> 12));
			text[1] = char(0x80 | ((shown >> 6) & 0x3F));
			text[2] = char(0x80 | (shown & 0x3F));
		}
		font.GetHasGlyphs(text, 1, hasGlyph);
		if (!*hasGlyph)
			return;
		font.SetSize(16);
		const char* strings[] = { text };
		BRect bounds;
		font.GetBoundingBoxesForStrings(strings, 1, B_SCREEN_METRIC, nullptr, &bounds);
		*hasInk = bounds.IsValid();
	}

	bool FontHasInk(const char* family, const char* style, unsigned short code)
	{
		bool hasGlyph, hasInk;
		AskFont(family, style, code, &hasGlyph, &hasInk);
		return hasInk;
	}

	// Glyphs without ink (spaces): the glyph cache keeps none, so every drawing renders them.
	int64 InklessGlyphs(const char* family, const char* style, unsigned short page)
	{
		int64 count = 0;
		for (int32 i = 0; i < 256; i++) {
			bool hasGlyph, hasInk;
			AskFont(family, style, static_cast<unsigned short>(page + i), &hasGlyph, &hasInk);
			count += hasGlyph && !hasInk;
		}
		return count;
	}

	// Checks every box of the page: ink exactly where the font has a visible glyph.
	void ExpectPageShowsTheFont(const char* family, const char* style, unsigned short page)
	{
		Select(page);
		BPrivate::ScreenImage image = harness->WindowImage(window);
		int32 shown = 0;
		for (int32 i = 0; i < 256; i++) {
			unsigned short code = static_cast<unsigned short>(page + i);
			rgb_color fill = code == page ? kSelect : kBackground;
			bool expected = FontHasInk(family, style, code);
			EXPECT_EQ(HasInk(image, code, fill), expected)
				<< family << " U+" << std::hex << code << "; " << Saved(window, "CharSetFont");
			shown += expected;
		}
		EXPECT_GT(shown, 0) << family << " page " << std::hex << page;
	}
};


// One sixteenth of R per box, kept fractional; boxes share their edge lines; only the low byte
// of a code point counts.
TEST_F(CharSetViewDrawingTest, BoxesDivideTheInsetBoundsIntoSixteenths)
{
	Open();
	struct Case {
		unsigned short code;
		BRect box;
	} cases[] = {
		{ 0x0041, BRect(24.9375, 84.75, 44.875, 104.6875) },
		{ 0x1241, BRect(24.9375, 84.75, 44.875, 104.6875) },
		{ 0x0000, BRect(5, 5, 24.9375, 24.9375) },
		{ 0x00FF, BRect(304.0625, 304.0625, 324, 324) },
		{ 0xFFF0, BRect(5, 304.0625, 24.9375, 324) },
	};
	for (const Case& c : cases)
		EXPECT_EQ(CharRect(c.code), c.box) << std::hex << c.code;

	// The pixel rule puts the shared lines of column 1 and row 4 on pixels 25 and 85.
	BPrivate::ScreenImage image = harness->WindowImage(window);
	EXPECT_EQ(FrameIntact(image), "") << Saved(window, "CharSetGeometry");
	EXPECT_TRUE(same_color(image.ColorAt(25, 95), kStroke));
	EXPECT_TRUE(same_color(image.ColorAt(30, 85), kStroke));

	// Resized, the boxes follow the new bounds.
	harness->ResizeByUser(window, 490, 250);
	Idle();
	EXPECT_EQ(CharRect(0x41), BRect(35, 65, 65, 80));
	image = harness->WindowImage(window);
	EXPECT_TRUE(same_color(image.ColorAt(65, 70), kStroke)) << Saved(window, "CharSetResized");
	EXPECT_TRUE(same_color(image.ColorAt(486, 70), kSurround));
}


// Without drawing mode the grid is the margins around one framed area of the background.
TEST_F(CharSetViewDrawingTest, WithoutDrawModeOnlyAFramedAreaShows)
{
	Open("DejaVu Sans", "Book", false);
	BPrivate::ScreenImage image = harness->WindowImage(window);
	for (int32 y = 0; y < 330; y++) {
		for (int32 x = 0; x < 330; x++) {
			rgb_color expected = kBackground;
			if (x < 5 || x > 324 || y < 5 || y > 324)
				expected = kSurround;
			else if (x == 5 || x == 324 || y == 5 || y == 324)
				expected = kStroke;
			ASSERT_TRUE(same_color(image.ColorAt(x, y), expected))
				<< x << ", " << y << "; " << Saved(window, "CharSetNoDrawMode");
		}
	}
	{
		WindowLock lock(window);
		grid->SetDrawMode(true);
		grid->Invalidate();
	}
	Idle();
	EXPECT_EQ(FrameIntact(harness->WindowImage(window)), "");
}


// The selected box is filled with the selection colour while the grid has the focus and grey
// without it; a change of focus draws that box again and no other.
TEST_F(CharSetViewDrawingTest, SelectedBoxShowsTheFocus)
{
	Open();
	Select(0x00A0);	// no-break space: the fill shows everywhere inside
	struct Case {
		bool focus;
		rgb_color fill;
		bool redrawn;
	} cases[] = {
		{ true, kSelect, false },	// it has the focus already
		{ false, kGrey, true },
		{ true, kSelect, true },
	};
	for (const Case& c : cases) {
		{
			WindowLock lock(window);
			grid->MakeFocus(c.focus);
		}
		Idle();
		BPrivate::ScreenImage image = harness->WindowImage(window);
		BoxPixels box = PixelsOf(0xA0);
		EXPECT_TRUE(same_color(image.ColorAt(box.left + 3, box.top + 3), c.fill))
			<< c.focus << "; " << Saved(window, "CharSetFocus");
		EXPECT_FALSE(HasInk(image, 0xA0, c.fill));
		EXPECT_TRUE(same_color(image.ColorAt(box.left, box.top + 3), kStroke));
		BoxPixels other = PixelsOf(0xA1);
		EXPECT_TRUE(same_color(image.ColorAt(other.right - 2, other.bottom - 2), kBackground));
		EXPECT_EQ(FrameIntact(image), "");
		std::vector<BRect> updates = Updates();
		if (c.redrawn) {
			ASSERT_EQ(updates.size(), 1u);
			EXPECT_EQ(updates[0], BRect(box.left, box.top, box.right, box.bottom));
		} else {
			EXPECT_TRUE(updates.empty());
		}
		Forget();
	}
}


// Each box shows its character exactly when the font has a glyph with ink for it, centred;
// another font, once set, is asked again.
TEST_F(CharSetViewDrawingTest, BoxesShowExactlyTheGlyphsOfTheFont)
{
	Open();
	for (unsigned short page : { 0x0000, 0x0400, 0x2000 })
		ExpectPageShowsTheFont("DejaVu Sans", "Book", page);
	BPrivate::TestHarness::SavePNG(harness->WindowImage(window), "CharSetView-DejaVuSans");

	// 'H' is symmetric: as much room on its left as on its right, and it stands on the
	// baseline of the centred ascent-and-descent band.
	Select(0x48);
	Select(0x00);
	BPrivate::ScreenImage image = harness->WindowImage(window);
	BoxPixels box = PixelsOf(0x48);
	int32 inkLeft = 1000, inkRight = -1, inkBottom = -1;
	for (int32 y = box.top + 1; y < box.bottom; y++) {
		for (int32 x = box.left + 1; x < box.right; x++) {
			if (image.ColorAt(x, y).red < 128) {
				inkLeft = std::min(inkLeft, x);
				inkRight = std::max(inkRight, x);
				inkBottom = std::max(inkBottom, y);
			}
		}
	}
	EXPECT_LE(std::abs((inkLeft - box.left) - (box.right - inkRight)), 2)
		<< Saved(window, "CharSetCentred");
	BFont font;
	font.SetFamilyAndStyle("DejaVu Sans", "Book");
	font.SetSize(0.8f * 19.9375f);
	font_height height;
	font.GetHeight(&height);
	BRect rect = CharRect(0x48);
	float baseline = rect.top + height.ascent + (19.9375f - height.ascent - height.descent) / 2;
	// The last row of ink lies just above the baseline.
	EXPECT_NEAR(inkBottom + 1, baseline, 1.0f);

	{
		WindowLock lock(window);
		grid->SetFamilyAndStyle("Nimbus Sans", "Regular");
		grid->Invalidate();
		EXPECT_STREQ(grid->Family(), "Nimbus Sans");
		EXPECT_STREQ(grid->Style(), "Regular");
	}
	Idle();
	for (unsigned short page : { 0x0000, 0x0400, 0x2000 })
		ExpectPageShowsTheFont("Nimbus Sans", "Regular", page);
}


// A glyph is clipped to the inside of its box: glyphs far larger than their boxes, or noise for
// outlines, paint neither the outlines nor the neighbours nor the margins.
TEST_F(CharSetViewDrawingTest, GlyphsStayInsideTheirBoxes)
{
	struct Case {
		const char* family;
		const char* style;
	} cases[] = { { "GridHuge", "Regular" }, { "GridGarbled", "Book" } };
	for (const Case& c : cases) {
		SCOPED_TRACE(c.family);
		Open(c.family, c.style);
		for (unsigned short page : { 0x0000, 0x0100, 0x0400 }) {
			Select(page);
			EXPECT_EQ(FrameIntact(harness->WindowImage(window)), "")
				<< "page " << std::hex << page << "; " << Saved(window, "CharSetClipped");
		}
		// A move within the page draws the two boxes again without smearing either.
		Select(0x41);
		harness->TypeKey(B_RIGHT_ARROW_KEY);
		harness->TypeKey(B_DOWN_ARROW_KEY);
		Idle();
		BPrivate::ScreenImage image = harness->WindowImage(window);
		EXPECT_EQ(FrameIntact(image), "") << Saved(window, "CharSetMoved");
		// For a look at what a user sees.
		BPrivate::TestHarness::SavePNG(image, (std::string("CharSetView-") + c.family).c_str());
		// The made font's boxes are filled to their outlines, every one of them.
		if (std::string(c.family) == "GridHuge") {
			BoxPixels box = PixelsOf(0x45);
			EXPECT_TRUE(same_color(image.ColorAt(box.left + 1, box.top + 1), kText))
				<< Saved(window, "CharSetHuge");
			EXPECT_TRUE(same_color(image.ColorAt(box.right - 1, box.bottom - 1), kText));
		}
		window->Lock();
		window->Quit();
		Idle();
	}
}


// While a page shows, the next and the previous page are rendered ahead: turning to either
// renders no glyph anew (but the inkless ones, which are never kept), and both look as when
// drawn directly. A jump further is drawn anew.
TEST_F(CharSetViewDrawingTest, NeighbouringPagesAreRenderedAhead)
{
	Open();
	Select(0x0141);
	struct Case {
		int32 key;
		unsigned short to;
	} cases[] = {
		{ B_PAGE_DOWN_KEY, 0x0241 },
		{ B_PAGE_UP_KEY, 0x0141 },	// drawn before
		{ B_PAGE_UP_KEY, 0x0041 },
		{ B_PAGE_UP_KEY, 0xFF41 },	// wraps around
		{ B_HOME_KEY, 0x0000 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.to);
		Forget();
		harness->TypeKey(c.key);
		Idle();
		ASSERT_EQ(CharPos(), c.to);
		std::vector<int64> misses = Misses();
		ASSERT_FALSE(misses.empty());
		EXPECT_EQ(misses[0], InklessGlyphs("DejaVu Sans", "Book", c.to & 0xFF00))
			<< "glyphs rendered while drawing the page";
	}
	ExpectPageShowsTheFont("DejaVu Sans", "Book", 0x0100);

	// Cyrillic is four pages away: nothing was rendered ahead for it.
	Select(0x0141);
	Forget();
	{
		WindowLock lock(window);
		grid->SetCharPos(0x0441);
	}
	Idle();
	ASSERT_FALSE(Misses().empty());
	EXPECT_GT(Misses()[0], 200);
	ExpectPageShowsTheFont("DejaVu Sans", "Book", 0x0400);
}


// Names that are not installed show empty boxes, not another font's characters.
TEST_F(CharSetViewDrawingTest, AFontThatIsNotInstalledShowsEmptyBoxes)
{
	Open("No Such Family", "Book");
	BPrivate::ScreenImage image = harness->WindowImage(window);
	EXPECT_EQ(FrameIntact(image), "");
	for (int32 code = 0; code < 256; code++)
		EXPECT_FALSE(HasInk(image, code, code == 0 ? kSelect : kBackground)) << code;

	// A known font afterwards draws its characters.
	{
		WindowLock lock(window);
		grid->SetFamilyAndStyle("DejaVu Sans", "Book");
		grid->Invalidate();
	}
	Idle();
	EXPECT_TRUE(HasInk(harness->WindowImage(window), 0x41, kBackground));
}


// A font whose file goes away or is damaged while the grid shows it: the grid keeps drawing
// (boxes without characters where the glyphs can no longer be read) and keeps taking input.
TEST_F(CharSetViewDrawingTest, FontsThatBreakWhileShownKeepTheGridDrawing)
{
	struct Case {
		const char* family;
		const char* file;
		bool refresh;	// the catalogue is rebuilt, as the list window's "Refresh" does
	} cases[] = {
		{ "GridRemoved", "removed.ttf", true },
		{ "GridTrimmed", "trimmed.ttf", false },
		{ "GridRewrite", "rewrite.ttf", false },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.family);
		Open(c.family, "Book");
		ASSERT_TRUE(HasInk(harness->WindowImage(window), 0x41, kBackground))
			<< Saved(window, "CharSetBefore");

		std::string path = FontFolder() + "/" + c.file;
		if (std::string(c.file) == "removed.ttf") {
			RemoveFont(c.file);
		} else if (std::string(c.file) == "trimmed.ttf") {
			ASSERT_EQ(truncate(path.c_str(), 4096), 0);
		} else {
			Bytes noise = Damaged(ReadFile(path), kRandomBytes);
			int descriptor = open(path.c_str(), O_WRONLY);
			ASSERT_GE(descriptor, 0);
			ASSERT_EQ(pwrite(descriptor, noise.data(), noise.size(), 0), ssize_t(noise.size()));
			close(descriptor);
		}
		if (c.refresh)
			update_font_families(true);

		// Pages never drawn, the page drawn before, and a move within a page.
		for (unsigned short page : { 0x0400, 0x0100, 0x0000 }) {
			Select(page);
			BPrivate::ScreenImage image = harness->WindowImage(window);
			EXPECT_EQ(FrameIntact(image), "") << Saved(window, "CharSetBroken");
			if (c.refresh && page != 0) {
				for (int32 i = 1; i < 256; i++)
					EXPECT_FALSE(HasInk(image, page + i, kBackground)) << i;
			}
		}
		harness->TypeKey(B_RIGHT_ARROW_KEY);
		Idle();
		EXPECT_EQ(CharPos(), 0x0001);
		window->Lock();
		window->Quit();
		Idle();
	}
}
