#ifndef _TEST_CONTROL_FIXTURE_H
#define _TEST_CONTROL_FIXTURE_H

// Control tests: a window that keeps a copy of every message a control sends it, and helpers to
// read back the presented pixels of a control.

#include <GuiFixture.h>
#include <RecordingWindow.h>

#include <Control.h>
#include <Message.h>
#include <OS.h>

#include <mutex>
#include <vector>

class ControlTest : public GuiTest {
protected:
	RecordingWindow* OpenRecorder(BRect frame = BRect(100, 100, 399, 299))
	{
		window = new RecordingWindow(frame);
		return window;
	}

	void ShowAndIdle()
	{
		window->Show();
		Idle();
	}

	std::vector<BMessage> Sent()
	{
		return window->Messages();
	}

	// The centre of the control in window coordinates.
	BPoint Centre(const BView* view)
	{
		BRect frame = view->ConvertToParent(view->Bounds());
		for (BView* parent = view->Parent(); parent != nullptr; parent = parent->Parent())
			frame = parent->ConvertToParent(frame);
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	// A point of the view in window coordinates.
	BPoint InWindow(const BView* view, BPoint where)
	{
		BPoint point = view->ConvertToParent(where);
		for (BView* parent = view->Parent(); parent != nullptr; parent = parent->Parent())
			point = parent->ConvertToParent(point);
		return point;
	}

	// How many presented pixels of the view's rectangle (view coordinates) have this colour.
	int32 CountColour(const BView* view, BRect rect, rgb_color colour)
	{
		BPrivate::ScreenImage image = harness->WindowImage(window);
		BPoint origin = InWindow(view, BPoint(0, 0));
		int32 count = 0;
		for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
			for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
				rgb_color pixel = image.ColorAt(int32(origin.x) + x, int32(origin.y) + y);
				pixel.alpha = colour.alpha;
				if (pixel == colour)
					count++;
			}
		}
		return count;
	}

	// The darkest presented pixel (by brightness) of the view's rectangle.
	uint8 Darkest(const BView* view, BRect rect)
	{
		BPrivate::ScreenImage image = harness->WindowImage(window);
		BPoint origin = InWindow(view, BPoint(0, 0));
		uint8 darkest = 255;
		for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
			for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
				rgb_color pixel = image.ColorAt(int32(origin.x) + x, int32(origin.y) + y);
				darkest = std::min(darkest, pixel.Brightness());
			}
		}
		return darkest;
	}

	rgb_color ViewPixel(const BView* view, BPoint where)
	{
		BPoint point = InWindow(view, where);
		return Pixel(window, int32(point.x), int32(point.y));
	}

	void Click(const BView* view, BPoint where)
	{
		harness->Click(window, InWindow(view, where));
		Idle();
	}

	void Key(int32 key)
	{
		harness->TypeKey(key);
		Idle();
	}

	RecordingWindow* window { nullptr };
};


// Checks the fields every control invocation carries.
inline void
ExpectInvocation(const BMessage& message, uint32 what, const BControl* source, int32 value,
	bigtime_t notBefore)
{
	EXPECT_EQ(message.what, what);
	void* pointer = nullptr;
	EXPECT_EQ(message.FindPointer("source", &pointer), B_OK);
	EXPECT_EQ(pointer, static_cast<const void*>(source));
	int32 sentValue = -12345;
	EXPECT_EQ(message.FindInt32("be:value", &sentValue), B_OK);
	EXPECT_EQ(sentValue, value);
	int64 when = 0;
	EXPECT_EQ(message.FindInt64("when", &when), B_OK);
	EXPECT_GE(when, notBefore);
	EXPECT_LE(when, system_time());
}

#endif
