/*
 * Checks how BRegion turns float rectangles and points into whole pixels, and that its set
 * operations, copies and offsets keep exactly the right pixels. Small tables pin down the rounding
 * at half pixels, while a long random run compares a region with a grid of booleans after every
 * step. The remaining tests cover copying, coordinates near the integer limits, null regions and
 * indices out of range.
 */
#include <Region.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace {

bool
SameRect(const clipping_rect& a, const clipping_rect& b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}

TEST(RegionTest, RectanglesEnterByThePixelRule)
{
	// Columns floor(left + 0.5) ... floor(right + 0.5), rows likewise.
	struct Case {
		BRect rect;
		// Inclusive pixel edges. Halves round upward, also below zero: 1.49 gives 1 and 1.5 gives
		// 2, while -0.5 gives 0 and -0.51 gives -1.
		clipping_rect pixels;
	} cases[] = {
		{ BRect(0, 0, 9, 9), { 0, 0, 9, 9 } },
		{ BRect(0.4f, 0, 9.6f, 9), { 0, 0, 10, 9 } },
		{ BRect(0.5f, 0.5f, 1.49f, 1.5f), { 1, 1, 1, 2 } },
		{ BRect(-0.5f, -0.51f, -0.5f, 0.49f), { 0, -1, 0, 0 } },
		{ BRect(99.667f, 30, 199.333f, 60), { 100, 30, 199, 60 } },
		{ BRect(0, 0, 99.667f, 30), { 0, 0, 100, 30 } },
		// A valid rectangle narrower than a pixel still covers the pixel it falls on.
		{ BRect(3.2f, 3.2f, 3.3f, 3.3f), { 3, 3, 3, 3 } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.rect.left << ", " << c.rect.top << ", "
			<< c.rect.right << ", " << c.rect.bottom);
		BRegion region(c.rect);
		EXPECT_EQ(region.CountRects(), 1);
		EXPECT_TRUE(SameRect(region.FrameInt(), c.pixels));
		// What comes out maps back onto the same pixels.
		EXPECT_EQ(BRegion(region.Frame()), region);
	}

	// Validity must be judged before rounding: a right edge of -0.3 would round to column 0 and
	// turn the inverted rectangle into a column of pixels.
	for (BRect empty : { BRect(), BRect(0, 0, -0.3f, 5), BRect(0, 0, NAN, 5),
			BRect(NAN, NAN, NAN, NAN) }) {
		BRegion region(empty);
		EXPECT_EQ(region.CountRects(), 0);
		EXPECT_FALSE(region.Frame().IsValid());
	}
}

TEST(RegionTest, BoxesSharingAnEdgeLineMeetOnIt)
{
	BRegion region;
	region.Include(BRect(0, 30, 99.667f, 60));
	region.Include(BRect(99.667f, 30, 199.333f, 60));
	// The edge 99.667 rounds to 100 for both boxes, so they cover columns 0 to 100 and 100 to 199.
	// The region must merge them into one rectangle, without a seam or a duplicate column.
	EXPECT_EQ(region.CountRects(), 1);
	EXPECT_TRUE(SameRect(region.FrameInt(), clipping_rect { 0, 30, 199, 60 }));

	BRegion left(BRect(0, 30, 99.667f, 60));
	BRegion right(BRect(99.667f, 30, 199.333f, 60));
	BRegion both(left);
	both.IntersectWith(&right);
	// The shared line is the one column both boxes cover.
	EXPECT_TRUE(SameRect(both.FrameInt(), clipping_rect { 100, 30, 100, 60 }));
}

TEST(RegionTest, PointsFallOnTheNearestPixel)
{
	BRegion region(clipping_rect { 0, 0, 0, 0 });
	struct Case {
		BPoint point;
		bool inside;
	} cases[] = {
		{ BPoint(0, 0), true },
		{ BPoint(0.49f, -0.5f), true },
		{ BPoint(-0.5f, 0.49f), true },
		{ BPoint(0.5f, 0), false },
		{ BPoint(-0.51f, 0), false },
		{ BPoint(NAN, 0), false },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
		EXPECT_EQ(region.Contains(c.point), c.inside);
	}
	// A right edge of -0.4 rounds to column 0 and reaches the pixel, while -0.6 rounds to -1 and
	// stops just short of it.
	EXPECT_TRUE(region.Intersects(BRect(-3, -3, -0.4f, -0.4f)));
	EXPECT_FALSE(region.Intersects(BRect(-3, -3, -0.6f, 3)));
	EXPECT_FALSE(region.Intersects(BRect()));
}

// Random sequences of every operation, checked pixel by pixel against a plain grid that
// applies the pixel rule itself.
TEST(RegionTest, OperationsAgreeWithAPixelGrid)
{
	// Random coordinates lie between -4 and 44, so the grid leaves two pixels of margin on each
	// side, where stray pixels would show up.
	const int kMin = -6, kMax = 46, kSize = kMax - kMin + 1;
	typedef std::vector<bool> Grid;
	// Row by row index, shifted so that negative coordinates fit: (-6, -6) is 0 and (46, 46) is 52
	// * 53 + 52 = 2808, the last element.
	auto at = [&](int x, int y) { return (size_t)(y - kMin) * kSize + (x - kMin); };
	auto cover = [&](BRect r) {
		Grid grid((size_t)kSize * kSize);
		if (!r.IsValid())
			return grid;
		for (int y = (int)std::floor(r.top + 0.5); y <= (int)std::floor(r.bottom + 0.5); y++)
			for (int x = (int)std::floor(r.left + 0.5); x <= (int)std::floor(r.right + 0.5);
					x++)
				grid[at(x, y)] = true;
		return grid;
	};

	// The fixed seed repeats the same sequence on each run with the same library, so the step
	// number in a failure message can be reproduced.
	std::mt19937 random(20240521);
	std::uniform_real_distribution<float> coordinate(-4, 44);
	auto randomRect = [&]() {
		float a = coordinate(random), b = coordinate(random);
		float c = coordinate(random), d = coordinate(random);
		// Now and then an invalid one.
		if (random() % 10 == 0)
			return BRect(std::max(a, b), c, std::min(a, b) - 1, d);
		return BRect(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
	};

	// Region and model both start empty and are never reset, so later steps work on the shape that
	// all earlier ones left behind.
	BRegion region;
	Grid model((size_t)kSize * kSize);
	for (int step = 0; step < 400; step++) {
		BRect rect = randomRect();
		Grid other = cover(rect);
		BRegion otherRegion(rect);
		bool single = random() % 2 == 0;
		if (!single) {
			// A region of two rectangles for the region forms.
			BRect second = randomRect();
			otherRegion.Include(second);
			Grid more = cover(second);
			for (size_t i = 0; i < other.size(); i++)
				other[i] = other[i] || more[i];
		}
		int operation = random() % 7;
		SCOPED_TRACE(testing::Message() << "step " << step << " operation " << operation);
		// Operations 4 to 6 are the same set operations as 0 to 2, so they share the model's
		// cases; only the BRegion overload called below differs.
		for (size_t i = 0; i < model.size(); i++) {
			switch (operation) {
				case 0: case 4: model[i] = model[i] || other[i]; break;
				case 1: case 5: model[i] = model[i] && !other[i]; break;
				case 2: case 6: model[i] = model[i] && other[i]; break;
				case 3: model[i] = model[i] != other[i]; break;
			}
		}
		// Handles 0 to 3; the chain after it handles 4 to 6. There the rectangle form is used only
		// if single is set, because rect alone would miss the second rectangle already merged into
		// the model.
		switch (operation) {
			case 0: region.Include(&otherRegion); break;
			case 1: region.Exclude(&otherRegion); break;
			case 2: region.IntersectWith(&otherRegion); break;
			case 3: region.ExclusiveInclude(&otherRegion); break;
		}
		// The rectangle forms, when the other side is one rectangle.
		if (operation == 4)
			single ? region.Include(rect) : region.Include(&otherRegion);
		else if (operation == 5)
			single ? region.Exclude(rect) : region.Exclude(&otherRegion);
		else if (operation == 6)
			single ? region.IntersectWith(rect) : region.IntersectWith(&otherRegion);

		int64 modelCount = 0;
		for (int y = kMin; y <= kMax; y++) {
			for (int x = kMin; x <= kMax; x++) {
				modelCount += model[at(x, y)];
				// Stops the test at the first wrong pixel, as each later step builds on this
				// result and would only repeat the error.
				ASSERT_EQ(region.Contains(x, y), (bool)model[at(x, y)]) << x << ", " << y;
			}
		}
		// The rectangles do not overlap: their areas add up to the pixel count.
		int64 area = 0;
		for (int32 i = 0; i < region.CountRects(); i++) {
			clipping_rect r = region.RectAtInt(i);
			// Edges are inclusive, hence the + 1. With the pixels already matched, a larger sum
			// means overlapping rectangles or pixels outside the grid.
			area += (int64)(r.right - r.left + 1) * (r.bottom - r.top + 1);
		}
		ASSERT_EQ(area, modelCount);
		ASSERT_EQ(region.CountRects() == 0, !region.Frame().IsValid());
	}
}

TEST(RegionTest, CopiesAreIndependent)
{
	BRegion original(BRect(0, 0, 9, 9));
	BRegion copy(original);
	copy.Exclude(BRect(0, 0, 4, 9));
	EXPECT_TRUE(original.Contains(0, 0));
	EXPECT_FALSE(copy.Contains(0, 0));
	EXPECT_NE(copy, original);

	BRegion assigned;
	assigned = copy;
	EXPECT_EQ(assigned, copy);
	// Assigning a region to itself through a reference must leave its contents intact.
	BRegion& alias = assigned;
	assigned = alias;
	EXPECT_EQ(assigned, copy);
	copy.MakeEmpty();
	EXPECT_EQ(copy.CountRects(), 0);
	// The copy was emptied after the assignment, so this pixel survives only if the two regions do
	// not share their rectangles.
	EXPECT_TRUE(assigned.Contains(5, 5));
}

TEST(RegionTest, OffsetRoundsAndNeverWraps)
{
	BRegion region(clipping_rect { 0, 0, 9, 9 });
	// Offsets round like coordinates, so 0.5 moves by 1 and -0.5 by 0.
	region.OffsetBy(BPoint(0.5f, -0.5f));
	EXPECT_TRUE(SameRect(region.FrameInt(), clipping_rect { 1, 0, 10, 9 }));
	region.OffsetBy(-1, 5);
	EXPECT_TRUE(SameRect(region.FrameInt(), clipping_rect { 0, 5, 9, 14 }));

	// Pushed past the coordinate limit, pixels fall off instead of reappearing elsewhere.
	region.OffsetBy(INT32_MAX, 0);
	// Had column 0 survived at INT32_MAX, this step would bring it back to -1, inside the box
	// tested below. Nothing may be left after the first push.
	region.OffsetBy(INT32_MIN, 0);
	EXPECT_FALSE(region.Contains(0, 5));
	EXPECT_FALSE(region.Intersects(clipping_rect { -1000, -1000, 1000, 1000 }));
}

TEST(RegionTest, EdgeInputsAreHarmless)
{
	BRegion region(BRect(0, 0, 9, 9));
	EXPECT_FALSE(region.RectAt(1).IsValid());
	EXPECT_FALSE(region.RectAt(-1).IsValid());
	// A null region acts as an empty one: adding, removing or toggling it changes nothing, whereas
	// intersecting with it below leaves nothing.
	region.Include((const BRegion*)nullptr);
	region.Exclude((const BRegion*)nullptr);
	region.ExclusiveInclude(nullptr);
	EXPECT_EQ(region, BRegion(BRect(0, 0, 9, 9)));
	region.IntersectWith((const BRegion*)nullptr);
	EXPECT_EQ(region.CountRects(), 0);

	// Coordinates far outside any buffer are clamped, not overflowed.
	BRegion huge(BRect(-1e30f, -1e30f, 1e30f, 1e30f));
	EXPECT_TRUE(huge.Contains(0, 0));
	EXPECT_TRUE(huge.Contains(100000000, -100000000));
	// Moving a region that already spans the clamped range must not overflow its right and bottom
	// edges, which would invert it and lose the origin.
	huge.OffsetBy(1000, 1000);
	EXPECT_TRUE(huge.Contains(0, 0));
}
