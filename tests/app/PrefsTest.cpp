/*
 * Checks the settings model Prefs from outside: its constructor fills each setting from the file
 * or from a default, and its destructor saves the full set of keys. Two tables carry the
 * expectations, one for the keys and types in the file and one for the defaults seen through the
 * getters. The tests prepare a file, build a Prefs in an inner block so that it saves at the
 * brace, then inspect the file and a freshly loaded Prefs. Settings expected to differ from their
 * defaults are named in a set and checked separately.
 */
#include "Prefs.h"

#include <Message.h>
#include <TypeConstants.h>

#include "FlatMessage.h"
#include "SettingsDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// Prefs is built without a file name, so this has to match the name it uses itself; otherwise the
// prepared files would never be loaded.
const char* const kFile = "Glyphra_prefs";

// The settings file's key table: key, stored type, in the order a new file has them.
const struct {
	// ExpectAllKeysInOrder() compares by position, so moving a row changes what is expected of the
	// file.
	const char* key;
	type_code type;
} kKeys[] = {
	{ "fontsize", B_FLOAT_TYPE }, { "numcols", B_FLOAT_TYPE },
	{ "drawheights", B_INT32_TYPE }, { "drawborder", B_INT32_TYPE },
	{ "autoadjust", B_INT32_TYPE }, { "splashscreen", B_INT32_TYPE },
	{ "tooltips", B_INT32_TYPE }, { "liveupdate", B_INT32_TYPE },
	{ "displaytext", B_STRING_TYPE },
	{ "mbgcolor", B_RGB_COLOR_TYPE }, { "mdisplaycolor", B_RGB_COLOR_TYPE },
	{ "minfocolor", B_RGB_COLOR_TYPE }, { "mstrokecolor", B_RGB_COLOR_TYPE },
	{ "mheightscolor", B_RGB_COLOR_TYPE }, { "mselectcolor", B_RGB_COLOR_TYPE },
	{ "pbgcolor", B_RGB_COLOR_TYPE }, { "pdisplaycolor", B_RGB_COLOR_TYPE },
	{ "pselectcolor", B_RGB_COLOR_TYPE }, { "pstrokecolor", B_RGB_COLOR_TYPE },
	{ "mainrect", B_RECT_TYPE }, { "propsrect", B_RECT_TYPE }, { "prefsrect", B_RECT_TYPE },
	{ "splitpanepos", B_INT32_TYPE },
};

// The defaults have an alpha of 0, not 255.
const rgb_color kWhite = { 255, 255, 255, 0 };
const rgb_color kBlack = { 0, 0, 0, 0 };
const rgb_color kGrey = { 200, 200, 200, 0 };
const rgb_color kBlue = { 160, 200, 240, 0 };

// Turns a getter that fills in a reference into one that returns its value, so a frame can be
// compared in a single expression.
BRect
Rect(void (Prefs::*getter)(BRect&) const, const Prefs& prefs)
{
	// A new BRect is invalid, so a getter that wrote nothing would not pass for a real frame.
	BRect rect;
	(prefs.*getter)(rect);
	return rect;
}

// Each setting with the default of the key table, read from the model.
const struct {
	// Spelled as in the file, because the sets of changed settings are matched against it.
	const char* key;
	// Returns a result and does not check by itself, so the caller can skip a setting or name the
	// one that failed.
	std::function<bool(const Prefs&)> isDefault;
} kDefaults[] = {
	{ "fontsize", [](const Prefs& p) { return p.GetFontSize() == 25.0f; } },
	{ "numcols", [](const Prefs& p) { return p.GetNumCols() == 3.0f; } },
	{ "drawheights", [](const Prefs& p) { return p.GetDrawHeights() == 0; } },
	{ "drawborder", [](const Prefs& p) { return p.GetDrawBorder() == 1; } },
	{ "autoadjust", [](const Prefs& p) { return p.GetAutoAdjust() == 0; } },
	{ "splashscreen", [](const Prefs& p) { return p.GetSplashScreen() == 1; } },
	{ "tooltips", [](const Prefs& p) { return p.GetToolTips() == 1; } },
	{ "liveupdate", [](const Prefs& p) { return p.GetLiveupdate() == 0; } },
	{ "displaytext", [](const Prefs& p) {
		// A missing text has to count as "not the default" and must not crash the test, so the
		// pointer is tested before it is followed.
		return p.GetDisplayText() != nullptr
			&& *p.GetDisplayText() == "Love is all around!";
	} },
	{ "mbgcolor", [](const Prefs& p) { return p.GetMBgColor() == kWhite; } },
	{ "mdisplaycolor", [](const Prefs& p) { return p.GetMDisplayColor() == kBlack; } },
	{ "minfocolor", [](const Prefs& p) { return p.GetMInfoColor() == kBlack; } },
	{ "mstrokecolor", [](const Prefs& p) { return p.GetMStrokeColor() == kBlack; } },
	{ "mheightscolor", [](const Prefs& p) { return p.GetMHeightsColor() == kGrey; } },
	{ "mselectcolor", [](const Prefs& p) { return p.GetMSelectColor() == kBlue; } },
	{ "pbgcolor", [](const Prefs& p) { return p.GetPBgColor() == kWhite; } },
	{ "pdisplaycolor", [](const Prefs& p) { return p.GetPDisplayColor() == kBlack; } },
	{ "pselectcolor", [](const Prefs& p) { return p.GetPSelectColor() == kBlue; } },
	{ "pstrokecolor", [](const Prefs& p) { return p.GetPStrokeColor() == kBlack; } },
	{ "mainrect", [](const Prefs& p) {
		return Rect(&Prefs::GetMainRect, p) == BRect(50, 50, 650, 485);
	} },
	{ "propsrect", [](const Prefs& p) {
		return Rect(&Prefs::GetPropsRect, p) == BRect(50, 50, 450, 450);
	} },
	{ "prefsrect", [](const Prefs& p) {
		return Rect(&Prefs::GetPrefsRect, p) == BRect(50, 50, 480, 374);
	} },
	{ "splitpanepos", [](const Prefs& p) { return p.GetSplitPanePos() == 200; } },
};


// A key in the set is skipped, not expected to differ, so the caller has to check its value. A
// misspelt key skips nothing, and the setting it was meant for is then reported as not being its
// default.
void
ExpectDefaultsExcept(const Prefs& prefs, const std::set<std::string>& changed = {})
{
	for (const auto& setting : kDefaults) {
		if (changed.count(setting.key) == 0) {
			EXPECT_TRUE(setting.isDefault(prefs)) << setting.key << " is not its default";
		}
	}
}


void
WriteSettings(const SettingsDir& dir, const BMessage& message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	// A failed ASSERT leaves only this helper: the file is then not written, and the calling test
	// goes on.
	ASSERT_EQ(message.Flatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	dir.Write(kFile, bytes);
}


BMessage
ReadSettings(const SettingsDir& dir)
{
	std::string bytes = dir.Read(kFile);
	BMessage message;
	EXPECT_EQ(message.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
	return message;
}


void
ExpectAllKeysInOrder(const BMessage& saved)
{
	// Has to stop here on a mismatch, since the loop below uses the table's positions as indexes
	// into the message.
	ASSERT_EQ(saved.CountNames(B_ANY_TYPE), (int32)std::size(kKeys));
	for (size_t i = 0; i < std::size(kKeys); i++) {
		char* name;
		type_code type;
		int32 count;
		ASSERT_EQ(saved.GetInfo(B_ANY_TYPE, (int32)i, &name, &type, &count), B_OK);
		EXPECT_STREQ(name, kKeys[i].key);
		EXPECT_EQ(type, kKeys[i].type) << name;
		EXPECT_EQ(count, 1) << name;
	}
	// One colour is looked at more closely: it is stored as raw data, so its type alone does not
	// show that all four bytes were written.
	const void* data;
	ssize_t size = 0;
	saved.FindData("mheightscolor", B_RGB_COLOR_TYPE, &data, &size);
	EXPECT_EQ(size, 4);
}

}	// namespace


TEST(PrefsTest, WithoutAFileEverySettingIsItsDefaultAndAllKeysAreSaved)
{
	SettingsDir dir;
	{
		Prefs prefs;
		ExpectDefaultsExcept(prefs);
		// From here on come values that have no key in the file; they start out unset on every
		// run.
		EXPECT_EQ(prefs.GetRowHeight(), 0.0f);
		EXPECT_FALSE(prefs.IsListWindowForUpdate());
		EXPECT_FALSE(prefs.IsDetailWindowForUpdate());
		// Starts valid, so the check below holds only if the getter really overwrote it with an
		// invalid one.
		BRect rect(1, 1, 2, 2);
		prefs.GetMViewRect(rect);
		EXPECT_FALSE(rect.IsValid());
		// Loading defaults writes nothing; the file comes with the destructor.
		EXPECT_FALSE(dir.Exists(kFile));
	}
	BMessage saved = ReadSettings(dir);
	EXPECT_EQ(saved.what, (uint32)'pref');
	ExpectAllKeysInOrder(saved);

	// The saved defaults have to load as the same defaults, which catches a value altered on its
	// way through the file.
	Prefs again;
	ExpectDefaultsExcept(again);
}


TEST(PrefsTest, FileContentsAreTakenKeyByKey)
{
	// Each row fills a file, names the settings that should then differ from their defaults and
	// checks those. An empty set means the odd entry is ignored: fontsize stored as the int32 12
	// leaves the default of 25. A colour needs at least four bytes, so three are ignored, while
	// the five bytes 1 to 5 give (1, 2, 3, 4).
	struct {
		const char* label;
		std::function<void(BMessage&)> fill;
		std::set<std::string> changed;
		std::function<void(const Prefs&)> check;
	} cases[] = {
		{ "only numcols",
			[](BMessage& m) { m.AddFloat("numcols", 5.0f); },
			{ "numcols" },
			[](const Prefs& p) { EXPECT_EQ(p.GetNumCols(), 5.0f); } },
		{ "fontsize stored as int32 counts as missing",
			[](BMessage& m) { m.AddInt32("fontsize", 12); },
			{},
			[](const Prefs& p) {} },
		{ "an empty display text stays empty",
			[](BMessage& m) { m.AddString("displaytext", ""); },
			{ "displaytext" },
			[](const Prefs& p) { EXPECT_STREQ(p.GetDisplayText()->String(), ""); } },
		{ "a colour of three bytes counts as missing",
			[](BMessage& m) { m.AddData("mbgcolor", B_RGB_COLOR_TYPE, "\1\2\3", 3, false); },
			{},
			[](const Prefs& p) {} },
		{ "a colour of five bytes gives its first four",
			[](BMessage& m) { m.AddData("pbgcolor", B_RGB_COLOR_TYPE, "\1\2\3\4\5", 5); },
			{ "pbgcolor" },
			[](const Prefs& p) { EXPECT_EQ(p.GetPBgColor(), make_color(1, 2, 3, 4)); } },
		{ "values are taken unchecked",
			[](BMessage& m) {
				// Zero, negative numbers and an invalid frame are stored in the right types, and
				// the type is all that loading goes by; code using the model has to cope with such
				// values.
				m.AddFloat("fontsize", 0);
				m.AddFloat("numcols", -2);
				m.AddRect("mainrect", BRect());
				m.AddInt32("splitpanepos", -5);
			},
			{ "fontsize", "numcols", "mainrect", "splitpanepos" },
			[](const Prefs& p) {
				EXPECT_EQ(p.GetFontSize(), 0.0f);
				EXPECT_EQ(p.GetNumCols(), -2.0f);
				EXPECT_EQ(Rect(&Prefs::GetMainRect, p), BRect());
				EXPECT_EQ(p.GetSplitPanePos(), -5);
			} },
	};

	for (const auto& test : cases) {
		SCOPED_TRACE(test.label);
		SettingsDir dir;
		// The folder is new for each row, so no file from an earlier row can be loaded by mistake.
		BMessage file('pref');
		test.fill(file);
		WriteSettings(dir, file);
		{
			Prefs prefs;
			ExpectDefaultsExcept(prefs, test.changed);
			test.check(prefs);
		}
		// The keys the file had are saved with the model's values; the others are added.
		BMessage saved = ReadSettings(dir);
		// A file that held only numcols grows to all 23 keys. Their order is not checked here,
		// because keys already in the file come before the added ones.
		EXPECT_EQ(saved.CountNames(B_ANY_TYPE), (int32)std::size(kKeys));
		// What was taken unchecked must also come back unchanged after the save, not corrected on
		// the way.
		Prefs reloaded;
		ExpectDefaultsExcept(reloaded, test.changed);
		test.check(reloaded);
	}
}


TEST(PrefsTest, SettingsSurviveARestartAndLoadPrefsReverts)
{
	SettingsDir dir;
	// With an alpha of 255, unlike the defaults, so a save that dropped the fourth byte would be
	// noticed.
	rgb_color red = make_color(255, 0, 0, 255);
	BRect frame(10, 20, 310, 420);
	{
		Prefs prefs;
		prefs.SetFontSize(40);
		prefs.SetNumCols(7);
		prefs.SetDrawHeights(1);
		prefs.SetDrawBorder(0);
		prefs.SetAutoAdjust(1);
		prefs.SetSplashScreen(0);
		prefs.SetToolTips(0);
		prefs.SetLiveupdate(1);
		prefs.SetSplitPanePos(321);
		prefs.SetDisplayText("Sphinx of black quartz");
		prefs.SetMSelectColor(&red);
		prefs.SetPStrokeColor(&red);
		prefs.SetMainRect(&frame);
		prefs.SetPrefsRect(&frame);
	}
	// Has to list exactly the 14 settings changed above. The other nine are still checked against
	// their defaults, which would expose a setter that writes to the wrong setting.
	std::set<std::string> changed = { "fontsize", "numcols", "drawheights", "drawborder",
		"autoadjust", "splashscreen", "tooltips", "liveupdate", "splitpanepos", "displaytext",
		"mselectcolor", "pstrokecolor", "mainrect", "prefsrect" };

	Prefs prefs;
	// Used twice, after the restart and after LoadPrefs(). It refers to prefs itself, so each call
	// sees the values of that moment.
	auto expectStored = [&] {
		ExpectDefaultsExcept(prefs, changed);
		EXPECT_EQ(prefs.GetFontSize(), 40.0f);
		EXPECT_EQ(prefs.GetNumCols(), 7.0f);
		EXPECT_EQ(prefs.GetDrawHeights(), 1);
		EXPECT_EQ(prefs.GetDrawBorder(), 0);
		EXPECT_EQ(prefs.GetAutoAdjust(), 1);
		EXPECT_EQ(prefs.GetSplashScreen(), 0);
		EXPECT_EQ(prefs.GetToolTips(), 0);
		EXPECT_EQ(prefs.GetLiveupdate(), 1);
		EXPECT_EQ(prefs.GetSplitPanePos(), 321);
		EXPECT_STREQ(prefs.GetDisplayText()->String(), "Sphinx of black quartz");
		EXPECT_EQ(prefs.GetMSelectColor(), red);
		EXPECT_EQ(prefs.GetPStrokeColor(), red);
		EXPECT_EQ(Rect(&Prefs::GetMainRect, prefs), frame);
		EXPECT_EQ(Rect(&Prefs::GetPrefsRect, prefs), frame);
	};
	expectStored();

	// The store is only saved into at shut-down, so a reload during the run ("Revert") brings
	// back what the program started with, frames included; what is never stored stays.
	BString* text = prefs.GetDisplayText();
	// Differs from the stored frame, so the reload has something to undo. The same rectangle goes
	// into the view frame, which has no key and has to keep it.
	BRect elsewhere(0, 0, 5, 5);
	prefs.SetMainRect(&elsewhere);
	prefs.SetSplitPanePos(10);
	prefs.SetDisplayText("changed");
	prefs.SetMViewRect(&elsewhere);
	prefs.SetRowHeight(52);
	prefs.SetListWindowForUpdate();
	prefs.LoadPrefs();
	expectStored();
	// The text object itself must stay the same, with only its contents reverted, so a pointer
	// taken before the reload still leads to the current text.
	EXPECT_EQ(prefs.GetDisplayText(), text);
	EXPECT_EQ(Rect(&Prefs::GetMViewRect, prefs), elsewhere);
	EXPECT_EQ(prefs.GetRowHeight(), 52.0f);
	EXPECT_TRUE(prefs.IsListWindowForUpdate());
	// The list window's flag is still set from before the reload, so FinishUpdate() now has both
	// flags to clear.
	prefs.SetDetailWindowForUpdate();
	prefs.FinishUpdate();
	EXPECT_FALSE(prefs.IsListWindowForUpdate());
	EXPECT_FALSE(prefs.IsDetailWindowForUpdate());
}


TEST(PrefsTest, DamagedFilesGiveDefaultsAndAreReplacedByAGoodOne)
{
	using namespace flat;
	BMessage good('pref');
	good.AddFloat("fontsize", 40);
	good.AddFloat("numcols", 5);
	std::string bytes(good.FlattenedSize(), '\0');
	good.Flatten(bytes.data(), (ssize_t)bytes.size());
	// Only the field count is altered; both fields behind it are intact, so the file has to be
	// refused because of that number alone.
	std::string hugeCount = bytes;
	Patch32(hugeCount, kCountOffset, 0xffffffff);
	std::string random;
	srand(3);
	for (int i = 0; i < 2000; i++)
		random += (char)(rand() & 0xff);

	// In the third row numcols claims to be a message but holds the four characters "5.0!", so the
	// fault lies inside a field and not in the outer structure.
	struct {
		const char* label;
		std::string contents;
	} cases[] = {
		{ "truncated", bytes.substr(0, bytes.size() - 1) },
		{ "huge field count", hugeCount },
		{ "wrong type of nested data", Message('pref', { FixedField("numcols", B_MESSAGE_TYPE,
			{ "5.0!" }) }) },
		// Longer than the file the model writes: none of it is left behind the new one.
		{ "random bytes", random },
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.label);
		SettingsDir dir;
		dir.Write(kFile, test.contents);
		{
			Prefs prefs;
			// No exceptions are passed: the 40 and 5 still readable in parts of these files must
			// not get through.
			ExpectDefaultsExcept(prefs);
		}
		std::string saved = dir.Read(kFile);
		BMessage message;
		ASSERT_EQ(message.Unflatten(saved.data(), (ssize_t)saved.size()), B_OK);
		// The file must end where its message ends.
		EXPECT_EQ((ssize_t)saved.size(), message.FlattenedSize());
		// The order can be checked here because a refused file leaves no keys behind, and all of
		// them are added afresh.
		ExpectAllKeysInOrder(message);
		Prefs reloaded;
		ExpectDefaultsExcept(reloaded);
	}
}


// A key of another type counts as missing on loading, and the next save writes the model's value
// with the key's own type, so that a change to it is not lost on every quit.
TEST(PrefsTest, AKeyStoredWithAnotherTypeTakesTheModelsValueOnSave)
{
	SettingsDir dir;
	BMessage file('pref');
	// Both values differ from the defaults of 25 and 3, so reading either in spite of its type
	// would show.
	file.AddInt32("fontsize", 12);
	file.AddString("numcols", "5");
	WriteSettings(dir, file);
	{
		Prefs prefs;
		EXPECT_EQ(prefs.GetFontSize(), 25.0f);
		EXPECT_EQ(prefs.GetNumCols(), 3.0f);
		// Neither the default nor the number in the file, so the saved value can only have come
		// from the model.
		prefs.SetFontSize(30);
	}
	BMessage saved = ReadSettings(dir);
	// The total stays at 23, so the new fields have replaced the old ones and do not stand beside
	// them.
	EXPECT_EQ(saved.CountNames(B_ANY_TYPE), (int32)std::size(kKeys));
	EXPECT_EQ(saved.GetFloat("fontsize", 0), 30.0f);
	// numcols was never changed, yet its string "5" gives way to the default as a float. The
	// fallback of 0 would show if the field still had the wrong type.
	EXPECT_EQ(saved.GetFloat("numcols", 0), 3.0f);
	Prefs reloaded;
	EXPECT_EQ(reloaded.GetFontSize(), 30.0f);
}
