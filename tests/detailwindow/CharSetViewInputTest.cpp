// The character grid's input: presses, keys, typed characters, the wheel, the page messages
// and dragging a character out.

#include "CharSetFixture.h"

#include <TypeConstants.h>

#include <string>

namespace {

// Keeps the characters dropped on it.
class DropView : public BView {
public:
	DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->WasDropped() && message->what == M_CHAR_DRAG) {
			const void* data = nullptr;
			ssize_t size = 0;
			std::string bytes = "(no text/plain)";
			if (message->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
				bytes.assign(static_cast<const char*>(data), size_t(size));
			std::lock_guard<std::mutex> guard(lock);
			dropped.push_back(bytes);
			return;
		}
		BView::MessageReceived(message);
	}

	std::mutex lock;
	std::vector<std::string> dropped;
};

std::string
hex(const std::string& bytes)
{
	std::string out;
	char byte[4];
	for (unsigned char c : bytes) {
		snprintf(byte, sizeof(byte), "%02X ", c);
		out += byte;
	}
	return out;
}

}	// namespace


class CharSetViewInputTest : public CharSetTest {
protected:
	// The pixels of the two boxes together, as the update of a move within a page covers them.
	BRect BoxesArea(unsigned short a, unsigned short b)
	{
		BRect first = CharRect(a);
		BRect second = CharRect(b);
		return BRect(PixelOf(std::min(first.left, second.left)),
			PixelOf(std::min(first.top, second.top)), PixelOf(std::max(first.right, second.right)),
			PixelOf(std::max(first.bottom, second.bottom)));
	}
};


// Presses select the box under the pointer on the page shown; R's edges count as inside and
// belong to the last column and row; the margin only takes the focus.
TEST_F(CharSetViewInputTest, PressesSelectInsideRAndOnlyFocusInTheMargin)
{
	Open();
	struct Case {
		BPoint where;
		int32 selected;	// -1: the selection stays
	} cases[] = {
		{ BPoint(5, 5), 0x1200 },	// R's left-top corner
		{ BPoint(24, 5), 0x1200 },	// still column 0: its box ends at 24.9375
		{ BPoint(25, 5), 0x1201 },
		{ BPoint(324, 100), 0x124F },	// R's right edge: column 15
		{ BPoint(100, 324), 0x12F4 },	// R's bottom edge: row 15
		{ BPoint(324, 324), 0x12FF },
		{ BPoint(30, 90), 0x1241 },
		{ BPoint(4, 100), -1 },	// the margins, edges of the view included
		{ BPoint(325, 100), -1 },
		{ BPoint(100, 4), -1 },
		{ BPoint(100, 325), -1 },
		{ BPoint(0, 0), -1 },
		{ BPoint(329, 329), -1 },
	};
	for (const Case& c : cases) {
		Select(0x1234);
		{
			WindowLock lock(window);
			grid->MakeFocus(false);
		}
		harness->Click(window, c.where);
		Idle();
		SCOPED_TRACE(testing::Message() << "press at " << c.where.x << ", " << c.where.y);
		EXPECT_TRUE(GridIsFocus());
		if (c.selected < 0) {
			EXPECT_EQ(CharPos(), 0x1234);
			EXPECT_TRUE(Reports().empty());
		} else {
			EXPECT_EQ(CharPos(), c.selected);
			EXPECT_EQ(Reports(), std::vector<int32> { c.selected });
		}
		EXPECT_FALSE(harness->Server()->IsDragging());
	}

	// A press on the selected box changes nothing and reports nothing.
	Select(0x41);
	harness->Click(window, Center(0x41));
	Idle();
	EXPECT_EQ(CharPos(), 0x41);
	EXPECT_TRUE(Reports().empty());
}


// Every key of the table, at the places where it wraps: a move within a page draws the two
// boxes only, a move to another page the whole grid. Each move reports the new code point.
TEST_F(CharSetViewInputTest, KeysMoveTheSelectionAndWrap)
{
	Open();
	struct Case {
		const char* name;
		int32 key;
		unsigned short from;
		unsigned short to;
	} cases[] = {
		{ "Home", B_HOME_KEY, 0x1234, 0x0000 },
		{ "Home at U+0005", B_HOME_KEY, 0x0005, 0x0000 },
		{ "Page Up", B_PAGE_UP_KEY, 0x1234, 0x1134 },
		{ "Page Up at U+0010", B_PAGE_UP_KEY, 0x0010, 0xFF10 },
		{ "Page Down", B_PAGE_DOWN_KEY, 0x1234, 0x1334 },
		{ "Page Down at U+FF10", B_PAGE_DOWN_KEY, 0xFF10, 0x0010 },
		{ "Left", B_LEFT_ARROW_KEY, 0x0042, 0x0041 },
		{ "Left at U+0100", B_LEFT_ARROW_KEY, 0x0100, 0x00FF },
		{ "Left at U+0000", B_LEFT_ARROW_KEY, 0x0000, 0xFFFF },
		{ "Right", B_RIGHT_ARROW_KEY, 0x0041, 0x0042 },
		{ "Right at U+004F", B_RIGHT_ARROW_KEY, 0x004F, 0x0050 },
		{ "Right at U+FFFF", B_RIGHT_ARROW_KEY, 0xFFFF, 0x0000 },
		{ "Up", B_UP_ARROW_KEY, 0x0141, 0x0131 },
		{ "Up at U+0005", B_UP_ARROW_KEY, 0x0005, 0xFFF5 },
		{ "Down", B_DOWN_ARROW_KEY, 0x0041, 0x0051 },
		{ "Down at U+00F5", B_DOWN_ARROW_KEY, 0x00F5, 0x0105 },
		{ "Down at U+FFF5", B_DOWN_ARROW_KEY, 0xFFF5, 0x0005 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(c.from);
		harness->TypeKey(c.key);
		Idle();
		EXPECT_EQ(CharPos(), c.to);
		EXPECT_EQ(Reports(), std::vector<int32> { c.to });
		std::vector<BRect> updates = Updates();
		ASSERT_EQ(updates.size(), 1u);
		BRect expected = (c.from >> 8) != (c.to >> 8) ? BRect(0, 0, 329, 329)
			: BoxesArea(c.from, c.to);
		EXPECT_EQ(updates[0], expected);
	}

	// End has no action of its own.
	Select(0x0041);
	harness->TypeKey(B_END_KEY);
	Idle();
	EXPECT_EQ(CharPos(), 0x0041);
	EXPECT_TRUE(Reports().empty());
	EXPECT_TRUE(Updates().empty());
}


// A typed character of one byte from U+0020 on jumps to its code point; control bytes select
// nothing and go on to the view's own handling; characters of two or more bytes do nothing.
TEST_F(CharSetViewInputTest, TypedCharactersOfOneByteSelectThemselves)
{
	Open();
	// A second navigable view, so that Tab has somewhere to take the focus.
	BView* other = new BView(BRect(328, 328, 329, 329), "other", B_FOLLOW_NONE, B_NAVIGABLE);
	{
		WindowLock lock(window);
		host->AddChild(other);
		grid->MakeFocus(true);
	}
	Idle();

	struct Case {
		const char* name;
		int32 key;	// or 0 for the text
		const char* text;
		int32 selected;	// -1: the selection stays
	} cases[] = {
		{ "A", 0, "A", 0x41 },
		{ "a", B_A_KEY, nullptr, 0x61 },
		{ "Delete", B_DELETE_KEY, nullptr, 0x7F },
		// Space and Return are a control's toggle keys: here Space is a printable character
		// and Return none, and neither may turn the selection into the toggled value.
		{ "Space", B_SPACE_KEY, nullptr, 0x20 },
		{ "Return", B_RETURN_KEY, nullptr, -1 },
		{ "Escape", B_ESCAPE_KEY, nullptr, -1 },
		{ "Backspace", B_BACKSPACE_KEY, nullptr, -1 },
		{ "e acute, two bytes", 0, "\xC3\xA9", -1 },
		{ "euro sign, three bytes", 0, "\xE2\x82\xAC", -1 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(0x1234);
		if (c.key != 0)
			harness->TypeKey(c.key);
		else
			harness->TypeText(c.text);
		Idle();
		if (c.selected < 0) {
			EXPECT_EQ(CharPos(), 0x1234);
			EXPECT_TRUE(Reports().empty());
			EXPECT_TRUE(Updates().empty());
		} else {
			EXPECT_EQ(CharPos(), c.selected);
			EXPECT_EQ(Reports(), std::vector<int32> { c.selected });
		}
		EXPECT_TRUE(GridIsFocus());
	}

	// Typing the character already selected changes and reports nothing.
	Select(0x41);
	harness->TypeText("A");
	Idle();
	EXPECT_TRUE(Reports().empty());

	// A lone byte that starts no character is no character.
	Select(0x1234);
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", "\x80");
	window->PostMessage(&key);
	Idle();
	EXPECT_EQ(CharPos(), 0x1234);
	EXPECT_TRUE(Reports().empty());

	// Tab selects nothing and keeps its meaning: the focus moves on.
	harness->TypeKey(B_TAB_KEY);
	Idle();
	EXPECT_EQ(CharPos(), 0x1234);
	EXPECT_TRUE(Reports().empty());
	WindowLock lock(window);
	EXPECT_TRUE(other->IsFocus());
}


// The wheel turns whole pages (delta truncated toward zero), still reporting a delta that
// moves nothing; the page messages move to the neighbouring page; all of them wrap.
TEST_F(CharSetViewInputTest, WheelAndPageMessagesTurnPages)
{
	Open();
	harness->MoveMouse(window, Center(0x41));
	struct Case {
		const char* name;
		float wheel;	// 0: the page message
		uint32 what;
		unsigned short from;
		unsigned short to;
	} cases[] = {
		{ "wheel 0.5", 0.5f, 0, 0x0341, 0x0341 },
		{ "wheel -0.9", -0.9f, 0, 0x0341, 0x0341 },
		{ "wheel -2", -2, 0, 0x0341, 0x0141 },
		{ "wheel -2 at page 1", -2, 0, 0x0141, 0xFF41 },
		{ "wheel 1", 1, 0, 0xFF41, 0x0041 },
		{ "wheel 3.7", 3.7f, 0, 0x0041, 0x0341 },
		{ "wheel 300", 300, 0, 0x0041, 0x2C41 },	// 300 pages: a full turn and 44 more
		{ "next page", 0, M_NEXT_PAGE, 0x1234, 0x1334 },
		{ "next page at page 255", 0, M_NEXT_PAGE, 0xFF41, 0x0041 },
		{ "previous page", 0, M_PREV_PAGE, 0x1234, 0x1134 },
		{ "previous page at page 0", 0, M_PREV_PAGE, 0x0041, 0xFF41 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(c.from);
		if (c.what != 0)
			window->PostMessage(c.what, grid);
		else
			harness->Wheel(0, c.wheel);
		Idle();
		EXPECT_EQ(CharPos(), c.to);
		EXPECT_EQ(Reports(), std::vector<int32> { c.to });
	}
}


// Dragging from a box carries its character as UTF-8 bytes without a NUL; the pointer must
// leave the square of 3 pixels around the press first, and a press in the margin drags nothing.
TEST_F(CharSetViewInputTest, DragsCarryTheCharacterAsUTF8)
{
	Open();
	BWindow* dropWindow = new BWindow(BRect(500, 100, 699, 299), "drop", B_TITLED_WINDOW, 0);
	DropView* drop = new DropView(dropWindow->Bounds());
	dropWindow->AddChild(drop);
	dropWindow->Show();
	Idle();
	auto dropped = [&] {
		std::lock_guard<std::mutex> guard(drop->lock);
		std::vector<std::string> all = drop->dropped;
		drop->dropped.clear();
		return all;
	};

	struct Case {
		unsigned short page;
		unsigned short code;
		std::string bytes;
	} cases[] = {
		{ 0x0000, 0x0041, "\x41" },
		{ 0x0000, 0x00E9, "\xC3\xA9" },
		{ 0x2000, 0x20AC, "\xE2\x82\xAC" },
		{ 0xFF00, 0xFFFD, "\xEF\xBF\xBD" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.code);
		Select(c.page);
		harness->Drag(window, Center(c.code), dropWindow, BPoint(100, 100));
		Idle();
		EXPECT_EQ(CharPos(), c.code);
		std::vector<std::string> drops = dropped();
		ASSERT_EQ(drops.size(), 1u);
		EXPECT_EQ(hex(drops[0]), hex(c.bytes));
	}

	// Within 3 pixels of the press point the press stays a press.
	Select(0);
	BPoint start = Center(0x41);
	harness->MoveMouse(window, start);
	harness->PressMouse();
	harness->MoveMouse(window, start + BPoint(3, -3));
	harness->ReleaseMouse();
	Idle();
	EXPECT_EQ(CharPos(), 0x41);
	EXPECT_FALSE(harness->Server()->IsDragging());
	EXPECT_TRUE(dropped().empty());

	// A press in the margin starts no drag.
	harness->Drag(window, BPoint(2, 100), dropWindow, BPoint(100, 100));
	Idle();
	EXPECT_EQ(CharPos(), 0x41);
	EXPECT_TRUE(dropped().empty());
}


// The selection as a value: SetValue stores the low 16 bits silently; the page bounds follow
// the high byte; attaching reports the selection the grid starts with.
TEST_F(CharSetViewInputTest, ValueAndPageBounds)
{
	Open();
	// Attaching reported U+0000 (forgotten by Open); a grid attached again reports again.
	{
		WindowLock lock(window);
		grid->RemoveSelf();
		host->AddChild(grid);
	}
	Idle();
	EXPECT_EQ(Reports(), std::vector<int32> { 0 });
	Forget();

	struct Case {
		int32 value;
		unsigned short selected;
		int start;
		int end;
	} cases[] = {
		{ 0x0041, 0x0041, 0x0000, 0x00FF },
		{ 0x12FF, 0x12FF, 0x1200, 0x12FF },
		{ 0x1FF00, 0xFF00, 0xFF00, 0xFFFF },	// only the low 16 bits count
		{ -1, 0xFFFF, 0xFF00, 0xFFFF },
	};
	for (const Case& c : cases) {
		WindowLock lock(window);
		grid->SetValue(c.value);
		EXPECT_EQ(grid->GetCharPos(), c.selected) << c.value;
		EXPECT_EQ(grid->Value(), c.selected);
		EXPECT_EQ(static_cast<BControl*>(grid)->Value(), c.selected);
		EXPECT_EQ(grid->GetPageStartPos(), c.start);
		EXPECT_EQ(grid->GetPageEndPos(), c.end);
	}
	Idle();
	EXPECT_TRUE(Reports().empty());
	EXPECT_TRUE(Updates().empty());

	// Selecting the code point already selected still reports it.
	{
		WindowLock lock(window);
		grid->SetCharPos(0xFFFF);
	}
	Idle();
	EXPECT_EQ(Reports(), std::vector<int32> { 0xFFFF });
}
