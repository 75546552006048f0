// The tooltip helper's pointer rules, poll by poll, and where the bubble goes on the screen.

#include <BubbleWatch.h>

#include <gtest/gtest.h>

namespace {

const BPoint kRest(300, 200);

// Polls at the same point until the watch asks for a look-up; how many resting polls that took
// (the poll that brought the pointer there does not count), or -1 after `most` polls.
int32
PollsUntilLookUp(BubbleWatch& watch, BPoint point, int32 most = 100)
{
	for (int32 polls = 1; polls <= most; polls++) {
		if (watch.Poll(point, 0) == BubbleWatch::LOOK_UP)
			return polls;
	}
	return -1;
}

// A watch with a bubble shown at kRest for a text of that length.
BubbleWatch
Showing(int32 textLength)
{
	BubbleWatch watch;
	watch.Poll(kRest, 0);
	EXPECT_EQ(PollsUntilLookUp(watch, kRest), 7);
	watch.Shown(kRest, textLength);
	return watch;
}

}	// namespace


TEST(BubbleWatchTest, LooksUpOnTheSeventhRestingPollNotTheSixth)
{
	BubbleWatch watch;
	EXPECT_EQ(watch.Poll(BPoint(10, 10), 0), BubbleWatch::STAY);
	EXPECT_EQ(watch.Poll(kRest, 0), BubbleWatch::STAY) << "the pointer arrives";
	for (int32 poll = 1; poll <= 6; poll++)
		EXPECT_EQ(watch.Poll(kRest, 0), BubbleWatch::STAY) << "resting poll " << poll;
	EXPECT_EQ(watch.Poll(kRest, 0), BubbleWatch::LOOK_UP) << "resting poll 7";

	// Nothing found there: the count starts again.
	EXPECT_EQ(PollsUntilLookUp(watch, kRest), 7);
	EXPECT_TRUE(watch.IsWatching());
}


TEST(BubbleWatchTest, AMoveOrAButtonStartsTheRestAgain)
{
	struct Case {
		const char* what;
		BPoint interruption;
		uint32 buttons;
	};
	const Case cases[] = {
		{ "a move by one pixel", BPoint(kRest.x + 1, kRest.y), 0 },
		{ "a move by a fraction", BPoint(kRest.x, kRest.y + 0.5f), 0 },
		{ "a button at the same point", kRest, 1 },
		{ "the secondary button", kRest, 2 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BubbleWatch watch;
		watch.Poll(kRest, 0);
		for (int32 poll = 0; poll < 6; poll++)
			watch.Poll(kRest, 0);
		EXPECT_EQ(watch.Poll(c.interruption, c.buttons), BubbleWatch::STAY);
		// The interrupting poll's point is where the pointer rests from now on.
		EXPECT_EQ(PollsUntilLookUp(watch, kRest), c.interruption == kRest ? 7 : 8);
	}
}


TEST(BubbleWatchTest, HidesOnAMoveAButtonOrWhenTheTimeIsUp)
{
	struct Case {
		const char* what;
		int32 textLength;
		BPoint point;
		uint32 buttons;
		// The showing poll that hides the bubble.
		int32 hiddenAt;
	};
	const Case cases[] = {
		{ "5 bytes stay 20 polls, 2 seconds", 5, kRest, 0, 20 },
		{ "20 bytes stay 20 polls", 20, kRest, 0, 20 },
		{ "45 bytes stay 45 polls, 4.5 seconds", 45, kRest, 0, 45 },
		{ "a move by one pixel", 45, BPoint(kRest.x, kRest.y - 1), 0, 1 },
		{ "a button", 45, kRest, 1, 1 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BubbleWatch watch = Showing(c.textLength);
		EXPECT_TRUE(watch.IsShowing());
		int32 hiddenAt = -1;
		for (int32 poll = 1; poll <= 100 && hiddenAt < 0; poll++) {
			if (watch.Poll(c.point, c.buttons) == BubbleWatch::HIDE)
				hiddenAt = poll;
		}
		EXPECT_EQ(hiddenAt, c.hiddenAt);
		EXPECT_FALSE(watch.IsShowing());
	}
}


TEST(BubbleWatchTest, ComesBackOnlyAfterThePointerMoved)
{
	BubbleWatch watch = Showing(5);
	for (int32 poll = 0; poll < 20; poll++)
		watch.Poll(kRest, 0);
	ASSERT_FALSE(watch.IsShowing());

	// Resting on, buttons or not, never asks again.
	for (int32 poll = 0; poll < 50; poll++)
		EXPECT_EQ(watch.Poll(kRest, poll % 7 == 0 ? 1 : 0), BubbleWatch::STAY);
	EXPECT_FALSE(watch.IsWatching());

	// After a move the pointer may rest again, even back at the old point.
	EXPECT_EQ(watch.Poll(BPoint(kRest.x + 1, kRest.y), 0), BubbleWatch::STAY);
	EXPECT_TRUE(watch.IsWatching());
	watch.Poll(kRest, 0);
	EXPECT_EQ(PollsUntilLookUp(watch, kRest), 7);
}


TEST(BubbleWatchTest, ABubbleHiddenByAMoveLetsTheNextRestShowAgain)
{
	BubbleWatch watch = Showing(5);
	BPoint moved(kRest.x + 3, kRest.y);
	EXPECT_EQ(watch.Poll(moved, 0), BubbleWatch::HIDE);
	EXPECT_EQ(PollsUntilLookUp(watch, moved), 8) << "one poll to leave the shown point";
}


// The bubble's window (width and height as in BRect) goes 20 pixels below the pointer; above it
// when its bottom would pass the screen's bottom - 3 (its bottom then 4 pixels above the
// pointer); pushed left to end at the screen's right edge.
TEST(BubbleWatchTest, PlacesTheBubbleBesideThePointerWithinTheScreen)
{
	const BRect screen(0, 0, 1023, 767);
	struct Case {
		const char* what;
		BPoint pointer;
		float width;
		float height;
		BPoint expected;
	};
	const Case cases[] = {
		{ "below the pointer", BPoint(300, 200), 80, 18, BPoint(300, 220) },
		{ "just fits above the bottom", BPoint(300, 726), 80, 18, BPoint(300, 746) },
		{ "one pixel too low: above", BPoint(300, 727), 80, 18, BPoint(300, 705) },
		{ "at the bottom edge", BPoint(300, 767), 80, 18, BPoint(300, 745) },
		{ "just fits the right edge", BPoint(943, 200), 80, 18, BPoint(943, 220) },
		{ "past the right edge", BPoint(1000, 200), 80, 18, BPoint(943, 220) },
		{ "the bottom right corner", BPoint(1020, 760), 80, 18, BPoint(943, 738) },
		{ "left and top are not tested", BPoint(-50, -50), 80, 18, BPoint(-50, -30) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BPoint where = BubbleWatch::Placement(c.pointer, c.width, c.height, screen);
		EXPECT_EQ(where.x, c.expected.x);
		EXPECT_EQ(where.y, c.expected.y);
		if (c.expected.y < c.pointer.y) {
			EXPECT_EQ(where.y + c.height, c.pointer.y - 4) << "bottom 4 pixels above";
		}
	}
}
