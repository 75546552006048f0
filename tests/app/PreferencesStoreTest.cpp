/*
 * Drives a TPreferences store through its whole life on disk: building one loads the named file,
 * its setters change the fields in memory, and its destructor writes them back. That is why the
 * stores to be saved sit in inner blocks, and the checks on the file come after the closing brace.
 * Results are read either by a second store or by decoding the bytes as a plain BMessage, which
 * does not depend on the store's own loading. Each test works in a SettingsDir folder, which has
 * to be made before the store and outlive it. Besides plain round trips, the tests cover missing,
 * blocked, damaged and half-written files.
 */
#include "TPreferences.h"

#include <FileReplace.h>

#include <Flattenable.h>
#include <TypeConstants.h>

#include "FlatMessage.h"
#include "SettingsDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kFile = "Test_prefs";


// The names in a folder, "." and ".." left out.
std::vector<std::string>
Names(const std::string& folder)
{
	// A folder that cannot be opened gives an empty list, just as an empty folder does. The order
	// is whatever readdir() returns, so a comparison with more than one name would need sorting
	// first.
	std::vector<std::string> names;
	if (DIR* directory = opendir(folder.c_str())) {
		while (dirent* entry = readdir(directory)) {
			std::string name = entry->d_name;
			if (name != "." && name != "..")
				names.push_back(name);
		}
		closedir(directory);
	}
	return names;
}


BMessage
ReadBack(const SettingsDir& dir)
{
	// Decodes the file without going through TPreferences, so a mistake made alike in saving and
	// loading cannot hide. EXPECT is used because an ASSERT cannot return from a function with a
	// result; after a failed decode the caller still gets a message, and its own checks fail as
	// well.
	std::string bytes = dir.Read(kFile);
	BMessage message;
	EXPECT_EQ(message.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	return message;
}


// A minimal flattenable object for SetFlat(): four raw bytes under a type code of its own. The
// default text "abcd" differs from the "wxyz" the test stores second, so a Tag that was never
// filled in is noticed.
class Tag : public BFlattenable {
public:
	char text[4] = { 'a', 'b', 'c', 'd' };

	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return 'TAG '; }
	ssize_t FlattenedSize() const override { return 4; }
	// The size is not looked at, so the caller has to provide at least FlattenedSize() bytes.
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		memcpy(buffer, text, 4);
		return B_OK;
	}
	// Any size but 4 is refused before the copy, so text is either replaced whole or left as it
	// was. The type code is ignored.
	status_t Unflatten(type_code, const void* buffer, ssize_t size) override
	{
		if (size != 4)
			return B_BAD_VALUE;
		memcpy(text, buffer, 4);
		return B_OK;
	}
};

}	// namespace


TEST(PreferencesStoreTest, WithoutAFileTheStoreIsEmptyAndItsSaveCreatesTheFile)
{
	SettingsDir dir;
	{
		TPreferences store(kFile);
		// A missing file is reported but leaves a usable store: it is empty, already carries its
		// 'pref' code and takes new values.
		EXPECT_EQ(store.InitCheck(), B_ENTRY_NOT_FOUND);
		EXPECT_TRUE(store.IsEmpty());
		EXPECT_EQ(store.what, (uint32)'pref');
		store.SetInt32("key", 7);
		// Setting a value touches memory only; the file appears when the block ends and the store
		// is destroyed.
		EXPECT_FALSE(dir.Exists(kFile));
	}
	BMessage saved = ReadBack(dir);
	EXPECT_EQ(saved.what, (uint32)'pref');
	EXPECT_EQ(saved.CountNames(B_ANY_TYPE), 1);
	EXPECT_EQ(saved.GetInt32("key", 0), 7);

	TPreferences again(kFile);
	EXPECT_EQ(again.InitCheck(), B_OK);
	EXPECT_EQ(again.GetInt32("key", 0), 7);
}


TEST(PreferencesStoreTest, WithoutTheDirectoryNothingIsWritten)
{
	SettingsDir dir;
	std::string missing = dir.PathOf("missing");
	// The configuration root now names a folder that was never created. It has to be set before
	// the store is built, as the store looks for its file then.
	setenv("XDG_CONFIG_HOME", missing.c_str(), 1);
	{
		TPreferences store(kFile);
		EXPECT_NE(store.InitCheck(), B_OK);
		store.SetInt32("key", 1);
	}
	// The save must not create the folder on its own account.
	EXPECT_FALSE(dir.Exists("missing"));
}


// A settings file that cannot be replaced (here a folder stands where it should be, which
// stops root too) is reported in one line that names it and says why.
TEST(PreferencesStoreTest, AFailedSaveSaysWhichFileAndWhy)
{
	SettingsDir dir;
	std::string blocked = dir.PathOf(kFile);
	ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
	// The entry inside makes the blocking folder non-empty, so a plain rmdir() could not clear it
	// away either; the last check of the test shows that it survived.
	ASSERT_EQ(mkdir((blocked + "/inside").c_str(), 0700), 0);
	// Capturing has to span the whole block, because the failed save is reported by the
	// destructor. As the text is compared whole, an extra line printed while loading would fail
	// the test too.
	testing::internal::CaptureStderr();
	{
		TPreferences store(kFile);
		store.SetInt32("key", 1);
	}
	std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, "glyphra: cannot save the settings to " + blocked + ": "
		+ strerror(EISDIR) + "\n");
	EXPECT_TRUE(dir.Exists(std::string(kFile) + "/inside"));
}


TEST(PreferencesStoreTest, SettingAKeyTwiceKeepsOneFieldWithTheSecondValue)
{
	SettingsDir dir;
	// These objects and the raw values below are captured by reference in the table, so they have
	// to stay alive as long as it does.
	BMessage first('one');
	BMessage second('two');
	Tag tagA;
	Tag tagB;
	memcpy(tagB.text, "wxyz", 4);
	const uint32 rawA = 1;
	const uint32 rawB = 2;

	// One row for each setter. set is called with 0 and then 1 and must store a different value
	// each time under the row's key; checkSecond accepts only the second. For "int32" that is 1,
	// then 2. The string row goes from "long first" to "", so a shorter and even empty value has
	// to replace a longer one.
	struct {
		const char* key;
		type_code type;
		std::function<status_t(TPreferences&, int)> set;
		std::function<void(const BMessage&)> checkSecond;
	} cases[] = {
		{ "bool", B_BOOL_TYPE, [](TPreferences& s, int i) { return s.SetBool("bool", i == 0); },
			[](const BMessage& m) { EXPECT_FALSE(m.GetBool("bool", true)); } },
		{ "int8", B_INT8_TYPE, [](TPreferences& s, int i) { return s.SetInt8("int8", i + 1); },
			[](const BMessage& m) { int8 v; m.FindInt8("int8", &v); EXPECT_EQ(v, 2); } },
		{ "int16", B_INT16_TYPE,
			[](TPreferences& s, int i) { return s.SetInt16("int16", i + 1); },
			[](const BMessage& m) { int16 v; m.FindInt16("int16", &v); EXPECT_EQ(v, 2); } },
		{ "int32", B_INT32_TYPE,
			[](TPreferences& s, int i) { return s.SetInt32("int32", i + 1); },
			[](const BMessage& m) { EXPECT_EQ(m.GetInt32("int32", 0), 2); } },
		{ "int64", B_INT64_TYPE,
			[](TPreferences& s, int i) { return s.SetInt64("int64", i + 1); },
			[](const BMessage& m) { int64 v; m.FindInt64("int64", &v); EXPECT_EQ(v, 2); } },
		{ "float", B_FLOAT_TYPE,
			[](TPreferences& s, int i) { return s.SetFloat("float", i + 0.5f); },
			[](const BMessage& m) { EXPECT_EQ(m.GetFloat("float", 0), 1.5f); } },
		{ "double", B_DOUBLE_TYPE,
			[](TPreferences& s, int i) { return s.SetDouble("double", i + 0.25); },
			[](const BMessage& m) { double v; m.FindDouble("double", &v); EXPECT_EQ(v, 1.25); } },
		{ "string", B_STRING_TYPE,
			[](TPreferences& s, int i) { return s.SetString("string", i == 0 ? "long first" : ""); },
			[](const BMessage& m) { EXPECT_STREQ(m.GetString("string"), ""); } },
		{ "point", B_POINT_TYPE,
			[](TPreferences& s, int i) { return s.SetPoint("point", BPoint(i, i)); },
			[](const BMessage& m) {
				BPoint p;
				m.FindPoint("point", &p);
				EXPECT_EQ(p, BPoint(1, 1));
			} },
		{ "rect", B_RECT_TYPE,
			[](TPreferences& s, int i) { return s.SetRect("rect", BRect(0, 0, i, i)); },
			[](const BMessage& m) {
				BRect r;
				m.FindRect("rect", &r);
				EXPECT_EQ(r, BRect(0, 0, 1, 1));
			} },
		{ "message", B_MESSAGE_TYPE,
			[&](TPreferences& s, int i) { return s.SetMessage("message", i == 0 ? &first : &second); },
			[](const BMessage& m) {
				BMessage inner;
				m.FindMessage("message", &inner);
				EXPECT_EQ(inner.what, (uint32)'two');
			} },
		{ "data", 'DATA',
			[&](TPreferences& s, int i) {
				return s.SetData("data", 'DATA', i == 0 ? &rawA : &rawB, 4);
			},
			[](const BMessage& m) {
				const void* data;
				ssize_t size;
				// Starts as false, so the check below holds only if GetInfo() reports the field as
				// fixed in size, which SetData() was not told explicitly.
				bool fixedSize = false;
				type_code type;
				m.FindData("data", 'DATA', &data, &size);
				EXPECT_EQ(*(const uint32*)data, 2u);
				m.GetInfo("data", &type, &fixedSize);
				EXPECT_TRUE(fixedSize);
			} },
		{ "flat", 'TAG ',
			[&](TPreferences& s, int i) { return s.SetFlat("flat", i == 0 ? &tagA : &tagB); },
			[](const BMessage& m) {
				Tag tag;
				m.FindFlat("flat", &tag);
				EXPECT_EQ(std::string(tag.text, 4), "wxyz");
			} },
	};

	{
		TPreferences store(kFile);
		for (const auto& test : cases) {
			SCOPED_TRACE(test.key);
			EXPECT_EQ(test.set(store, 0), B_OK);
			EXPECT_EQ(test.set(store, 1), B_OK);
			type_code type;
			int32 count = 0;
			EXPECT_EQ(store.GetInfo(test.key, &type, &count), B_OK);
			EXPECT_EQ(type, test.type);
			// A setter that appended instead of replacing would show a count of 2 here.
			EXPECT_EQ(count, 1);
			// The same check runs on the live store now and on the decoded file later, so a value
			// lost only in saving is told apart from one that was never set.
			test.checkSecond(store);
		}
	}

	BMessage saved = ReadBack(dir);
	// The keys are all different, so 13 rows set twice each must still give 13 names.
	EXPECT_EQ(saved.CountNames(B_ANY_TYPE), (int32)std::size(cases));
	for (const auto& test : cases) {
		SCOPED_TRACE(test.key);
		test.checkSecond(saved);
	}
}


// A key written with another type (by another version, or damaged) takes the new value and
// type; it moves to the end, as a key that was missing would be added there.
TEST(PreferencesStoreTest, AKeyOfAnotherTypeIsReplacedByTheNewValue)
{
	SettingsDir dir;
	{
		TPreferences store(kFile);
		// Sets up the starting order: fontsize, numcols, colour.
		store.SetInt32("fontsize", 12);
		store.SetFloat("numcols", 3);
		store.SetData("colour", B_RGB_COLOR_TYPE, "\1\2\3", 3);
	}
	{
		TPreferences store(kFile);
		EXPECT_EQ(store.SetFloat("fontsize", 30.5f), B_OK);
		// A colour field of three bytes takes four.
		EXPECT_EQ(store.SetData("colour", B_RGB_COLOR_TYPE, "\4\5\6\7", 4), B_OK);
		// A null object is refused and must not leave an empty "flat" field behind; the count of 3
		// after reloading confirms it.
		EXPECT_EQ(store.SetFlat("flat", nullptr), B_BAD_VALUE);
	}
	TPreferences store(kFile);
	EXPECT_EQ(store.CountNames(B_ANY_TYPE), 3);
	EXPECT_EQ(store.GetFloat("fontsize", 0), 30.5f);
	EXPECT_FALSE(store.HasInt32("fontsize"));
	const void* data;
	ssize_t size = 0;
	ASSERT_EQ(store.FindData("colour", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	// Built with the reported size, so the comparison covers the length as well as the four bytes.
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "\4\5\6\7");
	char* name;
	type_code type;
	// fontsize was first, but changing it from int32 to float removed it and added it at the end,
	// so numcols has moved up to index 0.
	ASSERT_EQ(store.GetInfo(B_ANY_TYPE, 0, &name, &type), B_OK);
	EXPECT_STREQ(name, "numcols");
}


TEST(PreferencesStoreTest, AShorterSaveLeavesNoTailAndReloadsOnlyTheNewFields)
{
	SettingsDir dir;
	{
		TPreferences store(kFile);
		for (int i = 0; i < 10; i++)
			store.SetString(("key" + std::to_string(i)).c_str(), "a fairly long value");
	}
	{
		TPreferences store(kFile);
		ASSERT_EQ(store.InitCheck(), B_OK);
		for (int i = 1; i < 10; i++)
			store.RemoveName(("key" + std::to_string(i)).c_str());
		store.SetInt32("new", 5);
	}

	TPreferences store(kFile);
	EXPECT_EQ(store.InitCheck(), B_OK);
	// A new file written over the longer old one without cutting it would keep old bytes at its
	// end and be larger than the message it holds.
	EXPECT_EQ(dir.Read(kFile).size(), size_t(store.FlattenedSize()));
	EXPECT_EQ(store.CountNames(B_ANY_TYPE), 2);
	EXPECT_STREQ(store.GetString("key0"), "a fairly long value");
	EXPECT_EQ(store.GetInt32("new", 0), 5);
}


// A save killed at any moment (the write slowed down to steps) leaves a settings file that
// loads as the old settings or as the new ones.
TEST(PreferencesStoreTest, AKilledSaveLeavesTheOldOrTheNewSettings)
{
	SettingsDir dir;
	{
		TPreferences store(kFile);
		store.SetInt32("version", 0);
		store.SetString("padding", std::string(20000, 'o').c_str());
	}
	// The version and padding length of the last save known to have reached the file. They advance
	// only when a trial's save got through, so a killed one is tried again with the same version
	// number.
	int saved = 0;
	size_t savedLength = 20000;
	for (int trial = 1; trial <= 20; trial++) {
		// Every trial has its own length, 20997 for the first and 39940 for the last, so the
		// padding shows which save it came from.
		size_t length = 20000 + trial * 997;
		// Empties the output buffers so that the child does not inherit a copy of text still
		// waiting to be printed.
		fflush(nullptr);
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			// Set in the child only: its writes are stretched out so that the kill can land
			// between them, while the parent's own stores run at full speed.
			BPrivate::SetFileReplaceHook([](size_t) { usleep(200); });
			{
				TPreferences store(kFile);
				store.SetInt32("version", saved + 1);
				store.SetString("padding", std::string(length, 'n').c_str());
			}
			// The store has already saved at the brace above. Leaving this way keeps the child
			// from returning into the test runner and carrying on as a second copy of it.
			_exit(0);
		}
		// From at once to well after the save.
		usleep(useconds_t(trial * 400));
		// The child may have finished already. Until waitpid() collects it, its process id cannot
		// be reused, so the signal cannot reach another process. How it ended is not checked,
		// since both outcomes are allowed.
		kill(child, SIGKILL);
		int status;
		ASSERT_EQ(waitpid(child, &status, 0), child);

		TPreferences store(kFile);
		ASSERT_EQ(store.InitCheck(), B_OK) << "trial " << trial;
		// What the killed save left behind is gone once the settings are loaded again.
		EXPECT_EQ(Names(dir.Directory()), std::vector<std::string> { kFile }) << "trial " << trial;
		int32 version = store.GetInt32("version", -1);
		ASSERT_TRUE(version == saved || version == saved + 1) << "trial " << trial;
		if (version == saved + 1) {
			saved = version;
			savedLength = length;
		}
		// Version and padding must come from the same save; a new version beside the old padding
		// would be a mixture of the two.
		EXPECT_EQ(strlen(store.GetString("padding", "")), savedLength) << "trial " << trial;
	}
	// saved grows by one for each save that got through, so the rest of the 20 were stopped in
	// time. The number depends on timing and is printed, not checked.
	printf("%d of 20 saves were killed before they replaced the file\n", 20 - saved);
}


TEST(PreferencesStoreTest, DamagedFilesLeaveTheStoreEmptyAndAreReplacedOnSave)
{
	using namespace flat;
	BMessage good('pref');
	good.AddFloat("fontsize", 25);
	good.AddString("displaytext", "Love is all around!");
	std::string bytes(good.FlattenedSize(), '\0');
	good.Flatten(bytes.data(), (ssize_t)bytes.size());

	// Gives a copy of the good file with one 32-bit value overwritten, so each such case has a
	// single fault and the original stays usable for the next.
	auto patched = [&](size_t offset, uint32 value) {
		std::string damaged = bytes;
		Patch32(damaged, offset, value);
		return damaged;
	};
	std::string hugeCount;
	Put32(hugeCount, 0xffffffff);
	std::string random;
	// A fixed seed repeats the same bytes on every run with the same C library, so a failure can
	// be reproduced.
	srand(11);
	for (int i = 0; i < 4096; i++)
		random += (char)(rand() & 0xff);

	// The damage ranges from the file as a whole (empty, cut short, no message at all) through the
	// counts and sizes in the header to single fields, such as a "Love" that lacks its closing
	// NUL. Lengths far beyond the data must be refused, not believed.
	struct {
		const char* label;
		std::string contents;
		status_t expected;
	} cases[] = {
		{ "empty file", "", B_BAD_DATA },
		{ "truncated", bytes.substr(0, bytes.size() - 5), B_BAD_DATA },
		{ "only the header", bytes.substr(0, kHeaderSize), B_BAD_DATA },
		{ "huge total size", patched(kSizeOffset, 64 * 1024 * 1024), B_BAD_DATA },
		{ "huge field count", patched(kCountOffset, 0x7fffffff), B_BAD_DATA },
		{ "huge item count", Message('pref', { RawField(std::string("fontsize\0", 9),
			B_FLOAT_TYPE, 0, 0x7fffffff, hugeCount) }), B_BAD_DATA },
		{ "huge name length", Message('pref', { RawField(std::string(300, 'n'),
			B_FLOAT_TYPE, 1, 1, std::string("\4\0\0\0" "abcd", 8)) }), B_BAD_DATA },
		{ "string without NUL", Message('pref', { VariableField("displaytext", B_STRING_TYPE,
			{ "Love" }) }), B_BAD_DATA },
		{ "message item that is no message", Message('pref', { VariableField("m",
			B_MESSAGE_TYPE, { "not a message at all" }) }), B_BAD_DATA },
		{ "not a message", "fontsize=25\ndisplaytext=Love is all around!\n", B_BAD_DATA },
		{ "random bytes", random, B_BAD_DATA },
	};

	for (const auto& test : cases) {
		SCOPED_TRACE(test.label);
		SettingsDir dir;
		dir.Write(kFile, test.contents);
		{
			TPreferences store(kFile);
			EXPECT_EQ(store.InitCheck(), test.expected);
			// Nothing is salvaged: even where the fontsize field is still intact, as in the
			// truncated file, the store starts empty.
			EXPECT_TRUE(store.IsEmpty());
			EXPECT_EQ(store.what, (uint32)'pref');
			store.SetFloat("fontsize", 12);
		}
		TPreferences store(kFile);
		EXPECT_EQ(store.InitCheck(), B_OK);
		// Only the key set after the failed load is there, so that load neither blocks the save
		// nor lets old fields through.
		EXPECT_EQ(store.CountNames(B_ANY_TYPE), 1);
		EXPECT_EQ(store.GetFloat("fontsize", 0), 12.0f);
	}
}
