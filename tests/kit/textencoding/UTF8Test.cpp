/*
 * Tests the conversion between UTF-8 and other encodings, mainly big-endian 16-bit Unicode.
 * ToUTF8() and FromUTF8() wrap the two library calls: they set up the in-out lengths, surround the
 * output with a guard area and return status, bytes consumed and output together. The tables then
 * check how much source is used when either side runs out, and the round trip feeds the output of
 * one direction into the other.
 */
#include <UTF8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Big-endian bytes of 16-bit units.
std::string
Units(std::initializer_list<uint16> units)
{
	std::string bytes;
	for (uint16 unit : units) {
		bytes += (char)(unit >> 8);
		bytes += (char)(unit & 0xFF);
	}
	return bytes;
}

// Consumed counts bytes of the source and not characters. The output stays empty when the
// conversion failed.
struct Result {
	status_t status;
	int32 consumed;
	std::string output;
};

Result
ToUTF8(uint32 encoding, const std::string& source, int32 room, char substitute = B_SUBSTITUTE)
{
	// Eight extra bytes filled with '#' lie behind the room that the converter is told about, so
	// writing too far shows up as a changed byte.
	std::vector<char> buffer(room + 8, '#');
	int32 sourceLength = (int32)source.size();
	int32 length = room;
	int32 state = 0;
	// Both lengths go in as the bytes available and come back as the bytes used, so they have to
	// be set again before each call.
	status_t status = convert_to_utf8(encoding, source.data(), &sourceLength, buffer.data(),
		&length, &state, substitute);
	// Nothing may be written past the room given.
	for (int32 i = room; i < room + 8; i++)
		EXPECT_EQ(buffer[i], '#') << "byte " << i << " written past the end";
	return { status, sourceLength, std::string(buffer.data(), status == B_OK ? length : 0) };
}

// The same arrangement for the opposite direction, including the guard bytes. The room is still in
// bytes, so each 16-bit unit of output takes two.
Result
FromUTF8(uint32 encoding, const std::string& source, int32 room, char substitute = B_SUBSTITUTE)
{
	std::vector<char> buffer(room + 8, '#');
	int32 sourceLength = (int32)source.size();
	int32 length = room;
	int32 state = 0;
	status_t status = convert_from_utf8(encoding, source.data(), &sourceLength, buffer.data(),
		&length, &state, substitute);
	for (int32 i = room; i < room + 8; i++)
		EXPECT_EQ(buffer[i], '#') << "byte " << i << " written past the end";
	return { status, sourceLength, std::string(buffer.data(), status == B_OK ? length : 0) };
}

}	// namespace


TEST(UTF8Test, UnicodeToUTF8)
{
	struct Case {
		const char* name;
		std::string source;
		int32 room;
		int32 consumed;
		std::string output;
	};
	// Each source unit is two bytes, so consumed is twice the number of units converted. With room
	// for 3 bytes, 'A' takes 1 and U+00E9 takes 2, which uses 4 source bytes; with room for 2 only
	// 'A' fits. Surrogates are not combined: each half gives one substitute, even where a high one
	// is followed by a low one.
	const Case cases[] = {
		{ "ASCII", Units({ 'A', 'z' }), 16, 4, "Az" },
		{ "NUL is a character", Units({ 0 }), 16, 2, std::string(1, '\0') },
		{ "two bytes", Units({ 0x00E9, 0x07FF }), 16, 4, "\xC3\xA9\xDF\xBF" },
		{ "three bytes", Units({ 0x0800, 0x20AC, 0xFFFF }), 16, 6,
			"\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF" },
		{ "surrogates", Units({ 0xD800, 'x', 0xDBFF, 0xDC00, 0xDFFF }), 16, 10,
			"\x1A" "x\x1A\x1A\x1A" },
		{ "just below and above the surrogates", Units({ 0xD7FF, 0xE000 }), 16, 4,
			"\xED\x9F\xBF\xEE\x80\x80" },
		// The destination ends first: no character is split.
		{ "room for a whole one", Units({ 'A', 0x00E9, 0x20AC }), 3, 4, "A\xC3\xA9" },
		{ "room for half of one", Units({ 'A', 0x00E9, 0x20AC }), 2, 2, "A" },
		{ "room for two thirds", Units({ 0x20AC }), 2, 0, "" },
		{ "no room", Units({ 'A' }), 0, 0, "" },
		{ "substitute needs a byte", Units({ 'A', 0xD800 }), 1, 2, "A" },
		// The source ends first: a last odd byte is left.
		{ "odd byte", Units({ 'A' }) + "\x00", 16, 2, "A" },
		{ "empty source", "", 16, 0, "" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Result result = ToUTF8(B_UNICODE_CONVERSION, test.source, test.room);
		EXPECT_EQ(result.status, B_OK);
		EXPECT_EQ(result.consumed, test.consumed);
		EXPECT_EQ(result.output, test.output);
	}

	// The caller's own substitute takes the place of the default one.
	Result custom = ToUTF8(B_UNICODE_CONVERSION, Units({ 0xDC00 }), 4, '?');
	EXPECT_EQ(custom.output, "?");
}


TEST(UTF8Test, UTF8ToUnicode)
{
	struct Case {
		const char* name;
		std::string source;
		int32 room;
		int32 consumed;
		std::string output;
	};
	// One malformed or unrepresentable sequence gives one substitute, whatever its length. A
	// sequence broken by another character is replaced and that character kept, but one broken by
	// the end of the source is left unconsumed, so a caller can supply the rest later. Literals
	// such as "\x80" "a" are split because 'a' is a hex digit and would otherwise join the escape.
	const Case cases[] = {
		{ "ASCII", "Az", 16, 2, Units({ 'A', 'z' }) },
		{ "two and three bytes", "\xC3\xA9\xE2\x82\xAC", 16, 5, Units({ 0x00E9, 0x20AC }) },
		{ "four bytes: outside the plane", "\xF0\x9F\x98\x80!", 16, 5, Units({ 0x1A, '!' }) },
		{ "lone continuation", "\x80" "a", 16, 2, Units({ 0x1A, 'a' }) },
		{ "byte that starts nothing", "\xFF" "a", 16, 2, Units({ 0x1A, 'a' }) },
		{ "overlong NUL", "\xC0\x80", 16, 2, Units({ 0x1A }) },
		{ "overlong three bytes", "\xE0\x80\xAF", 16, 3, Units({ 0x1A }) },
		{ "encoded surrogate", "\xED\xA0\x80", 16, 3, Units({ 0x1A }) },
		{ "cut short by another character", "\xE2\x82" "A", 16, 3, Units({ 0x1A, 'A' }) },
		{ "cut short by the end", "A\xE2\x82", 16, 1, Units({ 'A' }) },
		{ "destination ends first", "ABC", 5, 2, Units({ 'A', 'B' }) },
		{ "destination of one byte", "A", 1, 0, "" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		Result result = FromUTF8(B_UNICODE_CONVERSION, test.source, test.room);
		EXPECT_EQ(result.status, B_OK);
		EXPECT_EQ(result.consumed, test.consumed);
		EXPECT_EQ(result.output, test.output);
	}
}


TEST(UTF8Test, EveryCharacterOfThePlaneRoundTrips)
{
	std::string source;
	for (uint32 c = 1; c <= 0xFFFF; c++) {
		// Surrogates are left out because they turn into substitutes and would not come back as
		// themselves.
		if (c >= 0xD800 && c <= 0xDFFF)
			continue;
		source += (char)(c >> 8);
		source += (char)(c & 0xFF);
	}
	// A 16-bit unit needs at most three bytes of UTF-8. The 65535 - 2048 = 63487 characters make
	// 126974 source bytes, so the room is 190461.
	int32 room = (int32)source.size() / 2 * 3;
	Result utf8 = ToUTF8(B_UNICODE_CONVERSION, source, room);
	// Checked with ASSERT, since converting back an incomplete text would say nothing about the
	// return path.
	ASSERT_EQ(utf8.consumed, (int32)source.size());

	Result back = FromUTF8(B_UNICODE_CONVERSION, utf8.output, (int32)source.size());
	EXPECT_EQ(back.consumed, (int32)utf8.output.size());
	// Comparing inside EXPECT_TRUE keeps a failure from printing both long byte strings.
	EXPECT_TRUE(back.output == source);
}


TEST(UTF8Test, Latin1)
{
	Result utf8 = ToUTF8(B_ISO1_CONVERSION, "a\xE9\xFF", 16);
	EXPECT_EQ(utf8.output, "a\xC3\xA9\xC3\xBF");
	// The euro sign has no place in Latin-1, so its three bytes become one substitute. All 1 + 2 +
	// 3 = 6 source bytes count as consumed.
	Result latin1 = FromUTF8(B_ISO1_CONVERSION, "a\xC3\xA9\xE2\x82\xAC", 16);
	EXPECT_EQ(latin1.consumed, 6);
	EXPECT_EQ(latin1.output, "a\xE9\x1A");
}


TEST(UTF8Test, BadArgumentsAndUnsupportedEncodings)
{
	// The first two bytes form a big-endian 'A', so the source itself is valid and each refusal
	// comes from the argument under test.
	char source[4] = { 0, 'A' };
	char target[8];
	int32 sourceLength = 2;
	int32 length = 8;
	int32 state = 0;

	EXPECT_EQ(convert_to_utf8(B_UNICODE_CONVERSION, nullptr, &sourceLength, target, &length,
		&state), B_BAD_VALUE);
	EXPECT_EQ(convert_to_utf8(B_UNICODE_CONVERSION, source, nullptr, target, &length, &state),
		B_BAD_VALUE);
	EXPECT_EQ(convert_to_utf8(B_UNICODE_CONVERSION, source, &sourceLength, nullptr, &length,
		&state), B_BAD_VALUE);
	EXPECT_EQ(convert_to_utf8(B_UNICODE_CONVERSION, source, &sourceLength, target, nullptr,
		&state), B_BAD_VALUE);
	EXPECT_EQ(convert_from_utf8(B_UNICODE_CONVERSION, source, &sourceLength, target, &length,
		nullptr), B_BAD_VALUE);
	// A negative length is refused even though every pointer is valid.
	int32 negative = -1;
	EXPECT_EQ(convert_from_utf8(B_UNICODE_CONVERSION, source, &negative, target, &length,
		&state), B_BAD_VALUE);

	// The arguments are otherwise in order, so B_ERROR, as distinct from B_BAD_VALUE, points to
	// the encoding. The last value covers a number that is no known encoding.
	for (uint32 encoding : { (uint32)B_SJIS_CONVERSION, (uint32)B_EUC_KR_CONVERSION, 999u }) {
		EXPECT_EQ(convert_to_utf8(encoding, source, &sourceLength, target, &length, &state),
			B_ERROR);
		EXPECT_EQ(convert_from_utf8(encoding, source, &sourceLength, target, &length, &state),
			B_ERROR);
	}
	// Fixes the numbers themselves, because the encoding is passed as a plain integer.
	EXPECT_EQ(B_UNICODE_CONVERSION, 15);
	EXPECT_EQ(B_ISO1_CONVERSION, 0);
}
