// Text through the painter with a real font (DejaVu Sans from the tests' font set): what each
// drawing mode does inside and outside the glyphs' boxes.

#include <Canvas.h>
#include <Font.h>
#include <FontRenderer.h>

#include <gtest/gtest.h>

#include <cstdlib>

using BPrivate::Painter;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);
const char* kText = "Glyphra: Wo ist der Text?";
const BPoint kBaseline(6, 34);

BFont
Sans(float size)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
	font.SetSize(size);
	return font;
}

// The union of the glyph boxes of the text at the baseline point.
BRegion
GlyphBoxes(const BFont& font, const char* text, BPoint at)
{
	BRegion boxes;
	BPrivate::RenderString(font, text, -1, at.x, at.y,
		[&](const BPrivate::GlyphBitmap& glyph, int32 x, int32 y) {
			boxes.Include(clipping_rect { x, y, x + glyph.width - 1, y + glyph.height - 1 });
		});
	return boxes;
}

struct Drawing {
	Canvas canvas { 340, 50, kRed };
	float advance;

	Drawing(drawing_mode mode, rgb_color high, BPoint origin = BPoint(0, 0))
	{
		Painter& painter = canvas.Painter();
		painter.SetDrawingMode(mode);
		painter.SetHighColor(high);
		painter.SetLowColor(kWhite);
		painter.SetOrigin(origin);
		advance = painter.DrawString(Sans(24), kText, -1, kBaseline);
	}
};

}

TEST(PainterTextTest, CopyReplacesTheGlyphBoxesAndOverKeepsWhatIsBelow)
{
	BFont font = Sans(24);
	BRegion boxes = GlyphBoxes(font, kText, kBaseline);
	ASSERT_GT(boxes.CountRects(), 0);
	Drawing copy(B_OP_COPY, kBlack);
	Drawing over(B_OP_OVER, kBlack);
	Drawing alpha(B_OP_ALPHA, make_color(0, 0, 0, 128));
	EXPECT_FLOAT_EQ(copy.advance, font.StringWidth(kText));
	EXPECT_FLOAT_EQ(over.advance, copy.advance);

	int redInCopy = 0, redInOver = 0, inkInOver = 0, whiteInCopy = 0, outsideChanged = 0;
	int mismatch = 0;
	for (int32 y = 0; y < 50; y++) {
		for (int32 x = 0; x < 340; x++) {
			rgb_color c = copy.canvas.At(x, y);
			rgb_color o = over.canvas.At(x, y);
			rgb_color a = alpha.canvas.At(x, y);
			if (!boxes.Contains(x, y)) {
				outsideChanged += !copy.canvas.Is(x, y, kRed) || !over.canvas.Is(x, y, kRed)
					|| !alpha.canvas.Is(x, y, kRed);
				continue;
			}
			// Copy: white low colour mixed with black, never a trace of the red below.
			redInCopy += !(c.red == c.green && c.green == c.blue);
			whiteInCopy += copy.canvas.Is(x, y, kWhite);
			// Over: black mixed into the red by the same coverage.
			redInOver += over.canvas.Is(x, y, kRed);
			inkInOver += o.red < 64;
			mismatch += o.green != 0 || o.blue != 0 || std::abs(o.red - c.red) > 1;
			// Alpha: half the weight of over.
			int expected = 255 - (255 - c.red) * 128 / 255;
			mismatch += a.green != 0 || a.blue != 0 || std::abs(a.red - expected) > 2;
		}
	}
	// Only evaluated when an expectation fails.
	auto files = [&] {
		return copy.canvas.SaveForFailure("TextCopy") + " "
			+ over.canvas.SaveForFailure("TextOver");
	};
	EXPECT_EQ(redInCopy, 0) << files();
	EXPECT_GT(whiteInCopy, 100) << files();
	EXPECT_GT(redInOver, 100) << files();
	EXPECT_GT(inkInOver, 50) << files();
	EXPECT_EQ(mismatch, 0) << files();
	EXPECT_EQ(outsideChanged, 0) << files();
}

TEST(PainterTextTest, OriginAndClippingMoveAndCutText)
{
	Drawing plain(B_OP_OVER, kBlack);
	Drawing moved(B_OP_OVER, kBlack, BPoint(10, 3));
	int wrong = 0;
	for (int32 y = 0; y + 3 < 50; y++)
		for (int32 x = 0; x + 10 < 340; x++)
			wrong += moved.canvas.Raw(x + 10, y + 3) != plain.canvas.Raw(x, y);
	EXPECT_EQ(wrong, 0);

	Canvas clipped(340, 50, kRed);
	BRegion clip(BRect(0, 0, 60, 49));
	clipped.Painter().SetClipping(&clip);
	clipped.Painter().SetDrawingMode(B_OP_OVER);
	float advance = clipped.Painter().DrawString(Sans(24), kText, -1, kBaseline);
	EXPECT_FLOAT_EQ(advance, plain.advance);
	int outside = 0, inside = 0;
	for (int32 y = 0; y < 50; y++) {
		for (int32 x = 0; x < 340; x++) {
			bool same = clipped.Raw(x, y) == plain.canvas.Raw(x, y);
			if (x <= 60)
				inside += !same;
			else
				outside += !clipped.Is(x, y, kRed);
		}
	}
	EXPECT_EQ(inside, 0);
	EXPECT_EQ(outside, 0);

	// Nothing visible still moves the pen.
	BRegion none;
	clipped.Painter().SetClipping(&none);
	EXPECT_FLOAT_EQ(clipped.Painter().DrawString(Sans(24), kText, -1, kBaseline),
		plain.advance);
}

TEST(PainterTextTest, EmptyTextAndBrokenFontsDrawNothing)
{
	Canvas canvas(60, 30, kRed);
	Painter& painter = canvas.Painter();
	EXPECT_EQ(painter.DrawString(Sans(0), "abc", -1, BPoint(5, 20)), 0);
	EXPECT_EQ(painter.DrawString(Sans(-4), "abc", -1, BPoint(5, 20)), 0);
	EXPECT_EQ(painter.DrawString(Sans(12), nullptr, -1, BPoint(5, 20)), 0);
	EXPECT_EQ(painter.DrawString(Sans(12), "abc", 0, BPoint(5, 20)), 0);
	EXPECT_EQ(painter.DrawString(Sans(12), "", -1, BPoint(5, 20)), 0);
	// Only the first byte: "a".
	EXPECT_FLOAT_EQ(painter.DrawString(Sans(12), "abc", 1, BPoint(5, 20)),
		Sans(12).StringWidth("a"));
	EXPECT_EQ(painter.DrawString(Sans(12), "x", -1, BPoint(NAN, 20)), painter.DrawString(
		Sans(12), "x", -1, BPoint(NAN, 20)));
	int changed = 0;
	for (int32 y = 0; y < 30; y++)
		for (int32 x = 0; x < 60; x++)
			changed += !canvas.Is(x, y, kRed);
	EXPECT_GT(changed, 0);
	EXPECT_LT(changed, 120);
}

// Glyphs piled on one spot (a negative extra advance) are too many to copy at once; the
// painter then gathers their coverage in a second pass. Drawn in two clipped halves, each small
// enough to copy, the picture must be the same.
TEST(PainterTextTest, ManyLargeGlyphsDrawAsFewOnes)
{
	BFont font = Sans(200);
	escapement_delta delta = { -font.StringWidth("W"), 0 };
	std::string pile(200, 'W');
	Canvas whole(300, 260, kRed);
	Canvas halves(300, 260, kRed);
	for (Canvas* canvas : { &whole, &halves }) {
		canvas->Painter().SetDrawingMode(B_OP_OVER);
		canvas->Painter().SetHighColor(make_color(0, 0, 0));
	}
	whole.Painter().DrawString(font, pile.c_str(), -1, BPoint(20, 220), &delta);
	for (BRect half : { BRect(0, 0, 299, 129), BRect(0, 130, 299, 259) }) {
		BRegion clip(half);
		halves.Painter().SetClipping(&clip);
		halves.Painter().DrawString(font, pile.c_str(), -1, BPoint(20, 220), &delta);
	}
	int different = 0, ink = 0;
	for (int32 y = 0; y < 260; y++) {
		for (int32 x = 0; x < 300; x++) {
			different += whole.Raw(x, y) != halves.Raw(x, y);
			ink += whole.Is(x, y, make_color(0, 0, 0));
		}
	}
	EXPECT_EQ(different, 0);
	EXPECT_GT(ink, 2000);
}
