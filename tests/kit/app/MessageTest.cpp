/*
 * Checks BMessage both as a container of named, typed fields and as a byte format that can be
 * written, read back, streamed and printed. Flattened turns a message into a string, which lets
 * tests compare two messages, or two states of one, byte for byte. A table pairs adding with
 * checking for many types, and one test runs it on a message and on its unflattened copy. For
 * reading, the flat helpers build byte strings by hand, among them damaged ones. The replaced
 * operator new records the largest single request in the whole program, which shows whether a
 * claimed size was allocated.
 */
#include <Message.h>

#include <DataIO.h>
#include <GraphicsDefs.h>
#include <MessageFormat.h>
#include <MessagePrivate.h>
#include <Messenger.h>
#include <String.h>

#include "FlatMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The largest single allocation since the last reset, to show that damaged input that claims
// huge sizes is not believed. The allocator is reached through pointers the compiler cannot see
// through, so that it does not pair the replaced operators with malloc and free.
static std::atomic<size_t> sLargestAllocation { 0 };
// Volatile, so the compiler has to load the pointer at each call and can't assume that it is
// malloc.
static void* (*volatile sAllocate)(size_t) = malloc;
static void (*volatile sRelease)(void*) = free;

void*
operator new(size_t size)
{
	size_t largest = sLargestAllocation.load(std::memory_order_relaxed);
	// Raises the record without a lock. When another thread changes it first, the exchange fails
	// and reloads largest, so the loop ends once this size is stored or a bigger one is found.
	// Relaxed order is enough because no other data depends on the value.
	while (size > largest
		&& !sLargestAllocation.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
	}
	// malloc may return null for 0 bytes, which would look like a failure, while new must return a
	// usable pointer. Asking for 1 byte avoids that.
	if (void* memory = sAllocate(size == 0 ? 1 : size))
		return memory;
	throw std::bad_alloc();
}

// Memory from the replaced operator new comes from malloc, so it must go back through free. The
// sized form below is needed as well, since the compiler may call either.
void
operator delete(void* memory) noexcept
{
	sRelease(memory);
}

void
operator delete(void* memory, size_t) noexcept
{
	sRelease(memory);
}

namespace {

// The buffer is exactly FlattenedSize bytes, so a message that needs more than it announced fails
// here. The failure is reported to the running test, but the string is still returned.
std::string
Flattened(const BMessage& message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	return bytes;
}


// A fixed-size object of two numbers, flattened as they lie in memory.
class Pair : public BFlattenable {
public:
	int32 first { 0 };
	int32 second { 0 };

	Pair() = default;
	Pair(int32 a, int32 b) : first(a), second(b) {}

	// A fixed size means that the items of a field have the same length, 8 bytes here, with no
	// length stored for each one. Flatten accepts a larger buffer and fills its first 8 bytes,
	// while Unflatten insists on exactly 8.
	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return 'PAIR'; }
	ssize_t FlattenedSize() const override { return 8; }
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		if (size < 8)
			return B_BAD_VALUE;
		// Copied bytewise because a buffer inside a message need not be aligned for int32.
		memcpy(buffer, &first, 4);
		memcpy((char*)buffer + 4, &second, 4);
		return B_OK;
	}
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
	{
		// Type and size are both checked before anything is written, so a refused Unflatten leaves
		// the numbers as they were.
		if (!AllowsTypeCode(code))
			return B_BAD_TYPE;
		if (size != 8)
			return B_BAD_VALUE;
		memcpy(&first, buffer, 4);
		memcpy(&second, (const char*)buffer + 4, 4);
		return B_OK;
	}
};


// One row of the table below. Add is called for item 0 and then for item 1, so the two end up at
// these indexes of the same field; check works on any message that holds them.
struct TypeCase {
	const char* label;
	// The type code that GetInfo must report for the field, which for raw and flattened data is
	// the code given by the row itself.
	type_code type;
	// Adds item i (0 or 1) to field "f", then checks that item i reads back.
	std::function<status_t(BMessage&, int)> add;
	std::function<void(const BMessage&, int)> check;
};

// Has static storage, so the two addresses stay valid and distinct for the pointer row.
const int kTargets[2] = { 1, 2 };

// Items 0 and 1 differ in each row, so reading the wrong index shows. Several rows use the ends of
// a type's range, where a wrong width or a lost sign would change the value.
const TypeCase kTypeCases[] = {
	{ "bool", B_BOOL_TYPE,
		[](BMessage& m, int i) { return m.AddBool("f", i == 0); },
		[](const BMessage& m, int i) {
			// Starts as the opposite of the expected value, so a find that stores nothing fails
			// the comparison.
			bool v = i != 0;
			EXPECT_EQ(m.FindBool("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0);
		} },
	{ "int8", B_INT8_TYPE,
		[](BMessage& m, int i) { return m.AddInt8("f", i == 0 ? -128 : 127); },
		[](const BMessage& m, int i) {
			int8 v = 0;
			EXPECT_EQ(m.FindInt8("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? -128 : 127);
		} },
	{ "uint8", B_UINT8_TYPE,
		[](BMessage& m, int i) { return m.AddUInt8("f", i == 0 ? 0 : 255); },
		[](const BMessage& m, int i) {
			// Neither expected value is 1. Starting at 0 would let a find that stores nothing pass
			// for item 0.
			uint8 v = 1;
			EXPECT_EQ(m.FindUInt8("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? 0 : 255);
		} },
	{ "int16", B_INT16_TYPE,
		[](BMessage& m, int i) { return m.AddInt16("f", i == 0 ? -32768 : 0x4041); },
		[](const BMessage& m, int i) {
			int16 v = 0;
			EXPECT_EQ(m.FindInt16("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? -32768 : 0x4041);
		} },
	{ "uint16", B_UINT16_TYPE,
		[](BMessage& m, int i) { return m.AddUInt16("f", i == 0 ? 0xffff : 0xfeff); },
		[](const BMessage& m, int i) {
			uint16 v = 0;
			EXPECT_EQ(m.FindUInt16("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? 0xffff : 0xfeff);
		} },
	{ "int32", B_INT32_TYPE,
		[](BMessage& m, int i) { return m.AddInt32("f", i == 0 ? INT32_MIN : 0x12345678); },
		[](const BMessage& m, int i) {
			int32 v = 0;
			EXPECT_EQ(m.FindInt32("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? INT32_MIN : 0x12345678);
		} },
	{ "uint32", B_UINT32_TYPE,
		[](BMessage& m, int i) { return m.AddUInt32("f", i == 0 ? UINT32_MAX : 7); },
		[](const BMessage& m, int i) {
			uint32 v = 0;
			EXPECT_EQ(m.FindUInt32("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? UINT32_MAX : 7u);
		} },
	{ "int64", B_INT64_TYPE,
		[](BMessage& m, int i) { return m.AddInt64("f", i == 0 ? INT64_MIN : 1LL << 40); },
		[](const BMessage& m, int i) {
			int64 v = 0;
			EXPECT_EQ(m.FindInt64("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? INT64_MIN : 1LL << 40);
		} },
	{ "uint64", B_UINT64_TYPE,
		[](BMessage& m, int i) { return m.AddUInt64("f", i == 0 ? UINT64_MAX : 3); },
		[](const BMessage& m, int i) {
			uint64 v = 0;
			EXPECT_EQ(m.FindUInt64("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? UINT64_MAX : 3u);
		} },
	{ "float", B_FLOAT_TYPE,
		[](BMessage& m, int i) { return m.AddFloat("f", i == 0 ? 25.0f : -1e-30f); },
		[](const BMessage& m, int i) {
			float v = 0;
			EXPECT_EQ(m.FindFloat("f", i, &v), B_OK);
			EXPECT_EQ(v, i == 0 ? 25.0f : -1e-30f);
		} },
	{ "double", B_DOUBLE_TYPE,
		[](BMessage& m, int i) { return m.AddDouble("f", i == 0 ? 1.0 / 3 : 1e300); },
		[](const BMessage& m, int i) {
			double v = 0;
			EXPECT_EQ(m.FindDouble("f", i, &v), B_OK);
			// Exact comparison works even for 1.0 / 3, because the same 64 bits come back without
			// any conversion.
			EXPECT_EQ(v, i == 0 ? 1.0 / 3 : 1e300);
		} },
	{ "string", B_STRING_TYPE,
		// Items of different lengths, one of them empty.
		[](BMessage& m, int i) { return m.AddString("f", i == 0 ? "" : "Love is all around!"); },
		[](const BMessage& m, int i) {
			const char* v = nullptr;
			EXPECT_EQ(m.FindString("f", i, &v), B_OK);
			EXPECT_STREQ(v, i == 0 ? "" : "Love is all around!");
			// Holds old text, so the empty item has to overwrite it.
			BString s("old");
			EXPECT_EQ(m.FindString("f", i, &s), B_OK);
			EXPECT_STREQ(s.String(), i == 0 ? "" : "Love is all around!");
		} },
	{ "point", B_POINT_TYPE,
		[](BMessage& m, int i) { return m.AddPoint("f", BPoint(i + 0.5f, -3)); },
		[](const BMessage& m, int i) {
			BPoint v;
			EXPECT_EQ(m.FindPoint("f", i, &v), B_OK);
			EXPECT_EQ(v, BPoint(i + 0.5f, -3));
		} },
	{ "rect", B_RECT_TYPE,
		[](BMessage& m, int i) { return m.AddRect("f", BRect(50, 50, 650 + i, 485.5f)); },
		[](const BMessage& m, int i) {
			BRect v;
			EXPECT_EQ(m.FindRect("f", i, &v), B_OK);
			EXPECT_EQ(v, BRect(50, 50, 650 + i, 485.5f));
		} },
	{ "color", B_RGB_COLOR_TYPE,
		[](BMessage& m, int i) { return m.AddColor("f", make_color(160, 200, 240, i)); },
		[](const BMessage& m, int i) {
			rgb_color v = {};
			EXPECT_EQ(m.FindColor("f", i, &v), B_OK);
			EXPECT_EQ(v, make_color(160, 200, 240, i));
		} },
	{ "pointer", B_POINTER_TYPE,
		[](BMessage& m, int i) { return m.AddPointer("f", &kTargets[i]); },
		[](const BMessage& m, int i) {
			void* v = nullptr;
			EXPECT_EQ(m.FindPointer("f", i, &v), B_OK);
			// The address itself is stored and not what it points to, so it survives flattening
			// within this process.
			EXPECT_EQ(v, &kTargets[i]);
		} },
	{ "messenger", B_MESSENGER_TYPE,
		[](BMessage& m, int i) {
			BMessenger messenger;
			// The tokens are set directly, 10 and 20 for item 0 and 11 and 21 for item 1, so no
			// looper has to be created.
			messenger._SetTo(10 + i, 20 + i);
			return m.AddMessenger("f", messenger);
		},
		[](const BMessage& m, int i) {
			BMessenger messenger;
			EXPECT_EQ(m.FindMessenger("f", i, &messenger), B_OK);
			EXPECT_EQ(messenger._LooperToken(), 10 + i);
			EXPECT_EQ(messenger._HandlerToken(), 20 + i);
		} },
	{ "message", B_MESSAGE_TYPE,
		[](BMessage& m, int i) {
			// The last character of the code is its lowest byte, so adding 1 turns 'in0' into
			// 'in1'.
			BMessage inner('in0' + i);
			inner.AddInt32("n", i);
			// With this one the outer message holds three levels, so reading back has to follow
			// nesting more than once.
			BMessage innermost('deep');
			innermost.AddString("s", "bottom");
			inner.AddMessage("m", &innermost);
			return m.AddMessage("f", &inner);
		},
		[](const BMessage& m, int i) {
			BMessage inner;
			EXPECT_EQ(m.FindMessage("f", i, &inner), B_OK);
			EXPECT_EQ(inner.what, (uint32)('in0' + i));
			EXPECT_EQ(inner.GetInt32("n", -1), i);
			BMessage innermost;
			EXPECT_EQ(inner.FindMessage("m", &innermost), B_OK);
			EXPECT_STREQ(innermost.GetString("s"), "bottom");
		} },
	{ "raw, variable size", B_RAW_TYPE,
		// An empty item, then one with NULs inside.
		[](BMessage& m, int i) {
			// The final false makes the field variable in size. In a fixed-size field the empty
			// item would be refused.
			return m.AddData("f", B_RAW_TYPE, "a\0b\0c", i == 0 ? 0 : 5, false);
		},
		[](const BMessage& m, int i) {
			const void* data;
			ssize_t size;
			EXPECT_EQ(m.FindData("f", B_RAW_TYPE, i, &data, &size), B_OK);
			// Built with an explicit length, since the NULs would otherwise end the string after
			// its first character.
			EXPECT_EQ(std::string((const char*)data, size), std::string("a\0b\0c", i == 0 ? 0 : 5));
		} },
	{ "raw, fixed size", 'FIXD',
		[](BMessage& m, int i) { return m.AddData("f", 'FIXD', i == 0 ? "abc" : "xyz", 3); },
		[](const BMessage& m, int i) {
			const void* data;
			ssize_t size;
			EXPECT_EQ(m.FindData("f", 'FIXD', i, &data, &size), B_OK);
			EXPECT_EQ(std::string((const char*)data, size), i == 0 ? "abc" : "xyz");
			bool fixedSize = false;
			type_code type;
			EXPECT_EQ(m.GetInfo("f", &type, &fixedSize), B_OK);
			EXPECT_TRUE(fixedSize);
		} },
	{ "flattenable", 'PAIR',
		[](BMessage& m, int i) {
			// Gives (0, -10) for item 0 and (1, -11) for item 1.
			Pair pair(i, -i - 10);
			return m.AddFlat("f", &pair);
		},
		[](const BMessage& m, int i) {
			Pair pair;
			EXPECT_EQ(m.FindFlat("f", i, &pair), B_OK);
			EXPECT_EQ(pair.first, i);
			EXPECT_EQ(pair.second, -i - 10);
			EXPECT_TRUE(m.HasFlat("f", i, &pair));
		} },
};

}	// namespace


TEST(MessageTest, EveryTypeFamilyRoundTripsThroughFlattening)
{
	for (const TypeCase& test : kTypeCases) {
		SCOPED_TRACE(test.label);
		BMessage message('type');
		// Fields on both sides of the tested one show whether reading its items ends exactly where
		// the next field begins.
		message.AddInt32("before", 1);
		ASSERT_EQ(test.add(message, 0), B_OK);
		ASSERT_EQ(test.add(message, 1), B_OK);
		message.AddInt32("after", 2);

		type_code type = 0;
		int32 count = 0;
		EXPECT_EQ(message.GetInfo("f", &type, &count), B_OK);
		EXPECT_EQ(type, test.type);
		EXPECT_EQ(count, 2);
		EXPECT_TRUE(message.HasData("f", test.type, 1));
		// Two items were added, so index 2 is the first that doesn't exist.
		EXPECT_FALSE(message.HasData("f", test.type, 2));
		test.check(message, 0);
		test.check(message, 1);

		std::string bytes = Flattened(message);
		BMessage copy;
		ASSERT_EQ(copy.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
		EXPECT_EQ(copy.what, (uint32)'type');
		test.check(copy, 0);
		test.check(copy, 1);
		// Field order survives, and flattening again gives the same bytes.
		char* name;
		// Index 1 is the second field, directly behind "before".
		ASSERT_EQ(copy.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
		EXPECT_STREQ(name, "f");
		EXPECT_EQ(Flattened(copy), bytes);
	}
}


TEST(MessageTest, FlattenedBytesFollowTheDocumentedLayout)
{
	BMessage message('lay1');
	message.AddInt32("i", 7);
	message.AddInt32("i", -1);
	message.AddString("s", "ab");
	message.AddString("s", "");

	// Fixed-size items carry no length of their own. String items include their NUL, so "ab" takes
	// 3 bytes and the empty string takes 1.
	std::string expected = flat::Message('lay1', {
		flat::FixedField("i", B_INT32_TYPE, { flat::Value<int32>(7), flat::Value<int32>(-1) }),
		flat::VariableField("s", B_STRING_TYPE, { std::string("ab\0", 3), std::string(1, '\0') }),
	});
	EXPECT_EQ(Flattened(message), expected);
	EXPECT_EQ(message.FlattenedSize(), (ssize_t)expected.size());
}


TEST(MessageTest, FailedOperationsReportTheirErrorAndChangeNothing)
{
	BMessage message('errs');
	message.AddInt32("int", 1);
	message.AddInt32("int", 2);
	message.AddString("str", "x");
	message.AddData("fixed", 'FIXD', "abcd", 4);
	// AddData accepts two bytes under the int32 type. The mistake surfaces in the typed find,
	// which reports B_BAD_DATA instead of reading four bytes.
	message.AddData("short", B_INT32_TYPE, "ab", 2);
	// The state that each failed call must leave untouched, down to the byte.
	const std::string before = Flattened(message);

	// At 256 characters a field name is already too long.
	const std::string longName(256, 'n');
	int32 value;
	Pair pair;
	// The operations capture by reference and run only in the loop below, all on the same message.
	struct {
		const char* label;
		std::function<status_t()> operation;
		status_t expected;
	} cases[] = {
		{ "find missing", [&] { return message.FindInt32("none", &value); }, B_NAME_NOT_FOUND },
		{ "find other type", [&] { return message.FindInt32("str", &value); }, B_BAD_TYPE },
		{ "find past the end", [&] { return message.FindInt32("int", 2, &value); }, B_BAD_INDEX },
		{ "find negative index", [&] { return message.FindInt32("int", -1, &value); },
			B_BAD_INDEX },
		{ "find null name", [&] { return message.FindInt32(nullptr, &value); }, B_BAD_VALUE },
		{ "find null output", [&] { return message.FindInt32("int", (int32*)nullptr); },
			B_BAD_VALUE },
		{ "typed find of a mis-sized item", [&] { return message.FindInt32("short", &value); },
			B_BAD_DATA },
		{ "flat of another type", [&] { return message.FindFlat("int", &pair); }, B_BAD_TYPE },
		{ "add other type", [&] { return message.AddString("int", "x"); }, B_BAD_TYPE },
		{ "add other size to fixed", [&] { return message.AddData("fixed", 'FIXD', "abc", 3); },
			B_BAD_VALUE },
		{ "add empty fixed-size item", [&] { return message.AddData("new", 'FIXD', "", 0); },
			B_BAD_VALUE },
		{ "add string without NUL",
			[&] { return message.AddData("new", B_STRING_TYPE, "abc", 3, false); },
			B_BAD_VALUE },
		{ "add message that is no message",
			[&] { return message.AddData("new", B_MESSAGE_TYPE, "GMsg garbage", 12, false); },
			B_BAD_VALUE },
		{ "add of any type", [&] { return message.AddData("new", B_ANY_TYPE, "a", 1); },
			B_BAD_TYPE },
		{ "add null name", [&] { return message.AddInt32(nullptr, 1); }, B_BAD_VALUE },
		{ "add too long name", [&] { return message.AddInt32(longName.c_str(), 1); },
			B_BAD_VALUE },
		{ "add null string", [&] { return message.AddString("new", (const char*)nullptr); },
			B_BAD_VALUE },
		{ "replace missing", [&] { return message.ReplaceInt32("none", 5); }, B_NAME_NOT_FOUND },
		{ "replace other type", [&] { return message.ReplaceString("int", "x"); }, B_BAD_TYPE },
		{ "replace past the end", [&] { return message.ReplaceInt32("int", 2, 5); },
			B_BAD_INDEX },
		{ "replace other size in fixed",
			[&] { return message.ReplaceData("fixed", 'FIXD', 0, "abcde", 5); }, B_BAD_VALUE },
		{ "replace string by one without NUL",
			[&] { return message.ReplaceData("str", B_STRING_TYPE, 0, "yz", 2); },
			B_BAD_VALUE },
		{ "remove past the end", [&] { return message.RemoveData("int", 2); }, B_BAD_INDEX },
		{ "remove missing item", [&] { return message.RemoveData("none"); }, B_NAME_NOT_FOUND },
		{ "remove missing field", [&] { return message.RemoveName("none"); }, B_NAME_NOT_FOUND },
		{ "flatten into a short buffer", [&] {
			// One byte short of what the message needs, the closest size that must still be
			// refused.
			std::string buffer(before.size() - 1, '\0');
			return message.Flatten(buffer.data(), (ssize_t)buffer.size());
		}, B_BAD_VALUE },
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.label);
		EXPECT_EQ(test.operation(), test.expected);
		// Compared after each case, so that a change is blamed on the call that made it and does
		// not disturb the cases after it.
		EXPECT_EQ(Flattened(message), before);
	}
}


TEST(MessageTest, FailedFindsLeaveOutputsAloneExceptRectAndPoint)
{
	BMessage message;
	message.AddInt32("int", 1);

	// Recognisable values that a failed find must not overwrite, whether the field is missing or
	// has another type.
	int32 value = 77;
	const char* string = "kept";
	EXPECT_EQ(message.FindInt32("none", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.FindString("int", &string), B_BAD_TYPE);
	EXPECT_EQ(value, 77);
	EXPECT_STREQ(string, "kept");
	EXPECT_EQ(message.GetInt32("none", 9), 9);
	// The Get form hides the error: a field of the wrong type gives the fallback, just as a
	// missing one does.
	EXPECT_STREQ(message.GetString("int", "fallback"), "fallback");

	// A missing "rect" must read as the invalid rectangle, whatever the variable held.
	for (const char* name : { "none", "int" }) {
		// Both outputs start out valid and non-zero, so the values checked below must have been
		// written by the failing calls.
		BRect rect(1, 2, 3, 4);
		BPoint point(5, 6);
		EXPECT_NE(message.FindRect(name, &rect), B_OK);
		EXPECT_NE(message.FindPoint(name, &point), B_OK);
		// Right and bottom lie one below left and top, which makes the rectangle invalid rather
		// than a single point.
		EXPECT_EQ(rect, BRect(0, 0, -1, -1));
		EXPECT_EQ(point, BPoint(0, 0));
	}
}


TEST(MessageTest, ReplaceChangesOnlyTheItemAtTheIndex)
{
	BMessage message;
	for (int32 v : { 10, 20, 30 })
		message.AddInt32("n", v);
	for (const char* s : { "a", "bb", "ccc" })
		message.AddString("s", s);

	EXPECT_EQ(message.ReplaceInt32("n", 1, 99), B_OK);
	// One string grows and the first then shrinks to nothing, so the items behind them move both
	// ways. The third must still read as "ccc".
	EXPECT_EQ(message.ReplaceString("s", 1, "a much longer string"), B_OK);
	EXPECT_EQ(message.ReplaceString("s", 0, ""), B_OK);

	int32 values[3];
	for (int32 i = 0; i < 3; i++)
		message.FindInt32("n", i, &values[i]);
	EXPECT_EQ(values[0], 10);
	EXPECT_EQ(values[1], 99);
	EXPECT_EQ(values[2], 30);
	EXPECT_STREQ(message.GetString("s"), "");
	const char* s;
	message.FindString("s", 1, &s);
	EXPECT_STREQ(s, "a much longer string");
	message.FindString("s", 2, &s);
	EXPECT_STREQ(s, "ccc");

	// Items given by Find may go back into their own field, though the field moves in memory.
	for (int round = 0; round < 20; round++) {
		// Fetched again each round, because the previous add may have moved the field and left the
		// old pointer dangling.
		message.FindString("s", 1, &s);
		ASSERT_EQ(message.AddString("s", s), B_OK);
	}
	message.FindString("s", 2, &s);
	// The source lies in the same field and behind the item it replaces, so its bytes may shift
	// during the call.
	EXPECT_EQ(message.ReplaceString("s", 0, s), B_OK);
	message.FindString("s", 0, &s);
	EXPECT_STREQ(s, "ccc");
	// Three items plus the 20 added ones make 23, so index 22 is the last.
	message.FindString("s", 22, &s);
	EXPECT_STREQ(s, "a much longer string");
}


TEST(MessageTest, RemovingKeepsOrderAndLookupsOfManyFields)
{
	// Enough fields that lookups go through the hash index.
	BMessage message('many');
	for (int32 i = 0; i < 40; i++)
		message.AddInt32(("f" + std::to_string(i)).c_str(), i);
	// Field f5 now holds 5, 105 and 205. Removing index 1 later leaves 5 and 205.
	message.AddInt32("f5", 105);
	message.AddInt32("f5", 205);

	// Takes out the first, a middle and the last field, since each shifts the positions of the
	// remaining fields differently.
	EXPECT_EQ(message.RemoveName("f0"), B_OK);
	EXPECT_EQ(message.RemoveName("f13"), B_OK);
	EXPECT_EQ(message.RemoveName("f39"), B_OK);
	EXPECT_EQ(message.RemoveData("f5", 1), B_OK);
	// Removing a field's last item removes the field.
	EXPECT_EQ(message.RemoveData("f7"), B_OK);
	EXPECT_FALSE(message.HasInt32("f7"));
	// A name that was removed can be used again, but its field goes to the end and not to its old
	// place.
	EXPECT_EQ(message.AddInt32("f0", -1), B_OK);

	std::vector<std::string> expected;
	// Runs over f1 to f38 without f7 and f13, which gives 36 names; f0 at the end makes 37.
	for (int32 i = 1; i < 39; i++) {
		if (i != 13 && i != 7)
			expected.push_back("f" + std::to_string(i));
	}
	expected.push_back("f0");

	BMessage copy;
	std::string bytes = Flattened(message);
	ASSERT_EQ(copy.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	// The copy was built by unflattening, so it has to give the same order and lookups without
	// having gone through the removals.
	for (const BMessage* m : { &message, &copy }) {
		ASSERT_EQ(m->CountNames(B_ANY_TYPE), (int32)expected.size());
		for (size_t index = 0; index < expected.size(); index++) {
			char* name;
			ASSERT_EQ(m->GetInfo(B_INT32_TYPE, (int32)index, &name, nullptr), B_OK);
			EXPECT_EQ(name, expected[index]);
			int32 value = -2;
			EXPECT_EQ(m->FindInt32(expected[index].c_str(), &value), B_OK);
			// The value is the number in the name, so f12 holds 12. Only the f0 that was added
			// again differs, with -1.
			EXPECT_EQ(value, expected[index] == "f0" ? -1 : atoi(expected[index].c_str() + 1));
		}
		int32 value;
		EXPECT_EQ(m->FindInt32("f5", 1, &value), B_OK);
		EXPECT_EQ(value, 205);
		EXPECT_EQ(m->FindInt32("f13", &value), B_NAME_NOT_FOUND);
	}
	// Emptying removes the fields but keeps the message code.
	EXPECT_EQ(message.MakeEmpty(), B_OK);
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_FALSE(message.HasInt32("f1"));
	EXPECT_EQ(message.what, (uint32)'many');
}


TEST(MessageTest, GetInfoAndCountNamesFilterByType)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddInt32("a", 2);
	message.AddString("b", "x");
	message.AddInt32("c", 3);

	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// The index counts only fields of the type asked for. Among int32 fields index 1 is "c", while
	// among all fields it is "b".
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(count, 1);
	EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "b");
	EXPECT_EQ(type, (type_code)B_STRING_TYPE);
	// There are int32 fields but only two, so the index is at fault. For a type that no field has,
	// the type is at fault, even at index 0.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);
	EXPECT_EQ(message.GetInfo("a", &type, &count), B_OK);
	EXPECT_EQ(count, 2);
	// Starts as true so that the string field has to clear it.
	bool fixedSize = true;
	EXPECT_EQ(message.GetInfo("b", &type, &fixedSize), B_OK);
	EXPECT_FALSE(fixedSize);
	EXPECT_EQ(message.GetInfo("z", &type, &count), B_NAME_NOT_FOUND);
	// Counts fields and not items: "a" holds two items but counts once.
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
	EXPECT_EQ(message.CountNames(B_RECT_TYPE), 0);

	const void* data;
	// B_ANY_TYPE accepts whatever type the field has, and the size may be left out by passing
	// null.
	EXPECT_EQ(message.FindData("b", B_ANY_TYPE, &data, nullptr), B_OK);
	EXPECT_STREQ((const char*)data, "x");
}


TEST(MessageTest, CopiesAreDeepAndKeepTheDeliveryInformation)
{
	BMessage original('orig');
	original.AddInt32("n", 1);
	original.AddString("s", "text");
	original._Delivery().wasDropped = true;
	original._Delivery().dropPoint = BPoint(10, 20);

	BMessage copy(original);
	BMessage assigned;
	// A field that the original lacks must vanish on assignment, because assigning replaces the
	// contents and does not merge them.
	assigned.AddInt32("gone", 1);
	assigned = original;
	BMessage& alias = assigned;
	// Assigning a message to itself must not clear the contents before copying them.
	assigned = alias;
	for (BMessage* m : { &copy, &assigned }) {
		EXPECT_EQ(m->what, (uint32)'orig');
		EXPECT_FALSE(m->HasInt32("gone"));
		EXPECT_TRUE(m->_Delivery().wasDropped);
		EXPECT_EQ(m->_Delivery().dropPoint, BPoint(10, 20));
		// Changes each copy after it was checked. The original is examined afterwards, and any
		// memory still shared would show there.
		m->ReplaceInt32("n", 2);
		m->ReplaceString("s", "changed");
		m->_Delivery().dropPoint = BPoint();
	}
	EXPECT_EQ(original.GetInt32("n", 0), 1);
	EXPECT_STREQ(original.GetString("s"), "text");
	EXPECT_EQ(original._Delivery().dropPoint, BPoint(10, 20));

	// Delivery information is not flattened.
	BMessage read;
	std::string bytes = Flattened(original);
	read.Unflatten(bytes.data(), (ssize_t)bytes.size());
	EXPECT_FALSE(std::as_const(read)._Delivery().wasDropped);
}


TEST(MessageTest, NestingIsLimited)
{
	BMessage chain('lvl1');
	chain.AddInt32("level", 1);
	// After each round chain is exactly level deep, so the loop ends with the deepest message that
	// is allowed.
	for (uint32 level = 2; level <= BPrivate::kMaxDepth; level++) {
		BMessage outer('lvl1' + level - 1);
		ASSERT_EQ(outer.AddMessage("inner", &chain), B_OK) << level;
		// AddMessage needs chain as it was, so it is replaced only after the add.
		chain = outer;
	}
	BMessage tooDeep;
	// The limit applies already when adding, so a message that its own reader would refuse can't
	// be built this way.
	EXPECT_EQ(tooDeep.AddMessage("inner", &chain), B_BAD_VALUE);

	std::string bytes = Flattened(chain);
	BMessage read;
	ASSERT_EQ(read.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	BMessage level(read);
	// The result is written over the message being searched, so the find must finish reading
	// before it replaces. One step fewer than the depth leads to the innermost message.
	for (uint32 i = 1; i < BPrivate::kMaxDepth; i++)
		ASSERT_EQ(level.FindMessage("inner", &level), B_OK);
	EXPECT_EQ(level.GetInt32("level", 0), 1);

	// The same depth written by hand, one level deeper than allowed.
	std::string deep = flat::Message('leaf', {});
	// The leaf counts as one level and each round wraps it once more, which ends at kMaxDepth + 1.
	for (uint32 i = 1; i <= BPrivate::kMaxDepth; i++)
		deep = flat::Message('nest', { flat::VariableField("inner", B_MESSAGE_TYPE, { deep }) });
	EXPECT_EQ(read.Unflatten(deep.data(), (ssize_t)deep.size()), B_BAD_DATA);
}


TEST(MessageTest, StreamsCarryOneMessageAtATime)
{
	BMessage first('one');
	first.AddString("s", "first");
	BMessage second('two');
	second.AddRect("r", BRect(1, 2, 3, 4));

	BMallocIO io;
	ssize_t size = 0;
	ASSERT_EQ(first.Flatten(&io, &size), B_OK);
	// The optional size output receives the number of bytes written.
	EXPECT_EQ(size, first.FlattenedSize());
	// Written where the first message ended, so the two lie back to back with nothing between
	// them.
	ASSERT_EQ(second.Flatten(&io), B_OK);
	EXPECT_EQ(io.BufferLength(), (size_t)(first.FlattenedSize() + second.FlattenedSize()));

	io.Seek(0, SEEK_SET);
	BMessage read;
	ASSERT_EQ(read.Unflatten(&io), B_OK);
	EXPECT_EQ(read.what, (uint32)'one');
	EXPECT_STREQ(read.GetString("s"), "first");
	// Reading stopped at the first message's end.
	EXPECT_EQ(io.Position(), first.FlattenedSize());
	ASSERT_EQ(read.Unflatten(&io), B_OK);
	EXPECT_EQ(read.what, (uint32)'two');
	// The fields of the first message are gone, since reading replaces what the message held.
	EXPECT_FALSE(read.HasString("s"));
	// At the end of the stream there is no header to read. That is an error, and it empties the
	// message as damaged data would.
	EXPECT_EQ(read.Unflatten(&io), B_BAD_DATA);
	EXPECT_TRUE(read.IsEmpty());

	// A buffer with bytes behind the message, as a settings file with an old tail.
	std::string bytes = Flattened(second) + "old tail";
	EXPECT_EQ(read.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	// Without a length the reader depends on the total size in the message's header, which does
	// not count the tail.
	EXPECT_EQ(read.Unflatten(bytes.data()), B_OK);
	EXPECT_TRUE(read.HasRect("r"));
}


TEST(MessageTest, DamagedInputIsRefusedAndLeavesTheMessageEmpty)
{
	using namespace flat;
	// Two intact fields from which the good message is built. Broken variants reuse them, so that
	// only the intended part is wrong.
	const std::string intField = FixedField("i", B_INT32_TYPE, { Value<int32>(1) });
	const std::string stringField = VariableField("s", B_STRING_TYPE, { std::string("ab\0", 3) });
	const std::string good = Message('good', { intField, stringField });

	// Overwrites one 32-bit header value in a copy, so the fields stay intact and good can serve
	// the next case.
	auto patched = [&](size_t offset, uint32 value) {
		std::string bytes = good;
		Patch32(bytes, offset, value);
		return bytes;
	};
	// Puts a proper header around the given fields, so that the header can't be the reason for a
	// refusal.
	auto withFields = [](const std::vector<std::string>& fields) {
		return Message('bad ', fields);
	};
	std::string sizes;
	// Used as the size of a single item that claims almost 4 GB.
	Put32(sizes, 0xffffffff);
	std::string twoSizes;
	// 0x80000000 twice adds up to 2^32, which is 0 in 32 bits. A sum kept in 32 bits would seem to
	// fit into the data.
	Put32(twoSizes, 0x80000000);
	Put32(twoSizes, 0x80000000);
	std::string hugeFixed;
	// An item size of 65536 used with 65536 items. The product is again 2^32 and would wrap to 0.
	Put32(hugeFixed, 0x10000);
	std::string random;
	// A fixed seed repeats the same bytes on each run with the same C library, so a failure can be
	// reproduced.
	srand(7);
	for (int i = 0; i < 200; i++)
		random += (char)(rand() & 0xff);

	// Each case has one kind of damage. An unknown version is told apart by B_NOT_SUPPORTED; the
	// others give B_BAD_DATA. Fixed items of size 0 are refused because they would need no data
	// however many the count claims, so the data could not bound it.
	struct {
		const char* label;
		std::string bytes;
		status_t expected;
	} cases[] = {
		{ "empty", "", B_BAD_DATA },
		{ "random bytes", random, B_BAD_DATA },
		{ "wrong magic", "gMsg" + good.substr(4), B_BAD_DATA },
		{ "newer version", patched(kVersionOffset, 2), B_NOT_SUPPORTED },
		{ "more fields than present", patched(kCountOffset, 3), B_BAD_DATA },
		{ "huge field count", patched(kCountOffset, 0xffffffff), B_BAD_DATA },
		{ "fewer fields than present", patched(kCountOffset, 1), B_BAD_DATA },
		{ "total size beyond the data", patched(kSizeOffset, good.size() + 1), B_BAD_DATA },
		{ "huge total size", patched(kSizeOffset, 0xfffffff0), B_BAD_DATA },
		{ "largest total size on a short input", patched(kSizeOffset, 64 * 1024 * 1024),
			B_BAD_DATA },
		{ "total size short of the fields", patched(kSizeOffset, good.size() - 1), B_BAD_DATA },
		{ "total size below the header", patched(kSizeOffset, 4), B_BAD_DATA },
		{ "name without NUL", withFields({ RawField("ab", B_INT32_TYPE, 1, 1,
			std::string("\4\0\0\0" "abcd", 8)) }), B_BAD_DATA },
		{ "NUL inside the name", withFields({ RawField(std::string("a\0b\0", 4), B_INT32_TYPE,
			1, 1, std::string("\4\0\0\0" "abcd", 8)) }), B_BAD_DATA },
		{ "empty name length", withFields({ RawField("", B_INT32_TYPE, 1, 1,
			std::string("\4\0\0\0" "abcd", 8)) }), B_BAD_DATA },
		{ "name longer than allowed", withFields({ FixedField(std::string(256, 'n'),
			B_INT32_TYPE, { "abcd" }) }), B_BAD_DATA },
		{ "duplicate names", withFields({ intField, intField }), B_BAD_DATA },
		{ "unknown flags", withFields({ RawField(std::string("f\0", 2), B_INT32_TYPE, 3, 1,
			std::string("\4\0\0\0" "abcd", 8)) }), B_BAD_DATA },
		{ "no items", withFields({ FixedField("f", B_INT32_TYPE, {}) }), B_BAD_DATA },
		{ "fixed items of size 0", withFields({ RawField(std::string("f\0", 2), B_INT32_TYPE,
			1, 0x7fffffff, std::string(4, '\0')) }), B_BAD_DATA },
		{ "huge item count", withFields({ RawField(std::string("f\0", 2), B_RAW_TYPE, 0,
			0x7fffffff, sizes) }), B_BAD_DATA },
		{ "huge item size", withFields({ RawField(std::string("f\0", 2), B_RAW_TYPE, 0, 1,
			sizes + "abc") }), B_BAD_DATA },
		{ "item sizes that overflow", withFields({ RawField(std::string("f\0", 2), B_RAW_TYPE,
			0, 2, twoSizes) }), B_BAD_DATA },
		{ "fixed items beyond the data", withFields({ RawField(std::string("f\0", 2),
			B_RAW_TYPE, 1, 0x10000, hugeFixed + "ab") }), B_BAD_DATA },
		{ "string without NUL", withFields({ VariableField("s", B_STRING_TYPE, { "ab" }) }),
			B_BAD_DATA },
		{ "empty string item", withFields({ VariableField("s", B_STRING_TYPE, { "" }) }),
			B_BAD_DATA },
		{ "field of any type", withFields({ FixedField("f", B_ANY_TYPE, { "a" }) }),
			B_BAD_DATA },
		{ "damaged nested message", withFields({ VariableField("m", B_MESSAGE_TYPE,
			{ good.substr(0, good.size() - 1) }) }), B_BAD_DATA },
		{ "nested message with a tail", withFields({ VariableField("m", B_MESSAGE_TYPE,
			{ good + "x" }) }), B_BAD_DATA },
	};

	for (const auto& test : cases) {
		SCOPED_TRACE(test.label);
		// Starts with a code and a field, so that the checks see them being cleared by the failed
		// read.
		BMessage message('old ');
		message.AddInt32("old", 1);
		// Reset after the inputs are built, so it covers just the two reads below and their
		// surroundings. One case claims 64 MiB, far above the 256 KiB allowed at the end of the
		// loop.
		sLargestAllocation = 0;
		EXPECT_EQ(message.Unflatten(test.bytes.data(), (ssize_t)test.bytes.size()),
			test.expected);
		EXPECT_EQ(message.what, 0u);
		EXPECT_TRUE(message.IsEmpty());

		// The first read emptied the message, so a field is added again for the second one to
		// clear.
		message.AddInt32("old", 1);
		// A stream does not tell its length in advance, so the claimed size can't be compared with
		// the input before reading starts. The results must still be the same.
		BMemoryIO stream(test.bytes.data(), test.bytes.size());
		EXPECT_EQ(message.Unflatten(&stream), test.expected);
		EXPECT_EQ(message.what, 0u);
		EXPECT_TRUE(message.IsEmpty());
		// Claimed sizes and counts were not believed.
		EXPECT_LT(sLargestAllocation.load(), (size_t)256 * 1024);
	}

	// Every truncation of a good message fails, from a buffer and from a stream.
	for (size_t length = 0; length < good.size(); length++) {
		BMessage message;
		EXPECT_EQ(message.Unflatten(good.data(), (ssize_t)length), B_BAD_DATA) << length;
		BMemoryIO stream(good.data(), length);
		EXPECT_EQ(message.Unflatten(&stream), B_BAD_DATA) << length;
	}
	BMessage message;
	// The undamaged message is accepted, so the refusals above come from the damage and not from
	// how the test builds its input.
	EXPECT_EQ(message.Unflatten(good.data(), (ssize_t)good.size()), B_OK);
	// A null source is the caller's mistake and gives B_BAD_VALUE, not B_BAD_DATA. The casts pick
	// the overload.
	EXPECT_EQ(message.Unflatten((const char*)nullptr, 10), B_BAD_VALUE);
	EXPECT_EQ(message.Unflatten((BDataIO*)nullptr), B_BAD_VALUE);
}


TEST(MessageTest, PrintToStreamShowsCodesTypesAndValues)
{
	// 129 is no readable four-character code, so it is printed as a number, while 'prnt' appears
	// in quotes.
	BMessage inner(129);
	inner.AddFloat("size", 12.5f);
	BMessage message('prnt');
	message.AddInt32("count", 7);
	// A field with several items is printed with an index on each line; single items have none.
	message.AddInt32("count", -2);
	// The quotes and the line break must come out escaped, so that a string stays on one line of
	// the output.
	message.AddString("name", "a \"b\"\n");
	message.AddBool("flag", true);
	message.AddRect("frame", BRect(1, 2, 30.5, 40));
	message.AddColor("color", make_color(255, 128, 0, 255));
	message.AddData("blob", B_RAW_TYPE, "\x01\x02\xff", 3);
	// One byte is too short for an int32. It is therefore printed as bytes under its type code
	// instead of being read as a number.
	message.AddData("odd", B_INT32_TYPE, "\x01", 1);
	message.AddMessage("inner", &inner);

	// Output is caught from here until GetCapturedStdout, which also ends the capture, so nothing
	// else may print in between.
	testing::internal::CaptureStdout();
	message.PrintToStream();
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"BMessage('prnt') {\n"
		"    count[0] = int32 7\n"
		"    count[1] = int32 -2\n"
		"    name = string \"a \\\"b\\\"\\n\"\n"
		"    flag = bool true\n"
		"    frame = BRect(1, 2, 30.5, 40)\n"
		"    color = rgb_color(255, 128, 0, 255)\n"
		"    blob = 'RAWT' 3 bytes: 01 02 ff\n"
		"    odd = 'LONG' 1 byte: 01\n"
		"    inner = message BMessage(129) {\n"
		"        size = float 12.5\n"
		"    }\n"
		"}\n");
}


TEST(MessageTest, ValueFormsOfFindRectAndFindPoint)
{
	BMessage message;
	message.AddRect("rect", BRect(1, 2, 3, 4));
	message.AddPoint("where", BPoint(5, 6));
	message.AddInt32("number", 7);
	EXPECT_EQ(message.FindRect("rect"), BRect(1, 2, 3, 4));
	EXPECT_EQ(message.FindPoint("where"), BPoint(5, 6));
	// Missing, mistyped and past the last item: the invalid rectangle and the origin.
	for (BRect rect : { message.FindRect("none"), message.FindRect("number"),
			message.FindRect("rect", 1) }) {
		EXPECT_EQ(rect, BRect(0, 0, -1, -1));
	}
	// The field exists but holds a rectangle, and its left top corner must not be taken for the
	// point.
	EXPECT_EQ(message.FindPoint("rect"), BPoint(0, 0));
}


// Empty raw items exist like any other: a MIME field may hold no bytes at all.
TEST(MessageTest, EmptyItemsCanBeFoundAndSurviveFlattening)
{
	BMessage message('drop');
	ASSERT_EQ(message.AddData("text/plain", B_MIME_TYPE, "", 0, false), B_OK);
	ASSERT_EQ(message.AddData("text/plain", B_MIME_TYPE, "x", 1, false), B_OK);

	BMallocIO io;
	ASSERT_EQ(message.Flatten(&io), B_OK);
	BMessage copy;
	ASSERT_EQ(copy.Unflatten((const char*)io.Buffer(), io.BufferLength()), B_OK);
	for (const BMessage* m : { &message, &copy }) {
		// Null and -1 are values the find must replace, so that an empty item can be told from one
		// that wasn't found.
		const void* data = nullptr;
		ssize_t size = -1;
		ASSERT_EQ(m->FindData("text/plain", B_MIME_TYPE, 0, &data, &size), B_OK);
		// Even an item without bytes gives a pointer that isn't null.
		EXPECT_NE(data, nullptr);
		EXPECT_EQ(size, 0);
		ASSERT_EQ(m->FindData("text/plain", B_MIME_TYPE, 1, &data, &size), B_OK);
		EXPECT_EQ(size, 1);
		EXPECT_EQ(*(const char*)data, 'x');
	}

	// A field of nothing but empty items takes a longer item and gives its items up.
	BMessage empty;
	empty.AddData("raw", B_RAW_TYPE, "", 0, false);
	empty.AddData("raw", B_RAW_TYPE, "", 0, false);
	// Replacing nothing by nothing is valid, although source and target have no bytes at all.
	ASSERT_EQ(empty.ReplaceData("raw", B_RAW_TYPE, 0, "", 0), B_OK);
	ASSERT_EQ(empty.ReplaceData("raw", B_RAW_TYPE, 1, "abc", 3), B_OK);
	// Removing the empty first item moves "abc" from index 1 to index 0 while no bytes need to be
	// shifted.
	ASSERT_EQ(empty.RemoveData("raw", 0), B_OK);
	const void* data;
	ssize_t size;
	ASSERT_EQ(empty.FindData("raw", B_RAW_TYPE, 0, &data, &size), B_OK);
	EXPECT_EQ(std::string((const char*)data, size), "abc");
	// This was the last item, so the field goes with it and the message is empty again.
	EXPECT_EQ(empty.RemoveData("raw", 0), B_OK);
	EXPECT_TRUE(empty.IsEmpty());
}
