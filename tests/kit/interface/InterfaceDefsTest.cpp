/*
 * Pins the numeric results of the colour helpers: the default ui_color values, tint_color's
 * lightening and darkening, and mix_color's weighting. Exact channel values are compared, so a
 * change in rounding or in a default colour shows here.
 */
#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(InterfaceDefsTest, PanelColourAndTheme)
{
	EXPECT_EQ(ui_color(B_PANEL_BACKGROUND_COLOR), make_color(216, 216, 216, 255));
	EXPECT_EQ(ui_color(B_DOCUMENT_BACKGROUND_COLOR), make_color(255, 255, 255, 255));
	EXPECT_EQ(ui_color(B_PANEL_TEXT_COLOR), make_color(0, 0, 0, 255));
	// An unknown constant yields opaque black instead of an error.
	EXPECT_EQ(ui_color((color_which)12345), make_color(0, 0, 0, 255));
}

TEST(InterfaceDefsTest, TintsLightenBelowOneAndDarkenAboveOne)
{
	const rgb_color panel = make_color(216, 216, 216, 255);
	// Expected values by hand: darkening multiplies by (2 - tint), lightening moves towards
	// 255 by (1 - tint).
	struct Case {
		// Results round to the nearest integer, so 239.985 gives 240. Tints beyond either end act
		// like the maximum tints, and NAN leaves the colour as it was.
		float tint;
		uint8 expected;
	} cases[] = {
		{ B_LIGHTEN_MAX_TINT, 255 },
		{ B_LIGHTEN_2_TINT, 240 },   // 216 + 39 * 0.615 = 239.985
		{ B_LIGHTEN_1_TINT, 232 },   // 216 + 39 * 0.41 = 231.99
		{ B_NO_TINT, 216 },
		{ B_DARKEN_1_TINT, 184 },    // 216 * 0.853 = 184.25
		{ B_DARKEN_2_TINT, 152 },    // 216 * 0.705 = 152.28
		{ B_DARKEN_3_TINT, 128 },    // 216 * 0.593 = 128.09
		{ B_DARKEN_4_TINT, 96 },     // 216 * 0.445 = 96.12
		{ B_DARKEN_MAX_TINT, 0 },
		{ -3.0f, 255 },
		{ 7.0f, 0 },
		{ NAN, 216 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.tint);
		rgb_color tinted = tint_color(panel, c.tint);
		EXPECT_EQ(tinted.red, c.expected);
		EXPECT_EQ(tinted.green, c.expected);
		EXPECT_EQ(tinted.blue, c.expected);
		EXPECT_EQ(tinted.alpha, 255);
	}

	// Channels are tinted apart and alpha stays.
	EXPECT_EQ(tint_color(make_color(0, 101, 255, 7), B_DARKEN_4_TINT), make_color(0, 45, 113, 7));
	// Red is 255 * 0.41 = 104.55, rounded to 105; green is 101 + 154 * 0.41 = 164.14; blue is
	// already 255 and cannot rise.
	EXPECT_EQ(tint_color(make_color(0, 101, 255, 7), B_LIGHTEN_1_TINT),
		make_color(105, 164, 255, 7));
	EXPECT_EQ(B_DISABLED_LABEL_TINT, B_DARKEN_3_TINT);
	EXPECT_EQ(B_HIGHLIGHT_BACKGROUND_TINT, B_DARKEN_2_TINT);
	EXPECT_EQ(B_DISABLED_MARK_TINT, B_LIGHTEN_2_TINT);
}

TEST(InterfaceDefsTest, MixColour)
{
	rgb_color a = make_color(0, 100, 255, 0);
	rgb_color b = make_color(255, 200, 0, 255);
	EXPECT_EQ(mix_color(a, b, 0), a);
	EXPECT_EQ(mix_color(a, b, 255), b);
	// The weight is out of 255, alpha included: green is (100 * 127 + 200 * 128) / 255 = 150.2,
	// giving 150.
	EXPECT_EQ(mix_color(a, b, 128), make_color(128, 150, 127, 128));
}
