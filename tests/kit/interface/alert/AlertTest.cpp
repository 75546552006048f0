// BAlert answered through injected input: clicks, Return, Escape, shortcuts and the close box,
// synchronously and through an invoker; the layout of its buttons.

#include <GuiFixture.h>

#include <Alert.h>
#include <Button.h>
#include <DisplayServer.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <Screen.h>
#include <TextView.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The tests put up alerts, inject a click or key through the harness and check what comes back:
// the number Go() returns, or the message an invoker's target receives. Go() without an invoker
// blocks its caller, so it runs in a helper thread or in a window's thread while the test thread
// waits for the alert, then answers it. Results start at -100, which no answer here gives, so "not
// answered yet" stays distinct from the close box's -1. The layout test only measures an alert
// that it never runs.
class AlertTest : public GuiTest {
protected:
	BAlert* NewAlert(button_width style = B_WIDTH_AS_USUAL)
	{
		// The expected answers rest on this order: Cancel is 0, Maybe 1 and OK, the default, 2.
		// TextWrapsAndTheIconIsDrawn needs the text to stay long enough for two lines.
		return new BAlert("Glyphra", "You have to select a font first! And this text is long "
			"enough to be wrapped onto a second line by the text view.", "Cancel", "Maybe",
			"OK", style, B_WARNING_ALERT);
	}

	// Waits until the alert shows and has drawn.
	void WaitShown(BAlert* alert)
	{
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
			return !harness->Server()->IsWindowHidden(alert->_ServerID()); }));
		Idle();
	}
};


TEST_F(AlertTest, GoReturnsTheIndexOfTheAnswer)
{
	struct Case {
		const char* name;
		std::function<void(BAlert*, const std::vector<BPoint>&)> answer;
		int32 expected;
	};
	const Case cases[] = {
		{ "click Maybe", [this](BAlert* alert, const std::vector<BPoint>& buttons) {
			harness->Click(alert, buttons[1]); }, 1 },
		{ "click Cancel", [this](BAlert* alert, const std::vector<BPoint>& buttons) {
			harness->Click(alert, buttons[0]); }, 0 },
		{ "Return presses the default, last button", [this](BAlert*, const auto&) {
			harness->TypeKey(B_RETURN_KEY); }, 2 },
		{ "Escape presses button 0", [this](BAlert*, const auto&) {
			harness->TypeKey(B_ESCAPE_KEY); }, 0 },
		{ "the shortcut of button 1", [this](BAlert*, const auto&) {
			harness->TypeKey(0x52); }, 1 },
		{ "the close box", [this](BAlert* alert, const auto&) {
			harness->ClickCloseBox(alert); }, -1 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BAlert* alert = NewAlert();
		alert->SetShortcut(1, 'm');
		std::vector<BPoint> centers;
		// Button centres are taken before another thread starts using the alert. Rounding down
		// gives whole pixels: edges 10 and 85 average 47.5, so the click goes to 47.
		for (int32 i = 0; i < 3; i++) {
			BRect frame = alert->ButtonAt(i)->Frame();
			centers.push_back(BPoint(floorf((frame.left + frame.right) / 2),
				floorf((frame.top + frame.bottom) / 2)));
		}
		std::atomic<int32> result { -100 };
		// The thread writes to a local by reference, so it has to be joined before the round ends.
		std::thread waiter([&] { result = alert->Go(); });
		WaitShown(alert);
		EXPECT_EQ(result.load(), -100) << "Go came back before the answer";
		test.answer(alert, centers);
		waiter.join();
		EXPECT_EQ(result.load(), test.expected);
		Idle();
	}
}


// Asks its sibling to turn green, then waits for an alert in the window's thread.
class AskingView : public BView {
public:
	AskingView(BRect frame, BView* sibling)
		: BView(frame, "asking", B_FOLLOW_NONE, B_WILL_DRAW), fSibling(sibling) {}

	void MouseDown(BPoint where) override
	{
		// This only requests a redraw. The window's thread is about to sit in Go(), so the green
		// can appear only if the window still updates during that wait.
		fSibling->SetViewColor(0, 200, 0);
		fSibling->Invalidate();
		BAlert* created = new BAlert("Glyphra", "You have to select a font first!", "OK");
		// Stored before the flag is raised, so a thread that sees shown as true also finds the
		// pointer.
		alert = created;
		shown = true;
		result = created->Go();
	}

	std::atomic<BAlert*> alert { nullptr };
	std::atomic<bool> shown { false };
	std::atomic<int32> result { -100 };

private:
	BView* fSibling;
};


TEST_F(AlertTest, GoInAWindowsThreadLetsTheWindowDraw)
{
	BWindow* window = OpenWindow(BRect(20, 20, 219, 119));
	BView* sibling = new BView(BRect(100, 0, 199, 99), "sibling", B_FOLLOW_NONE, B_WILL_DRAW);
	// The views lie side by side: the click at x = 50 lands in this one, and the pixel read at x =
	// 150 belongs to the sibling.
	AskingView* asking = new AskingView(BRect(0, 0, 99, 99), sibling);
	window->AddChild(asking);
	window->AddChild(sibling);
	window->Show();
	Idle();
	harness->Click(window, BPoint(50, 50));
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return asking->shown.load(); }));
	BAlert* alert = asking->alert;
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
		return !harness->Server()->IsWindowHidden(alert->_ServerID()); }));
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] {
		return Pixel(window, 150, 50) == make_color(0, 200, 0); }));
	// Still -100 means the sibling turned green while Go() was waiting, not after it had returned.
	EXPECT_EQ(asking->result.load(), -100);
	// One button: Return and Escape both press it.
	harness->TypeKey(B_ESCAPE_KEY);
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] { return asking->result.load() != -100; }));
	EXPECT_EQ(asking->result.load(), 0);
	Idle();
}


class AnswerRecorder : public BLooper {
public:
	AnswerRecorder() : BLooper("answers") {}
	void MessageReceived(BMessage* message) override
	{
		// Runs in the looper's thread while the test reads the vector from its own, so both sides
		// take the mutex. Messages are stored as copies because the looper deletes the original
		// after dispatch.
		std::lock_guard<std::mutex> guard(lock);
		answers.push_back(*message);
	}
	std::mutex lock;
	std::vector<BMessage> answers;
};


TEST_F(AlertTest, GoWithAnInvokerSendsWhichAndReturnsAtOnce)
{
	AnswerRecorder* recorder = new AnswerRecorder();
	recorder->Run();
	// The order of the rounds fixes the order of the answers: first the supplied 'answ' message,
	// then the default one used when the invoker has none.
	for (bool withMessage : { true, false }) {
		BAlert* alert = NewAlert();
		BInvoker* invoker = new BInvoker(withMessage ? new BMessage('answ') : nullptr,
			recorder);
		EXPECT_EQ(alert->Go(invoker), B_OK);
		WaitShown(alert);
		harness->TypeKey(B_RETURN_KEY);
		Idle();
	}
	// The recorder is a looper of its own, which waiting for the windows does not cover.
	ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
		std::lock_guard<std::mutex> guard(recorder->lock);
		return recorder->answers.size() >= 2;
	}));
	{
		std::lock_guard<std::mutex> guard(recorder->lock);
		// The wait accepts two or more, so this also catches a surplus answer that has already
		// arrived.
		ASSERT_EQ(recorder->answers.size(), 2u);
		EXPECT_EQ(recorder->answers[0].what, uint32('answ'));
		EXPECT_EQ(recorder->answers[1].what, uint32(BAlert::B_ALERT_ANSWERED));
		for (const BMessage& answer : recorder->answers)
			EXPECT_EQ(answer.GetInt32("which", -1), 2);
	}
	// Quit() needs the looper locked and destroys it, mutex included, which is why the guard above
	// ends with its own block.
	recorder->Lock();
	recorder->Quit();
}


TEST_F(AlertTest, ButtonsSitRightAlignedInTheWidthsAskedFor)
{
	struct Case {
		button_width style;
		bool allEqual;
		bool atLeastUsual;
	};
	// With both flags false, the last style is checked by comparing widths: "A" must come out
	// narrower than "Much longer label".
	const Case cases[] = {
		{ B_WIDTH_AS_USUAL, false, true },
		{ B_WIDTH_FROM_WIDEST, true, false },
		{ B_WIDTH_FROM_LABEL, false, false },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(int(test.style));
		BAlert* alert = new BAlert("t", "Short.", "A", "Much longer label", "OK",
			test.style, B_STOP_ALERT);
		BRect frames[3];
		for (int32 i = 0; i < 3; i++)
			frames[i] = alert->ButtonAt(i)->Frame();
		BRect bounds = alert->Bounds();
		BRect frame = alert->Frame();
		BRect screen = BScreen().Frame();
		// Quit() destroys the alert, so everything measured is copied out first.
		alert->Quit();

		EXPECT_EQ(bounds.right - frames[2].right, 10) << "the default button ends the row";
		EXPECT_LT(frames[0].right, frames[1].left);
		EXPECT_LT(frames[1].right, frames[2].left);
		EXPECT_EQ(frames[0].top, frames[2].top);
		bool equal = frames[0].Width() == frames[1].Width()
			&& frames[1].Width() == frames[2].Width();
		EXPECT_EQ(equal, test.allEqual);
		// Width() is right minus left, one less than the pixels covered: a button 75 pixels wide
		// has a Width() of 74, and adding 1 restores the count.
		if (test.atLeastUsual) {
			EXPECT_GE(frames[0].Width() + 1, 75);
		} else if (!test.allEqual) {
			EXPECT_LT(frames[0].Width(), frames[1].Width());
		}
		// One pixel of slack covers whole-pixel placement: a centre of 511 on a screen centred at
		// 511.5 passes.
		EXPECT_LE(fabsf((frame.left + frame.right) / 2 - (screen.left + screen.right) / 2), 1);
		EXPECT_LE(fabsf((frame.top + frame.bottom) / 2 - (screen.top + screen.bottom) / 2), 1);
	}
}


TEST_F(AlertTest, TextWrapsAndTheIconIsDrawn)
{
	BAlert* alert = NewAlert();
	int32 lines = alert->TextView()->CountLines();
	BRect text = alert->TextView()->Frame();
	std::atomic<int32> result { -100 };
	std::thread waiter([&] { result = alert->Go(); });
	WaitShown(alert);
	EXPECT_GE(lines, 2);
	EXPECT_GT(text.left, 40) << "the text starts right of the icon";
	// The warning triangle's yellow, in the middle of the icon.
	rgb_color icon = Pixel(alert, 26, 37);
	// Limits rather than an exact colour: strong red and green with little blue is yellow,
	// whatever the precise shade.
	EXPECT_GT(icon.red, 200);
	EXPECT_GT(icon.green, 150);
	EXPECT_LT(icon.blue, 80);
	harness->TypeKey(B_ESCAPE_KEY);
	waiter.join();
	EXPECT_EQ(result.load(), 0);
}

}
