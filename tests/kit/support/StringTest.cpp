/*
 * Tests BString, mostly through tables of small cases. In the editing table each row starts from a
 * fresh string, so rows are independent; the copying, moving and buffer tests instead carry one
 * string through several steps. Contents are compared as C strings and, in the construction and
 * editing tables, the stored length is compared with strlen(), which catches a length that no
 * longer matches the text.
 */
#include <String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

TEST(StringTest, ConstructionNeverGivesANullString)
{
	struct Case {
		BString string;
		const char* text;
	};
	// A negative length counts as 0, and one longer than the text stops at its end.
	const Case cases[] = {
		{ BString(), "" },
		{ BString(nullptr), "" },
		{ BString(""), "" },
		{ BString("hello"), "hello" },
		{ BString("hello", 3), "hel" },
		{ BString("hello", 0), "" },
		{ BString("hello", -4), "" },
		{ BString("hi", 10), "hi" },
		// maxLength stops at the first NUL as well.
		{ BString("a\0b", 3), "a" },
	};
	for (const Case& test : cases) {
		ASSERT_NE(test.string.String(), nullptr);
		EXPECT_STREQ(test.string.String(), test.text);
		EXPECT_EQ(test.string.Length(), (int32)strlen(test.text));
		EXPECT_EQ(test.string.IsEmpty(), test.text[0] == '\0');
	}
}


TEST(StringTest, EditingOperations)
{
	struct Case {
		const char* start;
		// The operation is stored as a function so that a row can hold any call, including those
		// that use the string as its own argument.
		std::function<void(BString&)> edit;
		const char* result;
	};
	// Positions out of range are treated differently by each operation: Insert() and Remove()
	// ignore the call, Insert() at exactly the length appends, and Truncate() takes a negative
	// length as 0. ReplaceAll() does not look again at what it has put in: "aaaa" has matches at 0
	// and 2, giving "aa", which is not shortened further.
	const Case cases[] = {
		{ "ab", [](BString& s) { s += "cd"; }, "abcd" },
		{ "ab", [](BString& s) { s += 'c'; }, "abc" },
		{ "ab", [](BString& s) { s += BString("xy"); }, "abxy" },
		{ "ab", [](BString& s) { s.Append((const char*)nullptr); }, "ab" },
		{ "ab", [](BString& s) { s.Append("cdef", 2); }, "abcd" },
		{ "ab", [](BString& s) { s.Append('-', 3); }, "ab---" },
		{ "ab", [](BString& s) { s.Append('-', -1); }, "ab" },
		{ "ab", [](BString& s) { s.Prepend("x"); }, "xab" },
		{ "ab", [](BString& s) { s.Insert("x", 1); }, "axb" },
		{ "ab", [](BString& s) { s.Insert("x", 2); }, "abx" },
		{ "ab", [](BString& s) { s.Insert("x", 3); }, "ab" },
		{ "ab", [](BString& s) { s.Insert("x", -1); }, "ab" },
		{ "abc", [](BString& s) { s.Truncate(1); }, "a" },
		{ "abc", [](BString& s) { s.Truncate(5); }, "abc" },
		{ "abc", [](BString& s) { s.Truncate(-2); }, "" },
		{ "abcdef", [](BString& s) { s.Remove(1, 2); }, "adef" },
		{ "abcdef", [](BString& s) { s.Remove(4, 100); }, "abcd" },
		{ "abcdef", [](BString& s) { s.Remove(6, 1); }, "abcdef" },
		{ "abcdef", [](BString& s) { s.Remove(-1, 2); }, "abcdef" },
		{ "aXbX", [](BString& s) { s.ReplaceAll("X", "yy"); }, "ayybyy" },
		{ "aaaa", [](BString& s) { s.ReplaceAll("aa", "a"); }, "aa" },
		{ "abc", [](BString& s) { s.ReplaceAll("", "x"); }, "abc" },
		{ "abc", [](BString& s) { s.ReplaceAll("b", nullptr); }, "ac" },
		{ "MiXeD 1", [](BString& s) { s.ToLower(); }, "mixed 1" },
		{ "MiXeD 1", [](BString& s) { s.ToUpper(); }, "MIXED 1" },
		{ "old", [](BString& s) { s.SetTo('z', 3); }, "zzz" },
		{ "old", [](BString& s) { s = 'q'; }, "q" },
		{ "old", [](BString& s) { s.SetToFormat("%d-%s", 42, "x"); }, "42-x" },
		{ "old", [](BString& s) { s.SetToFormat("%s", ""); }, "" },
		// Sources inside the string itself, which a reallocation would leave dangling.
		{ "abc", [](BString& s) { s.Append(s); }, "abcabc" },
		{ "abc", [](BString& s) { s.Append(s.String() + 1); }, "abcbc" },
		{ "abc", [](BString& s) { s.Insert(s.String(), 1); }, "aabcbc" },
		{ "abc", [](BString& s) { s.SetTo(s.String() + 1); }, "bc" },
		{ "abc", [](BString& s) { BString& alias = s; s = alias; }, "abc" },
	};
	for (const Case& test : cases) {
		BString string(test.start);
		test.edit(string);
		EXPECT_STREQ(string.String(), test.result) << "from \"" << test.start << "\"";
		// A length left stale by an edit would pass the text comparison above and fail here.
		EXPECT_EQ(string.Length(), (int32)strlen(test.result));
	}
}


TEST(StringTest, CopyInto)
{
	BString source("abcdef");
	BString into("junk");
	source.CopyInto(into, 2, 3);
	EXPECT_STREQ(into.String(), "cde");
	// Only two bytes remain from offset 4, so the requested 10 is cut to 2.
	source.CopyInto(into, 4, 10);
	EXPECT_STREQ(into.String(), "ef");
	// An offset past the end empties the destination instead of leaving its old text.
	source.CopyInto(into, 7, 1);
	EXPECT_STREQ(into.String(), "");
	// Source and destination are the same string, so the part to keep must survive the
	// overwriting.
	source.CopyInto(source, 1, 2);
	EXPECT_STREQ(source.String(), "bc");
}


TEST(StringTest, Searching)
{
	BString string("one two one");
	struct Case {
		int32 found;
		int32 expected;
	};
	// The searches run while the table is built, so each row holds a finished result. Offsets
	// count from the start of the string: searching from 1 skips the first "one" and finds the one
	// at 8. Offset 11 equals the length and leaves nothing to match, and a failed search gives
	// B_ERROR, which is negative and cannot be mistaken for a position.
	const Case cases[] = {
		{ string.FindFirst("one"), 0 },
		{ string.FindFirst("one", 1), 8 },
		{ string.FindFirst("one", 11), B_ERROR },
		{ string.FindFirst("one", 12), B_ERROR },
		{ string.FindFirst("one", -1), B_ERROR },
		{ string.FindFirst("three"), B_ERROR },
		{ string.FindFirst((const char*)nullptr), B_ERROR },
		{ string.FindFirst('t'), 4 },
		{ string.FindFirst('o', 1), 6 },
		{ string.FindFirst('z'), B_ERROR },
		{ string.FindLast("one"), 8 },
		{ string.FindLast("one two one!"), B_ERROR },
		{ string.FindLast('o'), 8 },
		{ string.FindLast('z'), B_ERROR },
		{ BString().FindFirst('a'), B_ERROR },
		{ BString().FindLast('a'), B_ERROR },
	};
	// The rows have no names, so a failure reports the row number, counted from 0.
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
		EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}


TEST(StringTest, Comparison)
{
	BString apple("apple");
	EXPECT_EQ(apple.Compare("apple"), 0);
	EXPECT_LT(apple.Compare("banana"), 0);
	// Comparison goes by byte value, where lower case letters come after upper case ones.
	EXPECT_GT(apple.Compare("Apple"), 0);
	EXPECT_EQ(apple.ICompare("APPLE"), 0);
	EXPECT_EQ(apple.ICompare(BString("aPPle")), 0);
	// The limit applies to both sides: only the first five bytes are compared, and they agree.
	EXPECT_EQ(apple.Compare("applesauce", 5), 0);
	EXPECT_NE(apple.Compare("applesauce"), 0);
	// A null C string compares like the empty string.
	EXPECT_GT(apple.Compare((const char*)nullptr), 0);
	EXPECT_TRUE(BString() == (const char*)nullptr);
	EXPECT_TRUE(BString() == "");

	EXPECT_TRUE(apple == BString("apple"));
	EXPECT_TRUE(apple != "pear");
	// Decided at the third letter, where 'p' comes before 'r'.
	EXPECT_TRUE(apple < BString("apricot"));
	EXPECT_STREQ((apple + BString(" pie")).String(), "apple pie");
}


TEST(StringTest, CharactersAndBytes)
{
	// "aé€" is 1 + 2 + 3 bytes.
	BString text("a\xC3\xA9\xE2\x82\xAC");
	// Length and positions count bytes, while CountChars() counts whole UTF-8 characters.
	EXPECT_EQ(text.Length(), 6);
	EXPECT_EQ(text.CountChars(), 3);
	EXPECT_EQ(text.ByteAt(1), '\xC3');
	// A position outside the text reads as NUL, both just past the end and below zero.
	EXPECT_EQ(text.ByteAt(6), '\0');
	EXPECT_EQ(text.ByteAt(-1), '\0');
	EXPECT_EQ(text[0], 'a');
}


TEST(StringTest, MoveAndAdopt)
{
	BString source("moved");
	BString target(std::move(source));
	EXPECT_STREQ(target.String(), "moved");
	// A moved-from string must be empty and usable here, which is more than the standard library
	// promises for its own strings.
	EXPECT_STREQ(source.String(), "");

	BString other("other");
	// Hands the text over, replacing what the receiver held and leaving the giver empty.
	other.Adopt(target);
	EXPECT_STREQ(other.String(), "moved");
	EXPECT_EQ(target.Length(), 0);

	target = std::move(other);
	EXPECT_STREQ(target.String(), "moved");
}


TEST(StringTest, LockBufferForInPlaceEdits)
{
	BString string("ab");
	// Asks for room for 10 characters and keeps the present text. The copy below brings the text
	// to 8 characters plus its NUL, which fits.
	char* buffer = string.LockBuffer(10);
	ASSERT_NE(buffer, nullptr);
	EXPECT_STREQ(buffer, "ab");
	strcpy(buffer + 2, "cdefgh");
	// Without an argument the new length is found from the NUL, so the edited buffer must be
	// terminated.
	string.UnlockBuffer();
	EXPECT_STREQ(string.String(), "abcdefgh");
	EXPECT_EQ(string.Length(), 8);

	buffer = string.LockBuffer(4);
	buffer[3] = '\0';
	// The length is given explicitly this time and matches the NUL just written at index 3.
	string.UnlockBuffer(3);
	EXPECT_STREQ(string.String(), "abc");

	// A length past the locked size is not trusted: the text ends at its NUL.
	buffer = string.LockBuffer(5);
	string.UnlockBuffer(1000);
	EXPECT_STREQ(string.String(), "abc");
	EXPECT_EQ(string.Length(), 3);
}


TEST(StringTest, LongStringsGrowByAppending)
{
	BString string;
	std::string expected;
	// Appends one character at a time, so the string has to grow again and again. The std::string
	// built alongside shows whether any byte was lost or moved on the way.
	for (int i = 0; i < 5000; i++) {
		char c = (char)('a' + i % 26);
		string += c;
		expected += c;
	}
	EXPECT_EQ(string.Length(), 5000);
	EXPECT_EQ(std::string(string.String()), expected);
}
