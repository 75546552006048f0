#ifndef SETTINGS_BOUNDS_H
#define SETTINGS_BOUNDS_H

#include <String.h>

#include <algorithm>
#include <cmath>

// Settings as they can be drawn. The settings model keeps what the file holds: nothing is
// checked on loading or by the setters, and the stored values stay as they are until the user
// changes them. Where a value lays out or draws something, it goes through one of these first,
// so that a damaged or hand-edited file (a column count of 1e9, a font size of 1e9 or NaN, a
// sample text of megabytes) gives a usable window instead of a grid that takes hours to visit
// or a window larger than any screen. Values the preferences window offers pass unchanged.
// (Window frames are held on the screens by the display server.)
namespace SettingsBounds {

// The preferences window's largest sample size.
constexpr float kMaxFontSize = 1000;
// Narrower columns show nothing of their text, which starts 10 pixels into its box; the
// preferences window's 8 columns fit the list window's narrowest grid (86 pixels).
constexpr float kMinColumnWidth = 10;
// More of the sample text than any box can show.
constexpr int32 kMaxTextBytes = 4096;

// The size a sample is drawn and measured at: within 0 ... kMaxFontSize; not a number gives
// the default, 25.
inline float
FontSize(float size)
{
	if (std::isnan(size))
		return 25;
	return std::clamp(size, 0.0f, kMaxFontSize);
}


// The columns of a grid whose bounds reach `right`: at least 1, and no more than columns of
// kMinColumnWidth pixels fill (at least one). Fractions above 1 stay.
inline float
Columns(float columns, float right)
{
	float most = std::isfinite(right) ? std::max(1.0f, floorf((right + 1) / kMinColumnWidth))
		: 1;
	if (!(columns >= 1))
		return 1;
	return std::min(columns, most);
}


// The sample text as drawn: at most kMaxTextBytes, cut before a character's first byte.
inline BString
SampleText(const BString& text)
{
	if (text.Length() <= kMaxTextBytes)
		return text;
	int32 end = kMaxTextBytes;
	while (end > 0 && (uint8(text.String()[end]) & 0xC0) == 0x80)
		end--;
	return BString(text.String(), end);
}

}

#endif
