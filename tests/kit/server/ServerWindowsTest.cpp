// Windows on the headless backend: the close box, frames and size limits, presenting, the
// composed screen, activation when windows come and go, pulses, the clipboard and bad input.

#include "ServerFixture.h"

#include <Keys.h>
#include <OS.h>

#include <cmath>

using namespace servertest;

// Drives windows from both sides, as the program through server and as the user through headless,
// and checks the results in three places: the state the server reports, the messages the window's
// client recorded, and the pixels of window images and screenshots. Checks on messages come after
// a Sync, and several tests clear the client first so that counts cover one step alone. The flags
// given at opening limit what the user may do, while size limits bind both sides. The last test
// feeds in unknown ids, null pointers and senseless numbers, which must give an error or a bounded
// result.
TEST_F(ServerTest, CloseBoxAsksTheWindowToQuit)
{
	Window closable = Open(BRect(100, 100, 199, 199));
	Window fixed = Open(BRect(300, 100, 399, 199), B_NORMAL_WINDOW_FEEL, B_NOT_CLOSABLE);
	headless->RequestClose(closable.id);
	headless->RequestClose(fixed.id);
	Sync();
	EXPECT_EQ(closable.client->Messages(B_QUIT_REQUESTED).size(), 1u);
	EXPECT_TRUE(fixed.client->Messages(B_QUIT_REQUESTED).empty());
}


TEST_F(ServerTest, SizeLimitsHoldForProgramAndUserResizes)
{
	Window window = Open(BRect(100, 100, 599, 399));
	// Setting limits brings the current size within them at once.
	ASSERT_EQ(server->SetSizeLimits(window.id, 100, 300, 50, 200), B_OK);
	// A BRect's width is right less left, so the window was 499 by 299. Cut to the maximum of 300
	// by 200, it ends at 400 and 300 with its corner unmoved.
	EXPECT_EQ(server->WindowFrame(window.id), BRect(100, 100, 400, 300));

	// Both axes are limited separately: 500 by 20 becomes 300 by 50, so the frame ends at 400 and
	// 150.
	struct Case {
		const char* name;
		bool byUser;
		float width;
		float height;
		BRect expected;
	} cases[] = {
		{ "user, too wide and too low", true, 500, 20, BRect(100, 100, 400, 150) },
		{ "user, within", true, 150, 120, BRect(100, 100, 250, 220) },
		{ "program, too small", false, 10, 10, BRect(100, 100, 200, 150) },
		{ "program, too large", false, 1000, 1000, BRect(100, 100, 400, 300) },
	};
	for (const Case& test : cases) {
		// Without this, messages from the limits or the previous case would add to the count of
		// one expected below.
		window.client->Clear();
		if (test.byUser)
			headless->ResizeWindowByUser(window.id, test.width, test.height);
		else
			server->ResizeWindow(window.id, test.width, test.height);
		Sync();
		EXPECT_EQ(server->WindowFrame(window.id), test.expected) << test.name;
		std::vector<BMessage> resized = window.client->Messages(B_WINDOW_RESIZED);
		ASSERT_EQ(resized.size(), 1u) << test.name;
		// The message must report the size after limiting, not the size asked for.
		EXPECT_EQ(resized[0].GetFloat("width", 0), test.expected.Width()) << test.name;
		EXPECT_EQ(resized[0].GetFloat("height", 0), test.expected.Height()) << test.name;
	}
	float minWidth = 0;
	float maxHeight = 0;
	// Limits the caller does not want may be passed as null. The order is minimum and maximum
	// width, then minimum and maximum height.
	ASSERT_EQ(server->GetSizeLimits(window.id, &minWidth, nullptr, nullptr, &maxHeight), B_OK);
	EXPECT_EQ(minWidth, 100);
	EXPECT_EQ(maxHeight, 200);
}


TEST_F(ServerTest, MovesReachTheWindowUnlessItMayNotMove)
{
	Window movable = Open(BRect(100, 100, 199, 199));
	Window fixed = Open(BRect(300, 100, 399, 199), B_NORMAL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_RESIZABLE);
	headless->MoveWindowByUser(movable.id, BPoint(20, 30));
	headless->MoveWindowByUser(fixed.id, BPoint(20, 30));
	headless->ResizeWindowByUser(fixed.id, 300, 300);
	// The corner is rounded to (500, 51) and the size of 99 by 99 is kept, so the frame ends at
	// 599 and 150.
	server->MoveWindow(fixed.id, BPoint(500.4f, 50.6f));
	Sync();
	EXPECT_EQ(server->WindowFrame(movable.id), BRect(20, 30, 119, 129));
	BPoint where;
	ASSERT_EQ(movable.client->Messages(B_WINDOW_MOVED).size(), 1u);
	movable.client->Messages(B_WINDOW_MOVED)[0].FindPoint("where", &where);
	EXPECT_EQ(where, BPoint(20, 30));
	// The program may still move it; frames keep whole pixels.
	EXPECT_EQ(server->WindowFrame(fixed.id), BRect(500, 51, 599, 150));
	// The single message comes from the program's move; the user's refused move left none.
	EXPECT_EQ(fixed.client->Messages(B_WINDOW_MOVED).size(), 1u);
	EXPECT_TRUE(fixed.client->Messages(B_WINDOW_RESIZED).empty());
}


TEST_F(ServerTest, PresentCopiesOnlyTheGivenRectangles)
{
	Window window = Open(BRect(10, 20, 109, 69));
	Fill(window.id, 0xffffffff);
	// The buffer covers the whole window, 100 by 50 pixels, so any pixel copied outside the given
	// rectangles would turn red and be noticed.
	std::vector<uint32> red(100 * 50, 0xffff0000);
	// Whole pixels: from floor(left + 0.5) to floor(right + 0.5).
	BRect rects[] = { BRect(10, 10, 19, 14), BRect(49.6f, 0.4f, 50.4f, 0.4f),
		BRect(95, 45, 200, 200) };
	ASSERT_EQ(server->Present(window.id, red.data(), 100 * 4, 100, 50, rects, 3), B_OK);
	ScreenImage image;
	ASSERT_EQ(server->GetWindowImage(window.id, &image), B_OK);
	ASSERT_EQ(image.width, 100);
	ASSERT_EQ(image.height, 50);
	auto isRed = [&](int32 x, int32 y) { return image.At(x, y) == 0xffff0000; };
	EXPECT_TRUE(isRed(10, 10) && isRed(19, 14));
	EXPECT_FALSE(isRed(20, 14) || isRed(19, 15) || isRed(9, 10));
	// The second rectangle comes down to one pixel: 49.6 and 50.4 both give 50, and 0.4 gives 0.
	EXPECT_TRUE(isRed(50, 0));
	EXPECT_FALSE(isRed(49, 0) || isRed(51, 0) || isRed(50, 1));
	// The third rectangle runs past the window and is clipped to its last pixel, (99, 49).
	EXPECT_TRUE(isRed(99, 49) && isRed(95, 45));
	EXPECT_FALSE(isRed(94, 45));
	// The screen shows the window at its frame.
	ScreenImage screen = headless->Screenshot();
	// With the window at (10, 20), screen (29, 30) is window pixel (19, 10), the last red one in
	// that row, and the next pixel is still white.
	EXPECT_EQ(screen.At(29, 30), 0xffff0000u);
	EXPECT_EQ(screen.At(30, 30), 0xffffffffu);
}


TEST_F(ServerTest, ScreenComposesShownWindowsInStackingOrder)
{
	Window back = Open(BRect(100, 100, 299, 299));
	Window front = Open(BRect(200, 200, 399, 399));
	// This window would cover the whole screen if shown, so its colour would turn up at the points
	// checked below if hidden windows were drawn.
	Window hidden = Open(BRect(0, 0, 1023, 767), B_NORMAL_WINDOW_FEEL, 0,
		B_TITLED_WINDOW_LOOK, false);
	Window bubble = Open(BRect(500, 500, 509, 504), B_FLOATING_ALL_WINDOW_FEEL, B_AVOID_FOCUS,
		B_BORDERED_WINDOW_LOOK);
	Fill(back.id, 0xff0000ff);
	Fill(front.id, 0xff00ff00);
	Fill(hidden.id, 0xffff0000);
	Fill(bubble.id, 0xffffffff);
	ScreenImage screen = headless->Screenshot();
	ASSERT_EQ(screen.width, 1024);
	ASSERT_EQ(screen.height, 768);
	EXPECT_EQ(screen.At(150, 150), 0xff0000ffu);
	EXPECT_EQ(screen.At(250, 250), 0xff00ff00u);
	EXPECT_EQ(screen.At(50, 50), 0xff000000u);
	// The bordered look has its line just outside the frame.
	EXPECT_EQ(screen.At(499, 499), 0xff5a5a5au);
	// The frame ends at (509, 504), so the line is at 510 and 505. It is one pixel wide: at x 511
	// the background shows again.
	EXPECT_EQ(screen.At(510, 505), 0xff5a5a5au);
	EXPECT_EQ(screen.At(500, 500), 0xffffffffu);
	EXPECT_EQ(screen.At(511, 505), 0xff000000u);

	// The press raises the back window, so the overlap at (250, 250) changes to its colour.
	headless->Click(BPoint(150, 150));
	Sync();
	EXPECT_EQ(headless->Screenshot().At(250, 250), 0xff0000ffu);
}


TEST_F(ServerTest, ActivationPassesOnWhenWindowsHideOrGo)
{
	Window first = Open(BRect(100, 100, 199, 199));
	Window second = Open(BRect(300, 100, 399, 199));
	Window third = Open(BRect(500, 100, 599, 199));
	EXPECT_EQ(server->ActiveWindow(), third.id);
	server->HideWindow(third.id);
	EXPECT_EQ(server->ActiveWindow(), second.id);
	server->ActivateWindow(first.id);
	server->DeleteWindow(first.id);
	// The third window is still hidden, so activation goes to the second.
	EXPECT_EQ(server->ActiveWindow(), second.id);
	// Taking activation away by request leaves no window active; it is not handed to another one
	// as it is on hiding or deleting.
	server->ActivateWindow(second.id, false);
	EXPECT_EQ(server->ActiveWindow(), B_NO_SERVER_WINDOW);
	server->ShowWindow(third.id);
	EXPECT_EQ(server->ActiveWindow(), third.id);
	Sync();
	std::vector<BMessage> activations = second.client->Messages(B_WINDOW_ACTIVATED);
	// The list starts when the third window opens (false). Then the third hides (true), the first
	// is activated (false), the first is deleted (true), and the second is deactivated by request
	// (false).
	ASSERT_EQ(activations.size(), 5u);
	std::vector<bool> states;
	for (const BMessage& message : activations)
		states.push_back(message.GetBool("active", false));
	EXPECT_EQ(states, (std::vector<bool> { false, true, false, true, false }));
	// The platform can hand the keyboard to a window too.
	headless->FocusWindowByUser(second.id);
	Sync();
	EXPECT_EQ(server->ActiveWindow(), second.id);
}


// A splash screen is a modal window over the list window: when it goes, hidden first or not,
// the window below it is active.
TEST_F(ServerTest, TheWindowBelowAModalWindowIsActiveWhenTheModalOneGoes)
{
	for (bool hideFirst : { false, true }) {
		SCOPED_TRACE(hideFirst ? "hidden, then deleted" : "deleted while shown");
		Window below = Open(BRect(50, 50, 650, 485));
		Window modal = Open(BRect(312, 264, 711, 503), B_MODAL_APP_WINDOW_FEEL);
		// The modal window is up, so this request must not take effect, as the next check
		// confirms.
		server->ActivateWindow(below.id);
		ASSERT_EQ(server->ActiveWindow(), modal.id);
		if (hideFirst)
			server->HideWindow(modal.id);
		// If the modal window was hidden first, activation has already passed on, and deleting it
		// must not disturb that.
		server->DeleteWindow(modal.id);
		EXPECT_EQ(server->ActiveWindow(), below.id);
		// Clears the way for the second round, which opens its own pair of windows.
		server->DeleteWindow(below.id);
	}
}


TEST_F(ServerTest, PulsesComeAtTheRateUntilStopped)
{
	// The window is not shown, so this also proves that pulses do not depend on visibility.
	Window window = Open(BRect(100, 100, 199, 199), B_NORMAL_WINDOW_FEEL, 0,
		B_TITLED_WINDOW_LOOK, false);
	ASSERT_EQ(server->SetPulseRate(window.id, 10000), B_OK);
	// Waits for three pulses, however slow the machine (the cap only ends a broken run).
	for (int i = 0; i < 1000 && window.client->Messages(B_PULSE).size() < 3; i++)
		snooze(10000);
	EXPECT_GE(window.client->Messages(B_PULSE).size(), 3u);

	ASSERT_EQ(server->SetPulseRate(window.id, 0), B_OK);
	// Lets pulses already on their way arrive before the count is taken, or they would look like
	// pulses sent after the stop.
	Sync();
	size_t count = window.client->Messages(B_PULSE).size();
	// The wait is five times the earlier rate, long enough for a pulse that was not stopped to
	// show up.
	snooze(50000);
	EXPECT_EQ(window.client->Messages(B_PULSE).size(), count);
	EXPECT_EQ(server->SetPulseRate(window.id, -1), B_BAD_VALUE);
}


TEST_F(ServerTest, ClipboardKeepsText)
{
	// The last three bytes are one character in UTF-8, the euro sign, so the text must survive
	// beyond plain ASCII.
	ASSERT_EQ(server->SetClipboardText("Glyphra \xe2\x82\xac"), B_OK);
	BString text;
	ASSERT_EQ(server->GetClipboardText(&text), B_OK);
	EXPECT_EQ(text, "Glyphra \xe2\x82\xac");
	EXPECT_EQ(server->GetClipboardText(nullptr), B_BAD_VALUE);
}


TEST_F(ServerTest, BadRequestsFailWithoutHarm)
{
	const server_window_id unknown = 9999;
	EXPECT_EQ(server->ShowWindow(unknown), B_BAD_VALUE);
	EXPECT_EQ(server->MoveWindow(unknown, BPoint(1, 1)), B_BAD_VALUE);
	EXPECT_EQ(server->ResizeWindow(unknown, 1, 1), B_BAD_VALUE);
	EXPECT_EQ(server->SetTitle(unknown, "x"), B_BAD_VALUE);
	EXPECT_EQ(server->ActivateWindow(unknown), B_BAD_VALUE);
	EXPECT_EQ(server->WindowFrame(unknown), BRect());
	// These two calls have no result checked here; with an unknown id they just have to return.
	server->DeleteWindow(unknown);
	headless->RequestClose(unknown);

	// Frames that make no sense become small or bounded ones.
	Window nan = Open(BRect(NAN, 0, 100, NAN));
	Window huge = Open(BRect(0, 0, 1e9f, -1e9f));
	BRect frame = server->WindowFrame(nan.id);
	EXPECT_TRUE(std::isfinite(frame.left) && std::isfinite(frame.bottom));
	frame = server->WindowFrame(huge.id);
	// The width of 1e9 is held at 8191, and the negative height becomes 0.
	EXPECT_EQ(frame.Width(), 8191);
	EXPECT_EQ(frame.Height(), 0);
	// Infinity and NAN are accepted with B_OK and bounded like other sizes, not refused.
	EXPECT_EQ(server->ResizeWindow(huge.id, INFINITY, NAN), B_OK);
	EXPECT_EQ(server->WindowFrame(huge.id).Width(), 8191);

	uint32 pixel = 0;
	BRect one(0, 0, 0, 0);
	EXPECT_EQ(server->Present(huge.id, nullptr, 4, 1, 1, &one, 1), B_BAD_VALUE);
	// A row of 2 bytes cannot hold one pixel of 4 bytes, so the call is refused.
	EXPECT_EQ(server->Present(huge.id, &pixel, 2, 1, 1, &one, 1), B_BAD_VALUE);
	EXPECT_EQ(server->Present(huge.id, &pixel, 4, 1, 1, nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(server->Present(huge.id, &pixel, 4, -1, 1, &one, 1), B_BAD_VALUE);
	BRect outside(-50, -50, -10, -10);
	// A rectangle wholly outside the window leaves nothing to copy, which counts as success.
	EXPECT_EQ(server->Present(huge.id, &pixel, 4, 1, 1, &outside, 1), B_OK);
	EXPECT_EQ(server->SetTitle(huge.id, nullptr), B_OK);
	EXPECT_EQ(server->WindowTitle(huge.id), "");
}
