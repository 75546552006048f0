/*
 * Checks the error codes, the texts strerror() gives for them and the mapping from errno values.
 * One table of codes with their names drives the tests for distinct values and distinct texts, so
 * a code added there is covered by both. Exact texts are checked in a separate table, and a
 * threaded test checks that texts for unknown codes do not share storage between threads.
 */
#include <SupportDefs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>

// Pairs the value with its spelling. The # operator takes the argument unexpanded, so the text is
// the name as written even if the name is itself a macro.
#define CODE(name) { name, #name }

namespace {

struct NamedCode {
	int32 code;
	const char* name;
};

const NamedCode kCodes[] = {
	CODE(B_OK), CODE(B_ERROR), CODE(B_NO_MEMORY), CODE(B_IO_ERROR), CODE(B_PERMISSION_DENIED),
	CODE(B_FILE_EXISTS), CODE(B_ENTRY_NOT_FOUND), CODE(B_NOT_A_DIRECTORY),
	CODE(B_IS_A_DIRECTORY), CODE(B_BUSY), CODE(B_TIMED_OUT), CODE(B_WOULD_BLOCK),
	CODE(B_INTERRUPTED), CODE(B_NAME_TOO_LONG), CODE(B_BUFFER_OVERFLOW), CODE(B_NOT_SUPPORTED),
	CODE(B_DEVICE_FULL), CODE(B_READ_ONLY_DEVICE), CODE(B_NO_MORE_FDS),
	CODE(B_DIRECTORY_NOT_EMPTY), CODE(B_LINK_LIMIT), CODE(B_CROSS_DEVICE_LINK),
	CODE(B_BAD_VALUE), CODE(B_BAD_TYPE), CODE(B_BAD_INDEX), CODE(B_NAME_NOT_FOUND),
	CODE(B_NAME_IN_USE), CODE(B_BAD_DATA), CODE(B_NO_INIT), CODE(B_MISMATCHED_VALUES),
	CODE(B_BAD_ADDRESS), CODE(B_LAST_BUFFER_ERROR), CODE(B_NOT_ALLOWED), CODE(B_BAD_PORT_ID),
	CODE(B_BAD_THREAD_ID), CODE(B_BAD_SEM_ID), CODE(B_BAD_TEAM_ID), CODE(B_BAD_HANDLER),
	CODE(B_BAD_REPLY), CODE(B_DUPLICATE_REPLY), CODE(B_MESSAGE_TO_SELF), CODE(B_CANCELED),
	CODE(B_DONT_DO_THAT), CODE(B_BAD_THREAD_STATE), CODE(B_NO_MORE_THREADS), CODE(B_FILE_ERROR),
	CODE(B_PARTITION_TOO_SMALL), CODE(B_NO_TRANSLATOR), CODE(B_ILLEGAL_DATA),
};

}	// namespace


TEST(ErrorsTest, EveryCodeIsDistinctAndEveryErrorNegative)
{
	std::map<int32, const char*> seen;
	for (const NamedCode& entry : kCodes) {
		// emplace() does not overwrite: on a duplicate, inserted is false and previous points at
		// the earlier entry, so the message can name both codes.
		auto [previous, inserted] = seen.emplace(entry.code, entry.name);
		EXPECT_TRUE(inserted) << entry.name << " has the value of " << previous->second;
		EXPECT_TRUE(entry.code < 0 || entry.code == B_OK) << entry.name;
	}
	// These are second names for codes in the table. Listed there, they would fail as duplicates.
	EXPECT_EQ(B_NO_ERROR, B_OK);
	EXPECT_EQ(B_FILE_NOT_FOUND, B_ENTRY_NOT_FOUND);
}


TEST(ErrorsTest, EveryKitCodeHasItsOwnText)
{
	std::map<std::string, const char*> texts;
	for (const NamedCode& entry : kCodes) {
		std::string text = strerror(entry.code);
		EXPECT_EQ(text.find("Unknown"), std::string::npos) << entry.name << ": " << text;
		// Keyed by the text, so two codes with the same wording collide here.
		auto [previous, inserted] = texts.emplace(text, entry.name);
		EXPECT_TRUE(inserted) << entry.name << " reads like " << previous->second;
	}
}


TEST(ErrorsTest, TextsOfKitAndSystemCodes)
{
	char buffer[128];
	struct Case {
		int code;
		std::string text;
	};
	// Each row copies its text into a std::string as the row is built, which matters because all
	// the strerror_r() calls are given the same buffer. The last row shows an unassigned code
	// inside the kit's range: -2147483648 + 0x3000 (12288) is -2147471360, printed in decimal.
	const Case cases[] = {
		{ B_OK, "No error" },
		{ B_ERROR, "General error" },
		{ B_BAD_VALUE, "Bad value" },
		{ B_BAD_INDEX, "Index out of range" },
		{ B_NAME_NOT_FOUND, "Name not found" },
		{ B_BAD_PORT_ID, "Bad port ID" },
		{ B_NOT_ALLOWED, "Operation not allowed" },
		// Negated errno values and plain errno values both read as the system's text.
		{ B_ENTRY_NOT_FOUND, strerror_r(ENOENT, buffer, sizeof(buffer)) },
		{ ENOENT, strerror_r(ENOENT, buffer, sizeof(buffer)) },
		{ B_TIMED_OUT, strerror_r(ETIMEDOUT, buffer, sizeof(buffer)) },
		{ B_NO_MEMORY, strerror_r(ENOMEM, buffer, sizeof(buffer)) },
		{ -99999, "Unknown error -99999" },
		{ 99999, "Unknown error 99999" },
		{ B_GENERAL_ERROR_BASE, "Unknown error -2147483648" },
		{ B_GENERAL_ERROR_BASE + 0x3000, "Unknown error -2147471360" },
	};
	for (const Case& test : cases)
		EXPECT_EQ(strerror(test.code), test.text) << "code " << test.code;
}


TEST(ErrorsTest, UnknownCodesUseABufferPerThread)
{
	// Each thread formats its own code; with a shared buffer the texts would mix (and
	// ThreadSanitizer would report the race).
	std::thread threads[4];
	bool intact[4] = {};
	for (int t = 0; t < 4; t++) {
		// The index is captured by value because the loop goes on changing it while the thread
		// runs. The result array is captured by reference and outlives the threads, which are
		// joined below.
		threads[t] = std::thread([t, &intact] {
			// The four codes, -100000 to -100003, differ only in the last digit, so even a single
			// foreign character shows up in the comparison.
			int code = -100000 - t;
			std::string expected = "Unknown error " + std::to_string(code);
			bool ok = true;
			for (int i = 0; i < 2000; i++)
				ok = ok && expected == strerror(code);
			// Each thread writes only its own element, and the main thread reads them after the
			// joins, so no lock is needed.
			intact[t] = ok;
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (bool ok : intact)
		EXPECT_TRUE(ok);
}


TEST(ErrorsTest, StatusFromErrno)
{
	EXPECT_EQ(status_from_errno(ENOENT), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(status_from_errno(EACCES), B_PERMISSION_DENIED);
	EXPECT_EQ(status_from_errno(EPERM), B_NOT_ALLOWED);
	// An errno of 0 still gives an error, so a caller must not use this function to find out
	// whether a call succeeded.
	EXPECT_EQ(status_from_errno(0), B_ERROR);
}
