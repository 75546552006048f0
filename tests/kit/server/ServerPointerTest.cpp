// Pointer input on the headless backend: click counting, capture, transit, activation and
// raising, modal and floating feels, B_AVOID_FOCUS and the wheel.

#include "ServerFixture.h"

#include <Keys.h>
#include <OS.h>

using namespace servertest;

namespace {

// Feeds pointer, wheel and key input to the headless backend and checks which window receives it
// and what the messages say. A test opens its windows through the fixture, drives the input
// through headless, calls Sync, and then compares the server's state and the messages recorded by
// the windows' clients with what it expects. Sync stands between input and reads so that a check
// does not run ahead of delivery. Two helpers condense the recordings: one gives the click count
// of the newest press, or -1 if there is no press or no count, the other the transit codes in
// order of arrival.
int32
LastClicks(const RecordingClient* client)
{
	std::vector<BMessage> downs = client->Messages(B_MOUSE_DOWN);
	return downs.empty() ? -1 : downs.back().GetInt32("clicks", -1);
}


// A move without a transit field shows up as -1 instead of being skipped, so comparing the whole
// list also catches a missing field or an extra move.
std::vector<int32>
Transits(const RecordingClient* client)
{
	std::vector<int32> transits;
	for (const BMessage& moved : client->Messages(B_MOUSE_MOVED))
		transits.push_back(moved.GetInt32("be:transit", -1));
	return transits;
}

}


// The limits are inclusive and the distance is taken per axis: (154, 146) is 4 pixels off both
// ways and still makes a double click, while 5 pixels on one axis alone does not.
TEST_F(ServerTest, SecondPressCountsAsDoubleClickOnlyWithinTimeDistanceAndButton)
{
	Window window = Open(BRect(100, 100, 299, 299));
	Window other = Open(BRect(400, 100, 599, 299));
	struct Case {
		const char* name;
		bigtime_t delay;
		BPoint second;
		uint32 secondButton;
		int32 expected;
	} cases[] = {
		{ "quick, same spot", 200000, BPoint(150, 150), B_PRIMARY_MOUSE_BUTTON, 2 },
		{ "exactly 500 ms", 500000, BPoint(150, 150), B_PRIMARY_MOUSE_BUTTON, 2 },
		{ "501 ms", 501000, BPoint(150, 150), B_PRIMARY_MOUSE_BUTTON, 1 },
		{ "4 pixels off in x and y", 100000, BPoint(154, 146), B_PRIMARY_MOUSE_BUTTON, 2 },
		{ "5 pixels off in x", 100000, BPoint(155, 150), B_PRIMARY_MOUSE_BUTTON, 1 },
		{ "5 pixels off in y", 100000, BPoint(150, 145), B_PRIMARY_MOUSE_BUTTON, 1 },
		{ "another button", 100000, BPoint(150, 150), B_SECONDARY_MOUSE_BUTTON, 1 },
		{ "another window", 100000, BPoint(450, 150), B_PRIMARY_MOUSE_BUTTON, 1 },
	};
	// Each case starts 10 s after the last, so no case continues the one before.
	bigtime_t start = system_time();
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		const Case& test = cases[i];
		bigtime_t first = start + bigtime_t(i) * 10000000;
		headless->Click(BPoint(150, 150), B_PRIMARY_MOUSE_BUTTON, first);
		// The event times are passed in, so the 500 ms limit is tested to the millisecond without
		// any waiting.
		headless->Click(test.second, test.secondButton, first + test.delay);
		Sync();
		// Only the "another window" case presses at x 400 or beyond, and that press lands in the
		// other window, so its count is read there.
		RecordingClient* target = test.second.x >= 400 ? other.client : window.client;
		EXPECT_EQ(LastClicks(target), test.expected) << test.name;
	}
}


// The distance limit also applies to the pointer while the button is held. A wobble to (154, 146)
// stays within 4 pixels and the next press counts 2; a drag to (250, 250) is 100 pixels away and
// the next press counts 1.
TEST_F(ServerTest, APressCarriedAwayIsADragAndStartsNoDoubleClick)
{
	Window window = Open(BRect(100, 100, 299, 299));
	struct Case {
		const char* name;
		BPoint heldAt;
		int32 expected;
	} cases[] = {
		{ "held still", BPoint(150, 150), 2 },
		{ "held with a 4-pixel wobble", BPoint(154, 146), 2 },
		{ "dragged away and back", BPoint(250, 250), 1 },
	};
	bigtime_t start = system_time();
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		bigtime_t first = start + bigtime_t(i) * 10000000;
		headless->MovePointer(BPoint(150, 150), first);
		headless->PressButton(B_PRIMARY_MOUSE_BUTTON, first);
		headless->MovePointer(cases[i].heldAt, first + 20000);
		// The pointer is back at the start before the release, so both presses and the release
		// share one spot and only the path in between can change the count.
		headless->MovePointer(BPoint(150, 150), first + 40000);
		headless->ReleaseButton(B_PRIMARY_MOUSE_BUTTON, first + 60000);
		// This press comes 100 ms after the first, well inside the time limit, so time cannot be
		// what breaks the chain.
		headless->Click(BPoint(150, 150), B_PRIMARY_MOUSE_BUTTON, first + 100000);
		Sync();
		EXPECT_EQ(LastClicks(window.client), cases[i].expected) << cases[i].name;
	}
}


// The fourth press is 900 ms after the first but 300 ms after the third, so it still counts as 4.
// The fifth follows after 1.1 s and starts again at 1.
TEST_F(ServerTest, PressesInQuickSuccessionCountOnAndTheChainRestarts)
{
	Window window = Open(BRect(100, 100, 299, 299));
	bigtime_t start = system_time();
	std::vector<int32> counts;
	// Each press is timed from the one before it: four quick presses, then one after a pause.
	bigtime_t times[] = { 0, 300000, 600000, 900000, 2000000 };
	for (bigtime_t offset : times) {
		headless->Click(BPoint(200, 200), B_PRIMARY_MOUSE_BUTTON, start + offset);
		// Syncing inside the loop matters because LastClicks sees the newest press alone; one Sync
		// at the end would lose the counts in between.
		Sync();
		counts.push_back(LastClicks(window.client));
	}
	EXPECT_EQ(counts, (std::vector<int32> { 1, 2, 3, 4, 1 }));
}


TEST_F(ServerTest, PressCapturesThePointerUntilEveryButtonIsUp)
{
	Window source = Open(BRect(100, 100, 299, 299));
	Window other = Open(BRect(400, 100, 599, 299));
	headless->MovePointer(BPoint(150, 150));
	headless->PressButton(B_PRIMARY_MOUSE_BUTTON);
	// The pointer is now over the other window with the primary button down. The second button is
	// pressed there too, and still belongs to the capture.
	headless->MovePointer(BPoint(450, 150));
	headless->PressButton(B_SECONDARY_MOUSE_BUTTON);
	headless->MovePointer(BPoint(460, 160));
	headless->ReleaseButton(B_PRIMARY_MOUSE_BUTTON);
	Sync();

	BPoint where;
	uint32 buttons = 0;
	server->GetMouse(&where, &buttons);
	// GetMouse answers in screen coordinates and with the buttons still held, whichever window has
	// the capture.
	EXPECT_EQ(where, BPoint(460, 160));
	EXPECT_EQ(buttons, uint32(B_SECONDARY_MOUSE_BUTTON));
	// Every mouse message so far went to the window of the first press, in its coordinates.
	for (uint32 what : { B_MOUSE_DOWN, B_MOUSE_MOVED, B_MOUSE_UP })
		EXPECT_TRUE(other.client->Messages(what).empty());
	std::vector<BMessage> downs = source.client->Messages(B_MOUSE_DOWN);
	ASSERT_EQ(downs.size(), 2u);
	EXPECT_EQ(downs[1].GetInt32("buttons", 0),
		B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
	BPoint local;
	ASSERT_EQ(source.client->Messages(B_MOUSE_MOVED).back().FindPoint("where", &local), B_OK);
	// Screen (460, 160) less the source's corner (100, 100) gives (360, 60), which lies outside
	// the window's 200 pixels: captured coordinates are not clipped to the frame.
	EXPECT_EQ(local, BPoint(360, 60));
	// An up message lists the buttons that remain down, not the one just released.
	EXPECT_EQ(source.client->Messages(B_MOUSE_UP).back().GetInt32("buttons", -1),
		B_SECONDARY_MOUSE_BUTTON);

	// Ending the capture counts as a move for the window under the pointer: the other window gets
	// B_ENTERED_VIEW from this release and B_INSIDE_VIEW from the move after it, two codes for a
	// single move.
	headless->ReleaseButton(B_SECONDARY_MOUSE_BUTTON);
	headless->MovePointer(BPoint(470, 170));
	Sync();
	server->GetMouse(&where, &buttons);
	EXPECT_EQ(buttons, 0u);
	EXPECT_EQ(source.client->Messages(B_MOUSE_UP).size(), 2u);
	// Once released, the window under the pointer gets it.
	EXPECT_EQ(Transits(other.client), (std::vector<int32> { B_ENTERED_VIEW, B_INSIDE_VIEW }));
	EXPECT_EQ(Transits(source.client).front(), B_ENTERED_VIEW);
}


TEST_F(ServerTest, TransitCodesFollowThePointerAcrossWindowsAndOutOfACapture)
{
	Window first = Open(BRect(100, 100, 299, 299));
	Window second = Open(BRect(400, 100, 599, 299));
	// The first point is over no window and yields no code. The last one leaves the first window
	// and enters the second, so one move gives a message to both.
	for (BPoint point : { BPoint(50, 50), BPoint(150, 150), BPoint(160, 160), BPoint(450, 150) })
		headless->MovePointer(point);
	Sync();
	EXPECT_EQ(Transits(first.client),
		(std::vector<int32> { B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW }));
	EXPECT_EQ(Transits(second.client), (std::vector<int32> { B_ENTERED_VIEW }));

	// A captured pointer that leaves its window and comes back.
	second.client->Clear();
	// The press at (450, 150) captures for the second window, whose frame ends at x 599. 700 is
	// the way out, 710 is still outside, and 500 is back in.
	headless->PressButton();
	for (BPoint point : { BPoint(700, 150), BPoint(710, 150), BPoint(500, 150) })
		headless->MovePointer(point);
	headless->ReleaseButton();
	Sync();
	// The release adds no code here, as the pointer is already inside the window that held the
	// capture.
	EXPECT_EQ(Transits(second.client),
		(std::vector<int32> { B_EXITED_VIEW, B_OUTSIDE_VIEW, B_ENTERED_VIEW }));
}


TEST_F(ServerTest, PressActivatesAndRaisesTheWindowUnderThePointer)
{
	Window back = Open(BRect(100, 100, 399, 399));
	Window front = Open(BRect(300, 300, 599, 599));
	EXPECT_EQ(server->ActiveWindow(), front.id);
	EXPECT_EQ(server->StackingOrder(), (std::vector<server_window_id> { front.id, back.id }));

	// The overlap belongs to the front window.
	headless->Click(BPoint(350, 350));
	Sync();
	EXPECT_EQ(back.client->Messages(B_MOUSE_DOWN).size(), 0u);
	EXPECT_EQ(front.client->Messages(B_MOUSE_DOWN).size(), 1u);

	// This point lies in the back window alone.
	headless->Click(BPoint(150, 150));
	Sync();
	EXPECT_EQ(server->ActiveWindow(), back.id);
	EXPECT_EQ(server->StackingOrder(), (std::vector<server_window_id> { back.id, front.id }));
	std::vector<BMessage> lost = front.client->Messages(B_WINDOW_ACTIVATED);
	ASSERT_FALSE(lost.empty());
	// The default is the opposite of the expected value, so a message without the field fails the
	// check; the next check does the same with false.
	EXPECT_FALSE(lost.back().GetBool("active", true));
	EXPECT_TRUE(back.client->Messages(B_WINDOW_ACTIVATED).back().GetBool("active", false));

	// Now the overlap shows the raised window.
	headless->Click(BPoint(350, 350));
	Sync();
	EXPECT_EQ(back.client->Messages(B_MOUSE_DOWN).size(), 2u);
}


TEST_F(ServerTest, ModalWindowBlocksTheOthersAndStaysAbove)
{
	Window normal = Open(BRect(100, 100, 499, 499));
	Window modal = Open(BRect(200, 200, 299, 299), B_MODAL_APP_WINDOW_FEEL, 0,
		B_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(server->ActiveWindow(), modal.id);
	// Drops whatever opening the windows caused, so the emptiness check below speaks of the
	// blocked input alone.
	normal.client->Clear();

	// The point is inside the normal window but outside the modal one, so the press is blocked
	// rather than covered.
	headless->Click(BPoint(120, 120));
	headless->TurnWheel(0, 1);
	headless->TypeKey(B_A_KEY);
	headless->RequestClose(normal.id);
	Sync();
	EXPECT_TRUE(normal.client->Messages().empty());
	EXPECT_EQ(server->ActiveWindow(), modal.id);
	EXPECT_EQ(server->StackingOrder().front(), modal.id);
	// The block holds for the program's own requests as well as for user input.
	EXPECT_EQ(server->ActivateWindow(normal.id), B_NOT_ALLOWED);
	EXPECT_EQ(modal.client->Messages(B_KEY_DOWN).size(), 1u);

	// A window shown while the modal one is up opens behind it.
	Window later = Open(BRect(600, 100, 699, 199));
	EXPECT_EQ(server->StackingOrder().front(), modal.id);
	EXPECT_EQ(server->ActiveWindow(), modal.id);

	server->HideWindow(modal.id);
	headless->Click(BPoint(120, 120));
	Sync();
	// One press, not two: the click made while the modal window was up was dropped, not kept for
	// later.
	EXPECT_EQ(normal.client->Messages(B_MOUSE_DOWN).size(), 1u);
	EXPECT_EQ(server->ActiveWindow(), normal.id);
	EXPECT_TRUE(later.client->Messages(B_MOUSE_DOWN).empty());
}


TEST_F(ServerTest, FloatingWindowsStayAboveNormalOnes)
{
	Window floating = Open(BRect(150, 150, 249, 249), B_FLOATING_APP_WINDOW_FEEL);
	Window normal = Open(BRect(100, 100, 499, 499));
	EXPECT_EQ(server->StackingOrder().front(), floating.id);

	// The first press is on the normal window alone and may raise it only below the floating one.
	// The second is inside both frames and must reach the floating window.
	headless->Click(BPoint(400, 400));
	headless->Click(BPoint(200, 200));
	Sync();
	EXPECT_EQ(server->StackingOrder().front(), floating.id);
	EXPECT_EQ(normal.client->Messages(B_MOUSE_DOWN).size(), 1u);
	EXPECT_EQ(floating.client->Messages(B_MOUSE_DOWN).size(), 1u);

	Window all = Open(BRect(180, 180, 219, 219), B_FLOATING_ALL_WINDOW_FEEL);
	// (160, 160) hits the first floating window beside the smaller one. The press does not lift it
	// above the window with the B_FLOATING_ALL_WINDOW_FEEL.
	headless->Click(BPoint(160, 160));
	Sync();
	EXPECT_EQ(server->StackingOrder(),
		(std::vector<server_window_id> { all.id, floating.id, normal.id }));
}


TEST_F(ServerTest, AvoidFocusWindowTakesPressesButNeverActivationOrKeys)
{
	Window normal = Open(BRect(100, 100, 499, 499));
	Window bubble = Open(BRect(600, 100, 649, 149), B_FLOATING_ALL_WINDOW_FEEL,
		B_AVOID_FOCUS | B_NOT_MOVABLE, B_BORDERED_WINDOW_LOOK);
	// The bubble was opened last, yet opening it did not take activation from the normal window.
	EXPECT_EQ(server->ActiveWindow(), normal.id);

	headless->Click(BPoint(610, 110));
	headless->TypeKey(B_A_KEY);
	Sync();
	EXPECT_EQ(bubble.client->Messages(B_MOUSE_DOWN).size(), 1u);
	EXPECT_TRUE(bubble.client->Messages(B_KEY_DOWN).empty());
	EXPECT_TRUE(bubble.client->Messages(B_WINDOW_ACTIVATED).empty());
	EXPECT_EQ(server->ActiveWindow(), normal.id);
	EXPECT_EQ(normal.client->Messages(B_KEY_DOWN).size(), 1u);
	EXPECT_EQ(server->ActivateWindow(bubble.id), B_NOT_ALLOWED);
}


TEST_F(ServerTest, WheelGoesToTheWindowUnderThePointerWithItsDeltas)
{
	Window under = Open(BRect(100, 100, 299, 299));
	Window active = Open(BRect(400, 100, 599, 299));
	// The check on the wheel means something only if the active window is not the one under the
	// pointer, hence the assert.
	ASSERT_EQ(server->ActiveWindow(), active.id);
	headless->MovePointer(BPoint(150, 150));
	headless->TurnWheel(0, 3);
	headless->TurnWheel(-1.5f, -1);
	Sync();
	std::vector<BMessage> wheels = under.client->Messages(B_MOUSE_WHEEL_CHANGED);
	ASSERT_EQ(wheels.size(), 2u);
	EXPECT_EQ(wheels[0].GetFloat("be:wheel_delta_y", 0), 3);
	// The default of 99 keeps a missing field from passing as a delta of zero.
	EXPECT_EQ(wheels[0].GetFloat("be:wheel_delta_x", 99), 0);
	EXPECT_EQ(wheels[1].GetFloat("be:wheel_delta_x", 0), -1.5f);
	EXPECT_EQ(wheels[1].GetFloat("be:wheel_delta_y", 0), -1);
	EXPECT_TRUE(active.client->Messages(B_MOUSE_WHEEL_CHANGED).empty());

	// Over no window the wheel goes nowhere.
	headless->MovePointer(BPoint(900, 700));
	headless->TurnWheel(0, 1);
	Sync();
	EXPECT_EQ(under.client->Messages(B_MOUSE_WHEEL_CHANGED).size(), 2u);
}


TEST_F(ServerTest, MouseMessagesCarryTheirFields)
{
	Window window = Open(BRect(100, 50, 299, 249));
	// The key stays down during the click, so the press must carry both the general shift bit and
	// the one for the left key.
	headless->PressKey(B_LEFT_SHIFT_KEY_CODE);
	headless->Click(BPoint(130, 90), B_SECONDARY_MOUSE_BUTTON, system_time());
	Sync();
	std::vector<BMessage> downs = window.client->Messages(B_MOUSE_DOWN);
	ASSERT_EQ(downs.size(), 1u);
	BPoint where;
	BPoint screen;
	EXPECT_EQ(downs[0].FindPoint("where", &where), B_OK);
	EXPECT_EQ(downs[0].FindPoint("screen_where", &screen), B_OK);
	// Window coordinates are the screen point less the frame's corner: (130, 90) less (100, 50) is
	// (30, 40).
	EXPECT_EQ(where, BPoint(30, 40));
	EXPECT_EQ(screen, BPoint(130, 90));
	EXPECT_EQ(downs[0].GetInt32("buttons", 0), B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(downs[0].GetInt32("clicks", 0), 1);
	EXPECT_EQ(downs[0].GetInt32("modifiers", 0), B_SHIFT_KEY | B_LEFT_SHIFT_KEY);
	int64 when = 0;
	EXPECT_EQ(downs[0].FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	EXPECT_EQ(window.client->Messages(B_MOUSE_UP).back().GetInt32("buttons", -1), 0);
}
