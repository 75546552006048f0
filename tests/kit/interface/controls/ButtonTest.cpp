// Buttons driven by the pointer and the keyboard: what they send, when, and how they look while
// pressed, focused, disabled and default.

#include "ControlFixture.h"

#include <Button.h>
#include <CheckBox.h>
#include <ControlLook.h>

using BPrivate::ControlLook;

namespace {

const uint32 kPress = 'Tbtn';
const uint32 kOther = 'Toth';

}


class ButtonTest : public ControlTest {};


// A click sends one copy of the model message to the window with the standard fields; the
// pressed face shows only while the pointer is held inside, and letting go outside sends
// nothing.
TEST_F(ButtonTest, ClickInvokesAndReleaseOutsideDoesNot)
{
	OpenRecorder();
	auto* button = new BButton(BRect(10, 10, 109, 39), "b", "Press", new BMessage(kPress));
	window->AddChild(button);
	ShowAndIdle();

	bigtime_t before = system_time();
	Click(button, BPoint(50, 15));
	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 1u);
	ExpectInvocation(sent[0], kPress, button, B_CONTROL_OFF, before);

	rgb_color pressedFace = ControlLook::FaceColor(true, true);
	rgb_color face = ControlLook::FaceColor(true, false);
	BPoint inside = InWindow(button, BPoint(8, 8));
	harness->MoveMouse(window, inside);
	harness->PressMouse();
	Idle();
	EXPECT_EQ(ViewPixel(button, BPoint(8, 8)), pressedFace) << Saved(window, "button-pressed");
	harness->MoveMouse(window, BPoint(250, 150));
	Idle();
	EXPECT_EQ(ViewPixel(button, BPoint(8, 8)), face);
	harness->MoveMouse(window, inside);
	Idle();
	EXPECT_EQ(ViewPixel(button, BPoint(8, 8)), pressedFace);
	harness->MoveMouse(window, BPoint(250, 150));
	harness->ReleaseMouse();
	Idle();
	EXPECT_EQ(Sent().size(), 1u);
	EXPECT_EQ(ViewPixel(button, BPoint(8, 8)), face);
}


// A target set before the button is attached stays; without one the window is the target.
TEST_F(ButtonTest, TargetSetBeforeAttachingStays)
{
	OpenRecorder();
	auto* other = new RecordingWindow(BRect(500, 100, 599, 199));
	other->Show();
	auto* toOther = new BButton(BRect(10, 10, 109, 39), "b", "There", new BMessage(kOther));
	toOther->SetTarget(other);
	auto* cleared = new BButton(BRect(10, 50, 109, 79), "c", "Here", new BMessage(kPress));
	cleared->SetTarget(other);
	cleared->SetTarget(nullptr, nullptr);
	window->AddChild(toOther);
	window->AddChild(cleared);
	ShowAndIdle();

	Click(toOther, BPoint(20, 10));
	Click(cleared, BPoint(20, 10));
	std::vector<BMessage> here = Sent();
	std::vector<BMessage> there = other->Messages();
	ASSERT_EQ(here.size(), 1u);
	EXPECT_EQ(here[0].what, kPress);
	ASSERT_EQ(there.size(), 1u);
	EXPECT_EQ(there[0].what, kOther);
}


// Fields of the model message with the standard names are replaced, the others kept.
TEST_F(ButtonTest, InvocationReplacesStandardFields)
{
	OpenRecorder();
	BMessage* model = new BMessage(kPress);
	model->AddInt32("be:value", 99);
	model->AddPointer("source", model);
	model->AddString("mine", "kept");
	auto* button = new BButton(BRect(10, 10, 109, 39), "b", "Press", model);
	window->AddChild(button);
	ShowAndIdle();

	bigtime_t before = system_time();
	Click(button, BPoint(20, 10));
	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 1u);
	ExpectInvocation(sent[0], kPress, button, B_CONTROL_OFF, before);
	int32 count = 0;
	type_code type = 0;
	EXPECT_EQ(sent[0].GetInfo("be:value", &type, &count), B_OK);
	EXPECT_EQ(count, 1);
	const char* mine = nullptr;
	EXPECT_EQ(sent[0].FindString("mine", &mine), B_OK);
	EXPECT_STREQ(mine, "kept");
}


// Tab walks the navigable controls in tree order (skipping disabled ones and views that are not
// navigable), Shift-Tab walks back, Space invokes the focused button and the focus mark follows.
TEST_F(ButtonTest, TabMovesFocusAndSpaceInvokes)
{
	OpenRecorder();
	auto* first = new BButton(BRect(10, 10, 109, 39), "first", "First", new BMessage('Tfst'));
	auto* off = new BButton(BRect(10, 50, 109, 79), "off", "Off", new BMessage('Toff'));
	auto* plain = new BButton(BRect(10, 90, 109, 119), "plain", "Plain", new BMessage('Tpln'),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	auto* last = new BButton(BRect(10, 130, 109, 159), "last", "Last", new BMessage('Tlst'));
	off->SetEnabled(false);
	window->AddChild(first);
	window->AddChild(off);
	window->AddChild(plain);
	window->AddChild(last);
	ShowAndIdle();

	rgb_color focus = ControlLook::FocusColor();
	EXPECT_EQ(CountColour(first, first->Bounds(), focus), 0);
	Key(B_TAB_KEY);
	EXPECT_EQ(window->CurrentFocus(), first);
	EXPECT_GT(CountColour(first, first->Bounds(), focus), 10) << Saved(window, "button-focus");
	Key(B_TAB_KEY);
	EXPECT_EQ(window->CurrentFocus(), last);
	EXPECT_EQ(CountColour(first, first->Bounds(), focus), 0);
	EXPECT_GT(CountColour(last, last->Bounds(), focus), 10);
	Key(B_SPACE_KEY);
	harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	harness->TypeKey(B_TAB_KEY);
	harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	Idle();
	EXPECT_EQ(window->CurrentFocus(), first);
	Key(B_SPACE_KEY);

	// Enabled again, the button is back in the Tab order.
	{
		WindowLock lock(window);
		off->SetEnabled(true);
	}
	Key(B_TAB_KEY);
	EXPECT_EQ(window->CurrentFocus(), off);

	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[0].what, uint32('Tlst'));
	EXPECT_EQ(sent[1].what, uint32('Tfst'));
}


// A disabled button sends nothing by click, Space or Return, nor by Invoke, and draws its label
// in grey; one disabled while pressed lets go.
TEST_F(ButtonTest, DisabledButtonSendsNothingAndIsGrey)
{
	OpenRecorder();
	auto* button = new BButton(BRect(10, 10, 109, 39), "b", "MMMM", new BMessage(kPress));
	auto* enabled = new BButton(BRect(10, 50, 109, 79), "e", "MMMM", new BMessage(kOther));
	window->AddChild(button);
	window->AddChild(enabled);
	ShowAndIdle();
	{
		WindowLock lock(window);
		button->MakeFocus(true);
		button->MakeDefault(true);
		button->SetEnabled(false);
		EXPECT_EQ(button->Invoke(), B_NOT_ALLOWED);
	}
	Idle();

	Click(button, BPoint(50, 15));
	Key(B_SPACE_KEY);
	Key(B_RETURN_KEY);
	EXPECT_TRUE(Sent().empty());

	BRect label(30, 8, 70, 22);
	EXPECT_LT(Darkest(enabled, label), 60) << Saved(window, "button-disabled");
	EXPECT_GT(Darkest(button, label), 100);
	EXPECT_LT(Darkest(button, label), 160);

	// Disabled while held down, a button lets go: it looks raised and the release sends nothing.
	harness->MoveMouse(window, InWindow(enabled, BPoint(8, 8)));
	harness->PressMouse();
	Idle();
	EXPECT_EQ(ViewPixel(enabled, BPoint(8, 8)), ControlLook::FaceColor(true, true));
	{
		WindowLock lock(window);
		enabled->SetEnabled(false);
	}
	harness->ReleaseMouse();
	Idle();
	EXPECT_EQ(enabled->Value(), B_CONTROL_OFF);
	EXPECT_EQ(ViewPixel(enabled, BPoint(8, 8)), ControlLook::FaceColor(false, false));
	EXPECT_TRUE(Sent().empty());
}


// Return presses the default button wherever the focus is, unless the focus is another button,
// which Return then presses itself; the default button draws a dark ring; a new default button
// takes over, and a removed one is forgotten.
TEST_F(ButtonTest, ReturnPressesTheDefaultButton)
{
	OpenRecorder();
	auto* apply = new BButton(BRect(10, 10, 109, 39), "apply", "Apply", new BMessage('Tapl'));
	apply->MakeDefault(true);
	auto* other = new BButton(BRect(10, 50, 109, 79), "other", "Other", new BMessage('Toth'));
	auto* box = new BCheckBox(BRect(10, 90, 109, 109), "box", "Box", new BMessage('Tbox'));
	window->AddChild(apply);
	window->AddChild(other);
	window->AddChild(box);
	ShowAndIdle();

	EXPECT_EQ(window->DefaultButton(), apply);
	EXPECT_TRUE(apply->IsDefault());
	rgb_color ring = tint_color(ControlLook::PanelColor(), B_DARKEN_MAX_TINT);
	ring.alpha = 255;
	EXPECT_EQ(ViewPixel(apply, BPoint(1, 15)), ring) << Saved(window, "button-default");
	EXPECT_NE(ViewPixel(other, BPoint(1, 15)), ring);

	Key(B_RETURN_KEY);
	{
		WindowLock lock(window);
		box->MakeFocus(true);
	}
	Key(B_RETURN_KEY);
	EXPECT_EQ(box->Value(), B_CONTROL_OFF);
	{
		WindowLock lock(window);
		other->MakeFocus(true);
	}
	Key(B_RETURN_KEY);

	std::vector<BMessage> sent = Sent();
	ASSERT_EQ(sent.size(), 3u);
	EXPECT_EQ(sent[0].what, uint32('Tapl'));
	EXPECT_EQ(sent[1].what, uint32('Tapl'));
	EXPECT_EQ(sent[2].what, uint32('Toth'));

	{
		WindowLock lock(window);
		other->MakeDefault(true);
		EXPECT_FALSE(apply->IsDefault());
		box->MakeFocus(true);
	}
	Idle();
	EXPECT_NE(ViewPixel(apply, BPoint(1, 15)), ring);
	EXPECT_EQ(ViewPixel(other, BPoint(1, 15)), ring);

	{
		WindowLock lock(window);
		other->RemoveSelf();
		delete other;
		EXPECT_EQ(window->DefaultButton(), nullptr);
	}
	window->Clear();
	Key(B_RETURN_KEY);
	// With no default button left, Return acts on the focused check box.
	sent = Sent();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, uint32('Tbox'));
}
