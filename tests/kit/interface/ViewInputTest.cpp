// Input through the harness, as a user gives it: presses and clicks, pointer polling, transit
// codes, drags between windows, the wheel, keys and keyboard navigation.

#include <GuiFixture.h>

#include <Bitmap.h>
#include <DisplayServer.h>
#include <Message.h>
#include <OS.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Records what reaches it; everything under one lock, read by the test after Idle().
class InputView : public BView {
public:
	InputView(BRect frame, const char* name, uint32 flags = 0)
		: BView(frame, name, B_FOLLOW_NONE, flags) {}

	void MouseDown(BPoint where) override
	{
		BMessage* message = Window()->CurrentMessage();
		std::lock_guard<std::mutex> guard(lock);
		downs.push_back(where);
		clicks.push_back(message->GetInt32("clicks", 0));
		buttons.push_back(message->GetInt32("buttons", 0));
		if (onDown)
			onDown(this, where);
	}

	void MouseUp(BPoint where) override
	{
		std::lock_guard<std::mutex> guard(lock);
		ups.push_back(where);
	}

	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override
	{
		std::lock_guard<std::mutex> guard(lock);
		transits.push_back(transit);
		if (dragged != nullptr)
			draggedCodes.push_back(dragged->what);
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			keys.push_back(std::string(bytes, numBytes));
		}
		if (passKeys)
			BView::KeyDown(bytes, numBytes);
	}

	void KeyUp(const char* bytes, int32 numBytes) override
	{
		std::lock_guard<std::mutex> guard(lock);
		keyUps.push_back(std::string(bytes, numBytes));
	}

	void MakeFocus(bool focus = true) override
	{
		BView::MakeFocus(focus);
		std::lock_guard<std::mutex> guard(lock);
		focusChanges.push_back(focus);
	}

	void MessageReceived(BMessage* message) override
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			if (message->what == B_MOUSE_WHEEL_CHANGED)
				wheel.push_back(message->GetFloat("be:wheel_delta_y", 0));
			if (message->WasDropped() && handlesDrops) {
				drops.push_back(*message);
				return;
			}
		}
		BView::MessageReceived(message);
	}

	std::mutex lock;
	std::vector<BPoint> downs;
	std::vector<BPoint> ups;
	std::vector<int32> clicks;
	std::vector<int32> buttons;
	std::vector<uint32> transits;
	std::vector<uint32> draggedCodes;
	std::vector<std::string> keys;
	std::vector<std::string> keyUps;
	std::vector<bool> focusChanges;
	std::vector<float> wheel;
	std::vector<BMessage> drops;
	bool handlesDrops { false };
	bool passKeys { false };
	std::function<void(InputView*, BPoint)> onDown;
};

}


class ViewInputTest : public GuiTest {
protected:
	// A shown window at (100, 100) holding one view at (20, 10) in it.
	InputView* OpenView(BRect frame = BRect(100, 100, 299, 199), uint32 flags = 0)
	{
		window = OpenWindow(frame);
		auto* view = new InputView(BRect(20, 10, 119, 69), "input", flags);
		window->AddChild(view);
		window->Show();
		return view;
	}

	BWindow* window { nullptr };
};


// A press reaches the view under the pointer in its own coordinates, with its buttons and
// click count; a second click at once counts 2.
TEST_F(ViewInputTest, PressesAndDoubleClicks)
{
	InputView* view = OpenView();
	Idle();
	harness->Click(window, BPoint(30, 20), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	harness->DoubleClick(window, BPoint(70, 50));
	Idle();
	std::lock_guard<std::mutex> guard(view->lock);
	ASSERT_EQ(view->downs.size(), 3u);
	EXPECT_EQ(view->downs[0], BPoint(10, 10));
	EXPECT_EQ(view->buttons[0], B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(view->downs[1], BPoint(50, 40));
	EXPECT_EQ(view->clicks, (std::vector<int32> { 1, 1, 2 }));
	EXPECT_EQ(view->buttons[2], B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(view->ups.size(), 3u);
}


// A press that one view posts on to another reaches that view's MouseDown, in its own
// coordinates, with the press as the current message.
TEST_F(ViewInputTest, APressPostedToAnotherViewReachesItsMouseDown)
{
	InputView* outer = OpenView();
	auto* inner = new InputView(BRect(10, 10, 49, 49), "inner");
	inner->onDown = [](InputView* view, BPoint) {
		view->Window()->PostMessage(view->Window()->CurrentMessage(), view->Parent());
	};
	{
		WindowLock lock(window);
		outer->AddChild(inner);
	}
	Idle();
	harness->Click(window, BPoint(40, 30), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	std::lock_guard<std::mutex> guard(outer->lock);
	ASSERT_EQ(outer->downs.size(), 1u);
	EXPECT_EQ(outer->downs[0], BPoint(20, 20));
	EXPECT_EQ(outer->buttons[0], B_SECONDARY_MOUSE_BUTTON);
}


// A view that polls the pointer in MouseDown while the button is held sees it move: from the
// moves waiting in the queue, and from the server's pointer when it does not look there.
TEST_F(ViewInputTest, PollingGetMouseSeesThePointerMove)
{
	for (bool checkQueue : { true, false }) {
		SCOPED_TRACE(checkQueue ? "queue" : "server");
		InputView* view = OpenView();
		std::atomic<int32> polls { 0 };
		std::atomic<float> lastX { 0 };
		std::vector<BPoint> seen;
		view->onDown = [&](InputView* view, BPoint) {
			BPoint where;
			uint32 buttons;
			view->GetMouse(&where, &buttons, checkQueue);
			while (buttons != 0) {
				seen.push_back(where);
				lastX.store(where.x);
				polls++;
				snooze(20000);
				view->GetMouse(&where, &buttons, checkQueue);
			}
		};
		Idle();
		harness->MoveMouse(window, BPoint(30, 20));
		harness->PressMouse();
		ASSERT_TRUE(harness->WaitFor([&] { return polls.load() > 0; }));
		for (float x : { 40.0f, 60.0f }) {
			harness->MoveMouse(window, BPoint(x, 20));
			ASSERT_TRUE(harness->WaitFor([&] { return lastX.load() == x - 20; }))
				<< "the view never saw x = " << x;
		}
		harness->ReleaseMouse();
		Idle();
		EXPECT_EQ(seen.front(), BPoint(10, 10));
		EXPECT_EQ(seen.back(), BPoint(40, 10));
		window->Lock();
		window->Quit();
	}
}


// Press, moves and release given all at once, as a fast hand does: a view that polls for a
// drag still sees the button held and the pointer leave its square, every time.
TEST_F(ViewInputTest, AQuickDragIsNeverLost)
{
	InputView* view = OpenView();
	std::atomic<int32> drags { 0 };
	view->onDown = [&](InputView* view, BPoint start) {
		BPoint where;
		uint32 buttons;
		view->GetMouse(&where, &buttons, true);
		while (buttons != 0) {
			if (where.x - start.x > 3) {
				drags++;
				return;
			}
			snooze(2000);
			view->GetMouse(&where, &buttons, true);
		}
	};
	Idle();
	for (int i = 0; i < 50; i++)
		harness->Drag(window, BPoint(30, 10 + i), window, BPoint(80, 10 + i), 2);
	Idle();
	EXPECT_EQ(drags.load(), 50);
}


// Transit codes per view; a view that asked for every pointer event in MouseDown hears of
// the pointer outside it and of the release there.
TEST_F(ViewInputTest, TransitCodesAndTheMouseEventMask)
{
	InputView* view = OpenView();
	auto* other = new InputView(BRect(130, 10, 189, 69), "other");
	{
		WindowLock lock(window);
		window->AddChild(other);
	}
	view->onDown = [](InputView* view, BPoint) {
		view->SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	};
	Idle();
	harness->MoveMouse(window, BPoint(30, 20));
	harness->MoveMouse(window, BPoint(31, 20));
	harness->MoveMouse(window, BPoint(140, 20));
	harness->MoveMouse(window, BPoint(195, 20));
	harness->MoveMouse(BPoint(600, 600));
	Idle();
	{
		std::lock_guard<std::mutex> guard(view->lock);
		EXPECT_EQ(view->transits, (std::vector<uint32> { B_ENTERED_VIEW, B_INSIDE_VIEW,
			B_EXITED_VIEW }));
	}
	{
		std::lock_guard<std::mutex> guard(other->lock);
		EXPECT_EQ(other->transits, (std::vector<uint32> { B_ENTERED_VIEW, B_EXITED_VIEW }));
	}

	{
		std::lock_guard<std::mutex> guard(view->lock);
		view->transits.clear();
	}
	harness->MoveMouse(window, BPoint(30, 20));
	harness->PressMouse();
	harness->MoveMouse(window, BPoint(150, 20));
	harness->MoveMouse(BPoint(700, 700));
	harness->ReleaseMouse();
	// Once the buttons are up the mask is gone.
	harness->MoveMouse(window, BPoint(150, 30));
	Idle();
	std::lock_guard<std::mutex> guard(view->lock);
	EXPECT_EQ(view->transits, (std::vector<uint32> { B_ENTERED_VIEW, B_EXITED_VIEW,
		B_OUTSIDE_VIEW }));
	ASSERT_EQ(view->ups.size(), 1u);
	EXPECT_EQ(view->ups[0], BPoint(700, 700) - BPoint(120, 110));
}


// A drag started in one window drops on a view of another: moves over it carry the message,
// the drop reaches the view under the pointer, and what it does not take its parent gets.
TEST_F(ViewInputTest, DragFromOneWindowDropsOnAnother)
{
	InputView* source = OpenView();
	source->onDown = [](InputView* view, BPoint where) {
		BMessage drag('DRAG');
		drag.AddString("text", "dragged");
		view->DragMessage(&drag, BRect(where.x - 5, where.y - 5, where.x + 5, where.y + 5));
	};
	BWindow* sourceWindow = window;
	auto* targetWindow = OpenWindow(BRect(400, 100, 599, 299), "target");
	auto* parent = new InputView(BRect(10, 10, 189, 189), "parent");
	auto* child = new InputView(BRect(50, 50, 99, 99), "child");
	parent->handlesDrops = true;
	parent->AddChild(child);
	targetWindow->AddChild(parent);
	targetWindow->Show();
	Idle();

	// The drag starts in the source's thread; the moves come once it runs.
	harness->MoveMouse(sourceWindow, BPoint(40, 30));
	harness->PressMouse();
	ASSERT_TRUE(harness->WaitFor([&] { return harness->Server()->IsDragging(); }));
	harness->MoveMouse(targetWindow, BPoint(20, 20));
	harness->MoveMouse(targetWindow, BPoint(70, 70));
	harness->MoveMouse(targetWindow, BPoint(80, 75));
	harness->ReleaseMouse();
	Idle();
	{
		std::lock_guard<std::mutex> guard(child->lock);
		EXPECT_FALSE(child->draggedCodes.empty());
		for (uint32 code : child->draggedCodes)
			EXPECT_EQ(code, uint32('DRAG'));
	}
	std::lock_guard<std::mutex> guard(parent->lock);
	ASSERT_EQ(parent->drops.size(), 1u);
	BMessage& dropped = parent->drops[0];
	EXPECT_TRUE(dropped.WasDropped());
	EXPECT_EQ(dropped.DropPoint(), BPoint(480, 175));
	EXPECT_STREQ(dropped.GetString("text", ""), "dragged");
}


// The drag image follows the pointer with the bitmap's offset point under it, drawn in the
// mode asked for; a rectangle drag shows its outline where the rectangle stood.
TEST_F(ViewInputTest, DragImagesFollowThePointer)
{
	struct Case {
		drawing_mode mode;
		rgb_color shown;
	};
	// Over the black desktop: alpha 128 blends half of the red in; a copy shows it whole.
	const Case cases[] = {
		{ B_OP_ALPHA, make_color(128, 0, 0) },
		{ B_OP_COPY, make_color(255, 0, 0) },
	};
	for (const Case& test : cases) {
		InputView* view = OpenView();
		view->onDown = [&](InputView* view, BPoint) {
			BBitmap* image = new BBitmap(BRect(0, 0, 9, 9), B_RGB32, true);
			image->Lock();
			BView* painter = new BView(image->Bounds(), "painter", B_FOLLOW_NONE, 0);
			image->AddChild(painter);
			painter->SetHighColor(255, 0, 0, 128);
			painter->FillRect(image->Bounds());
			image->RemoveChild(painter);
			delete painter;
			image->Unlock();
			BMessage drag('DRAG');
			view->DragMessage(&drag, image, test.mode, BPoint(2, 3));
		};
		Idle();
		harness->MoveMouse(window, BPoint(30, 20));
		harness->PressMouse();
		ASSERT_TRUE(harness->WaitFor([&] { return harness->Server()->IsDragging(); }));
		harness->MoveMouse(BPoint(600, 500));
		Idle();
		BPrivate::ScreenImage screen = harness->Screenshot();
		rgb_color inside = screen.ColorAt(598 + 9, 497 + 9);
		inside.alpha = 255;
		EXPECT_EQ(inside, test.shown) << BPrivate::TestHarness::SavePNG(screen,
			"drag-image").String();
		EXPECT_EQ(screen.ColorAt(597, 497), make_color(0, 0, 0));
		EXPECT_EQ(screen.ColorAt(598 + 10, 497), make_color(0, 0, 0));
		harness->ReleaseMouse();
		Idle();
		window->Lock();
		window->Quit();
	}

	// A rectangle keeps its place relative to the pointer: pressed 10 pixels into it.
	InputView* view = OpenView();
	view->onDown = [](InputView* view, BPoint where) {
		BMessage drag('DRAG');
		view->DragMessage(&drag, BRect(where.x - 10, where.y - 10, where.x + 19, where.y + 9));
	};
	Idle();
	harness->MoveMouse(window, BPoint(30, 20));
	harness->PressMouse();
	ASSERT_TRUE(harness->WaitFor([&] { return harness->Server()->IsDragging(); }));
	harness->MoveMouse(BPoint(600, 500));
	Idle();
	BPrivate::ScreenImage screen = harness->Screenshot();
	// The outline inverts the black desktop to white: left edge at x = 590, top at y = 490.
	EXPECT_EQ(screen.ColorAt(590, 495), make_color(255, 255, 255))
		<< BPrivate::TestHarness::SavePNG(screen, "drag-outline").String();
	EXPECT_EQ(screen.ColorAt(600, 490), make_color(255, 255, 255));
	EXPECT_EQ(screen.ColorAt(619, 509), make_color(255, 255, 255));
	EXPECT_EQ(screen.ColorAt(600, 500), make_color(0, 0, 0));
	harness->ReleaseMouse();
}


TEST_F(ViewInputTest, WheelGoesToTheViewUnderThePointer)
{
	InputView* view = OpenView();
	Idle();
	harness->MoveMouse(window, BPoint(50, 50));
	harness->Wheel(0, 2);
	harness->Wheel(0, -0.5f);
	Idle();
	std::lock_guard<std::mutex> guard(view->lock);
	EXPECT_EQ(view->wheel, (std::vector<float> { 2, -0.5f }));
}


// Keys reach the focus view as the bytes programs expect.
TEST_F(ViewInputTest, KeysReachTheFocusViewAsBytes)
{
	InputView* view = OpenView();
	{
		WindowLock lock(window);
		view->MakeFocus();
		EXPECT_TRUE(view->IsFocus());
		EXPECT_EQ(window->CurrentFocus(), view);
	}
	Idle();
	struct Case {
		int32 key;
		const char* bytes;
	};
	const Case cases[] = {
		{ B_LEFT_ARROW_KEY, "\x1c" }, { B_RIGHT_ARROW_KEY, "\x1d" },
		{ B_UP_ARROW_KEY, "\x1e" }, { B_DOWN_ARROW_KEY, "\x1f" },
		{ B_HOME_KEY, "\x01" }, { B_END_KEY, "\x04" },
		{ B_PAGE_UP_KEY, "\x0b" }, { B_PAGE_DOWN_KEY, "\x0c" },
		{ B_TAB_KEY, "\t" }, { B_RETURN_KEY, "\n" }, { B_ESCAPE_KEY, "\x1b" },
		{ B_BACKSPACE_KEY, "\x08" }, { B_DELETE_KEY, "\x7f" }, { B_A_KEY, "a" },
	};
	std::vector<std::string> expected;
	for (const Case& test : cases) {
		harness->TypeKey(test.key);
		expected.push_back(test.bytes);
	}
	harness->TypeText("\xc3\xa9");
	expected.push_back("\xc3\xa9");
	Idle();
	std::lock_guard<std::mutex> guard(view->lock);
	EXPECT_EQ(view->keys, expected);
	EXPECT_GE(view->keyUps.size(), std::size(cases));
}


// Tab and Shift-Tab move the focus among the B_NAVIGABLE views, in tree order and around;
// the view that loses the focus is told.
TEST_F(ViewInputTest, TabMovesTheFocusAmongNavigableViews)
{
	InputView* first = OpenView(BRect(100, 100, 299, 199), B_NAVIGABLE);
	auto* plain = new InputView(BRect(0, 0, 9, 9), "plain");
	// A group marker, as a box around controls has: never focused by Tab.
	auto* group = new InputView(BRect(10, 10, 19, 19), "group", B_NAVIGABLE_JUMP);
	auto* second = new InputView(BRect(130, 10, 189, 69), "second", B_NAVIGABLE);
	first->passKeys = true;
	second->passKeys = true;
	{
		WindowLock lock(window);
		window->AddChild(plain);
		window->AddChild(group);
		window->AddChild(second);
	}
	Idle();
	auto focus = [&] {
		WindowLock lock(window);
		return window->CurrentFocus();
	};
	harness->TypeKey(B_TAB_KEY);
	Idle();
	EXPECT_EQ(focus(), first);
	harness->TypeKey(B_TAB_KEY);
	Idle();
	EXPECT_EQ(focus(), second);
	harness->TypeKey(B_TAB_KEY);
	Idle();
	EXPECT_EQ(focus(), first);
	harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	harness->TypeKey(B_TAB_KEY);
	harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	Idle();
	EXPECT_EQ(focus(), second);
	std::lock_guard<std::mutex> guard(first->lock);
	EXPECT_EQ(first->focusChanges, (std::vector<bool> { true, false, true, false }));
}
