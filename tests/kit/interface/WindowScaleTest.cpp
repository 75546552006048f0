// Windows on a display of scale 2: the program keeps its logical coordinates (frames, the
// screen, the pointer, drags) while the pixels on the device are twice as many each way.

#include <GuiFixture.h>

#include <Bitmap.h>
#include <HeadlessBackend.h>
#include <Screen.h>

#include <atomic>
#include <mutex>

namespace {

const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);

// Draws a red square at (10, 10, 19, 19), notes where it is pressed and drags a 10 x 10 picture
// from a press at the square.
class SquareView : public BView {
public:
	SquareView(BRect frame) : BView(frame, "square", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void Draw(BRect) override
	{
		SetHighColor(kRed);
		FillRect(BRect(10, 10, 19, 19));
	}

	void MouseDown(BPoint where) override
	{
		{
			std::lock_guard<std::mutex> guard(lock);
			pressed = where;
		}
		presses++;
		if (BRect(10, 10, 19, 19).Contains(where)) {
			BBitmap* picture = new BBitmap(BRect(0, 0, 9, 9), B_RGBA32);
			memset(picture->Bits(), 0xff, picture->BitsLength());
			DragMessage(new BMessage('drag'), picture, B_OP_COPY, BPoint(2, 3));
		}
	}

	std::mutex lock;
	BPoint pressed;
	std::atomic<int32> presses { 0 };
};

bool
Is(const BPrivate::ScreenImage& image, int32 x, int32 y, rgb_color color)
{
	rgb_color c = image.ColorAt(x, y);
	return c.red == color.red && c.green == color.green && c.blue == color.blue;
}

}


class WindowScaleTest : public GuiTest {
protected:
	WindowScaleTest() { scale = 2; }
};


TEST_F(WindowScaleTest, TheProgramSeesLogicalPixelsAndTheDeviceTwiceAsMany)
{
	EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
	BWindow* window = OpenWindow(BRect(100, 80, 299, 179));
	SquareView* view = new SquareView(BRect(0, 0, 199, 99));
	window->AddChild(view);
	window->Show();
	Idle();

	EXPECT_EQ(window->Frame(), BRect(100, 80, 299, 179));
	BPrivate::ScreenImage image = harness->WindowImage(window);
	ASSERT_EQ(image.width, 400);
	ASSERT_EQ(image.height, 200);
	// The square's 10 x 10 logical pixels are 20 x 20 device pixels from (20, 20).
	const struct {
		int32 x, y;
		rgb_color color;
	} pixels[] = {
		{ 20, 20, kRed }, { 39, 39, kRed }, { 19, 30, kWhite }, { 30, 19, kWhite },
		{ 40, 30, kWhite }, { 30, 40, kWhite }, { 399, 199, kWhite },
	};
	for (const auto& pixel : pixels) {
		EXPECT_TRUE(Is(image, pixel.x, pixel.y, pixel.color))
			<< "(" << pixel.x << ", " << pixel.y << ") " << Saved(window, "WindowScale");
	}
	BPrivate::ScreenImage screen = harness->Screenshot();
	EXPECT_EQ(screen.width, 2048);
	EXPECT_EQ(screen.height, 1536);
	EXPECT_TRUE(Is(screen, 220, 180, kRed));
	EXPECT_TRUE(Is(screen, 219, 180, kWhite));

	// A press at a logical point reaches the view there, whichever of its device pixels the
	// pointer is on.
	harness->Click(window, BPoint(57, 33));
	Idle();
	{
		std::lock_guard<std::mutex> guard(view->lock);
		EXPECT_EQ(view->pressed, BPoint(57, 33));
	}
	harness->Backend()->MovePointer(BPoint(2 * 157 + 1, 2 * 113 + 1));
	harness->PressMouse();
	harness->ReleaseMouse();
	Idle();
	{
		std::lock_guard<std::mutex> guard(view->lock);
		EXPECT_EQ(view->pressed, BPoint(57, 33));
	}

	// The drag image follows the pointer at twice its size, its offset point under the pointer.
	harness->MoveMouse(harness->ToScreen(window, BPoint(15, 15)));
	harness->PressMouse();
	Idle();
	harness->MoveMouse(harness->ToScreen(window, BPoint(40, 50)));
	Idle();
	BRect drag;
	ASSERT_TRUE(harness->Backend()->DragImageRect(&drag));
	EXPECT_EQ(drag, BRect(2 * (140 - 2), 2 * (130 - 3), 2 * (140 - 2) + 19, 2 * (130 - 3) + 19));
	harness->ReleaseMouse();
	Idle();

	// What the user does to the frame comes back logical, and the pixels follow.
	harness->ResizeByUser(window, 249, 119);
	Idle();
	harness->MoveByUser(window, BPoint(300, 200));
	Idle();
	EXPECT_EQ(window->Frame(), BRect(300, 200, 549, 319));
	image = harness->WindowImage(window);
	EXPECT_EQ(image.width, 500);
	EXPECT_EQ(image.height, 240);

	// The largest window is 8192 device pixels each way, 4096 logical ones here.
	window->Lock();
	window->ResizeTo(20000, 50);
	window->Unlock();
	Idle();
	EXPECT_EQ(window->Frame().Width(), 4095);
	EXPECT_EQ(harness->WindowImage(window).width, 8192);
}
