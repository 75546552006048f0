/*
 * Exercises the memory-backed streams and the exact-transfer helpers of BDataIO. The tests on
 * BMallocIO and BMemoryIO run as scripts on one stream, where each call starts from the position
 * and length the previous one left. The exact transfers run on TrickleIO, whose short counts force
 * the helpers to loop and to report how far they came.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string
Contents(const BMallocIO& io)
{
	return std::string((const char*)io.Buffer(), io.BufferLength());
}

// A stream that hands out at most a few bytes per call and then ends, as a pipe might.
class TrickleIO : public BDataIO {
public:
	TrickleIO(size_t available) : fAvailable(available) {}

	// Serves at most 3 bytes per call and returns 0 once the supply is used up, which a caller
	// must take as the end and not try again forever.
	ssize_t Read(void* buffer, size_t size) override
	{
		size_t count = std::min({ size, fAvailable, (size_t)3 });
		memset(buffer, 'x', count);
		fAvailable -= count;
		return (ssize_t)count;
	}

	ssize_t Write(const void* buffer, size_t size) override
	{
		// Unlike Read(), an exhausted stream answers with an error code, so the two exact helpers
		// meet different endings.
		if (fAvailable == 0)
			return B_DEVICE_FULL;
		size_t count = std::min({ size, fAvailable, (size_t)3 });
		fAvailable -= count;
		return (ssize_t)count;
	}

private:
	size_t fAvailable;
};

}	// namespace


TEST(DataIOTest, MallocIOWritesReadsAndSeeks)
{
	BMallocIO io;
	EXPECT_EQ(io.Write("hello", 5), 5);
	EXPECT_EQ(io.Position(), 5);
	// Counted from the end: 5 - 3 = 2, so the next write replaces the two l's.
	EXPECT_EQ(io.Seek(-3, SEEK_END), 2);
	EXPECT_EQ(io.Write("LL", 2), 2);
	EXPECT_EQ(Contents(io), "heLLo");

	char buffer[8] = {};
	EXPECT_EQ(io.Seek(1, SEEK_SET), 1);
	// Eight bytes are asked for but only 5 - 1 = 4 remain. The buffer was zeroed, so the text read
	// is also terminated.
	EXPECT_EQ(io.Read(buffer, sizeof(buffer)), 4);
	EXPECT_STREQ(buffer, "eLLo");
	EXPECT_EQ(io.Read(buffer, sizeof(buffer)), 0);

	// ReadAt and WriteAt leave the position alone.
	EXPECT_EQ(io.ReadAt(0, buffer, 2), 2);
	EXPECT_EQ(io.WriteAt(0, "J", 1), 1);
	EXPECT_EQ(io.Position(), 5);
	EXPECT_EQ(Contents(io), "JeLLo");

	off_t size = 0;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	EXPECT_EQ(io.Position(), 5);
}


TEST(DataIOTest, MallocIOFillsGapsWithZeros)
{
	BMallocIO io;
	io.SetBlockSize(4);
	EXPECT_EQ(io.WriteAt(6, "z", 1), 1);
	// The explicit length of 7 is needed, because a std::string built from a plain literal would
	// stop at the first NUL.
	EXPECT_EQ(Contents(io), std::string("\0\0\0\0\0\0z", 7));

	// Seeking past the end is allowed; the next write fills the gap.
	EXPECT_EQ(io.Seek(9, SEEK_SET), 9);
	EXPECT_EQ(io.Write("!", 1), 1);
	EXPECT_EQ(io.BufferLength(), 10u);
	EXPECT_EQ(Contents(io).substr(7), std::string("\0\0!", 3));

	EXPECT_EQ(io.SetSize(2), B_OK);
	EXPECT_EQ(io.BufferLength(), 2u);
	EXPECT_EQ(io.SetSize(5), B_OK);
	EXPECT_EQ(Contents(io), std::string(5, '\0'));
	EXPECT_EQ(io.SetSize(0), B_OK);
	EXPECT_EQ(io.BufferLength(), 0u);
}


TEST(DataIOTest, MallocIORefusesBadPositions)
{
	BMallocIO io;
	io.Write("abc", 3);
	char buffer[4];
	EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
	EXPECT_EQ(io.Seek(-4, SEEK_END), B_BAD_VALUE);
	EXPECT_EQ(io.Seek(0, 17), B_BAD_VALUE);
	// The sum of the end and this offset does not fit in 64 bits, so it must be refused and not
	// wrap to a negative position.
	EXPECT_EQ(io.Seek(INT64_MAX, SEEK_END), B_BAD_VALUE);
	// The refused seeks leave the position where the first write put it.
	EXPECT_EQ(io.Position(), 3);
	EXPECT_EQ(io.ReadAt(-1, buffer, 1), B_BAD_VALUE);
	EXPECT_EQ(io.WriteAt(-1, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(io.ReadAt(INT64_MAX, buffer, 4), 0);
	// A write that would need more memory than exists fails without touching the buffer.
	EXPECT_EQ(io.WriteAt(INT64_MAX - 1, "xy", 2), B_NO_MEMORY);
	EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);
	EXPECT_EQ(Contents(io), "abc");
}


TEST(DataIOTest, MemoryIOStaysInsideItsBuffer)
{
	// The sixth byte is the terminating NUL. The stream is given only five, so the NUL stays out
	// of its reach and the array can be compared as a string.
	char storage[6] = "abcde";
	BMemoryIO io(storage, 5);
	EXPECT_EQ(io.Seek(3, SEEK_SET), 3);
	// Only the two bytes left in the buffer are written.
	EXPECT_EQ(io.Write("XYZ", 3), 2);
	EXPECT_STREQ(storage, "abcXY");
	EXPECT_EQ(io.Write("Q", 1), B_DEVICE_FULL);
	EXPECT_EQ(io.SetSize(6), B_ERROR);

	EXPECT_EQ(io.SetSize(2), B_OK);
	char buffer[8] = {};
	EXPECT_EQ(io.ReadAt(0, buffer, sizeof(buffer)), 2);
	EXPECT_STREQ(buffer, "ab");
	// Writing again may grow the length back up to the buffer's size.
	EXPECT_EQ(io.WriteAt(2, "cd", 2), 2);
	off_t size;
	EXPECT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 4);
}


TEST(DataIOTest, ConstMemoryIOIsReadOnly)
{
	const char text[] = "const";
	// The cast to a const pointer selects the read-only constructor.
	BMemoryIO io((const void*)text, 5);
	char buffer[8] = {};
	EXPECT_EQ(io.Read(buffer, 8), 5);
	EXPECT_STREQ(buffer, "const");
	EXPECT_EQ(io.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(io.SetSize(1), B_NOT_ALLOWED);
}


TEST(DataIOTest, ExactTransfers)
{
	char buffer[16];
	size_t moved = 0;

	TrickleIO enough(10);
	// Takes four reads, of 3, 3, 3 and 1 bytes.
	EXPECT_EQ(enough.ReadExactly(buffer, 10, &moved), B_OK);
	EXPECT_EQ(moved, 10u);

	TrickleIO shortStream(7);
	// Reads of 3, 3 and 1 bytes are followed by a 0, which becomes B_ERROR. The count still tells
	// the caller that 7 bytes arrived.
	EXPECT_EQ(shortStream.ReadExactly(buffer, 10, &moved), B_ERROR);
	EXPECT_EQ(moved, 7u);

	TrickleIO full(5);
	// Writes of 3 and 2 bytes succeed, then the stream's own error is passed on unchanged.
	EXPECT_EQ(full.WriteExactly(buffer, 10, &moved), B_DEVICE_FULL);
	EXPECT_EQ(moved, 5u);

	TrickleIO room(12);
	// The count argument may be left out.
	EXPECT_EQ(room.WriteExactly(buffer, 12), B_OK);
}
