// What every control shares: the Tab order among the kinds of control, labels, preferred
// sizes, and invoking without a message or target.

#include "ControlFixture.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Picture.h>
#include <PictureButton.h>
#include <Slider.h>
#include <StringView.h>


class ControlKindsTest : public ControlTest {};


// Every kind of control is navigable by default and Tab visits them in the order of the view
// tree, into boxes and back out, while labels and boxes made without B_NAVIGABLE are passed by.
TEST_F(ControlKindsTest, TabVisitsEveryKindOfControl)
{
	OpenRecorder(BRect(100, 100, 499, 399));
	auto* check = new BCheckBox(BRect(10, 10, 120, 30), "check", "Check", nullptr);
	auto* box = new BBox(BRect(10, 40, 390, 200), "box", B_FOLLOW_NONE, B_WILL_DRAW);
	auto* slider = new BSlider(BRect(10, 10, 200, 60), "slider", "Slider", nullptr, 0, 10);
	auto* colours = new BColorControl(BPoint(10, 70), B_CELLS_32x8, 4, "colours");
	auto* label = new BStringView(BRect(220, 10, 300, 30), "label", "Label");
	BPicture picture;
	auto* pictureButton = new BPictureButton(BRect(10, 220, 41, 251), "picture", &picture,
		&picture, nullptr);
	auto* button = new BButton(BRect(60, 220, 160, 250), "button", "Button", nullptr);
	box->AddChild(slider);
	box->AddChild(colours);
	box->AddChild(label);
	window->AddChild(check);
	window->AddChild(box);
	window->AddChild(pictureButton);
	window->AddChild(button);
	ShowAndIdle();

	std::vector<BView*> order;
	for (int i = 0; i < 6; i++) {
		Key(B_TAB_KEY);
		order.push_back(window->CurrentFocus());
	}
	EXPECT_EQ(order, (std::vector<BView*> { check, slider, colours, pictureButton, button,
		check }));
}


// Labels are copied and may be absent; SetLabel redraws.
TEST_F(ControlKindsTest, LabelsAreCopiedAndMayBeAbsent)
{
	char text[] = "Apply";
	BButton button(BRect(0, 0, 99, 29), "b", text, nullptr);
	text[0] = 'X';
	EXPECT_STREQ(button.Label(), "Apply");
	button.SetLabel(nullptr);
	EXPECT_EQ(button.Label(), nullptr);
	button.SetLabel("");
	EXPECT_STREQ(button.Label(), "");
	BCheckBox box(BRect(0, 0, 99, 19), "c", nullptr, nullptr);
	EXPECT_EQ(box.Label(), nullptr);
}


// The preferred size fits the label: a longer label asks for more width by its text's width,
// and ResizeToPreferred takes that size.
TEST_F(ControlKindsTest, PreferredSizeFitsTheLabel)
{
	OpenRecorder();
	auto* shortBox = new BCheckBox(BRect(10, 10, 20, 20), "s", "Tips", nullptr);
	auto* longBox = new BCheckBox(BRect(10, 40, 20, 50), "l", "Show splashscreen", nullptr);
	auto* button = new BButton(BRect(10, 70, 20, 80), "b", "Default Colors", nullptr);
	window->AddChild(shortBox);
	window->AddChild(longBox);
	window->AddChild(button);
	WindowLock lock(window);
	float shortWidth, shortHeight, longWidth, longHeight;
	shortBox->GetPreferredSize(&shortWidth, &shortHeight);
	longBox->GetPreferredSize(&longWidth, &longHeight);
	EXPECT_NEAR(longWidth - shortWidth,
		longBox->StringWidth("Show splashscreen") - shortBox->StringWidth("Tips"), 1);
	EXPECT_EQ(shortHeight, longHeight);
	font_height height;
	shortBox->GetFontHeight(&height);
	EXPECT_GE(shortHeight + 1, height.ascent + height.descent);

	button->ResizeToPreferred();
	EXPECT_GE(button->Bounds().Width(), button->StringWidth("Default Colors") + 12);
	EXPECT_GE(button->Bounds().Height() + 1, height.ascent + height.descent + 4);
}


// Invoke reports what is missing: no message, no target, a disabled control.
TEST_F(ControlKindsTest, InvokeReportsWhatIsMissing)
{
	BButton unattached(BRect(0, 0, 99, 29), "b", "B", new BMessage('Tbtn'));
	EXPECT_EQ(unattached.Invoke(), B_BAD_PORT_ID);
	BButton bare(BRect(0, 0, 99, 29), "b", "B", nullptr);
	EXPECT_EQ(bare.Invoke(), B_BAD_VALUE);
	unattached.SetEnabled(false);
	EXPECT_EQ(unattached.Invoke(), B_NOT_ALLOWED);
	EXPECT_FALSE(unattached.IsEnabled());
	EXPECT_EQ(unattached.Flags() & B_NAVIGABLE, 0u);
	unattached.SetEnabled(true);
	EXPECT_NE(unattached.Flags() & B_NAVIGABLE, 0u);
}
