// The font grid's row height, derived from the plain font and the sample size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <Font.h>
#include <Prefs.h>

namespace {

// The settings file goes to a folder of this process's own.
const bool kSettingsFolder = [] {
	const char* build = getenv("GLYPHRA_BUILD_DIR");
	std::string folder = std::string(build != nullptr ? build : "/tmp")
		+ "/test-data/prefs-update-" + std::to_string(getpid());
	std::filesystem::create_directories(folder);
	setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
	return true;
}();

}	// namespace


TEST(PrefsUpdateTest, RowHeightIsSampleAndLabelHeightsPlusMargins)
{
	font_height plain;
	be_plain_font->GetHeight(&plain);
	ASSERT_GT(plain.ascent, 0);

	Prefs prefs;
	for (float size : { 25.0f, 48.0f }) {
		BFont sample(be_plain_font);
		sample.SetSize(size);
		font_height measured;
		sample.GetHeight(&measured);
		// With the example figures (plain 9 and 3, sample 22 and 6) this is 22 + 12 + 6 + 9 + 3.
		float expected = measured.ascent + 12 + measured.descent + plain.ascent + plain.descent;

		prefs.SetFontSize(size);
		prefs.Update();
		EXPECT_FLOAT_EQ(prefs.GetRowHeight(), expected) << size;
	}

	// The sample size drives the sample's part only: 23 points more grows the row by the
	// difference of the sample heights, which scale with the size.
	prefs.SetFontSize(25);
	prefs.Update();
	float at25 = prefs.GetRowHeight();
	prefs.SetFontSize(48);
	prefs.Update();
	EXPECT_NEAR(prefs.GetRowHeight() - at25, (at25 - 12 - plain.ascent - plain.descent) * 23 / 25,
		1e-3);
}
