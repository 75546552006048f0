// The slider's status text: formatted from its value into a buffer of its own.

#include "StatusSlider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

StatusSlider*
MakeSlider()
{
	return new StatusSlider(BRect(0, 0, 200, 50), "FontSize", "Font Size:", nullptr, 6, 1000,
		B_TRIANGLE_THUMB, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
}

}	// namespace


TEST(StatusSliderTest, TextFollowsTheFormatAndTheValue)
{
	std::unique_ptr<StatusSlider> slider(MakeSlider());
	// No format yet: an empty text, never null.
	ASSERT_NE(slider->UpdateText(), nullptr);
	EXPECT_STREQ(slider->UpdateText(), "");

	char format[] = "%upt";
	slider->SetUpdateText(format);
	// The slider keeps a copy: the caller's string may change.
	strcpy(format, "x%d");

	struct Case {
		int32 value;
		const char* text;
	} cases[] = {
		{ 6, "6pt" },
		{ 12, "12pt" },
		{ 1000, "1000pt" },
		// The slider keeps its value within its limits.
		{ 2000, "1000pt" },
		{ 0, "6pt" },
	};
	for (const Case& test : cases) {
		slider->SetValue(test.value);
		EXPECT_STREQ(slider->UpdateText(), test.text) << test.value;
	}
}


TEST(StatusSliderTest, TextLivesInOneBufferThatAFormatCannotOverrun)
{
	std::unique_ptr<StatusSlider> slider(MakeSlider());
	slider->SetUpdateText("%upt");
	slider->SetValue(12);
	const char* first = slider->UpdateText();
	slider->SetValue(72);
	const char* second = slider->UpdateText();
	EXPECT_EQ(first, second);
	EXPECT_STREQ(second, "72pt");

	// A result longer than the buffer is cut to 31 bytes and a terminating zero.
	std::string longFormat(40, 'a');
	longFormat += "%d";
	slider->SetUpdateText(longFormat.c_str());
	EXPECT_EQ(strlen(slider->UpdateText()), StatusSlider::kBufferSize - 1);
	EXPECT_EQ(std::string(slider->UpdateText()), std::string(31, 'a'));
}
