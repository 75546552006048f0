// BTextView's layout and editing calls, on views that are not in a window: where lines break,
// how wide and high they are, and how offsets move with the program's edits. Expected widths come
// from BFont::StringWidth of the same text in the same font (be_plain_font, DejaVu Sans 12 in
// the tests' font set).

#include <TextView.h>

#include <Font.h>
#include <Region.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

float
Width(const char* text)
{
	return be_plain_font->StringWidth(text);
}


float
LineHeight()
{
	font_height height;
	be_plain_font->GetHeight(&height);
	return std::ceil(height.ascent + height.descent + height.leading);
}


std::unique_ptr<BTextView>
MakeView(float textWidth, const char* text)
{
	auto view = std::make_unique<BTextView>(BRect(0, 0, 399, 199), "text",
		BRect(4, 2, 4 + textWidth, 190), B_FOLLOW_NONE, B_WILL_DRAW);
	view->SetText(text);
	return view;
}


// The text of each line as the view holds it.
std::vector<std::string>
Lines(const BTextView& view)
{
	std::vector<std::string> lines;
	for (int32 line = 0; line < view.CountLines(); line++) {
		int32 start = view.OffsetAt(line);
		int32 end = view.OffsetAt(line + 1);
		lines.emplace_back(view.Text() + start, size_t(end - start));
	}
	return lines;
}


// A line's visible text: without its '\n' and, when the next line is part of the same
// paragraph, without the spaces it wrapped at.
std::string
Visible(std::string line, bool wrapped)
{
	if (!line.empty() && line.back() == '\n')
		line.pop_back();
	else if (wrapped) {
		while (!line.empty() && line.back() == ' ')
			line.pop_back();
	}
	return line;
}

}


struct WrapCase {
	const char* name;
	const char* text;
	// The text rectangle is as wide as this text plus `extra` pixels.
	const char* widthOf;
	float extra;
	std::vector<std::string> lines;
};


TEST(TextViewLayoutTest, WordWrapBreaksLinesAtTheTextRectWidth)
{
	const WrapCase cases[] = {
		{ "exact fit stays on one line", "alpha beta gamma", "alpha beta", 0,
			{ "alpha beta ", "gamma" } },
		{ "one pixel short wraps a word earlier", "alpha beta gamma", "alpha beta", -1,
			{ "alpha ", "beta ", "gamma" } },
		{ "spaces hang past the edge", "aa      bb", "aa ", 0, { "aa      ", "bb" } },
		{ "a word wider than the line breaks between characters", "aaaaaaaaaa", "aaaa", 0,
			{ "aaaa", "aaaa", "aa" } },
		{ "one character per line when none fits", "abc", "", 1, { "a", "b", "c" } },
		{ "after a hyphen", "well-known", "well-kn", 0, { "well-", "known" } },
		{ "between ideographs", "漢字漢字漢字", "漢字", 0, { "漢字", "漢字", "漢字" } },
		{ "Greek words", "αβγ δεζ ηθι", "αβγ δεζ", 0, { "αβγ δεζ ", "ηθι" } },
		{ "newlines, and an empty line after the last", "one\ntwo\n", "one two", 0,
			{ "one\n", "two\n", "" } },
		{ "an empty text has one line", "", "x", 0, { "" } },
	};
	for (const WrapCase& c : cases) {
		SCOPED_TRACE(c.name);
		float width = Width(c.widthOf) + c.extra;
		auto view = MakeView(width, c.text);
		ASSERT_EQ(Lines(*view), c.lines);
		for (int32 line = 0; line < view->CountLines(); line++) {
			bool wrapped = line + 1 < view->CountLines()
				&& c.lines[size_t(line)].back() != '\n';
			std::string visible = Visible(c.lines[size_t(line)], wrapped);
			EXPECT_FLOAT_EQ(view->LineWidth(line), Width(visible.c_str())) << "line " << line;
			if (wrapped && visible.size() > 1) {
				EXPECT_LE(view->LineWidth(line), width);
			}
		}
	}
}


TEST(TextViewLayoutTest, WithoutWordWrapOnlyNewlinesBreak)
{
	auto view = MakeView(Width("short"), "a long first line\nsecond");
	view->SetWordWrap(false);
	EXPECT_EQ(Lines(*view), (std::vector<std::string> { "a long first line\n", "second" }));
	EXPECT_FLOAT_EQ(view->LineWidth(0), Width("a long first line"));
	// Switching it back on lays the text out again.
	view->SetWordWrap(true);
	EXPECT_GT(view->CountLines(), 2);
}


TEST(TextViewLayoutTest, TextHeightCountsTheLinesInRange)
{
	auto view = MakeView(200, "one\ntwo\nthree\nfour");
	float line = LineHeight();
	ASSERT_EQ(view->CountLines(), 4);
	EXPECT_FLOAT_EQ(view->LineHeight(2), line);
	struct {
		int32 start;
		int32 end;
		float lines;
	} cases[] = {
		{ 0, 0, 1 },
		{ 1, 2, 2 },
		{ 0, 2000000, 4 },
		{ -5, 1, 2 },
		{ 3, 3, 1 },
		{ 2, 1, 0 },
		{ 4, 9, 0 },
	};
	for (const auto& c : cases)
		EXPECT_FLOAT_EQ(view->TextHeight(c.start, c.end), c.lines * line)
			<< c.start << " to " << c.end;
	EXPECT_FLOAT_EQ(view->LineWidth(4), 0);
	EXPECT_FLOAT_EQ(view->LineWidth(-1), 0);
}


// Where characters are and which character a point hits, over lines, alignment and tabs.
TEST(TextViewLayoutTest, PointsAndOffsetsAgree)
{
	auto view = MakeView(200, "first\nsecond line");
	float line = LineHeight();
	EXPECT_EQ(view->PointAt(0), BPoint(4, 2));
	EXPECT_EQ(view->PointAt(3), BPoint(4 + Width("fir"), 2));
	EXPECT_EQ(view->PointAt(6 + 6), BPoint(4 + Width("second"), 2 + line));
	EXPECT_EQ(view->LineAt(5), 0);
	EXPECT_EQ(view->LineAt(6), 1);

	// A point picks the nearer side of the character it falls on.
	float s = Width("s");
	EXPECT_EQ(view->OffsetAt(BPoint(4 + s / 2 - 1, 2 + line + 3)), 6);
	EXPECT_EQ(view->OffsetAt(BPoint(4 + s / 2 + 1, 2 + line + 3)), 7);
	// Past the end of a line, above and below the text.
	EXPECT_EQ(view->OffsetAt(BPoint(300, 5)), 5);
	EXPECT_EQ(view->OffsetAt(BPoint(0, -40)), 0);
	EXPECT_EQ(view->OffsetAt(BPoint(300, 150)), view->TextLength());

	float room = 200 - Width("first");
	view->SetAlignment(B_ALIGN_RIGHT);
	EXPECT_FLOAT_EQ(view->PointAt(0).x, 4 + room);
	view->SetAlignment(B_ALIGN_CENTER);
	EXPECT_FLOAT_EQ(view->PointAt(0).x, 4 + std::floor(room / 2));

	view->SetAlignment(B_ALIGN_LEFT);
	view->SetText("a\tb\tc");
	view->SetTabWidth(40);
	EXPECT_FLOAT_EQ(view->PointAt(2).x, 4 + 40);
	EXPECT_FLOAT_EQ(view->PointAt(4).x, 4 + 80);
	EXPECT_FLOAT_EQ(view->LineWidth(0), 80 + Width("c"));
}


// Offsets are bytes; those inside a character go back to its start, and bytes that form no
// character count as one character each.
TEST(TextViewLayoutTest, OffsetsKeepToCharacterBoundaries)
{
	auto view = MakeView(300, "aβ漢😀");	// 1 + 2 + 3 + 4 bytes
	ASSERT_EQ(view->TextLength(), 10);
	struct {
		int32 offset;
		int32 snapped;
	} cases[] = { { 2, 1 }, { 4, 3 }, { 5, 3 }, { 7, 6 }, { 9, 6 }, { 10, 10 }, { 99, 10 },
		{ -3, 0 } };
	for (const auto& c : cases) {
		view->Select(c.offset, c.offset);
		int32 start = -1;
		int32 end = -1;
		view->GetSelection(&start, &end);
		EXPECT_EQ(start, c.snapped) << "offset " << c.offset;
		EXPECT_EQ(end, c.snapped) << "offset " << c.offset;
	}
	// Inserting inside a character inserts before it.
	view->Insert(5, "x", 1);
	EXPECT_STREQ(view->Text(), "aβx漢😀");

	// A stray continuation byte and a cut-short sequence: one character per byte, each with the
	// width BFont gives it.
	view->SetText("a\x80" "b\xe6\x97");
	ASSERT_EQ(view->TextLength(), 5);
	view->Select(2, 2);
	int32 start = -1;
	view->GetSelection(&start, nullptr);
	EXPECT_EQ(start, 2);
	EXPECT_FLOAT_EQ(view->LineWidth(0), Width("a\x80" "b\xe6\x97"));
}


// The program's edits: offsets at or after an insertion move with the text, those inside a
// deletion go to its start; NUL ends inserted text.
TEST(TextViewLayoutTest, InsertAndDeleteMoveTheSelection)
{
	auto view = MakeView(300, "hello world");
	view->Select(6, 11);
	view->Insert(0, ">> ", 3);
	int32 start;
	int32 end;
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 9);
	EXPECT_EQ(end, 14);

	view->Select(3, 3);
	view->Insert("A\0B", 3);
	EXPECT_STREQ(view->Text(), ">> Ahello world");
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 4);

	view->Select(6, 10);
	view->Delete(4, 8);
	EXPECT_STREQ(view->Text(), ">> Ao world");
	view->GetSelection(&start, &end);
	EXPECT_EQ(start, 4);
	EXPECT_EQ(end, 6);
	view->Delete();
	EXPECT_STREQ(view->Text(), ">> Aworld");

	// Reversed and out-of-range ends are put in order and cut to the text.
	view->Delete(99, 5);
	EXPECT_STREQ(view->Text(), ">> Aw");
	view->SetText(nullptr);
	EXPECT_EQ(view->TextLength(), 0);
	EXPECT_EQ(view->CountLines(), 1);
}


TEST(TextViewLayoutTest, SelectionRegionCoversTheSelectedText)
{
	auto view = MakeView(300, "ab\ncd");
	float line = LineHeight();
	BRegion region;
	view->GetTextRegion(1, 4, &region);
	// From "b" to the end of the text rectangle on the first line; "c" on the second.
	EXPECT_TRUE(region.Contains(BPoint(4 + Width("a"), 2)));
	EXPECT_TRUE(region.Contains(BPoint(4 + 299, 2 + line - 1)));
	EXPECT_FALSE(region.Contains(BPoint(4 + Width("a") - 1, 2)));
	EXPECT_TRUE(region.Contains(BPoint(4, 2 + line)));
	EXPECT_FALSE(region.Contains(BPoint(4 + Width("c"), 2 + line)));
	view->GetTextRegion(2, 2, &region);
	EXPECT_EQ(region.CountRects(), 0);
}


TEST(TextViewLayoutTest, FontChangesLayOutAgain)
{
	auto view = MakeView(300, "Glyphs");
	BFont big(be_plain_font);
	big.SetSize(30);
	rgb_color red = { 200, 0, 0, 255 };
	view->SetFontAndColor(&big, B_FONT_SIZE, &red);
	EXPECT_FLOAT_EQ(view->LineWidth(0), big.StringWidth("Glyphs"));
	font_height height;
	big.GetHeight(&height);
	EXPECT_FLOAT_EQ(view->LineHeight(), std::ceil(height.ascent + height.descent
		+ height.leading));
	BFont font;
	rgb_color color;
	view->GetFontAndColor(&font, nullptr, &color);
	EXPECT_FLOAT_EQ(font.Size(), 30);
	EXPECT_EQ(color, red);
}
