// BTextControl driven by keys, text and clicks: the message when the text is committed, the
// modification message on every edit, focus, the divider and the disabled state.

#include "TextFixture.h"

#include <Button.h>
#include <Clipboard.h>
#include <ControlLook.h>
#include <TextControl.h>

#include <functional>

using BPrivate::ControlLook;

namespace {

const uint32 kCommit = 'Tcom';
const uint32 kModified = 'Tmod';
const uint32 kDefault = 'Tdef';
constexpr int32 kKeyA = B_A_KEY;
constexpr int32 kKeyV = B_Z_KEY + 3;

}


class TextControlTest : public TextTest {
protected:
	// A text control like the preferences window's "Example Text:", and a default button after
	// it in the Tab order.
	void OpenControl(bool withButton = true)
	{
		OpenRecorder(BRect(100, 100, 499, 299));
		control = new BTextControl(BRect(10, 10, 389, 35), "example", nullptr, "blubber",
			new BMessage(kCommit));
		control->SetModificationMessage(new BMessage(kModified));
		control->SetLabel("Example Text:");
		control->SetDivider(control->StringWidth("Example Text:") + 12);
		window->AddChild(control);
		if (withButton) {
			button = new BButton(BRect(10, 60, 109, 89), "apply", "Apply",
				new BMessage(kDefault));
			window->AddChild(button);
			button->MakeDefault(true);
		}
		ShowAndIdle();
	}

	std::vector<BMessage> SentOf(uint32 what)
	{
		std::vector<BMessage> found;
		for (const BMessage& message : Sent()) {
			if (message.what == what)
				found.push_back(message);
		}
		return found;
	}

	// A point inside the field, right of the text.
	BPoint InField()
	{
		WindowLock lock(window);
		return InWindow(control, BPoint(control->Bounds().right - 10, 12));
	}

	BTextControl* control { nullptr };
	BButton* button { nullptr };
};


// Return commits a changed text once, with the control's fields; with nothing new to commit it
// goes on to the default button.
TEST_F(TextControlTest, ReturnCommitsChangedTextOnce)
{
	OpenControl();
	harness->Click(window, InField());
	Idle();
	EXPECT_TRUE(Sent().empty());
	Type(" text");
	bigtime_t before = system_time();
	Key(B_RETURN_KEY);
	std::vector<BMessage> commits = SentOf(kCommit);
	ASSERT_EQ(commits.size(), 1u);
	ExpectInvocation(commits[0], kCommit, control, 0, before);
	EXPECT_EQ(TextOf(control->TextView()), "blubber text");
	EXPECT_TRUE(SentOf(kDefault).empty());
	// Everything is selected afterwards, ready to be typed over.
	EXPECT_EQ(SelectionOf(control->TextView()), std::make_pair(0, 12));

	Key(B_RETURN_KEY);
	EXPECT_EQ(SentOf(kCommit).size(), 1u);
	EXPECT_EQ(SentOf(kDefault).size(), 1u);
}


// One modification message per action that changes the text, each with the control's fields;
// moving the caret and the program's SetText send none.
TEST_F(TextControlTest, ModificationMessageOnEveryEdit)
{
	OpenControl();
	harness->Click(window, InField());
	Idle();
	bigtime_t before = system_time();
	struct {
		const char* what;
		std::function<void()> act;
		size_t messages;
		const char* text;
	} steps[] = {
		{ "typing a character", [&] { Type("s"); }, 1, "blubbers" },
		{ "typing three", [&] { Type("Ωé漢"); }, 3, "blubbersΩé漢" },
		{ "an arrow key", [&] { Key(B_LEFT_ARROW_KEY); }, 0, "blubbersΩé漢" },
		{ "backspace", [&] { Key(B_BACKSPACE_KEY); }, 1, "blubbersΩ漢" },
		{ "select all", [&] { Ctrl(kKeyA); }, 0, "blubbersΩ漢" },
		{ "typing over the selection", [&] { Type("x"); }, 1, "x" },
		{ "SetText", [&] { WindowLock lock(window); control->SetText("set"); }, 0, "set" },
	};
	for (const auto& step : steps) {
		SCOPED_TRACE(step.what);
		window->Clear();
		step.act();
		Idle();
		std::vector<BMessage> modified = SentOf(kModified);
		ASSERT_EQ(modified.size(), step.messages);
		for (const BMessage& message : modified)
			ExpectInvocation(message, kModified, control, 0, before);
		EXPECT_TRUE(SentOf(kCommit).empty());
		EXPECT_EQ(TextOf(control->TextView()), step.text);
	}
}


// Leaving the field commits a change; leaving it unchanged, or changed back, does not. Coming
// in by Tab selects the whole text.
TEST_F(TextControlTest, FocusLeavingCommitsAChange)
{
	OpenControl();
	{
		WindowLock lock(window);
		control->MakeFocus(true);
		EXPECT_EQ(window->CurrentFocus(), control->TextView());
	}
	Idle();
	EXPECT_EQ(SelectionOf(control->TextView()), std::make_pair(0, 7));
	Type("new");
	Key(B_TAB_KEY);
	{
		WindowLock lock(window);
		EXPECT_EQ(window->CurrentFocus(), button);
	}
	ASSERT_EQ(SentOf(kCommit).size(), 1u);
	EXPECT_EQ(TextOf(control->TextView()), "new");

	Shift(B_TAB_KEY);
	EXPECT_EQ(SelectionOf(control->TextView()), std::make_pair(0, 3));
	Key(B_TAB_KEY);
	Shift(B_TAB_KEY);
	Key(B_END_KEY);
	Type("!");
	Key(B_BACKSPACE_KEY);
	Key(B_TAB_KEY);
	EXPECT_EQ(SentOf(kCommit).size(), 1u);
}


// Line breaks that come in through the clipboard become spaces: the field holds one line.
TEST_F(TextControlTest, PastedLinesBecomeOneLine)
{
	OpenControl(false);
	harness->Click(window, InField());
	Idle();
	ASSERT_EQ(harness->Server()->SetClipboardText("two\nlines\r"), B_OK);
	Ctrl(kKeyA);
	Ctrl(kKeyV);
	EXPECT_EQ(TextOf(control->TextView()), "two lines ");
	{
		WindowLock lock(window);
		EXPECT_EQ(control->TextView()->CountLines(), 1);
	}
	EXPECT_EQ(SentOf(kModified).size(), 1u);
}


// A disabled control takes no input and sends nothing; Tab passes it by; it draws greyed.
TEST_F(TextControlTest, DisabledControlSendsNothing)
{
	OpenControl();
	{
		WindowLock lock(window);
		control->MakeFocus(true);
		control->SetEnabled(false);
		EXPECT_NE(window->CurrentFocus(), control->TextView());
	}
	Idle();
	harness->Click(window, InField());
	Idle();
	Type("ignored");
	Key(B_BACKSPACE_KEY);
	Ctrl(kKeyV);
	EXPECT_EQ(TextOf(control->TextView()), "blubber");
	EXPECT_TRUE(SentOf(kModified).empty());
	EXPECT_TRUE(SentOf(kCommit).empty());

	{
		WindowLock lock(window);
		button->MakeFocus(true);
	}
	Key(B_TAB_KEY);
	{
		WindowLock lock(window);
		EXPECT_EQ(window->CurrentFocus(), button);
	}

	// Greyed: the field's inside and the text's darkest pixel are lighter than when enabled.
	BPoint inside = InField();
	rgb_color disabledField = Pixel(window, int32(inside.x), int32(inside.y));
	uint8 disabledText = Darkest(control->TextView(), BRect(0, 0, 40, 10));
	{
		WindowLock lock(window);
		control->SetEnabled(true);
	}
	Idle();
	EXPECT_EQ(Pixel(window, int32(inside.x), int32(inside.y)),
		ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	EXPECT_LT(disabledField.Brightness(), 255);
	EXPECT_LT(Darkest(control->TextView(), BRect(0, 0, 40, 10)), disabledText);
	Key(B_TAB_KEY);
	{
		WindowLock lock(window);
		EXPECT_EQ(window->CurrentFocus(), control->TextView());
	}
}


// The field starts at the divider; its frame shows the focus; the label lies left of it.
TEST_F(TextControlTest, DividerPlacesTheFieldAndFocusMarksIt)
{
	OpenControl(false);
	float divider;
	BRect textFrame;
	{
		WindowLock lock(window);
		divider = control->Divider();
		textFrame = control->TextView()->Frame();
	}
	EXPECT_FLOAT_EQ(divider, control->StringWidth("Example Text:") + 12);
	EXPECT_FLOAT_EQ(textFrame.left, divider + 2);
	EXPECT_FLOAT_EQ(textFrame.right, 379 - 2);

	// The frame ring is one pixel inside the field's edge, level with the text view's middle.
	BPoint ring = InWindow(control, BPoint(divider + 1, (textFrame.top + textFrame.bottom) / 2));
	rgb_color background = ControlLook::PanelColor();
	EXPECT_EQ(Pixel(window, int32(ring.x), int32(ring.y)),
		ControlLook::FrameColor(true, background)) << Saved(window, "text-control");
	{
		WindowLock lock(window);
		control->MakeFocus(true);
	}
	Idle();
	EXPECT_EQ(Pixel(window, int32(ring.x), int32(ring.y)), ControlLook::FocusColor());
	EXPECT_LT(Darkest(control, BRect(0, 0, divider - 12, 25)), 100);

	{
		WindowLock lock(window);
		control->SetDivider(150);
		EXPECT_FLOAT_EQ(control->TextView()->Frame().left, 152);
	}

	// A label longer than its room is cut: the gap before the field stays clear.
	{
		WindowLock lock(window);
		control->SetDivider(40);
	}
	Idle();
	BRect gap(36, 0, 39, 25);
	EXPECT_EQ(CountColour(control, gap, background), 4 * 26) << Saved(window, "text-cut");
	EXPECT_LT(Darkest(control, BRect(0, 0, 35, 25)), 100);

	// The default divider: half the width with a label, none without.
	auto* labelled = new BTextControl(BRect(0, 0, 199, 24), "a", "Label", "", nullptr);
	auto* bare = new BTextControl(BRect(0, 0, 199, 24), "b", nullptr, "", nullptr);
	EXPECT_FLOAT_EQ(labelled->Divider(), 99);
	EXPECT_FLOAT_EQ(bare->Divider(), 0);
	delete labelled;
	delete bare;
}
