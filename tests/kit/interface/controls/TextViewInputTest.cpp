// BTextView driven as a user drives it: text typed in several scripts, keys that delete and move,
// the mouse, the desktop clipboard, undo, drops, and what the view draws.

#include "TextFixture.h"

#include <Clipboard.h>
#include <InterfaceDefs.h>

#include <cmath>

namespace {

constexpr int32 kKeyA = B_A_KEY;
constexpr int32 kKeyZ = B_Z_KEY;
constexpr int32 kKeyX = B_Z_KEY + 1;
constexpr int32 kKeyC = B_Z_KEY + 2;
constexpr int32 kKeyV = B_Z_KEY + 3;

}


class TextViewInputTest : public TextTest {
protected:
	// An editable view in a shown window, with the keyboard focus.
	BTextView* OpenView(BRect frame = BRect(10, 10, 289, 109))
	{
		OpenRecorder();
		BTextView* view = AddView(frame);
		ShowAndIdle();
		{
			WindowLock lock(window);
			view->MakeFocus(true);
		}
		Idle();
		return view;
	}

	BTextView* AddView(BRect frame)
	{
		BRect textRect(2, 2, frame.Width() - 2, frame.Height() - 2);
		auto* view = new BTextView(frame, "text", textRect, B_FOLLOW_NONE, B_WILL_DRAW);
		WindowLock lock(window);
		window->AddChild(view);
		return view;
	}
};


TEST_F(TextViewInputTest, TypesCharactersOfAnyScript)
{
	BTextView* view = OpenView();
	const char* texts[] = { "plain ASCII", "Grüße, ça va", "Καλημέρα κόσμε", "漢字とかな",
		"한국어", "emoji 😀 too" };
	for (const char* text : texts) {
		SetText(view, "");
		Type(text);
		EXPECT_EQ(TextOf(view), text);
	}
	// Keys that type a character, one by one, with Shift.
	SetText(view, "");
	Key(B_A_KEY + 1);
	Shift(B_A_KEY + 2);
	Key(B_SPACE_KEY);
	Key(B_1_KEY);
	EXPECT_EQ(TextOf(view), "sD 1");
}


// Backspace and Delete take one whole character, however many bytes it has, and a byte that
// forms no character on its own.
TEST_F(TextViewInputTest, BackspaceAndDeleteRemoveWholeCharacters)
{
	BTextView* view = OpenView();
	Type("aβ漢😀");
	const char* afterEachBackspace[] = { "aβ漢", "aβ", "a", "" };
	for (const char* expected : afterEachBackspace) {
		Key(B_BACKSPACE_KEY);
		EXPECT_EQ(TextOf(view), expected);
	}
	Key(B_BACKSPACE_KEY);
	EXPECT_EQ(TextOf(view), "");

	Type("😀漢βa");
	Key(B_HOME_KEY);
	const char* afterEachDelete[] = { "漢βa", "βa", "a", "" };
	for (const char* expected : afterEachDelete) {
		Key(B_DELETE_KEY);
		EXPECT_EQ(TextOf(view), expected);
	}

	{
		WindowLock lock(window);
		view->SetText("x\x80y");
		view->Select(2, 2);
	}
	Key(B_BACKSPACE_KEY);
	EXPECT_EQ(TextOf(view), "xy");

	// With Ctrl, a word at a time.
	SetText(view, "one two three");
	Chord({ B_LEFT_CONTROL_KEY_CODE }, B_BACKSPACE_KEY);
	EXPECT_EQ(TextOf(view), "one two ");
	Key(B_HOME_KEY);
	Chord({ B_LEFT_CONTROL_KEY_CODE }, B_DELETE_KEY);
	EXPECT_EQ(TextOf(view), " two ");
}


TEST_F(TextViewInputTest, ArrowsMoveAndShiftSelects)
{
	BTextView* view = OpenView();
	Type("hello world");
	EXPECT_EQ(SelectionOf(view), std::make_pair(11, 11));
	Key(B_HOME_KEY);
	for (int i = 0; i < 5; i++)
		Shift(B_RIGHT_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 5));
	Chord({ B_LEFT_SHIFT_KEY_CODE, B_LEFT_CONTROL_KEY_CODE }, B_RIGHT_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 11));
	Shift(B_LEFT_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 10));
	// An arrow without Shift collapses the selection to its side.
	Key(B_RIGHT_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(10, 10));
	Ctrl(B_LEFT_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(6, 6));
	Shift(B_HOME_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 6));
	Type("X");
	EXPECT_EQ(TextOf(view), "Xworld");

	// Up and Down keep to the column they started from, across a shorter line.
	SetText(view, "abcdef\nab\nabcdef");
	{
		WindowLock lock(window);
		view->Select(5, 5);
	}
	Key(B_DOWN_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(9, 9));
	Key(B_DOWN_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(15, 15));
	Shift(B_UP_ARROW_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(9, 15));
	Chord({ B_LEFT_SHIFT_KEY_CODE, B_LEFT_CONTROL_KEY_CODE }, B_HOME_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 15));
	Key(B_END_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(6, 6));
	Ctrl(B_END_KEY);
	EXPECT_EQ(SelectionOf(view), std::make_pair(16, 16));
}


TEST_F(TextViewInputTest, MouseSelectsByCharactersWordsAndLines)
{
	BTextView* view = OpenView();
	SetText(view, "hello brave world\nsecond line");

	Click(view, AtOffset(view, 3) + BPoint(1, 0));
	EXPECT_EQ(SelectionOf(view), std::make_pair(3, 3));

	harness->Drag(window, InWindow(view, AtOffset(view, 13)), window,
		InWindow(view, AtOffset(view, 7) + BPoint(1, 0)));
	Idle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(7, 13));

	// Shift and a click extend from the anchor (the press of the drag, at 13).
	harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
	Click(view, AtOffset(view, 22) + BPoint(1, 0));
	harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
	Idle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(13, 22));

	harness->DoubleClick(window, InWindow(view, AtOffset(view, 8)));
	Idle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(6, 11));

	BPoint second = InWindow(view, AtOffset(view, 20));
	harness->Click(window, second);
	harness->Click(window, second);
	harness->Click(window, second);
	Idle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(18, 29));
}


TEST_F(TextViewInputTest, DraggingAfterADoubleClickExtendsByWords)
{
	BTextView* view = OpenView();
	SetText(view, "one two three four");
	BPoint start = InWindow(view, AtOffset(view, 9));
	harness->Click(window, start);
	harness->MoveMouse(window, start);
	harness->PressMouse();
	harness->MoveMouse(window, InWindow(view, AtOffset(view, 16)));
	harness->ReleaseMouse();
	Idle();
	EXPECT_EQ(SelectionOf(view), std::make_pair(8, 18));
}


// Copy and cut put the selection on the desktop's clipboard; paste takes what is there, also
// when another program put it there.
TEST_F(TextViewInputTest, CopyCutAndPasteGoThroughTheDesktopClipboard)
{
	BTextView* source = OpenView(BRect(10, 10, 289, 59));
	BTextView* target = AddView(BRect(10, 70, 289, 119));
	Idle();
	Type("copy me, ψ");
	Ctrl(kKeyA);
	Ctrl(kKeyC);
	EXPECT_EQ(DesktopClipboard(), "copy me, ψ");
	ASSERT_TRUE(be_clipboard->Lock());
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "copy me, ψ");
	be_clipboard->Unlock();

	Click(target, BPoint(20, 10));
	Ctrl(kKeyV);
	Ctrl(kKeyV);
	EXPECT_EQ(TextOf(target), "copy me, ψcopy me, ψ");

	Click(source, BPoint(20, 10));
	{
		WindowLock lock(window);
		source->Select(0, 5);
	}
	Ctrl(kKeyX);
	EXPECT_EQ(TextOf(source), "me, ψ");
	EXPECT_EQ(DesktopClipboard(), "copy ");

	ASSERT_EQ(harness->Server()->SetClipboardText("from elsewhere ✓"), B_OK);
	Ctrl(kKeyV);
	EXPECT_EQ(TextOf(source), "from elsewhere ✓me, ψ");
}


TEST_F(TextViewInputTest, UndoTakesBackOneGroupAndRedoesIt)
{
	BTextView* view = OpenView();
	Type("abc");
	Type("def");
	Ctrl(kKeyZ);
	EXPECT_EQ(TextOf(view), "");
	Ctrl(kKeyZ);
	EXPECT_EQ(TextOf(view), "abcdef");
	EXPECT_EQ(SelectionOf(view), std::make_pair(6, 6));

	// Moving the caret ends a run of typing; backspaces belong to the run they follow.
	Key(B_LEFT_ARROW_KEY);
	Type("X");
	Key(B_BACKSPACE_KEY);
	Key(B_BACKSPACE_KEY);
	EXPECT_EQ(TextOf(view), "abcdf");
	Ctrl(kKeyZ);
	EXPECT_EQ(TextOf(view), "abcdef");

	// A paste over a selection comes back with the selection.
	{
		WindowLock lock(window);
		view->Select(1, 3);
	}
	Ctrl(kKeyC);
	{
		WindowLock lock(window);
		view->Select(4, 6);
	}
	Ctrl(kKeyV);
	EXPECT_EQ(TextOf(view), "abcdbc");
	bool isRedo = true;
	{
		WindowLock lock(window);
		EXPECT_EQ(view->UndoState(&isRedo), B_UNDO_PASTE);
	}
	EXPECT_FALSE(isRedo);
	Ctrl(kKeyZ);
	EXPECT_EQ(TextOf(view), "abcdef");
	EXPECT_EQ(SelectionOf(view), std::make_pair(4, 6));

	// The program's own edits are not undone.
	SetText(view, "fresh");
	Ctrl(kKeyZ);
	EXPECT_EQ(TextOf(view), "fresh");
}


// A view that is only selectable lets the user select and copy; one that is neither takes no
// keys and no focus from a click.
TEST_F(TextViewInputTest, ReadOnlyViewsTakeOnlyWhatTheyAllow)
{
	BTextView* other = OpenView(BRect(10, 10, 289, 59));
	BTextView* view = AddView(BRect(10, 70, 289, 119));
	{
		WindowLock lock(window);
		view->SetText("read only");
		view->MakeEditable(false);
	}
	Click(view, AtOffset(view, 4));
	Type("typed");
	Key(B_BACKSPACE_KEY);
	EXPECT_EQ(TextOf(view), "read only");
	Ctrl(kKeyA);
	EXPECT_EQ(SelectionOf(view), std::make_pair(0, 9));
	Ctrl(kKeyC);
	EXPECT_EQ(DesktopClipboard(), "read only");

	{
		WindowLock lock(window);
		view->MakeSelectable(false);
		other->MakeFocus(true);
	}
	EXPECT_EQ(SelectionOf(view), std::make_pair(9, 9));
	Click(view, AtOffset(view, 2));
	{
		WindowLock lock(window);
		EXPECT_EQ(window->CurrentFocus(), other);
	}
}


TEST_F(TextViewInputTest, LimitsAndDisallowedCharactersApplyToTheUser)
{
	BTextView* view = OpenView();
	{
		WindowLock lock(window);
		view->SetMaxBytes(6);
		view->DisallowChar('x');
	}
	Type("abxcd");
	EXPECT_EQ(TextOf(view), "abcd");
	// Two bytes left: a three-byte character does not fit, a two-byte one does.
	Type("漢");
	EXPECT_EQ(TextOf(view), "abcd");
	Type("é");
	EXPECT_EQ(TextOf(view), "abcdé");

	ASSERT_EQ(harness->Server()->SetClipboardText("xyéé"), B_OK);
	{
		WindowLock lock(window);
		view->Select(0, 4);
	}
	Ctrl(kKeyV);
	// Four bytes free once the selection goes: "yéé" without the x is five, so the paste is
	// cut after the first "é", at a character boundary.
	EXPECT_EQ(TextOf(view), "yéé");

	// The program's own text is not limited.
	SetText(view, "a much longer text");
	EXPECT_EQ(TextOf(view), "a much longer text");
}


// A view that starts a drag of "text/plain" data when pressed, as the character grid does.
class TextDragSource : public BView {
public:
	TextDragSource(BRect frame) : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MouseDown(BPoint where) override
	{
		BMessage drag('Font');
		drag.AddData("text/plain", B_MIME_TYPE, "Ω", 2);
		DragMessage(&drag, BRect(0, 0, 9, 9));
	}
};


TEST_F(TextViewInputTest, DroppedTextGoesWhereItFalls)
{
	BTextView* view = OpenView(BRect(10, 10, 289, 59));
	SetText(view, "left right");
	{
		WindowLock lock(window);
		window->AddChild(new TextDragSource(BRect(10, 80, 49, 119)));
	}
	Idle();
	harness->Drag(window, BPoint(20, 90), window, InWindow(view, AtOffset(view, 5)));
	Idle();
	EXPECT_EQ(TextOf(view), "left Ωright");
	EXPECT_EQ(SelectionOf(view), std::make_pair(7, 7));

	{
		WindowLock lock(window);
		view->MakeEditable(false);
	}
	harness->Drag(window, BPoint(20, 90), window, InWindow(view, AtOffset(view, 2)));
	Idle();
	EXPECT_EQ(TextOf(view), "left Ωright");
}


// A one-line view that does not wrap scrolls to keep the caret in sight.
TEST_F(TextViewInputTest, CaretStaysInSightWhileTyping)
{
	BTextView* view = OpenView(BRect(10, 10, 109, 29));
	{
		WindowLock lock(window);
		view->SetWordWrap(false);
	}
	Type("a text much longer than the view is wide");
	{
		WindowLock lock(window);
		BRect bounds = view->Bounds();
		BPoint caret = view->PointAt(view->TextLength());
		EXPECT_GT(bounds.left, 0);
		EXPECT_GE(caret.x, bounds.left);
		EXPECT_LE(caret.x, bounds.right);
	}
	Key(B_HOME_KEY);
	{
		WindowLock lock(window);
		EXPECT_EQ(view->Bounds().left, 0);
	}
}


// The view colour and low colour are the view's own; glyphs, caret and selection are drawn in
// the text colour and the highlight tints of the low colour.
TEST_F(TextViewInputTest, DrawsWithItsColoursCaretAndSelection)
{
	OpenRecorder();
	const rgb_color pale = { 250, 250, 200, 255 };
	BTextView* bubble = AddView(BRect(10, 10, 109, 39));
	{
		WindowLock lock(window);
		bubble->SetViewColor(pale);
		bubble->SetLowColor(pale);
		bubble->MakeEditable(false);
		bubble->MakeSelectable(false);
		bubble->SetText("Tip");
	}
	BTextView* view = AddView(BRect(10, 50, 109, 79));
	ShowAndIdle();
	EXPECT_EQ(ViewPixel(bubble, BPoint(90, 20)), pale) << Saved(window, "text-bubble");
	EXPECT_LT(Darkest(bubble, BRect(2, 2, 30, 20)), 80);

	float lineHeight;
	{
		WindowLock lock(window);
		view->MakeFocus(true);
		lineHeight = view->LineHeight();
	}
	Type("ab");
	// The caret's column, near the top of the line, where the glyphs leave it free.
	BPoint caret = AtOffset(view, 2);
	caret = BPoint(std::floor(caret.x), caret.y - lineHeight / 2 + 1);
	const rgb_color black = { 0, 0, 0, 255 };
	rgb_color white = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
	EXPECT_EQ(ViewPixel(view, caret), black) << Saved(window, "text-caret");
	{
		WindowLock lock(window);
		view->MakeEditable(false);
	}
	Idle();
	EXPECT_EQ(ViewPixel(view, caret), white);

	// The selection's top row, above the glyphs.
	Ctrl(kKeyA);
	BPoint selected(3, 2);
	EXPECT_EQ(ViewPixel(view, selected), tint_color(white, B_HIGHLIGHT_BACKGROUND_TINT))
		<< Saved(window, "text-selection");
	{
		WindowLock lock(window);
		bubble->MakeFocus(true);
	}
	Idle();
	EXPECT_EQ(ViewPixel(view, selected), tint_color(white, B_DARKEN_1_TINT));
}
