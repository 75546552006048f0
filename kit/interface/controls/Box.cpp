// BBox: plain, fancy and no borders, and the label on the top edge.

#include <Box.h>

#include <ControlLook.h>

#include <cmath>

using namespace BPrivate;

namespace {

// Draws a border with an optional label set into its top line, and tells where children fit
// inside. The label's height, measured from the current font, drives the geometry:
// TopBorderOffset() puts the line at half of it, and Draw() and InnerFrame() both build on that.
// Setters that change something redraw the whole box.
const float kLabelLeft = 10;
const float kLabelGap = 3;

}


BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border)
	:
	BView(frame, name, resizingMode, flags),
	fBorder(border)
{
}


BBox::~BBox()
{
}


void
BBox::AttachedToWindow()
{
	rgb_color color = Parent() != nullptr ? Parent()->ViewColor() : ControlLook::PanelColor();
	SetViewColor(color);
	// Transparent is a marker and not a colour to draw on, so the low colour then stays as it was.
	if (color != B_TRANSPARENT_COLOR)
		SetLowColor(color);
	BView::AttachedToWindow();
}


float
BBox::_LabelHeight() const
{
	if (!fHasLabel)
		return 0;
	font_height height;
	GetFontHeight(&height);
	return std::ceil(height.ascent) + std::ceil(height.descent);
}


int32
BBox::_BorderWidth() const
{
	switch (fBorder) {
		case B_PLAIN_BORDER:
			return 1;
		case B_FANCY_BORDER:
			return 2;
		default:
			return 0;
	}
}


float
BBox::TopBorderOffset()
{
	// A label 13 pixels high puts the line at floor(6.5) = 6; without a label it lies on the top
	// edge.
	return Bounds().top + std::floor(_LabelHeight() / 2);
}


BRect
BBox::InnerFrame()
{
	BRect frame = Bounds();
	int32 border = _BorderWidth();
	frame.InsetBy(border, border);
	float top = TopBorderOffset() + border;
	// With that label and a fancy border the line ends at 6 + 2 = 8, but the label reaches 13, so
	// 13 is used.
	if (fHasLabel)
		top = std::max(top, Bounds().top + _LabelHeight());
	frame.top = top;
	return frame;
}


void
BBox::Draw(BRect updateRect)
{
	BRect rect = Bounds();
	rect.top = TopBorderOffset();
	rgb_color background = ViewColor();
	if (background == B_TRANSPARENT_COLOR)
		background = ControlLook::PanelColor();
	background.alpha = 255;

	PushState();
	if (fBorder == B_PLAIN_BORDER)
		ControlLook::DrawRaisedBevel(this, rect, background, true);
	else if (fBorder == B_FANCY_BORDER) {
		rgb_color light = ui_color(B_SHINE_COLOR);
		rgb_color dark = tint_color(background, B_DARKEN_2_TINT);
		dark.alpha = 255;
		SetDrawingMode(B_OP_COPY);
		SetHighColor(light);
		StrokeRect(BRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom));
		SetHighColor(dark);
		StrokeRect(BRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1));
	}

	if (fHasLabel && fLabel.Length() > 0) {
		float width = std::ceil(StringWidth(fLabel.String()));
		float left = Bounds().left + kLabelLeft;
		SetDrawingMode(B_OP_COPY);
		SetHighColor(background);
		// Painted after the border to cut the gap into its line. A label 40 wide clears x 7 to 52,
		// three pixels more on both sides.
		FillRect(BRect(left - kLabelGap, Bounds().top, left + width + kLabelGap - 1,
			Bounds().top + _LabelHeight() - 1));
		font_height height;
		GetFontHeight(&height);
		ControlLook::DrawLabel(this, fLabel.String(),
			BPoint(left, Bounds().top + std::ceil(height.ascent)), true, background);
	}
	PopState();
}


void
BBox::FrameResized(float width, float height)
{
	Invalidate();
	BView::FrameResized(width, height);
}


void
BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}


void
BBox::SetLabel(const char* label)
{
	bool hasLabel = label != nullptr;
	// Null and the empty string differ: an empty label draws no text but still counts in the
	// geometry.
	if (hasLabel == fHasLabel && (!hasLabel || fLabel == label))
		return;
	fHasLabel = hasLabel;
	fLabel = hasLabel ? label : "";
	Invalidate();
}
