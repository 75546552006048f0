// Check boxes: clicks and Space toggle and report the new value; a release outside, a disabled
// box and SetValue send nothing.

#include "ControlFixture.h"

#include <CheckBox.h>

namespace {

const uint32 kToggled = 'Tchk';

}


class CheckBoxTest : public ControlTest {
protected:
	// Black pixels of the check mark inside the box.
	int32 MarkPixels(BCheckBox* box)
	{
		return CountColour(box, box->BoxFrame().InsetByCopy(2, 2), make_color(0, 0, 0));
	}
};


TEST_F(CheckBoxTest, ClickAndSpaceToggleAndReportTheNewValue)
{
	OpenRecorder();
	auto* box = new BCheckBox(BRect(10, 10, 150, 30), "box", "Draw Border",
		new BMessage(kToggled));
	window->AddChild(box);
	ShowAndIdle();
	EXPECT_EQ(MarkPixels(box), 0);

	bigtime_t before = system_time();
	// The label toggles too: the whole view is the target.
	Click(box, BPoint(100, 10));
	EXPECT_EQ(box->Value(), B_CONTROL_ON);
	EXPECT_GT(MarkPixels(box), 4) << Saved(window, "check-on");
	Click(box, BPoint(5, 10));
	EXPECT_EQ(box->Value(), B_CONTROL_OFF);
	EXPECT_EQ(MarkPixels(box), 0);
	{
		WindowLock lock(window);
		box->MakeFocus(true);
	}
	Key(B_SPACE_KEY);
	EXPECT_EQ(box->Value(), B_CONTROL_ON);

	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 3u);
	ExpectInvocation(sent[0], kToggled, box, B_CONTROL_ON, before);
	ExpectInvocation(sent[1], kToggled, box, B_CONTROL_OFF, before);
	ExpectInvocation(sent[2], kToggled, box, B_CONTROL_ON, before);
}


TEST_F(CheckBoxTest, ReleaseOutsideDisabledAndSetValueSendNothing)
{
	OpenRecorder();
	auto* box = new BCheckBox(BRect(10, 10, 150, 30), "box", "Box", new BMessage(kToggled));
	auto* off = new BCheckBox(BRect(10, 50, 150, 70), "off", "Off", new BMessage(kToggled));
	off->SetEnabled(false);
	window->AddChild(box);
	window->AddChild(off);
	ShowAndIdle();

	harness->Drag(window, InWindow(box, BPoint(5, 10)), window, BPoint(250, 150));
	Idle();
	EXPECT_EQ(box->Value(), B_CONTROL_OFF);

	Click(off, BPoint(5, 10));
	{
		WindowLock lock(window);
		off->MakeFocus(true);
	}
	Key(B_SPACE_KEY);
	EXPECT_EQ(off->Value(), B_CONTROL_OFF);

	{
		WindowLock lock(window);
		box->SetValue(B_CONTROL_ON);
	}
	Idle();
	EXPECT_GT(MarkPixels(box), 4);
	EXPECT_TRUE(Sent().empty());
}
