#ifndef _BOX_H
#define _BOX_H

#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>

// A panel that groups other views under a border and, optionally, a label on its top edge.
//
// Borders (all one pixel per line, drawn on the edge of the bounds):
//	B_PLAIN_BORDER  a raised bevel: white top and left, the view colour darkened by
//	                B_DARKEN_2_TINT on the bottom and right;
//	B_FANCY_BORDER  an etched groove of two lines: dark outside and light inside at the top and
//	                left, the other way round at the bottom and right;
//	B_NO_BORDER     none.
// With a label the top line runs through the middle of the label's text line, and the label
// (be_plain_font unless SetFont says otherwise) sits on it 10 pixels from the left edge, on a
// gap of the view colour. AttachedToWindow takes the parent's view colour, or the panel colour
// at the top of a window. A resized box with B_FRAME_EVENTS redraws itself whole.
class BBox : public BView {
public:
	BBox(BRect frame, const char* name = nullptr,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	virtual void SetBorder(border_style border);
	border_style Border() const { return fBorder; }
	// Copies the label (null: none) and redraws.
	void SetLabel(const char* label);
	const char* Label() const { return fHasLabel ? fLabel.String() : nullptr; }

	// Where the top border line lies (view coordinates).
	float TopBorderOffset();
	// The area inside the border and below the label, where the box's children fit.
	BRect InnerFrame();

private:
	float _LabelHeight() const;
	int32 _BorderWidth() const;

	border_style fBorder;
	BString fLabel;
	bool fHasLabel { false };
};

#endif
