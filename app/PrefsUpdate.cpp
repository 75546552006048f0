#include "Prefs.h"

#include "SettingsBounds.h"

#include <Font.h>

// The row height of the font grid: the sample at its size, the 12 pixels of the three 4-pixel
// margins (above the sample, between sample and label, below the label), and the label in the
// plain font. Leading is not counted. The size is the one the grid draws at (SettingsBounds.h).
void
Prefs::Update()
{
	BFont font(be_plain_font);
	font_height plain;
	font.GetHeight(&plain);

	font.SetSize(SettingsBounds::FontSize(fontSize));
	font_height sample;
	font.GetHeight(&sample);

	rowHeight = sample.ascent + 12 + sample.descent + plain.ascent + plain.descent;
}
