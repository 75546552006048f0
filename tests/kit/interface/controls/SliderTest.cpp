// Sliders: dragging sends modification messages and one message on release, keys step by the
// key increment, values stay within the limits (even the extreme ones), the UpdateText hook is
// drawn, and the bar, fill, thumb and hash marks sit where the geometry says.

#include "ControlFixture.h"

#include <ControlLook.h>
#include <Slider.h>

#include <climits>
#include <cmath>
#include <cstdio>

using BPrivate::ControlLook;

namespace {

const uint32 kReleased = 'Tsld';
const uint32 kModified = 'Tmod';


// Shows "<value>pt" beside the label, as a status slider does.
class PointSlider : public BSlider {
public:
	using BSlider::BSlider;

	const char* UpdateText() const override
	{
		snprintf(fText, sizeof(fText), "%dpt", int(Value()));
		return fText;
	}

private:
	mutable char fText[32];
};


std::vector<int32>
ValuesOf(const std::vector<BMessage>& messages, uint32 what)
{
	std::vector<int32> values;
	for (const BMessage& message : messages) {
		if (message.what != what)
			continue;
		int32 value = -1;
		message.FindInt32("be:value", &value);
		values.push_back(value);
	}
	return values;
}

}


class SliderTest : public ControlTest {
protected:
	BSlider* AddSlider(BRect frame, int32 minimum, int32 maximum,
		thumb_style style = B_BLOCK_THUMB)
	{
		auto* slider = new PointSlider(frame, "slider", "Size:", new BMessage(kReleased),
			minimum, maximum, style);
		slider->SetModificationMessage(new BMessage(kModified));
		window->AddChild(slider);
		return slider;
	}

	BPoint ThumbCentre(BSlider* slider)
	{
		WindowLock lock(window);
		BRect thumb = slider->ThumbFrame();
		return BPoint(std::floor((thumb.left + thumb.right) / 2),
			std::floor((thumb.top + thumb.bottom) / 2));
	}
};


// Dragging the thumb sends a modification message for every change of value, with the values
// in order; the release sends one message with the final value; and the thumb stops at the
// maximum however far the pointer goes.
TEST_F(SliderTest, DragSendsModificationsThenOneMessageOnRelease)
{
	OpenRecorder(BRect(100, 100, 499, 299));
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), 0, 100);
	ShowAndIdle();

	bigtime_t before = system_time();
	BPoint start = ThumbCentre(slider);
	harness->Drag(window, InWindow(slider, start), window, InWindow(slider, start + BPoint(90, 0)),
		9);
	Idle();
	std::vector<BMessage> sent = Sent();
	ASSERT_FALSE(sent.empty());
	EXPECT_EQ(sent.back().what, kReleased);
	std::vector<int32> modified = ValuesOf(sent, kModified);
	ASSERT_GE(modified.size(), 5u);
	for (size_t i = 1; i < modified.size(); i++)
		EXPECT_GT(modified[i], modified[i - 1]);
	int32 expected;
	{
		WindowLock lock(window);
		expected = slider->ValueForPoint(start + BPoint(90, 0));
	}
	EXPECT_EQ(modified.back(), expected);
	EXPECT_EQ(slider->Value(), expected);
	ASSERT_EQ(ValuesOf(sent, kReleased).size(), 1u);
	ExpectInvocation(sent.back(), kReleased, slider, expected, before);
	ExpectInvocation(sent.front(), kModified, slider, modified.front(), before);

	window->Clear();
	harness->Drag(window, InWindow(slider, ThumbCentre(slider)), window, BPoint(390, 20), 4);
	Idle();
	EXPECT_EQ(slider->Value(), 100);
	EXPECT_EQ(ValuesOf(Sent(), kReleased), (std::vector<int32> { 100 }));
}


// A press on the thumb away from its centre grabs it there: the value does not jump, and a
// move carries the thumb by the same distance. A press beside the thumb moves it there.
TEST_F(SliderTest, PressOnTheThumbGrabsItPressBesideItJumps)
{
	OpenRecorder(BRect(100, 100, 499, 299));
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), 0, 188);
	{
		WindowLock lock(window);
		slider->SetValue(94);
	}
	ShowAndIdle();

	BPoint centre = ThumbCentre(slider);
	harness->MoveMouse(window, InWindow(slider, centre + BPoint(4, 0)));
	harness->PressMouse();
	Idle();
	EXPECT_EQ(slider->Value(), 94);
	EXPECT_TRUE(ValuesOf(Sent(), kModified).empty());
	harness->MoveMouse(window, InWindow(slider, centre + BPoint(24, 0)));
	harness->ReleaseMouse();
	Idle();
	int32 expected;
	{
		WindowLock lock(window);
		expected = slider->ValueForPoint(centre + BPoint(20, 0));
	}
	// Carried by the pointer's 20 pixels, give or take the rounding of the thumb's pixel.
	EXPECT_NEAR(slider->Value(), expected, 1);
	EXPECT_GT(expected, 110);

	window->Clear();
	BPoint beside(30, centre.y);
	Click(slider, beside);
	{
		WindowLock lock(window);
		expected = slider->ValueForPoint(beside);
	}
	EXPECT_EQ(slider->Value(), expected);
	EXPECT_EQ(ValuesOf(Sent(), kModified), (std::vector<int32> { expected }));
	EXPECT_EQ(ValuesOf(Sent(), kReleased), (std::vector<int32> { expected }));
}


// The arrow keys step by the key increment and each step sends the message; keys that would
// leave the limits stop there, and a key that changes nothing sends nothing.
TEST_F(SliderTest, KeysStepByTheIncrementWithinTheLimits)
{
	OpenRecorder();
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), 6, 20);
	auto* off = new BSlider(BRect(10, 80, 209, 130), "off", "Off", new BMessage('Toff'), 0, 10);
	off->SetEnabled(false);
	window->AddChild(off);
	{
		WindowLock lock(window);
		slider->SetKeyIncrementValue(5);
		slider->MakeFocus(true);
	}
	ShowAndIdle();

	for (int32 key : { B_RIGHT_ARROW_KEY, B_UP_ARROW_KEY, B_RIGHT_ARROW_KEY, B_RIGHT_ARROW_KEY,
			B_LEFT_ARROW_KEY, B_DOWN_ARROW_KEY, B_HOME_KEY, B_HOME_KEY, B_END_KEY, B_SPACE_KEY })
		Key(key);
	EXPECT_EQ(ValuesOf(Sent(), kReleased),
		(std::vector<int32> { 11, 16, 20, 15, 10, 6, 20 }));
	EXPECT_TRUE(ValuesOf(Sent(), kModified).empty());

	window->Clear();
	{
		WindowLock lock(window);
		off->MakeFocus(true);
	}
	Key(B_RIGHT_ARROW_KEY);
	Click(off, BPoint(150, 20));
	EXPECT_EQ(off->Value(), 0);
	EXPECT_TRUE(Sent().empty());
}


// Values, positions and limits, including limits given the wrong way round and the whole int32
// range, where the arithmetic must not overflow.
TEST_F(SliderTest, ValuesStayWithinTheLimits)
{
	struct Case {
		int32 minimum;
		int32 maximum;
		int32 setValue;
		float setPosition;
		int32 expectedAfterValue;
		int32 expectedAfterPosition;
	};
	const Case cases[] = {
		{ 6, 1000, 12, 0.5f, 12, 503 },
		{ 6, 1000, 2000, -1, 1000, 6 },
		{ 1000, 6, 5, 2, 6, 1000 },
		{ 5, 5, 7, 0.5f, 5, 5 },
		{ INT32_MIN, INT32_MAX, INT32_MAX, 0, INT32_MAX, INT32_MIN },
		{ INT32_MIN, INT32_MAX, INT32_MIN, 1, INT32_MIN, INT32_MAX },
		{ -10, 10, 0, std::nanf(""), 0, 0 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
		BSlider slider(BRect(0, 0, 199, 50), "s", "S", nullptr, c.minimum, c.maximum);
		int32 minimum = 0;
		int32 maximum = 0;
		slider.GetLimits(&minimum, &maximum);
		EXPECT_LE(minimum, maximum);
		EXPECT_EQ(slider.Value(), minimum);
		slider.SetValue(c.setValue);
		EXPECT_EQ(slider.Value(), c.expectedAfterValue);
		slider.SetPosition(c.setPosition);
		EXPECT_EQ(slider.Value(), c.expectedAfterPosition);
		EXPECT_GE(slider.Position(), 0);
		EXPECT_LE(slider.Position(), 1);
	}

	// Narrower limits pull the value in.
	BSlider slider(BRect(0, 0, 199, 50), "s", "S", nullptr, 0, 100);
	slider.SetValue(80);
	slider.SetLimits(0, 50);
	EXPECT_EQ(slider.Value(), 50);
}


// Keys at the ends of the int32 range stop at the limits instead of wrapping round.
TEST_F(SliderTest, KeysAtTheInt32LimitsDoNotWrap)
{
	OpenRecorder();
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), INT32_MIN, INT32_MAX);
	{
		WindowLock lock(window);
		slider->SetKeyIncrementValue(INT32_MAX);
		slider->SetValue(INT32_MAX - 1);
		slider->MakeFocus(true);
	}
	ShowAndIdle();
	Key(B_RIGHT_ARROW_KEY);
	EXPECT_EQ(slider->Value(), INT32_MAX);
	{
		WindowLock lock(window);
		slider->SetValue(INT32_MIN + 1);
	}
	Key(B_LEFT_ARROW_KEY);
	EXPECT_EQ(slider->Value(), INT32_MIN);
	EXPECT_EQ(ValuesOf(Sent(), kReleased), (std::vector<int32> { INT32_MAX, INT32_MIN }));
}


// The text of UpdateText is drawn at the right end of the label row and follows the value; the
// base class draws none there.
TEST_F(SliderTest, UpdateTextIsDrawnBesideTheLabel)
{
	OpenRecorder(BRect(100, 100, 499, 299));
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), 6, 1000);
	auto* plain = new BSlider(BRect(10, 80, 209, 130), "plain", "Size:", nullptr, 6, 1000);
	window->AddChild(plain);
	ShowAndIdle();

	BRect textArea(140, 0, 199, 12);
	uint8 panel = ControlLook::PanelColor().Brightness();
	EXPECT_LT(Darkest(slider, textArea), 80) << Saved(window, "slider-text");
	EXPECT_EQ(Darkest(plain, textArea), panel);
	BPrivate::ScreenImage before = harness->WindowImage(window);
	{
		WindowLock lock(window);
		slider->SetValue(1000);
		EXPECT_STREQ(slider->UpdateText(), "1000pt");
	}
	Idle();
	BPrivate::ScreenImage after = harness->WindowImage(window);
	BPoint origin = InWindow(slider, BPoint(0, 0));
	int32 changed = 0;
	for (int32 y = 0; y <= 12; y++) {
		for (int32 x = 120; x <= 199; x++) {
			int32 wx = int32(origin.x) + x;
			int32 wy = int32(origin.y) + y;
			if (before.ColorAt(wx, wy) != after.ColorAt(wx, wy))
				changed++;
		}
	}
	EXPECT_GT(changed, 10);
}


// Geometry on the pixels: the fill runs from the minimum's end up to the thumb, the bar colour
// beyond it; the first and last hash marks lie at the thumb's positions for the limits, above
// and below the bar as asked.
TEST_F(SliderTest, FillAndHashMarksSitWhereTheThumbTravels)
{
	OpenRecorder(BRect(100, 100, 499, 299));
	BSlider* slider = AddSlider(BRect(10, 10, 209, 60), 0, 100, B_TRIANGLE_THUMB);
	rgb_color fill = { 160, 200, 240, 0 };
	{
		WindowLock lock(window);
		slider->UseFillColor(true, &fill);
		slider->SetHashMarks(B_HASH_MARKS_TOP);
		slider->SetHashMarkCount(3);
		slider->SetValue(50);
	}
	ShowAndIdle();

	BRect bar;
	BRect thumb;
	{
		WindowLock lock(window);
		bar = slider->BarFrame();
		thumb = slider->ThumbFrame();
	}
	float middle = std::floor((bar.top + bar.bottom) / 2);
	float thumbX = std::floor((thumb.left + thumb.right) / 2);
	fill.alpha = 255;
	rgb_color barColor = slider->BarColor();
	barColor.alpha = 255;
	EXPECT_EQ(ViewPixel(slider, BPoint(bar.left + 3, bar.top + 1)), fill)
		<< Saved(window, "slider-fill");
	EXPECT_EQ(ViewPixel(slider, BPoint(thumbX - 10, bar.top + 1)), fill);
	EXPECT_EQ(ViewPixel(slider, BPoint(thumbX + 10, bar.top + 1)), barColor);
	EXPECT_EQ(ViewPixel(slider, BPoint(bar.right - 3, middle)), barColor);

	rgb_color mark = tint_color(ControlLook::PanelColor(), B_DARKEN_2_TINT);
	mark.alpha = 255;
	float markY = bar.top - 3;
	// The middle mark lies where the thumb is for the middle value.
	for (float x : { bar.left + 6, thumbX, bar.right - 6 }) {
		EXPECT_EQ(ViewPixel(slider, BPoint(x, markY)), mark) << "x " << x;
		EXPECT_NE(ViewPixel(slider, BPoint(x, bar.bottom + 3)), mark) << "x " << x;
	}
	EXPECT_NE(ViewPixel(slider, BPoint(bar.left + 20, markY)), mark);

	{
		WindowLock lock(window);
		slider->SetValue(0);
		thumb = slider->ThumbFrame();
	}
	EXPECT_EQ((thumb.left + thumb.right) / 2, bar.left + 6);
}


// A vertical slider has its minimum at the bottom: Up raises the value, and dragging upwards
// raises it too.
TEST_F(SliderTest, VerticalSliderRisesUpwards)
{
	OpenRecorder(BRect(100, 100, 399, 399));
	auto* slider = new BSlider(BRect(10, 10, 70, 250), "v", "V", new BMessage(kReleased), 0,
		10, B_VERTICAL);
	slider->SetModificationMessage(new BMessage(kModified));
	slider->SetLimitLabels("0", "10");
	window->AddChild(slider);
	{
		WindowLock lock(window);
		slider->MakeFocus(true);
	}
	ShowAndIdle();

	BRect bar;
	{
		WindowLock lock(window);
		bar = slider->BarFrame();
		EXPECT_GT(bar.Height(), bar.Width());
		EXPECT_EQ(slider->ValueForPoint(BPoint(40, bar.bottom)), 0);
		EXPECT_EQ(slider->ValueForPoint(BPoint(40, bar.top)), 10);
	}
	Key(B_UP_ARROW_KEY);
	EXPECT_EQ(slider->Value(), 1);
	harness->Drag(window, InWindow(slider, ThumbCentre(slider)), window,
		InWindow(slider, BPoint(40, bar.top + 6)), 5);
	Idle();
	EXPECT_EQ(slider->Value(), 10);
	std::vector<int32> modified = ValuesOf(Sent(), kModified);
	ASSERT_FALSE(modified.empty());
	EXPECT_EQ(modified.back(), 10);
}
