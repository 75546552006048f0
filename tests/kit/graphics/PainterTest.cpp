// Which pixels the painter's shapes cover: the pixel rule for rectangles, lines, ellipses, arcs
// and polygons, read back pixel by pixel.

#include <Canvas.h>
#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

using BPrivate::Painter;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);

typedef std::set<std::pair<int32, int32>> PixelSet;

// Turns a canvas into the set of coordinates that have the given colour, so that tests can compare
// whole shapes with ==. Pixels of any other colour are left out, including ones that were painted.
PixelSet
PixelsOf(const Canvas& canvas, rgb_color color)
{
	PixelSet pixels;
	for (int32 y = 0; y < canvas.Height(); y++) {
		for (int32 x = 0; x < canvas.Width(); x++) {
			if (canvas.Is(x, y, color))
				pixels.insert({ x, y });
		}
	}
	return pixels;
}

// The pixels of the set that have a 4-neighbour outside it.
PixelSet
Boundary(const PixelSet& shape)
{
	PixelSet ring;
	// A neighbour beyond the canvas is not in the set either, so a shape cut off at the canvas
	// edge gets a boundary along the cut. Comparisons with a stroke therefore need shapes that lie
	// fully inside.
	for (const auto& p : shape) {
		if (!shape.count({ p.first - 1, p.second }) || !shape.count({ p.first + 1, p.second })
			|| !shape.count({ p.first, p.second - 1 }) || !shape.count({ p.first, p.second + 1 }))
			ring.insert(p);
	}
	return ring;
}

// Runs the callback on a fresh white canvas with a black high colour and returns the black pixels.
// Pen, origin or clipping set by one callback can't leak into the next call. A callback that
// changes the high colour or blends to grey would have its pixels missed.
template<typename Draw>
PixelSet
Drawn(int32 width, int32 height, Draw draw)
{
	Canvas canvas(width, height, kWhite);
	canvas.Painter().SetHighColor(kBlack);
	draw(canvas.Painter());
	return PixelsOf(canvas, kBlack);
}

// Both ends are included, as in BRect: 0 to 9 gives ten columns. With right below left the result
// is empty.
PixelSet
RectPixels(int32 left, int32 top, int32 right, int32 bottom)
{
	PixelSet pixels;
	for (int32 y = top; y <= bottom; y++)
		for (int32 x = left; x <= right; x++)
			pixels.insert({ x, y });
	return pixels;
}

}

TEST(PainterTest, FillRectCoversTheColumnsAndRowsOfThePixelRule)
{
	// Each edge goes to floor(edge + 0.5), and both resulting columns or rows are covered: 2.4 to
	// 7.5 gives columns 2 to 8, and 3.5 to 8.49 gives rows 4 to 8. The shared edge 99.667 rounds
	// to column 100 in both rectangles that use it. The origin is added first, so with -0.5 the
	// rows 0 to 4 become -0.5 to 3.5, which round to 0 and 4.
	struct Case {
		BRect rect;
		BPoint origin;
		clipping_rect pixels;
	} cases[] = {
		{ BRect(0, 0, 9, 9), BPoint(0, 0), { 0, 0, 9, 9 } },
		{ BRect(2.4f, 3.5f, 7.5f, 8.49f), BPoint(0, 0), { 2, 4, 8, 8 } },
		{ BRect(0, 0, 99.667f, 30), BPoint(0, 0), { 0, 0, 100, 30 } },
		{ BRect(99.667f, 30, 199.333f, 60), BPoint(0, 0), { 100, 30, 199, 60 } },
		{ BRect(5, 5, 5, 5), BPoint(0, 0), { 5, 5, 5, 5 } },
		// The origin moves view coordinates before the rule applies.
		{ BRect(0, 0, 4, 4), BPoint(10, 5), { 10, 5, 14, 9 } },
		{ BRect(0, 0, 4, 4), BPoint(0.5f, -0.5f), { 1, 0, 5, 4 } },
		// Beyond the buffer: cut at its edges.
		{ BRect(-50, -50, 3, 1e9f), BPoint(0, 0), { 0, 0, 3, 219 } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.rect.left << ", " << c.rect.top << ", "
			<< c.rect.right << ", " << c.rect.bottom << " at " << c.origin.x << ", "
			<< c.origin.y);
		PixelSet drawn = Drawn(210, 220, [&](Painter& painter) {
			painter.SetOrigin(c.origin);
			painter.FillRect(c.rect);
		});
		EXPECT_EQ(drawn, RectPixels(c.pixels.left, c.pixels.top, c.pixels.right,
			c.pixels.bottom));
	}
	// The rectangle from 5 to 4.9 would round to column 5 on both sides, yet it must draw nothing:
	// an inverted rectangle counts as empty before rounding. The same holds for one with a NaN
	// edge.
	for (BRect none : { BRect(), BRect(5, 5, 4.9f, 8), BRect(NAN, 0, 5, 5) })
		EXPECT_TRUE(Drawn(20, 20, [&](Painter& p) { p.FillRect(none); }).empty());
}

// The box grid of the font list: 3 columns of 299 / 3 pixels and rows of 30 in bounds
// (0, 0, 299, 199), each box filled white and stroked black, the strip below the last row
// in the panel colour. Every shared edge line is one black pixel wide, with no gap and no
// doubled line; the fractional column edges land on columns 100 and 199.
TEST(PainterTest, BoxesSharingEdgeLinesTileWithoutGaps)
{
	// Red is used by none of the drawing, so any gap between boxes stays visible.
	Canvas canvas(300, 200, kRed);
	Painter& painter = canvas.Painter();
	float colWidth = 299.0f / 3;
	for (int col = 0; col < 3; col++) {
		for (int row = 0; row < 6; row++) {
			BRect box(col * colWidth, row * 30.0f, (col + 1) * colWidth, (row + 1) * 30.0f);
			// The fill of a box also covers the edge lines it shares with the boxes drawn before
			// it, and its own stroke then puts them back. Filling after stroking would erase the
			// grid.
			painter.SetHighColor(kWhite);
			painter.FillRect(box);
			painter.SetHighColor(kBlack);
			painter.StrokeRect(box);
		}
	}
	painter.SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// The last row of boxes ends with its black line on row 180, so the panel colour starts at 181
	// to leave that line alone.
	painter.FillRect(BRect(0, 6 * 30 + 1, 299, 199));

	int wrong = 0;
	for (int32 y = 0; y < 200; y++) {
		for (int32 x = 0; x < 300; x++) {
			rgb_color expected;
			if (y > 180)
				expected = ui_color(B_PANEL_BACKGROUND_COLOR);
			else if (x == 0 || x == 100 || x == 199 || x == 299 || y % 30 == 0)
				expected = kBlack;
			else
				expected = kWhite;
			if (!canvas.Is(x, y, expected))
				wrong++;
		}
	}
	// The streamed message is evaluated only when the check fails, so a passing run does not call
	// SaveForFailure.
	EXPECT_EQ(wrong, 0) << canvas.SaveForFailure("BoxesSharingEdgeLines");
}

TEST(PainterTest, StrokeRectIsTheOutermostRingOfFillRect)
{
	const BRect cases[] = {
		BRect(2, 3, 12, 9),
		BRect(2.4f, 3.5f, 17.6f, 9.49f),
		BRect(0, 0, 1.6f, 5),       // three columns, the middle one inside
		BRect(4, 4, 5, 9),          // two columns: all edge
		BRect(4, 4, 4, 9),          // one column
		BRect(4.6f, 4.6f, 4.7f, 4.7f),
	};
	for (BRect rect : cases) {
		SCOPED_TRACE(testing::Message() << rect.left << ", " << rect.top << ", " << rect.right
			<< ", " << rect.bottom);
		PixelSet filled = Drawn(24, 16, [&](Painter& p) { p.FillRect(rect); });
		PixelSet stroked = Drawn(24, 16, [&](Painter& p) { p.StrokeRect(rect); });
		// The expected ring is derived from FillRect, which ties both calls to the same rounding:
		// 2.4 to 17.6 is columns 2 to 18 for the fill and for the stroke. Shapes one or two pixels
		// wide have no interior, so their stroke equals the fill.
		EXPECT_EQ(stroked, Boundary(filled));
		// Pen size 0 is a one-pixel pen.
		EXPECT_EQ(Drawn(24, 16, [&](Painter& p) { p.SetPenSize(0); p.StrokeRect(rect); }),
			stroked);
	}
}

TEST(PainterTest, WideStrokeRectGrowsEvenlyAroundTheEdge)
{
	PixelSet drawn = Drawn(30, 30, [](Painter& p) {
		p.SetPenSize(3);
		p.StrokeRect(BRect(10, 10, 20, 20));
	});
	// A pen of 3 covers one pixel on each side of the edge line: columns 9, 10 and 11 around the
	// line at 10, and 19, 20 and 21 around the one at 20. That leaves 12 to 18 as the hole.
	PixelSet expected = RectPixels(9, 9, 21, 21);
	for (const auto& p : RectPixels(12, 12, 18, 18))
		expected.erase(p);
	EXPECT_EQ(drawn, expected);
}

TEST(PainterTest, ThinLinesJoinTheRoundedEndPoints)
{
	// The end points are rounded before the course is worked out: (0.4, 0.6) and (3.5, 1.49)
	// become (0, 1) and (4, 1), a flat line. The steep line from (2, 1) to (3, 5) steps along y,
	// and its tie x = 2.5 at y = 3 goes to the larger x.
	struct Case {
		BPoint a, b;
		PixelSet pixels;
	} cases[] = {
		// Ties (x = 1 and x = 4 lie half way) go to the larger y.
		{ BPoint(0, 0), BPoint(4, 2), { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } } },
		{ BPoint(0.4f, 0.6f), BPoint(3.5f, 1.49f), { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 },
			{ 4, 1 } } },
		{ BPoint(2, 1), BPoint(3, 5), { { 2, 1 }, { 2, 2 }, { 3, 3 }, { 3, 4 }, { 3, 5 } } },
		{ BPoint(5, 5), BPoint(5, 5), { { 5, 5 } } },
		{ BPoint(6, 2), BPoint(2, 6), { { 6, 2 }, { 5, 3 }, { 4, 4 }, { 3, 5 }, { 2, 6 } } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.a.x << ", " << c.a.y << " to " << c.b.x << ", "
			<< c.b.y);
		EXPECT_EQ(Drawn(8, 8, [&](Painter& p) { p.StrokeLine(c.a, c.b); }), c.pixels);
		// Drawing backwards must give the same pixels, so the tie rule can't depend on which end
		// comes first.
		EXPECT_EQ(Drawn(8, 8, [&](Painter& p) { p.StrokeLine(c.b, c.a); }), c.pixels);
	}
}

TEST(PainterTest, ThinLinesInEitherDirectionAreTheSameConnectedPixels)
{
	// The fixed seed makes the lines repeat from run to run, so a failure can be reproduced.
	std::mt19937 random(7);
	// The range reaches five pixels beyond the 40 x 40 canvas on each side, so clipped lines are
	// tried as well.
	std::uniform_real_distribution<float> coordinate(-5, 45);
	for (int i = 0; i < 300; i++) {
		BPoint a(coordinate(random), coordinate(random));
		BPoint b(coordinate(random), coordinate(random));
		SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << " to " << b.x << ", " << b.y);
		PixelSet forward = Drawn(40, 40, [&](Painter& p) { p.StrokeLine(a, b); });
		PixelSet backward = Drawn(40, 40, [&](Painter& p) { p.StrokeLine(b, a); });
		ASSERT_EQ(forward, backward);

		int32 ax = (int32)std::floor(a.x + 0.5), ay = (int32)std::floor(a.y + 0.5);
		int32 bx = (int32)std::floor(b.x + 0.5), by = (int32)std::floor(b.y + 0.5);
		bool wide = std::abs(bx - ax) >= std::abs(by - ay);
		// One pixel per step along the longer axis, within the buffer.
		std::set<int32> steps;
		// The insert reports false for a step that is already there, so two pixels in one column
		// of a wide line, or one row of a steep line, fail at once.
		for (const auto& p : forward)
			ASSERT_TRUE(steps.insert(wide ? p.first : p.second).second);
		auto inside = [](int32 x, int32 y) { return x >= 0 && x < 40 && y >= 0 && y < 40; };
		// The full length can be demanded only when both ends are on the canvas; otherwise part of
		// the line is cut off. From column 3 to column 10, for instance, there must be 8 steps.
		if (inside(ax, ay) && inside(bx, by)) {
			ASSERT_EQ((int32)steps.size(), wide ? std::abs(bx - ax) + 1 : std::abs(by - ay) + 1);
			ASSERT_TRUE(forward.count({ ax, ay }));
			ASSERT_TRUE(forward.count({ bx, by }));
		}
		// 8-connected: neighbours along the long axis differ by at most one across it.
		for (const auto& p : forward) {
			// A pixel without a follower on the next step keeps last true, since the end of the
			// line has nothing to connect to.
			bool next = false, last = true;
			for (const auto& q : forward) {
				int32 along = wide ? q.first - p.first : q.second - p.second;
				int32 across = wide ? q.second - p.second : q.first - p.first;
				if (along == 1) {
					next = std::abs(across) <= 1;
					last = false;
				}
			}
			ASSERT_TRUE(next || last);
		}
	}
}

TEST(PainterTest, LinesFarOutsideTheBufferKeepTheirCourse)
{
	PixelSet row = Drawn(30, 20, [](Painter& p) {
		p.StrokeLine(BPoint(-1e9f, 5), BPoint(1e9f, 5));
	});
	EXPECT_EQ(row, RectPixels(0, 5, 29, 5));

	PixelSet diagonal;
	for (int32 i = 0; i < 20; i++)
		diagonal.insert({ i, i });
	// The larger distance is far beyond the int32 range and the smaller one within it. Both must
	// give the same diagonal, so coordinates can't be cut to integers in a way that bends the
	// line.
	for (float far : { 1e6f, 1e12f }) {
		SCOPED_TRACE(far);
		EXPECT_EQ(Drawn(20, 20, [&](Painter& p) {
			p.StrokeLine(BPoint(-far, -far), BPoint(far, far));
		}), diagonal);
	}
	EXPECT_TRUE(Drawn(20, 20, [](Painter& p) {
		p.StrokeLine(BPoint(NAN, 0), BPoint(5, 5));
	}).empty());
}

TEST(PainterTest, WideLinesCoverTheRectangleAroundTheSegment)
{
	// The filled rectangle reaches half the pen less half a pixel to each side of the segment. Pen
	// 3 gives 1, so rows 4 to 6 around 5; pen 4 gives 1.5, so 3.5 to 6.5, which the pixel rule
	// turns into the four rows 4 to 7. Butt caps stop at the end points, while the square caps of
	// pen 3 add one column at each end: 4 to 12 becomes 3 to 13.
	struct Case {
		float pen;
		cap_mode cap;
		BPoint a, b;
		BRect sameAsFill;
	} cases[] = {
		{ 3, B_BUTT_CAP, BPoint(2, 5), BPoint(12, 5), BRect(2, 4, 12, 6) },
		{ 4, B_BUTT_CAP, BPoint(12, 5), BPoint(2, 5), BRect(2, 3.5f, 12, 6.5f) },
		{ 3, B_BUTT_CAP, BPoint(7, 2), BPoint(7, 15), BRect(6, 2, 8, 15) },
		{ 3, B_SQUARE_CAP, BPoint(4, 8), BPoint(12, 8), BRect(3, 7, 13, 9) },
		// No length: a square of the pen's size.
		{ 5, B_BUTT_CAP, BPoint(8, 8), BPoint(8, 8), BRect(6, 6, 10, 10) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "pen " << c.pen << " cap " << c.cap);
		PixelSet line = Drawn(20, 20, [&](Painter& p) {
			p.SetPenSize(c.pen);
			p.SetLineMode(c.cap, B_MITER_JOIN);
			p.StrokeLine(c.a, c.b);
		});
		EXPECT_EQ(line, Drawn(20, 20, [&](Painter& p) { p.FillRect(c.sameAsFill); }));
	}

	// A slanted wide line: every pixel centre well inside the band is covered, none well
	// outside, and round caps reach past the end points by half the pen.
	const float pen = 6;
	const BPoint a(5, 8), b(40, 30);
	PixelSet slanted = Drawn(48, 40, [&](Painter& p) {
		p.SetPenSize(pen);
		p.SetLineMode(B_ROUND_CAP, B_ROUND_JOIN);
		p.StrokeLine(a, b);
	});
	double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 48; x++) {
			// The projection onto the segment is 0 at a and 1 at b. Clamping it makes the distance
			// count from the nearest end for pixels beyond the ends, which describes exactly a
			// band with round caps.
			double t = ((x - a.x) * dx + (y - a.y) * dy) / (length * length);
			double tc = std::clamp(t, 0.0, 1.0);
			double distance = std::hypot(x - (a.x + tc * dx), y - (a.y + tc * dy));
			bool covered = slanted.count({ x, y }) != 0;
			// Half the pen is 3, so pixels closer than 2.25 must be covered and those farther than
			// 3.75 must not. The ones between are left unchecked, as rounding decides them.
			if (distance < pen / 2 - 0.75) {
				EXPECT_TRUE(covered) << x << ", " << y;
			} else if (distance > pen / 2 + 0.75) {
				EXPECT_FALSE(covered) << x << ", " << y;
			}
		}
	}
}

TEST(PainterTest, EllipsesStayInsideTheirRectangleAndAreSymmetric)
{
	const BRect cases[] = {
		BRect(2, 2, 22, 22), BRect(2, 2, 21, 21), BRect(1, 3, 26, 12), BRect(4, 1, 9, 24),
		BRect(3, 3, 3, 3), BRect(3, 3, 4, 4), BRect(2.3f, 1.6f, 20.4f, 9.5f),
	};
	for (BRect rect : cases) {
		SCOPED_TRACE(testing::Message() << rect.left << ", " << rect.top << ", " << rect.right
			<< ", " << rect.bottom);
		PixelSet box = Drawn(30, 30, [&](Painter& p) { p.FillRect(rect); });
		PixelSet ellipse = Drawn(30, 30, [&](Painter& p) { p.FillEllipse(rect); });
		ASSERT_FALSE(ellipse.empty());
		// The start values lie outside the 30 x 30 canvas, so the first pixel replaces all four.
		int32 minX = 99, maxX = -1, minY = 99, maxY = -1;
		for (const auto& p : ellipse) {
			EXPECT_TRUE(box.count(p));
			minX = std::min(minX, p.first);
			maxX = std::max(maxX, p.first);
			minY = std::min(minY, p.second);
			maxY = std::max(maxY, p.second);
		}
		bool integral = rect.left == std::floor(rect.left) && rect.top == std::floor(rect.top)
			&& rect.right == std::floor(rect.right) && rect.bottom == std::floor(rect.bottom);
		if (integral) {
			// It touches all four sides of what FillRect covers. (With fractional edges a
			// side may lie exactly on a row of pixel centres, which the ellipse only grazes.)
			PixelSet::const_iterator first = box.begin(), last = std::prev(box.end());
			// The set is ordered by x and then y, so the first element of the filled rectangle is
			// its left top corner and the last its right bottom one.
			EXPECT_EQ(minX, first->first);
			EXPECT_EQ(maxX, last->first);
			EXPECT_EQ(minY, first->second);
			EXPECT_EQ(maxY, last->second);
		}
		if (integral && rect.Width() == rect.Height()) {
			// Circles from whole-pixel rectangles are symmetric both ways and under
			// transposition.
			for (const auto& p : ellipse) {
				// Mirroring takes a coordinate from the sum of the edges: with 2 to 21 the sum is
				// 23, so column 2 pairs with 21. This works for even and odd widths alike.
				int32 mx = (int32)(rect.left + rect.right) - p.first;
				int32 my = (int32)(rect.top + rect.bottom) - p.second;
				EXPECT_TRUE(ellipse.count({ mx, p.second }));
				EXPECT_TRUE(ellipse.count({ p.first, my }));
				// Transposing swaps the offsets from the left top corner, not the coordinates
				// themselves, so it also holds for circles whose left and top differ.
				EXPECT_TRUE(ellipse.count({ p.second - (int32)rect.top + (int32)rect.left,
					p.first - (int32)rect.left + (int32)rect.top }));
			}
		}

		PixelSet ring = Drawn(30, 30, [&](Painter& p) { p.StrokeEllipse(rect); });
		EXPECT_EQ(ring, Boundary(ellipse));
	}

	// A round rectangle with no radius is the rectangle; with radii of half its size the
	// ellipse.
	BRect r(3, 4, 25, 17);
	PixelSet box = Drawn(30, 30, [&](Painter& p) { p.FillRect(r); });
	EXPECT_EQ(Drawn(30, 30, [&](Painter& p) { p.FillRoundRect(r, 0, 0); }), box);
	// Columns 3 to 25 are 23 pixels and rows 4 to 17 are 14, so half the size is 11.5 and 7. Both
	// edges count here too; halving right - left would give 11.
	EXPECT_EQ(Drawn(30, 30, [&](Painter& p) { p.FillRoundRect(r, 11.5f, 7); }),
		Drawn(30, 30, [&](Painter& p) { p.FillEllipse(r); }));
	PixelSet round = Drawn(30, 30, [&](Painter& p) { p.FillRoundRect(r, 4, 4); });
	// The corner pixel is cut away, while the middles of the left and top sides, beyond the reach
	// of the radius 4, still touch the rectangle.
	EXPECT_FALSE(round.count({ 3, 4 }));
	EXPECT_TRUE(round.count({ 3, 10 }));
	EXPECT_TRUE(round.count({ 14, 4 }));
	EXPECT_EQ(Drawn(30, 30, [&](Painter& p) { p.StrokeRoundRect(r, 4, 4); }), Boundary(round));
}

TEST(PainterTest, WideEllipseStrokeIsAClosedBand)
{
	BRect rect(5, 5, 35, 25);
	PixelSet band = Drawn(41, 31, [&](Painter& p) {
		p.SetPenSize(4);
		p.StrokeEllipse(rect);
	});
	// Half of pen 4 is 2. The outer ellipse grows by 2 - 0.5 and the inner one starts 2 + 0.5
	// further in, because a filled shape already reaches half a pixel past its edges. On the left
	// side that gives 3.5 and 7.5, so by the pixel rule columns 4 to 7, four in all.
	PixelSet outer = Drawn(41, 31, [&](Painter& p) { p.FillEllipse(rect.InsetByCopy(-1.5f, -1.5f)); });
	PixelSet inner = Drawn(41, 31, [&](Painter& p) { p.FillEllipse(rect.InsetByCopy(2.5f, 2.5f)); });
	PixelSet expected = outer;
	for (const auto& p : inner)
		expected.erase(p);
	EXPECT_EQ(band, expected);
	EXPECT_FALSE(band.count({ 20, 15 }));
	// Every row from top to bottom of the band has pixels on both sides of the centre.
	for (int32 y = 4; y <= 26; y++) {
		bool left = false, right = false;
		for (const auto& p : band) {
			if (p.second == y) {
				// The centre column 20 counts for both sides, because the topmost and lowest rows
				// of the band run across the centre without a hole.
				left = left || p.first <= 20;
				right = right || p.first >= 20;
			}
		}
		EXPECT_TRUE(left && right) << y;
	}
}

TEST(PainterTest, ArcsTakeTheirAnglesCounterClockwiseFromThreeOClock)
{
	// Centre (12, 12) on a pixel, so the quadrants split exactly along its row and column.
	BRect rect(2, 2, 22, 22);
	PixelSet ellipse = Drawn(26, 26, [&](Painter& p) { p.FillEllipse(rect); });
	PixelSet ring = Drawn(26, 26, [&](Painter& p) { p.StrokeEllipse(rect); });
	// Cuts a quarter out of a full shape, to be compared with an arc. The centre row and column
	// belong to both quarters that meet there, since an arc includes the pixels on its end angles.
	// Up means smaller y.
	auto quadrant = [](const PixelSet& shape, bool right, bool up) {
		PixelSet part;
		for (const auto& p : shape) {
			if ((right ? p.first >= 12 : p.first <= 12) && (up ? p.second <= 12 : p.second >= 12))
				part.insert(p);
		}
		return part;
	};
	// A negative span runs clockwise, so 90 with -90 covers the same quarter as 0 with 90. Start
	// angles wrap around: -270 and 450 are both 90.
	struct Case {
		float start, span;
		bool right, up;
	} cases[] = {
		{ 0, 90, true, true },
		{ 90, -90, true, true },
		{ 90, 90, false, true },
		{ -270, 90, false, true },
		{ 450, 90, false, true },
		{ 180, 90, false, false },
		{ 270, 90, true, false },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.start << " + " << c.span);
		EXPECT_EQ(Drawn(26, 26, [&](Painter& p) { p.FillArc(rect, c.start, c.span); }),
			quadrant(ellipse, c.right, c.up));
		EXPECT_EQ(Drawn(26, 26, [&](Painter& p) { p.StrokeArc(rect, c.start, c.span); }),
			quadrant(ring, c.right, c.up));
	}
	// A span of 360 or more in either direction gives the whole shape, wherever it starts. A NaN
	// angle draws nothing.
	EXPECT_EQ(Drawn(26, 26, [&](Painter& p) { p.FillArc(rect, 30, 360); }), ellipse);
	EXPECT_EQ(Drawn(26, 26, [&](Painter& p) { p.StrokeArc(rect, 0, -400); }), ring);
	EXPECT_TRUE(Drawn(26, 26, [&](Painter& p) { p.FillArc(rect, NAN, 90); }).empty());
}

TEST(PainterTest, FilledPolygonsCoverTheirOutline)
{
	const BPoint a(3, 2), b(27, 9), c(8, 24);
	PixelSet filled = Drawn(30, 30, [&](Painter& p) { p.FillTriangle(a, b, c); });
	PixelSet outline = Drawn(30, 30, [&](Painter& p) { p.StrokeTriangle(a, b, c); });
	for (const auto& p : outline)
		EXPECT_TRUE(filled.count(p)) << p.first << ", " << p.second;
	// The first point is close to the triangle's centre of gravity, about (12.7, 11.7). The second
	// is inside its bounding box but beyond the edge from b to c, so filling the box would be
	// caught.
	EXPECT_TRUE(filled.count({ 12, 11 }));
	EXPECT_FALSE(filled.count({ 25, 20 }));
	EXPECT_EQ(outline, Boundary(filled));

	// A very thin triangle still shows as a connected line.
	PixelSet sliver = Drawn(30, 30, [](Painter& p) {
		// The last two corners both round to (28, 20), leaving hardly any area, and most pixel
		// centres fall outside. Fill must therefore include the outline pixels and match the
		// stroke exactly.
		p.FillTriangle(BPoint(1, 1), BPoint(28, 20), BPoint(28.3f, 20.2f));
	});
	EXPECT_EQ(sliver, Drawn(30, 30, [](Painter& p) {
		p.StrokeTriangle(BPoint(1, 1), BPoint(28, 20), BPoint(28.3f, 20.2f));
	}));

	// A concave "C" leaves its notch free; a pentagram's centre is filled (non-zero winding).
	const BPoint cShape[] = { BPoint(2, 2), BPoint(20, 2), BPoint(20, 8), BPoint(8, 8),
		BPoint(8, 16), BPoint(20, 16), BPoint(20, 22), BPoint(2, 22) };
	PixelSet c2 = Drawn(30, 30, [&](Painter& p) { p.FillPolygon(cShape, 8); });
	EXPECT_TRUE(c2.count({ 5, 12 }));
	EXPECT_FALSE(c2.count({ 14, 12 }));
	EXPECT_TRUE(c2.count({ 14, 5 }));
	BPoint star[5];
	for (int i = 0; i < 5; i++) {
		// Steps of 144 degrees visit every second corner, so the edges cross and wind twice around
		// the centre. An even-odd rule would leave (15, 15) empty. The sine is subtracted because
		// y grows downwards.
		double angle = M_PI / 2 + i * 4 * M_PI / 5;
		star[i] = BPoint(15 + 13 * std::cos(angle), 15 - 13 * std::sin(angle));
	}
	EXPECT_TRUE(Drawn(30, 30, [&](Painter& p) { p.FillPolygon(star, 5); }).count({ 15, 15 }));

	// Two points enclose no area and one point makes no edge, so neither draws anything. A null
	// array draws nothing whatever count is passed.
	EXPECT_TRUE(Drawn(30, 30, [&](Painter& p) { p.FillPolygon(cShape, 2); }).empty());
	EXPECT_TRUE(Drawn(30, 30, [&](Painter& p) { p.StrokePolygon(cShape, 1); }).empty());
	EXPECT_TRUE(Drawn(30, 30, [&](Painter& p) { p.FillPolygon(nullptr, 5); }).empty());
}

// Pieces of one call that overlap (the corners of a polygon's edges) are painted once, so
// inverting or translucent strokes stay even.
TEST(PainterTest, EachCallPaintsAPixelOnce)
{
	Canvas inverted(30, 30, kWhite);
	inverted.Painter().SetDrawingMode(B_OP_INVERT);
	inverted.Painter().StrokeTriangle(BPoint(2, 2), BPoint(25, 4), BPoint(10, 27));
	// The corners belong to two edges each. Inverting them twice would turn them white again.
	EXPECT_TRUE(inverted.Is(2, 2, kBlack));
	EXPECT_TRUE(inverted.Is(25, 4, kBlack));
	EXPECT_TRUE(inverted.Is(10, 27, kBlack));

	Canvas translucent(40, 40, kWhite);
	Painter& painter = translucent.Painter();
	painter.SetDrawingMode(B_OP_ALPHA);
	painter.SetHighColor(make_color(0, 0, 0, 128));
	painter.SetPenSize(5);
	const BPoint zigzag[] = { BPoint(4, 4), BPoint(35, 8), BPoint(6, 20), BPoint(34, 34) };
	painter.StrokePolygon(zigzag, 4, false);
	std::set<uint8> shades;
	for (int32 y = 0; y < 40; y++)
		for (int32 x = 0; x < 40; x++)
			if (!translucent.Is(x, y, kWhite))
				shades.insert(translucent.At(x, y).red);
	// One pass of black at alpha 128 leaves 127 of the white. A second pass over the same pixel
	// would leave about 63, so a single shade proves that the joints were not painted twice.
	EXPECT_EQ(shades, std::set<uint8>({ 127 }));
}

TEST(PainterTest, ClippingAndOriginPlaceEveryShape)
{
	// Two bands of columns, 0 to 9 and 20 to 29, with a gap between them that each of the three
	// shapes has to cross.
	BRegion clip(BRect(0, 0, 9, 29));
	clip.Include(BRect(20, 0, 29, 29));
	PixelSet drawn = Drawn(30, 30, [&](Painter& p) {
		p.SetClipping(&clip);
		p.SetOrigin(BPoint(5, 5));
		p.FillRect(BRect(0, 0, 19, 9));
		p.FillEllipse(BRect(0, 12, 19, 20));
		p.StrokeLine(BPoint(-5, 24), BPoint(30, 24));
	});
	for (const auto& p : drawn)
		EXPECT_TRUE(clip.Contains(p.first, p.second)) << p.first << ", " << p.second;
	EXPECT_TRUE(drawn.count({ 5, 5 }));
	// The rectangle moves to columns 5 to 24 and rows 5 to 14, so its last pixel lies in the
	// second band. The line moves to row 29 and starts at column 0. The clip itself stays put:
	// moved by 5 it would begin at column 5 and lose (0, 29).
	EXPECT_TRUE(drawn.count({ 24, 14 }));
	EXPECT_FALSE(drawn.count({ 4, 5 }));
	EXPECT_TRUE(drawn.count({ 0, 29 }));

	// FillRegion: the region in view coordinates, moved by the origin.
	BRegion region(BRect(0, 0, 2, 2));
	region.Include(BRect(5, 5, 6, 6));
	PixelSet filled = Drawn(20, 20, [&](Painter& p) {
		p.SetOrigin(BPoint(3, 4));
		p.FillRegion(region);
	});
	// The origin (3, 4) takes the first rectangle to columns 3 to 5 and rows 4 to 6, and the
	// second to columns 8 and 9 and rows 9 and 10.
	PixelSet expected = RectPixels(3, 4, 5, 6);
	for (const auto& p : RectPixels(8, 9, 9, 10))
		expected.insert(p);
	EXPECT_EQ(filled, expected);

	// An empty clipping region draws nothing.
	BRegion none;
	// A region without rectangles is not the same as no clipping: the painters above that never
	// set a region draw up to the canvas edges.
	EXPECT_TRUE(Drawn(20, 20, [&](Painter& p) {
		p.SetClipping(&none);
		p.FillRect(BRect(0, 0, 19, 19));
		p.FillEllipse(BRect(0, 0, 19, 19));
	}).empty());
}

TEST(PainterTest, AnEmptyTargetDrawsNothing)
{
	// Without a target, drawing calls must return without touching memory, and the clipping region
	// is empty.
	Painter painter;
	painter.FillRect(BRect(0, 0, 10, 10));
	painter.StrokeLine(BPoint(0, 0), BPoint(100, 100));
	painter.FillEllipse(BRect(0, 0, 10, 10));
	EXPECT_EQ(painter.Clipping().CountRects(), 0);

	// An image whose pixels are fewer than its rows claim.
	BPrivate::PixelImage tooShortRows;
	// Width and height claim four pixels while the vector holds one. The painter has to treat such
	// an image as empty, since filling the row would write past the end of the vector.
	tooShortRows.width = 4;
	tooShortRows.height = 1;
	tooShortRows.pixels.assign(1, 0);
	painter.SetTarget(&tooShortRows);
	painter.FillRect(BRect(0, 0, 3, 0));
	EXPECT_EQ(tooShortRows.pixels[0], 0u);
	EXPECT_EQ(painter.Clipping().CountRects(), 0);
}

TEST(PainterTest, OutOfRangeValuesDrawSanely)
{
	// A pen wider than the world still ends half a pixel past the end points.
	EXPECT_EQ(Drawn(20, 20, [](Painter& p) {
		// The pen covers all twenty rows, but the butt caps still limit the line to columns 3 to
		// 10. A NaN pen falls back to one pixel.
		p.SetPenSize(1e30f);
		p.StrokeLine(BPoint(3, 5), BPoint(10, 5));
	}), RectPixels(3, 0, 10, 19));
	EXPECT_EQ(Drawn(20, 20, [](Painter& p) {
		p.SetPenSize(NAN);
		p.StrokeLine(BPoint(3, 5), BPoint(10, 5));
	}), RectPixels(3, 5, 10, 5));

	BRect r(2, 2, 17, 12);
	PixelSet box = Drawn(20, 20, [&](Painter& p) { p.FillRect(r); });
	PixelSet ellipse = Drawn(20, 20, [&](Painter& p) { p.FillEllipse(r); });
	// A NaN or negative radius means square corners, even if the other radius is usable. Radii
	// that are too large are limited to half the size, which gives the ellipse.
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillRoundRect(r, NAN, NAN); }), box);
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillRoundRect(r, -3, 4); }), box);
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillRoundRect(r, 1e30f, 1e30f); }), ellipse);
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillArc(r, 1e30f, 1e30f); }), ellipse);

	BRect world(-1e30f, -1e30f, 1e30f, 1e30f);
	// The canvas is a tiny spot in the middle of the huge shape, so all 20 x 20 = 400 pixels are
	// filled. The outline of the ellipse passes far outside and leaves nothing to stroke.
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillEllipse(world); }).size(), 400u);
	EXPECT_TRUE(Drawn(20, 20, [&](Painter& p) { p.StrokeEllipse(world); }).empty());
	EXPECT_EQ(Drawn(20, 20, [&](Painter& p) { p.FillRoundRect(world, 5, 5); }).size(), 400u);
}
