/*
 * Checks how find_directory() turns a directory constant into a path, using the XDG variables,
 * HOME and TMPDIR, and when it creates that directory. The environment belongs to the whole
 * process, so the tests change it through an EnvironmentScope, whose destructor puts the old
 * values back. Variables that could change a result are set or removed before the lookup, which
 * keeps the results independent of the account running the tests.
 */
#include <FindDirectory.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "StorageTestHelpers.h"

namespace {

// Follows symbolic links, and a path that cannot be examined counts as no directory.
bool
IsDirectory(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}	// namespace


TEST(FindDirectoryTest, SettingsFollowXdgConfigHomeThenHome)
{
	struct Case {
		const char* xdgConfigHome;
		const char* home;
		status_t status;
		const char* path;
	};
	const Case cases[] = {
		{ "/xdg/config", "/home/user", B_OK, "/xdg/config" },
		{ "/xdg/config/", "/home/user", B_OK, "/xdg/config" },
		{ nullptr, "/home/user", B_OK, "/home/user/.config" },
		{ nullptr, "/home/user/", B_OK, "/home/user/.config" },
		// A relative or empty XDG_CONFIG_HOME is not a path; HOME takes over.
		{ "relative/config", "/home/user", B_OK, "/home/user/.config" },
		{ "", "/home/user", B_OK, "/home/user/.config" },
		{ "/xdg", nullptr, B_OK, "/xdg" },
		{ nullptr, nullptr, B_ENTRY_NOT_FOUND, nullptr },
		{ "", "", B_ENTRY_NOT_FOUND, nullptr },
		{ "relative", "also/relative", B_ENTRY_NOT_FOUND, nullptr },
	};
	// Both constants must give the same result for every row.
	for (directory_which which : { B_COMMON_SETTINGS_DIRECTORY, B_USER_SETTINGS_DIRECTORY }) {
		for (const Case& test : cases) {
			SCOPED_TRACE(testing::Message()
				<< which << " XDG_CONFIG_HOME=" << (test.xdgConfigHome ? test.xdgConfigHome : "-")
				<< " HOME=" << (test.home ? test.home : "-"));
			// Made anew for each row, so its destructor restores the variables before the next row
			// sets its own.
			EnvironmentScope environment;
			environment.Set("XDG_CONFIG_HOME", test.xdgConfigHome);
			environment.Set("HOME", test.home);

			// A preset path shows that a failed lookup leaves the caller's object alone: those
			// rows expect "/untouched" back.
			BPath path("/untouched");
			EXPECT_EQ(find_directory(which, &path), test.status);
			EXPECT_STREQ(path.Path(), test.path != nullptr ? test.path : "/untouched");
		}
	}
	EXPECT_EQ(B_COMMON_SETTINGS_DIRECTORY, 2010);
}


TEST(FindDirectoryTest, CreatesOnlyWhenAsked)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	// None of the three levels exists, so creating the last one means creating its parents too.
	std::string config = scratch / "deep/er/config";
	EnvironmentScope environment;
	environment.Set("XDG_CONFIG_HOME", config.c_str());

	BPath path;
	ASSERT_EQ(find_directory(B_COMMON_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_EQ(config, path.Path());
	// The lookup above succeeds although nothing is there: B_OK says the path is known, not that
	// it exists.
	EXPECT_FALSE(IsDirectory(scratch / "deep"));

	ASSERT_EQ(find_directory(B_COMMON_SETTINGS_DIRECTORY, &path, true), B_OK);
	EXPECT_TRUE(IsDirectory(config));
	struct stat info;
	ASSERT_EQ(stat(config.c_str(), &info), 0);
	// Only the owner gets access; the mask drops the file type bits from the mode.
	EXPECT_EQ(info.st_mode & 0777, 0700u);
	// Asking again for an existing directory is fine.
	EXPECT_EQ(find_directory(B_COMMON_SETTINGS_DIRECTORY, &path, true), B_OK);
}


TEST(FindDirectoryTest, AFileInTheWayIsReported)
{
	ScratchDirectory scratch;
	ASSERT_TRUE(scratch.IsValid());
	FILE* file = fopen((scratch / "plain").c_str(), "w");
	ASSERT_NE(file, nullptr);
	fclose(file);

	EnvironmentScope environment;
	// The temporary string lasts until the call returns, and setenv() keeps its own copy.
	environment.Set("XDG_CONFIG_HOME", (scratch / "plain").c_str());
	BPath path;
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_NOT_A_DIRECTORY);
	// Now the file is a parent of the wanted directory, not the directory itself, and the status
	// is the same.
	environment.Set("XDG_CONFIG_HOME", (scratch / "plain/below").c_str());
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_NOT_A_DIRECTORY);
	// After two failed lookups the path is still as it was constructed, without a value.
	EXPECT_EQ(path.InitCheck(), B_NO_INIT);
}


TEST(FindDirectoryTest, OtherDirectories)
{
	EnvironmentScope environment;
	environment.Set("HOME", "/home/user");
	// Removed so that the default below HOME shows, while XDG_DATA_HOME is set and replaces its
	// default. The user's fonts follow the data directory: "/data" gives "/data/fonts".
	environment.Set("XDG_CACHE_HOME", nullptr);
	environment.Set("XDG_DATA_HOME", "/data");
	environment.Set("TMPDIR", nullptr);

	struct Case {
		directory_which which;
		const char* path;
	};
	const Case cases[] = {
		{ B_USER_DIRECTORY, "/home/user" },
		{ B_USER_CACHE_DIRECTORY, "/home/user/.cache" },
		{ B_USER_DATA_DIRECTORY, "/data" },
		{ B_USER_FONTS_DIRECTORY, "/data/fonts" },
		{ B_SYSTEM_FONTS_DIRECTORY, "/usr/share/fonts" },
		{ B_SYSTEM_TEMP_DIRECTORY, "/tmp" },
	};
	for (const Case& test : cases) {
		BPath path;
		EXPECT_EQ(find_directory(test.which, &path), B_OK) << test.which;
		EXPECT_STREQ(path.Path(), test.path) << test.which;
	}

	BPath path;
	// An unknown constant and a null result pointer are both refused with a status.
	EXPECT_EQ(find_directory((directory_which)12345, &path), B_BAD_VALUE);
	EXPECT_EQ(find_directory(B_USER_DIRECTORY, nullptr), B_BAD_VALUE);
}
