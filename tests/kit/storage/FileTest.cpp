/*
 * Checks BFile against real files: each test opens paths through it and compares the returned
 * status codes, positions and sizes with what stat() and ReadText() find on disk. The fixture
 * gives each test its own scratch directory holding a ten-byte file and the path of a file that
 * does not exist yet. Operations on one BFile share its position, so the expected numbers in a
 * test depend on the calls before them. Where the contents are read back after a change, Unset()
 * closes the file first.
 */
#include <File.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "StorageTestHelpers.h"

namespace {

// Opening the stream truncates the file, so earlier contents of any length are gone. The temporary
// stream closes at the end of the statement, which puts the bytes in the file before the caller
// goes on.
void
WriteText(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary) << text;
}

// Every stat() failure counts as missing, not just an absent entry.
bool
Exists(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0;
}

// GoogleTest builds a new fixture for each TEST_F, so a test may erase, resize or chmod the files
// without affecting the next one.
class FileTest : public testing::Test {
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp() keeps the test body from running, so no test works on paths
		// without a scratch directory.
		ASSERT_TRUE(fScratch.IsValid());
		fExisting = fScratch / "existing";
		fMissing = fScratch / "missing";
		WriteText(fExisting, "0123456789");
	}

	ScratchDirectory fScratch;
	std::string fExisting;
	// Only the path is set up; a test that needs the file has to create it.
	std::string fMissing;
};

}	// namespace


TEST_F(FileTest, OpenModeValues)
{
	EXPECT_EQ(B_WRITE_ONLY | B_CREATE_FILE, 513);
	EXPECT_EQ(B_READ_ONLY, 0);
	EXPECT_EQ(B_READ_WRITE, 2);
}


TEST_F(FileTest, OpenModesOnExistingAndMissingFiles)
{
	struct Case {
		const char* name;
		uint32 mode;
		bool existing;
		status_t status;
		off_t sizeAfter;	// -1: the file must not exist
		// Compared only when the open succeeds; in the failing rows the 0 is a filler.
		off_t position;
	};
	const Case cases[] = {
		{ "read existing", B_READ_ONLY, true, B_OK, 10, 0 },
		{ "read missing", B_READ_ONLY, false, B_ENTRY_NOT_FOUND, -1, 0 },
		{ "write missing", B_WRITE_ONLY, false, B_ENTRY_NOT_FOUND, -1, 0 },
		{ "513 existing keeps the contents", B_WRITE_ONLY | B_CREATE_FILE, true, B_OK, 10, 0 },
		{ "513 missing creates", B_WRITE_ONLY | B_CREATE_FILE, false, B_OK, 0, 0 },
		{ "erase existing", B_WRITE_ONLY | B_ERASE_FILE, true, B_OK, 0, 0 },
		{ "create erase", B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE, true, B_OK, 0, 0 },
		{ "fail if exists", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, true, B_FILE_EXISTS,
			10, 0 },
		{ "fail if exists, missing", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, false, B_OK,
			0, 0 },
		{ "at end", B_READ_WRITE | B_OPEN_AT_END, true, B_OK, 10, 10 },
		{ "bad access mode", 3, true, B_BAD_VALUE, 10, 0 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		// Earlier rows may have emptied the one file or created the other, so both are put back
		// before each open.
		WriteText(fExisting, "0123456789");
		unlink(fMissing.c_str());
		const std::string& path = test.existing ? fExisting : fMissing;

		BFile file(path.c_str(), test.mode);
		EXPECT_EQ(file.InitCheck(), test.status);
		if (test.sizeAfter < 0) {
			EXPECT_FALSE(Exists(path));
			continue;
		}
		struct stat info;
		ASSERT_EQ(stat(path.c_str(), &info), 0);
		// This holds for refused opens too: B_FAIL_IF_EXISTS and the bad access mode must leave
		// all 10 bytes in place.
		EXPECT_EQ(info.st_size, test.sizeAfter);
		if (test.status == B_OK) {
			EXPECT_EQ(file.Position(), test.position);
		}
	}
}


TEST_F(FileTest, ShorterWriteOverAnExistingFileKeepsItsTail)
{
	BFile file(fExisting.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// Three bytes replace "012" and the other seven stay, so the size is still 10: creating does
	// not imply erasing.
	EXPECT_EQ(file.Write("abc", 3), 3);
	off_t size;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 10);
	file.Unset();
	EXPECT_EQ(ReadText(fExisting), "abc3456789");
}


TEST_F(FileTest, ReadWriteSeekAndPosition)
{
	BFile file(fExisting.c_str(), B_READ_WRITE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_TRUE(file.IsWritable());

	// The zero fill terminates the four bytes read below, which EXPECT_STREQ needs.
	char buffer[16] = {};
	EXPECT_EQ(file.Read(buffer, 4), 4);
	EXPECT_STREQ(buffer, "0123");
	EXPECT_EQ(file.Position(), 4);

	// ReadAt and WriteAt leave the position where it was.
	EXPECT_EQ(file.ReadAt(8, buffer, sizeof(buffer)), 2);
	// Only two bytes were overwritten and "23" still follows them, so the comparison is limited to
	// the count returned.
	EXPECT_EQ(std::string(buffer, 2), "89");
	// Writing two bytes at 12, past the end at 10, grows the file to 14.
	EXPECT_EQ(file.WriteAt(12, "XY", 2), 2);
	EXPECT_EQ(file.Position(), 4);

	// Lands at 4 and 5, where the first Read() stopped. The end is still 14, so seeking to -2 from
	// it gives 12.
	EXPECT_EQ(file.Write("ab", 2), 2);
	EXPECT_EQ(file.Seek(-2, SEEK_END), 12);
	EXPECT_EQ(file.Seek(1, SEEK_CUR), 13);
	EXPECT_EQ(file.Seek(-1, SEEK_SET), B_BAD_VALUE);
	EXPECT_EQ(file.Seek(0, 99), B_BAD_VALUE);
	// Neither refused Seek() moved the position from 13.
	EXPECT_EQ(file.Position(), 13);

	EXPECT_EQ(file.SetSize(6), B_OK);
	off_t size;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 6);
	EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
	file.Unset();
	EXPECT_EQ(ReadText(fExisting), "0123ab");
}


TEST_F(FileTest, AccessAgainstTheOpenMode)
{
	char buffer[4];
	BFile reader(fExisting.c_str(), B_READ_ONLY);
	EXPECT_FALSE(reader.IsWritable());
	EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(reader.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	EXPECT_EQ(reader.SetSize(0), B_NOT_ALLOWED);

	BFile writer(fExisting.c_str(), B_WRITE_ONLY);
	EXPECT_FALSE(writer.IsReadable());
	EXPECT_EQ(writer.Read(buffer, 1), B_NOT_ALLOWED);
	EXPECT_EQ(writer.ReadAt(0, buffer, 1), B_NOT_ALLOWED);
	// The refused SetSize(0) and writes must not have touched the file either.
	EXPECT_EQ(ReadText(fExisting), "0123456789");
}


TEST_F(FileTest, ClosedFilesAndDirectories)
{
	BFile closed;
	char buffer[4];
	off_t size;
	EXPECT_EQ(closed.InitCheck(), B_NO_INIT);
	EXPECT_EQ(closed.Read(buffer, 1), B_NO_INIT);
	EXPECT_EQ(closed.Write(buffer, 1), B_NO_INIT);
	EXPECT_EQ(closed.Seek(0, SEEK_SET), B_NO_INIT);
	EXPECT_EQ(closed.Position(), B_NO_INIT);
	EXPECT_EQ(closed.GetSize(&size), B_NO_INIT);
	EXPECT_EQ(closed.SetTo(nullptr, B_READ_ONLY), B_BAD_VALUE);

	BFile directory(fScratch.Path().c_str(), B_READ_ONLY);
	EXPECT_EQ(directory.InitCheck(), B_IS_A_DIRECTORY);
	EXPECT_EQ(directory.SetTo(fScratch.Path().c_str(), B_READ_WRITE), B_IS_A_DIRECTORY);
	// A regular file stands where a directory is needed, which is reported differently from a
	// missing entry.
	EXPECT_EQ(directory.SetTo((fExisting + "/below").c_str(), B_READ_ONLY), B_NOT_A_DIRECTORY);

	// Other kinds of file are refused at once, a FIFO without a writer included.
	std::string fifo = fScratch / "fifo";
	// A plain blocking open of a FIFO for reading waits for a writer, so an implementation that
	// did this would hang the test here.
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	EXPECT_EQ(directory.SetTo(fifo.c_str(), B_READ_ONLY), B_BAD_TYPE);
	EXPECT_EQ(directory.SetTo("/dev/null", B_READ_WRITE), B_BAD_TYPE);

	// SetTo on an open file closes the old one first.
	BFile file(fExisting.c_str(), B_READ_ONLY);
	EXPECT_EQ(file.SetTo(fMissing.c_str(), B_READ_ONLY), B_ENTRY_NOT_FOUND);
	// The failed SetTo() leaves the object closed; it does not fall back to the file it had open.
	EXPECT_EQ(file.Read(buffer, 1), B_NO_INIT);
}


TEST_F(FileTest, PermissionDenied)
{
	// Root bypasses the permission bits, so the open below would succeed.
	if (geteuid() == 0)
		GTEST_SKIP() << "root is not refused";
	ASSERT_EQ(chmod(fExisting.c_str(), 0), 0);
	BFile file(fExisting.c_str(), B_READ_ONLY);
	EXPECT_EQ(file.InitCheck(), B_PERMISSION_DENIED);
}


TEST_F(FileTest, UsableAsAPositionIO)
{
	BFile file(fMissing.c_str(), B_READ_WRITE | B_CREATE_FILE);
	BPositionIO& io = file;
	EXPECT_EQ(io.WriteExactly("hello, world", 12), B_OK);
	// The write left the position at 12; "world" starts after the seven bytes of "hello, ".
	io.Seek(7, SEEK_SET);
	char buffer[6] = {};
	EXPECT_EQ(io.ReadExactly(buffer, 5), B_OK);
	EXPECT_STREQ(buffer, "world");
	// The position is at the end again, and an exact read that cannot get its one byte is an
	// error, not a short count.
	EXPECT_EQ(io.ReadExactly(buffer, 1), B_ERROR);
}
