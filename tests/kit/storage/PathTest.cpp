/*
 * Checks BPath as a text operation: joining a path and a leaf, normalising, splitting off the leaf
 * or parent, copying and comparing. The paths are mostly invented, since the expected results
 * follow from the text and, for relative paths, from the current directory. InitCheck() and a null
 * Path() tell an unset or failed object from a valid one, and the tests check how each call moves
 * an object between these states.
 */
#include <Path.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

TEST(PathTest, SetToJoinsAndOptionallyNormalizes)
{
	struct Case {
		const char* path;
		const char* leaf;
		bool normalize;
		const char* result;
		// The root has no last component, so its leaf is an empty string, while an unset path
		// gives null.
		const char* leafName;
	};
	// A trailing slash goes even without normalising, and joining adds a slash only where one is
	// lacking. With normalising, "/a//b" and "../c" join, then ".." cancels "b" and leaves "/a/c";
	// a ".." at the root stays at the root.
	const Case cases[] = {
		{ "/a/b", nullptr, false, "/a/b", "b" },
		{ "/a/b", "c", false, "/a/b/c", "c" },
		{ "/a/b/", "c", false, "/a/b/c", "c" },
		{ "/a/b/", nullptr, false, "/a/b", "b" },
		{ "/a/b", "", false, "/a/b", "b" },
		{ "/a/b", "c/d", false, "/a/b/c/d", "d" },
		{ "/", nullptr, false, "/", "" },
		{ "/", "etc", false, "/etc", "etc" },
		{ "///", nullptr, false, "/", "" },
		// Without normalising, the text stays as given.
		{ "/a/./b/../c", nullptr, false, "/a/./b/../c", "c" },
		{ "/a//b", "../c", false, "/a//b/../c", "c" },
		// With it, ".", ".." and repeated slashes are resolved by the text alone.
		{ "/a/./b/../c", nullptr, true, "/a/c", "c" },
		{ "/a//b", "../c", true, "/a/c", "c" },
		{ "/..", "..", true, "/", "" },
		{ "/a/b/", ".", true, "/a/b", "b" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.path << " + " << (test.leaf ? test.leaf : "-"));
		BPath path(test.path, test.leaf, test.normalize);
		ASSERT_EQ(path.InitCheck(), B_OK);
		EXPECT_STREQ(path.Path(), test.result);
		EXPECT_STREQ(path.Leaf(), test.leafName);
	}
}


TEST(PathTest, RelativePathsStartAtTheCurrentDirectory)
{
	// With a null buffer and size 0, glibc allocates the result, which is why it is freed below.
	char* cwd = getcwd(nullptr, 0);
	ASSERT_NE(cwd, nullptr);
	// If the current directory is "/", its own slash already separates, and adding another would
	// give "//some/file".
	std::string expected = std::string(cwd) + (cwd[1] != '\0' ? "/" : "") + "some/file";
	free(cwd);

	BPath path("some", "file");
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_EQ(expected, path.Path());
}


TEST(PathTest, AppendDoesNotNormalize)
{
	BPath path("/config");
	ASSERT_EQ(path.Append("Glyphra_prefs"), B_OK);
	EXPECT_STREQ(path.Path(), "/config/Glyphra_prefs");
	EXPECT_STREQ(path.Leaf(), "Glyphra_prefs");

	ASSERT_EQ(path.Append("../x"), B_OK);
	EXPECT_STREQ(path.Path(), "/config/Glyphra_prefs/../x");
	// The whole path is normalised, not just the new part: "Glyphra_prefs/.." and "y/.." both
	// cancel, leaving "/config/x".
	ASSERT_EQ(path.Append("y/..", true), B_OK);
	EXPECT_STREQ(path.Path(), "/config/x");

	// A null or empty leaf succeeds and adds nothing, as the unchanged path further down shows.
	EXPECT_EQ(path.Append(nullptr), B_OK);
	EXPECT_EQ(path.Append(""), B_OK);
	// An absolute leaf is refused and the path kept.
	EXPECT_EQ(path.Append("/abs"), B_BAD_VALUE);
	EXPECT_STREQ(path.Path(), "/config/x");
	// Unlike a failed SetTo(), a refused Append() leaves the object valid.
	EXPECT_EQ(path.InitCheck(), B_OK);
}


TEST(PathTest, UninitialisedAndFailedPaths)
{
	BPath empty;
	EXPECT_EQ(empty.InitCheck(), B_NO_INIT);
	EXPECT_EQ(empty.Path(), nullptr);
	EXPECT_EQ(empty.Leaf(), nullptr);
	EXPECT_EQ(empty.Append("x"), B_NO_INIT);
	BPath parent;
	EXPECT_EQ(empty.GetParent(&parent), B_NO_INIT);

	struct Case {
		const char* path;
		const char* leaf;
		status_t status;
	};
	// The slash and B_PATH_NAME_LENGTH more characters exceed the limit. The string must outlive
	// the table, which stores pointers into it; the last row skips the slash, so that the leaf is
	// relative and its length is what gets refused.
	std::string tooLong = "/" + std::string(B_PATH_NAME_LENGTH, 'x');
	const Case cases[] = {
		{ nullptr, nullptr, B_BAD_VALUE },
		{ "", nullptr, B_BAD_VALUE },
		{ "/a", "/b", B_BAD_VALUE },
		{ tooLong.c_str(), nullptr, B_NAME_TOO_LONG },
		{ "/a", tooLong.c_str() + 1, B_NAME_TOO_LONG },
	};
	for (const Case& test : cases) {
		// Starting from a valid path shows that a failed SetTo() drops the old value and keeps the
		// error for InitCheck().
		BPath path("/was/set");
		EXPECT_EQ(path.SetTo(test.path, test.leaf), test.status);
		EXPECT_EQ(path.InitCheck(), test.status);
		EXPECT_EQ(path.Path(), nullptr);
	}

	BPath path("/a/b");
	path.Unset();
	EXPECT_EQ(path.InitCheck(), B_NO_INIT);
	EXPECT_EQ(path.Path(), nullptr);
}


TEST(PathTest, GetParent)
{
	struct Case {
		const char* path;
		status_t status;
		const char* parent;
	};
	const Case cases[] = {
		{ "/a/b/c", B_OK, "/a/b" },
		{ "/a", B_OK, "/" },
		{ "/", B_ENTRY_NOT_FOUND, nullptr },
	};
	for (const Case& test : cases) {
		BPath path(test.path);
		BPath parent;
		EXPECT_EQ(path.GetParent(&parent), test.status) << test.path;
		if (test.parent != nullptr) {
			EXPECT_STREQ(parent.Path(), test.parent) << test.path;
		}
	}

	BPath path("/x/y");
	// The object is its own output here, so its text must be used before it is replaced.
	EXPECT_EQ(path.GetParent(&path), B_OK);
	EXPECT_STREQ(path.Path(), "/x");
	EXPECT_EQ(path.GetParent(nullptr), B_BAD_VALUE);
}


TEST(PathTest, CopyAndCompare)
{
	BPath path("/a/b");
	BPath copy(path);
	EXPECT_TRUE(copy == path);
	EXPECT_TRUE(copy == "/a/b");
	EXPECT_STRNE(copy.Path(), nullptr);
	// Compares the pointers, not the text: the copy needs a buffer of its own.
	EXPECT_NE(copy.Path(), path.Path());

	copy = "/c";
	EXPECT_TRUE(copy != path);
	copy = BPath();
	EXPECT_EQ(copy.Path(), nullptr);
	// Two unset paths are equal, and an unset path also equals a null string.
	EXPECT_TRUE(copy == BPath());
	EXPECT_TRUE(copy == (const char*)nullptr);
}
