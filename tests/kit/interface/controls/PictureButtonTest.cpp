// Picture buttons: one-state and two-state behaviour, the pictures shown in each state, copies
// of the pictures, and the disabled look.

#include "ControlFixture.h"

#include <Picture.h>
#include <PictureButton.h>

namespace {

const uint32 kPage = 'Tpag';
const rgb_color kOff = { 0, 120, 0, 255 };
const rgb_color kOn = { 200, 0, 0, 255 };
const rgb_color kDisabledOff = { 0, 0, 160, 255 };


// Records a picture that fills (4, 4, 27, 27) with the colour.
BPicture*
MakePicture(rgb_color color)
{
	BView view(BRect(0, 0, 31, 31), "maker", 0, B_WILL_DRAW);
	BPicture* picture = new BPicture;
	view.BeginPicture(picture);
	view.SetHighColor(color);
	view.FillRect(BRect(4, 4, 27, 27));
	view.EndPicture();
	return picture;
}

}


class PictureButtonTest : public ControlTest {
protected:
	// Makes a button from pictures that are deleted at once: the button must hold copies.
	BPictureButton* MakeButton(BRect frame, uint32 behavior)
	{
		BPicture* off = MakePicture(kOff);
		BPicture* on = MakePicture(kOn);
		auto* button = new BPictureButton(frame, "picture", off, on, new BMessage(kPage),
			behavior);
		EXPECT_NE(button->EnabledOff(), off);
		EXPECT_NE(button->EnabledOn(), on);
		delete off;
		delete on;
		return button;
	}

	rgb_color Shown(BView* button) { return ViewPixel(button, BPoint(16, 16)); }
};


// A one-state button shows its on picture only while pressed inside, and invokes on release
// inside only.
TEST_F(PictureButtonTest, OneStateShowsOnWhilePressedAndInvokesOnRelease)
{
	OpenRecorder();
	BPictureButton* button = MakeButton(BRect(10, 10, 41, 41), B_ONE_STATE_BUTTON);
	window->AddChild(button);
	ShowAndIdle();
	EXPECT_EQ(Shown(button), kOff) << Saved(window, "picture-off");

	harness->MoveMouse(window, InWindow(button, BPoint(16, 16)));
	harness->PressMouse();
	Idle();
	EXPECT_EQ(Shown(button), kOn);
	harness->MoveMouse(window, BPoint(200, 150));
	Idle();
	EXPECT_EQ(Shown(button), kOff);
	harness->ReleaseMouse();
	Idle();
	EXPECT_TRUE(Sent().empty());

	bigtime_t before = system_time();
	Click(button, BPoint(16, 16));
	EXPECT_EQ(Shown(button), kOff);
	EXPECT_EQ(button->Value(), B_CONTROL_OFF);
	{
		WindowLock lock(window);
		button->MakeFocus(true);
	}
	Key(B_SPACE_KEY);
	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 2u);
	ExpectInvocation(sent[0], kPage, button, B_CONTROL_OFF, before);
	ExpectInvocation(sent[1], kPage, button, B_CONTROL_OFF, before);
}


// A two-state button toggles on each click and shows the picture of its value; while pressed
// it shows the picture it is about to take.
TEST_F(PictureButtonTest, TwoStateTogglesAndShowsItsValue)
{
	OpenRecorder();
	BPictureButton* button = MakeButton(BRect(10, 10, 41, 41), B_TWO_STATE_BUTTON);
	window->AddChild(button);
	ShowAndIdle();

	bigtime_t before = system_time();
	Click(button, BPoint(16, 16));
	EXPECT_EQ(button->Value(), B_CONTROL_ON);
	EXPECT_EQ(Shown(button), kOn);
	harness->MoveMouse(window, InWindow(button, BPoint(16, 16)));
	harness->PressMouse();
	Idle();
	EXPECT_EQ(Shown(button), kOff);
	harness->ReleaseMouse();
	Idle();
	EXPECT_EQ(button->Value(), B_CONTROL_OFF);
	EXPECT_EQ(Shown(button), kOff);
	{
		WindowLock lock(window);
		button->MakeFocus(true);
	}
	Key(B_SPACE_KEY);
	EXPECT_EQ(Shown(button), kOn);

	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 3u);
	ExpectInvocation(sent[0], kPage, button, B_CONTROL_ON, before);
	ExpectInvocation(sent[1], kPage, button, B_CONTROL_OFF, before);
	ExpectInvocation(sent[2], kPage, button, B_CONTROL_ON, before);
}


// Disabled, the button shows its disabled picture, or without one its enabled picture washed
// out, and sends nothing.
TEST_F(PictureButtonTest, DisabledShowsDisabledPicturesAndSendsNothing)
{
	OpenRecorder();
	BPictureButton* plain = MakeButton(BRect(10, 10, 41, 41), B_ONE_STATE_BUTTON);
	BPictureButton* dressed = MakeButton(BRect(60, 10, 91, 41), B_ONE_STATE_BUTTON);
	BPicture* disabledOff = MakePicture(kDisabledOff);
	dressed->SetDisabledOff(disabledOff);
	delete disabledOff;
	plain->SetEnabled(false);
	dressed->SetEnabled(false);
	window->AddChild(plain);
	window->AddChild(dressed);
	ShowAndIdle();

	EXPECT_EQ(Shown(dressed), kDisabledOff) << Saved(window, "picture-disabled");
	rgb_color washed = Shown(plain);
	EXPECT_NE(washed, kOff);
	EXPECT_GT(washed.green, 120) << "the washed-out picture is paler than the picture";
	EXPECT_GT(washed.green, washed.red) << "the picture is still recognisable";

	Click(plain, BPoint(16, 16));
	Click(dressed, BPoint(16, 16));
	{
		WindowLock lock(window);
		plain->MakeFocus(true);
	}
	Key(B_SPACE_KEY);
	EXPECT_TRUE(Sent().empty());
}
