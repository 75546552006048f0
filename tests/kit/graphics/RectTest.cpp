/*
 * Exercises BRect on float coordinates whose edges belong to the rectangle: intersection and
 * union, validity, containment, moving and insetting. The tests share no state, and each compares
 * results computed from a few literal rectangles. Edges that merely touch, inverted rectangles and
 * NaN get the closest attention, because they decide whether an overlap exists.
 */
#include <Rect.h>

#include <gtest/gtest.h>

#include <cmath>

// The operations the box grids and split panes rely on, with the edge cases that decide
// whether neighbouring boxes meet.

TEST(RectTest, IntersectionAndUnion)
{
	struct Case {
		BRect a, b;
		BRect intersection;
		bool intersects;
		BRect unionRect;
	} cases[] = {
		// Overlapping.
		{ BRect(0, 0, 10, 10), BRect(5, 5, 20, 20), BRect(5, 5, 10, 10), true,
			BRect(0, 0, 20, 20) },
		// Sharing only an edge line: inclusive edges make that an intersection.
		{ BRect(0, 0, 99.667f, 30), BRect(99.667f, 30, 199.333f, 60),
			BRect(99.667f, 30, 99.667f, 30), true, BRect(0, 0, 199.333f, 60) },
		// Apart.
		{ BRect(0, 0, 10, 10), BRect(11, 0, 20, 10), BRect(11, 0, 10, 10), false,
			BRect(0, 0, 20, 10) },
		// Containment.
		{ BRect(0, 0, 100, 100), BRect(10, 10, 20, 20), BRect(10, 10, 20, 20), true,
			BRect(0, 0, 100, 100) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.a.left << "," << c.a.top << " & " << c.b.left);
		EXPECT_EQ(c.a & c.b, c.intersection);
		EXPECT_EQ(c.b & c.a, c.intersection);
		EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
		EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
		// The two boxes lying apart give left = max(0, 11) = 11 and right = min(10, 20) = 10, so
		// the intersection comes out inverted and its validity alone tells that nothing is shared.
		EXPECT_EQ((c.a & c.b).IsValid(), c.intersects);
		EXPECT_EQ(c.a | c.b, c.unionRect);
	}
}

TEST(RectTest, InvalidRectanglesIntersectNothing)
{
	BRect none;
	EXPECT_FALSE(none.IsValid());
	EXPECT_EQ(none, BRect(0, 0, -1, -1));
	// Comparing opposite edges alone would find an overlap here, since 0 <= 10 and -10 <= -1, so
	// validity has to count too.
	EXPECT_FALSE(none.Intersects(BRect(-10, -10, 10, 10)));
	EXPECT_FALSE(BRect(-10, -10, 10, 10).Intersects(none));

	BRect nan(0, 0, NAN, 10);
	EXPECT_FALSE(nan.IsValid());
	EXPECT_FALSE(nan.Intersects(BRect(0, 0, 10, 10)));
}

TEST(RectTest, ContainsCountsEdges)
{
	BRect r(10, 20, 30, 40);
	EXPECT_TRUE(r.Contains(BPoint(10, 20)));
	EXPECT_TRUE(r.Contains(BPoint(30, 40)));
	EXPECT_FALSE(r.Contains(BPoint(30.01f, 40)));
	EXPECT_FALSE(r.Contains(BPoint(9.99f, 30)));
	EXPECT_TRUE(r.Contains(BRect(10, 20, 30, 40)));
	EXPECT_TRUE(r.Contains(BRect(15, 25, 20, 30)));
	EXPECT_FALSE(r.Contains(BRect(15, 25, 31, 30)));
}

TEST(RectTest, MovingAndInsetting)
{
	BRect r(10, 20, 30, 60);
	// Width is right minus left, not a pixel count, so a rectangle of one point has width 0 and is
	// still valid.
	EXPECT_EQ(r.Width(), 20);
	EXPECT_EQ(r.Height(), 40);
	EXPECT_EQ(BRect(0, 0, 0, 0).Width(), 0);

	EXPECT_EQ(r.OffsetToCopy(0, 0), BRect(0, 0, 20, 40));
	EXPECT_EQ(r.OffsetByCopy(-5, 5), BRect(5, 25, 25, 65));
	EXPECT_EQ(r.InsetByCopy(5, 10), BRect(15, 30, 25, 50));
	// Negative insets grow, as the drag image's box does.
	EXPECT_EQ(r.InsetByCopy(-5, -5), BRect(5, 15, 35, 65));
	EXPECT_EQ(r.LeftTop(), BPoint(10, 20));
	EXPECT_EQ(r.RightBottom(), BPoint(30, 60));

	BRect moved = r;
	// Both calls change the rectangle itself and chain: the inset gives (11, 21, 29, 59), then the
	// offset gives (12, 21, 30, 59).
	moved.InsetBySelf(1, 1).OffsetBySelf(1, 0);
	EXPECT_EQ(moved, BRect(12, 21, 30, 59));

	BPoint p(100, -5);
	// Each axis is clamped on its own: x drops from 100 to the right edge 30, y rises from -5 to
	// the top edge 20.
	p.ConstrainTo(r);
	EXPECT_EQ(p, BPoint(30, 20));
}
