#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H

#include <ListItem.h>
#include <String.h>

// A list item that shows one line of text in the list's font.
//
// Geometry (set by Update): the height is ceil(ascent + descent + leading) + 4, the width the
// text's width plus the 4-pixel inset on both sides. The text's baseline lies BaselineOffset()
// below the item's top (2 pixels plus the ascent, rounded), its start 4 pixels right of the
// frame's left edge. Text is drawn in B_LIST_ITEM_TEXT_COLOR (B_LIST_SELECTED_ITEM_TEXT_COLOR
// when selected), greyed with B_DISABLED_LABEL_TINT when the item is disabled.
class BStringItem : public BListItem {
public:
	// A null text is an empty one.
	BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
	~BStringItem() override;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	virtual void SetText(const char* text);
	const char* Text() const { return fText.String(); }
	void Update(BView* owner, const BFont* font) override;
	float BaselineOffset() const { return fBaselineOffset; }

	// Pixels between the frame's left edge and the text.
	static constexpr float kTextInset = 4;

private:
	BString fText;
	float fBaselineOffset { 0 };
};

#endif
