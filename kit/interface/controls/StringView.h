#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>

// One line of text that the user does not edit: a label.
//
// The text is drawn in the view's font and high colour (the panel text colour, black, to start
// with), in B_OP_OVER so that it blends with the view colour. It is aligned left, right or
// centred in the bounds (B_ALIGN_LEFT starts at the left edge, B_ALIGN_RIGHT ends at the right
// edge) and centred vertically, with its baseline on a whole pixel; text too long for the view
// is cut off by the bounds. SetText and SetAlignment redraw when something changes; SetFont,
// SetHighColor and SetViewColor (BView's) leave redrawing to the caller. AttachedToWindow takes
// the parent's view colour, or the panel colour at the top of a window.
class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

	// Copies the text; null shows nothing.
	void SetText(const char* text);
	// Null when the view has no text.
	const char* Text() const { return fHasText ? fText.String() : nullptr; }
	void SetAlignment(alignment flag);
	alignment Alignment() const { return fAlign; }

	// The text's width and the font's height.
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

private:
	BString fText;
	bool fHasText { false };
	alignment fAlign { B_ALIGN_LEFT };
};

#endif
