// Keys on the headless backend: the BeOS bytes of the special keys, text from text input,
// shortcuts, repeats and modifiers.

#include "ServerFixture.h"

#include <Keys.h>

using namespace servertest;

namespace {

// Each test gets its own server with one shown window. Open() empties that window's record before
// returning, so a test counts only the messages its own keys cause.
class ServerKeysTest : public ServerTest {
protected:
	void SetUp() override
	{
		ServerTest::SetUp();
		window = Open(BRect(100, 100, 299, 299));
	}

	// Hands out copies of every key down recorded since the last Clear(), oldest first, so the
	// counts grow over a test unless it clears the client.
	std::vector<BMessage> Downs() const { return window.client->Messages(B_KEY_DOWN); }

	Window window {};
};


// The b key of the bottom letter row.
constexpr int32 kBKey = B_Z_KEY + 4;


BString
Bytes(const BMessage& message)
{
	return message.GetString("bytes", "<none>");
}

}


TEST_F(ServerKeysTest, SpecialKeysGiveTheirBeOSBytes)
{
	struct Case {
		const char* name;
		int32 key;
		// F1 and F12 share B_FUNCTION_KEY here, so only the "key" field tells them apart.
		uint8 byte;
	} cases[] = {
		{ "left arrow", B_LEFT_ARROW_KEY, 0x1c },
		{ "right arrow", B_RIGHT_ARROW_KEY, 0x1d },
		{ "up arrow", B_UP_ARROW_KEY, 0x1e },
		{ "down arrow", B_DOWN_ARROW_KEY, 0x1f },
		{ "home", B_HOME_KEY, 0x01 },
		{ "end", B_END_KEY, 0x04 },
		{ "page up", B_PAGE_UP_KEY, 0x0b },
		{ "page down", B_PAGE_DOWN_KEY, 0x0c },
		{ "tab", B_TAB_KEY, 0x09 },
		{ "return", B_RETURN_KEY, 0x0a },
		{ "keypad enter", B_KEYPAD_ENTER_KEY, 0x0a },
		{ "escape", B_ESCAPE_KEY, 0x1b },
		{ "backspace", B_BACKSPACE_KEY, 0x08 },
		{ "delete", B_DELETE_KEY, 0x7f },
		{ "insert", B_INSERT_KEY, 0x05 },
		{ "F1", B_F1_KEY, B_FUNCTION_KEY },
		{ "F12", B_F12_KEY, B_FUNCTION_KEY },
		{ "keypad 8 without num lock", B_KEYPAD_8_KEY, 0x1e },
		{ "keypad 3 without num lock", B_KEYPAD_3_KEY, 0x0c },
	};
	for (const Case& test : cases) {
		// The client keeps everything it was sent. Without this the second case would find two key
		// downs and fail the size check.
		window.client->Clear();
		headless->TypeKey(test.key);
		Sync();
		std::vector<BMessage> downs = Downs();
		std::vector<BMessage> ups = window.client->Messages(B_KEY_UP);
		ASSERT_EQ(downs.size(), 1u) << test.name;
		ASSERT_EQ(ups.size(), 1u) << test.name;
		// The terminator makes the single byte a C string, so the comparison with the BString is
		// by content.
		const char expected[2] = { char(test.byte), '\0' };
		EXPECT_EQ(Bytes(downs[0]), expected) << test.name;
		EXPECT_EQ(Bytes(ups[0]), expected) << test.name;
		int8 byte = 0;
		EXPECT_EQ(downs[0].FindInt8("byte", &byte), B_OK) << test.name;
		EXPECT_EQ(uint8(byte), test.byte) << test.name;
		EXPECT_EQ(downs[0].GetInt32("raw_char", -1), test.byte) << test.name;
		EXPECT_EQ(downs[0].GetInt32("key", -1), test.key) << test.name;
		// A first press leaves the field out altogether rather than setting it to 0.
		EXPECT_FALSE(downs[0].HasInt32("be:key_repeat")) << test.name;
	}
}


TEST_F(ServerKeysTest, PrintableCharactersComeFromTextInput)
{
	// Space and letters: the key and the text it types make one message.
	headless->TypeKey(B_SPACE_KEY);
	headless->TypeKey(B_A_KEY);
	headless->PressKey(B_RIGHT_SHIFT_KEY_CODE);
	headless->TypeKey(B_A_KEY);
	headless->ReleaseKey(B_RIGHT_SHIFT_KEY_CODE);
	// A layout that puts another character on the key: the text wins, the key stays.
	headless->PressKey(B_Q_KEY);
	// The text arrives while Q is still held, which is what ties it to that key.
	headless->TypeText("\xc3\xa4");	// ä
	headless->ReleaseKey(B_Q_KEY);
	// An input method: several characters without a key, one message each.
	headless->TypeText("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");	// é € 😀
	Sync();

	std::vector<BMessage> downs = Downs();
	// Four typed keys (space, a, A, ä) and three characters without a key. The shift key itself
	// adds no key down.
	ASSERT_EQ(downs.size(), 7u);
	const char* bytes[] = { " ", "a", "A", "\xc3\xa4", "\xc3\xa9", "\xe2\x82\xac",
		"\xf0\x9f\x98\x80" };
	int32 keys[] = { B_SPACE_KEY, B_A_KEY, B_A_KEY, B_Q_KEY, 0, 0, 0 };
	for (size_t i = 0; i < downs.size(); i++) {
		EXPECT_EQ(Bytes(downs[i]), bytes[i]) << i;
		EXPECT_EQ(downs[i].GetInt32("key", -1), keys[i]) << i;
	}
	EXPECT_EQ(downs[0].GetInt32("raw_char", 0), B_SPACE);
	// The bytes say "A" but raw_char stays the character of the key without shift.
	EXPECT_EQ(downs[2].GetInt32("raw_char", 0), 'a');
	EXPECT_EQ(downs[2].GetInt32("modifiers", 0), B_SHIFT_KEY | B_RIGHT_SHIFT_KEY);
	EXPECT_EQ(downs[3].GetInt32("raw_char", 0), 'q');

	// The release repeats what the key typed.
	std::vector<BMessage> ups = window.client->Messages(B_KEY_UP);
	// One for each of the four typed keys. Shift and the three characters typed without a key
	// produce none.
	ASSERT_EQ(ups.size(), 4u);
	EXPECT_EQ(Bytes(ups[2]), "A");
	EXPECT_EQ(Bytes(ups[3]), "\xc3\xa4");
	// Every byte of a character is listed.
	int32 count = 0;
	type_code type = 0;
	// Takes the last character, f0 9f 98 80 in UTF-8, so "byte" must hold four entries.
	ASSERT_EQ(downs[6].GetInfo("byte", &type, &count), B_OK);
	EXPECT_EQ(count, 4);
}


TEST_F(ServerKeysTest, KeysHeldWithCtrlAreShortcutsWithoutText)
{
	headless->PressKey(B_LEFT_CONTROL_KEY_CODE);
	headless->PressKey(B_Q_KEY);
	// Some platforms still send text for a Ctrl combination; it must not type twice.
	headless->TypeText("q");
	headless->ReleaseKey(B_Q_KEY);
	headless->ReleaseKey(B_LEFT_CONTROL_KEY_CODE);
	headless->TypeKey(B_Q_KEY);
	Sync();
	std::vector<BMessage> downs = Downs();
	// One for Ctrl+Q and one for the plain Q afterwards. The text sent in between would make a
	// third if it were not dropped.
	ASSERT_EQ(downs.size(), 2u);
	EXPECT_EQ(Bytes(downs[0]), "q");
	EXPECT_EQ(downs[0].GetInt32("modifiers", 0), B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	EXPECT_EQ(downs[0].GetInt32("key", 0), B_Q_KEY);
	// The default of -1 keeps a missing field from passing as "no modifiers".
	EXPECT_EQ(downs[1].GetInt32("modifiers", -1), 0);

	std::vector<BMessage> changes = window.client->Messages(B_MODIFIERS_CHANGED);
	ASSERT_EQ(changes.size(), 2u);
	EXPECT_EQ(changes[0].GetInt32("modifiers", 0), B_COMMAND_KEY | B_LEFT_COMMAND_KEY);
	EXPECT_EQ(changes[0].GetInt32("be:old_modifiers", -1), 0);
	EXPECT_EQ(changes[1].GetInt32("modifiers", -1), 0);
}


TEST_F(ServerKeysTest, RepeatedKeysCountTheirRepeats)
{
	headless->PressKey(B_DOWN_ARROW_KEY);
	// The second argument marks the press as a repeat of a key already held.
	headless->PressKey(B_DOWN_ARROW_KEY, true);
	headless->PressKey(B_DOWN_ARROW_KEY, true);
	headless->ReleaseKey(B_DOWN_ARROW_KEY);
	headless->PressKey(kBKey, false);
	headless->TypeText("b");
	headless->PressKey(kBKey, true);
	headless->TypeText("b");
	headless->ReleaseKey(kBKey);
	headless->PressKey(B_DOWN_ARROW_KEY);
	Sync();
	std::vector<BMessage> downs = Downs();
	ASSERT_EQ(downs.size(), 6u);
	std::vector<int32> repeats;
	for (const BMessage& down : downs)
		repeats.push_back(down.GetInt32("be:key_repeat", 0));
	// Down arrow gives 0, 1, 2, then b gives 0, 1, and the arrow pressed anew starts again at 0.
	// The default of 0 stands for a first press, which has no such field.
	EXPECT_EQ(repeats, (std::vector<int32> { 0, 1, 2, 0, 1, 0 }));
	// The last arrow press is not released, so only the first arrow and b count.
	EXPECT_EQ(window.client->Messages(B_KEY_UP).size(), 2u);
}


TEST_F(ServerKeysTest, KeysGoToTheActiveWindowOnly)
{
	Window other = Open(BRect(400, 100, 599, 299), B_NORMAL_WINDOW_FEEL, 0,
		B_TITLED_WINDOW_LOOK, false);
	server->ShowWindow(other.id);
	// The other window was shown last, so the first is activated explicitly before any key is
	// typed.
	server->ActivateWindow(window.id);
	// The pointer over the other window does not matter.
	headless->MovePointer(BPoint(450, 150));
	headless->TypeKey(B_TAB_KEY);
	Sync();
	EXPECT_EQ(Downs().size(), 1u);
	EXPECT_TRUE(other.client->Messages(B_KEY_DOWN).empty());

	// Nothing is active: keys go nowhere.
	server->HideWindow(window.id);
	// Both are hidden so that neither is left to receive the key.
	server->HideWindow(other.id);
	headless->TypeKey(B_TAB_KEY);
	Sync();
	// The record was not cleared, so an unchanged count of 1 shows that the second Tab did not
	// arrive.
	EXPECT_EQ(Downs().size(), 1u);
	EXPECT_TRUE(other.client->Messages(B_KEY_DOWN).empty());
}
