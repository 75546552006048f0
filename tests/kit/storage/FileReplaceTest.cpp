// Replacing a file's contents as a whole: the old contents or the new ones, whatever happens.

#include <FileReplace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StorageTestHelpers.h"

using BPrivate::ReplaceFileContents;

namespace {


status_t
Replace(const std::string& path, const std::string& bytes)
{
	return ReplaceFileContents(path.c_str(), bytes.data(), bytes.size());
}


// The names in a folder, "." and ".." left out.
std::vector<std::string>
Names(const std::string& folder)
{
	std::vector<std::string> names;
	DIR* directory = opendir(folder.c_str());
	while (directory != nullptr) {
		dirent* entry = readdir(directory);
		if (entry == nullptr)
			break;
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			names.push_back(name);
	}
	if (directory != nullptr)
		closedir(directory);
	return names;
}

}	// namespace


TEST(FileReplaceTest, TheNewContentsReplaceTheOldOnesWholeAndKeepTheirMode)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	std::string path = scratch / "settings";

	// A new file, then a shorter one over it: no tail of the longer one is left.
	ASSERT_EQ(Replace(path, "a rather long first version"), B_OK);
	ASSERT_EQ(chmod(path.c_str(), 0640), 0);
	ASSERT_EQ(Replace(path, "short"), B_OK);
	EXPECT_EQ(ReadText(path), "short");
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	ASSERT_EQ(Replace(path, ""), B_OK);
	EXPECT_EQ(ReadText(path), "");
	// Nothing but the file is left in the folder.
	EXPECT_EQ(Names(scratch.Path()), std::vector<std::string> { "settings" });
}


TEST(FileReplaceTest, ALinkKeepsPointingAtTheReplacedFile)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	ASSERT_EQ(mkdir((scratch / "elsewhere").c_str(), 0700), 0);
	std::string target = scratch / "elsewhere/settings";
	std::string link = scratch / "settings";
	ASSERT_EQ(Replace(target, "old"), B_OK);
	ASSERT_EQ(symlink("elsewhere/settings", link.c_str()), 0);

	ASSERT_EQ(Replace(link, "new"), B_OK);
	struct stat info;
	ASSERT_EQ(lstat(link.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
	EXPECT_EQ(ReadText(target), "new");
}


TEST(FileReplaceTest, FailuresLeaveTheOldFileAsItWas)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	std::string path = scratch / "settings";
	ASSERT_EQ(Replace(path, "old"), B_OK);

	EXPECT_EQ(ReplaceFileContents(nullptr, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(ReplaceFileContents(path.c_str(), nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(Replace(scratch.Path(), "x"), B_IS_A_DIRECTORY);
	EXPECT_EQ(Replace(scratch / "missing/settings", "x"), B_ENTRY_NOT_FOUND);
	if (geteuid() != 0) {
		// A folder that may not be written: no temporary file can be made.
		ASSERT_EQ(chmod(scratch.Path().c_str(), 0500), 0);
		EXPECT_EQ(Replace(path, "new"), B_PERMISSION_DENIED);
		ASSERT_EQ(chmod(scratch.Path().c_str(), 0700), 0);
	}
	EXPECT_EQ(ReadText(path), "old");
	EXPECT_EQ(Names(scratch.Path()), std::vector<std::string> { "settings" });
}


// A process killed (SIGKILL) at any moment of a replacement leaves the file with one version or
// the next, whole. The hook slows the write down to steps, so that the kills land before,
// inside and after it; the file sizes differ so that a mix or a part would show.
TEST(FileReplaceTest, AKillAtAnyMomentLeavesTheOldOrTheNewContents)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	std::string path = scratch / "settings";
	auto version = [](int number) {
		return std::string(size_t(40000 + 1000 * (number % 7)), char('a' + number % 26));
	};
	ASSERT_EQ(Replace(path, version(0)), B_OK);

	// How long a slowed replacement takes here, so that the kills spread over all of it.
	auto replaceSlowly = [&](const std::string& bytes) {
		pid_t child = fork();
		if (child == 0) {
			BPrivate::SetFileReplaceHook([](size_t) { usleep(300); });
			_exit(Replace(path, bytes) == B_OK ? 0 : 1);
		}
		return child;
	};
	auto start = std::chrono::steady_clock::now();
	pid_t timed = replaceSlowly(version(0));
	ASSERT_GT(timed, 0);
	int status;
	ASSERT_EQ(waitpid(timed, &status, 0), timed);
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	int took = int(std::chrono::duration_cast<std::chrono::microseconds>(
		std::chrono::steady_clock::now() - start).count());

	std::mt19937 random(20261224);
	int current = 0;
	int kept = 0;
	int replaced = 0;
	for (int trial = 1; trial <= 30; trial++) {
		std::string next = version(current + 1);
		pid_t child = replaceSlowly(next);
		ASSERT_GT(child, 0);
		usleep(std::uniform_int_distribution<int>(0, took * 5 / 4)(random));
		kill(child, SIGKILL);
		ASSERT_EQ(waitpid(child, &status, 0), child);

		std::string contents = ReadText(path);
		if (contents == next) {
			current++;
			replaced++;
		} else {
			ASSERT_EQ(contents.size(), version(current).size()) << "trial " << trial;
			ASSERT_EQ(contents, version(current)) << "trial " << trial;
			kept++;
		}
	}
	printf("a replacement took %d us; old contents kept %d times, new ones in place %d times\n",
		took, kept, replaced);

	// The next replacement clears away what the killed ones left.
	ASSERT_EQ(Replace(path, version(current + 1)), B_OK);
	EXPECT_EQ(Names(scratch.Path()), std::vector<std::string> { "settings" });
}


// Only the temporary files of this file's replacements whose writer is gone are removed: a
// process that still runs may be writing its own, and other names are someone else's.
TEST(FileReplaceTest, TemporaryFilesLeftByEndedWritersAreRemovedAndNothingElse)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	std::string path = scratch / "settings";
	ASSERT_EQ(Replace(path, "old"), B_OK);

	pid_t ended = fork();
	if (ended == 0)
		_exit(0);
	ASSERT_GT(ended, 0);
	ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
	std::string gone = std::to_string(ended);
	std::string self = std::to_string(getpid());
	std::string running = std::to_string(getppid());

	struct Case {
		std::string name;
		bool removed;
	} cases[] = {
		{ ".settings." + gone + "-0.tmp", true },
		{ ".settings." + gone + "-17.tmp", true },
		// This process is not writing it: left by an earlier process of the same id.
		{ ".settings." + self + "-999999.tmp", true },
		{ ".settings." + running + "-0.tmp", false },
		{ ".other." + gone + "-0.tmp", false },
		{ ".settings." + gone + ".tmp", false },
		{ ".settings." + gone + "-0.tmp.bak", false },
		{ ".settings.x" + gone + "-0.tmp", false },
		{ ".settings.-0.tmp", false },
		{ "settings." + gone + "-0.tmp", false },
		{ "settings.tmp", false },
	};
	for (const Case& test : cases)
		std::ofstream(scratch / test.name) << "part";
	// A folder of the pattern is not a file left behind.
	std::string folder = ".settings." + gone + "-1.tmp";
	ASSERT_EQ(mkdir((scratch / folder).c_str(), 0700), 0);

	ASSERT_EQ(Replace(path, "new"), B_OK);
	EXPECT_EQ(ReadText(path), "new");
	std::vector<std::string> names = Names(scratch.Path());
	for (const Case& test : cases) {
		bool present = std::find(names.begin(), names.end(), test.name) != names.end();
		EXPECT_EQ(present, !test.removed) << test.name;
	}
	EXPECT_NE(std::find(names.begin(), names.end(), folder), names.end());

	// The same at the next start, before anything is saved.
	std::ofstream(scratch / (".settings." + gone + "-5.tmp")) << "part";
	BPrivate::RemoveStaleReplacements(path.c_str());
	names = Names(scratch.Path());
	EXPECT_EQ(std::count(names.begin(), names.end(), ".settings." + gone + "-5.tmp"), 0);
	EXPECT_EQ(ReadText(path), "new");
}
