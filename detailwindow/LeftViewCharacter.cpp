// The info panel's lines about the selected character, and their tooltips.

#include "LeftView.h"

#include "BubbleHelper.h"
#include "CharView.h"
#include "Glyphra.h"

#include <String.h>

namespace {

const char* const kCharLabels[] = { "Code:", "Name:", "Block:", "Glyphs:" };
constexpr int32 kCharLineCount = 4;
constexpr float kCharLineHeight = LeftView::kCharLinesHeight / kCharLineCount;
// The value column starts here, and the labels' grey strip is this colour, as for the font's
// lines.
constexpr float kCharValueLeft = 55;
constexpr rgb_color kStripColor = { 160, 160, 160, 0 };

}	// namespace


float
LeftView::CharLinesTop() const
{
	float zoomHeight = 100;
	if (charView != nullptr)
		zoomHeight = charView->Bounds().bottom - charView->Bounds().top;
	// Below the zoom view's first baseline (20 pixels under it) and the font's four lines.
	return Bounds().top + zoomHeight + 25 + 4 * kCharLineHeight;
}


void
LeftView::_DrawCharLines(BRect labelLine, BRect valueLine, const BFont& labelFont)
{
	const BString* values[] = { &charInfo.CodeText(), &charInfo.NameText(),
		&charInfo.BlockText(), &charInfo.GlyphsText() };
	for (int32 i = 0; i < kCharLineCount; i++) {
		SetLowColor(kStripColor);
		_DrawTruncString(labelLine, kCharLabels[i], labelFont);
		SetLowColor(ViewColor());
		valueLine.right = _ValueRight(valueLine.top);
		DrawTruncString(valueLine, values[i]->String());
		labelLine.OffsetBy(0, kCharLineHeight);
		valueLine.OffsetBy(0, kCharLineHeight);
	}
}


void
LeftView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	BView::MouseMoved(where, transit, dragMessage);
	if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW || dragMessage != nullptr)
		where = BPoint(-1, -1);
	_UpdateHelp(where);
}


void
LeftView::_UpdateHelp(BPoint where)
{
	// A line is the band from a line height above its baseline down to the baseline and the
	// descent below it.
	BString help;
	float top = CharLinesTop();
	if (where.x >= kCharValueLeft && where.x <= Bounds().right) {
		int32 line = int32((where.y - (top - kCharLineHeight + 4)) / kCharLineHeight);
		if (where.y >= top - kCharLineHeight + 4 && line >= 0 && line < kCharLineCount) {
			const BString* values[] = { &charInfo.CodeText(), &charInfo.NameText(),
				&charInfo.BlockText(), &charInfo.GlyphsText() };
			float baseline = top + line * kCharLineHeight;
			if (be_plain_font->StringWidth(values[line]->String())
					> _ValueRight(baseline) - kCharValueLeft)
				help = *values[line];
		}
	}
	if (help == fHelp)
		return;
	fHelp = help;
	if (app != nullptr && app->bubbleHelper != nullptr)
		app->bubbleHelper->SetHelp(this, fHelp.Length() > 0 ? fHelp.String() : nullptr);
}
