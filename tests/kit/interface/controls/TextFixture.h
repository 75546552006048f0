#ifndef _TEST_TEXT_FIXTURE_H
#define _TEST_TEXT_FIXTURE_H

// Text view and text control tests: keys with modifiers, text typed through the display
// server, and the text view's state read under its window's lock.

#include "ControlFixture.h"

#include <DisplayServer.h>
#include <TextView.h>

#include <string>
#include <utility>

class TextTest : public ControlTest {
protected:
	void Type(const char* text)
	{
		harness->TypeText(text);
		Idle();
	}

	// The key pressed while the modifier keys are held.
	void Chord(std::initializer_list<int32> modifierKeys, int32 key)
	{
		for (int32 modifier : modifierKeys)
			harness->PressKey(modifier);
		harness->TypeKey(key);
		for (int32 modifier : modifierKeys)
			harness->ReleaseKey(modifier);
		Idle();
	}

	void Shift(int32 key) { Chord({ B_LEFT_SHIFT_KEY_CODE }, key); }
	void Ctrl(int32 key) { Chord({ B_LEFT_CONTROL_KEY_CODE }, key); }

	std::string TextOf(const BTextView* view)
	{
		WindowLock lock(window);
		return view->Text();
	}

	std::pair<int32, int32> SelectionOf(const BTextView* view)
	{
		WindowLock lock(window);
		std::pair<int32, int32> selection;
		view->GetSelection(&selection.first, &selection.second);
		return selection;
	}

	// A point on the character boundary at offset, halfway down its line (view coordinates).
	BPoint AtOffset(const BTextView* view, int32 offset)
	{
		WindowLock lock(window);
		float height = 0;
		BPoint point = view->PointAt(offset, &height);
		return BPoint(point.x, point.y + height / 2);
	}

	void SetText(BTextView* view, const char* text)
	{
		WindowLock lock(window);
		view->SetText(text);
	}

	std::string DesktopClipboard()
	{
		BString text;
		EXPECT_EQ(harness->Server()->GetClipboardText(&text), B_OK);
		return text.String();
	}
};

#endif
