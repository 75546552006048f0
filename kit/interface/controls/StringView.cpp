// BStringView: a line of text, aligned in its bounds.

#include <StringView.h>

#include <ControlLook.h>

#include <cmath>

using namespace BPrivate;


// Null and an empty text both draw nothing, but fHasText keeps them apart so that Text() can
// return null for the first.
BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != nullptr ? text : ""),
	fHasText(text != nullptr)
{
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
}


BStringView::~BStringView()
{
}


void
BStringView::AttachedToWindow()
{
	// Replaces any view colour set before attaching. The parent's colour is read once here, so
	// later changes to it are not followed.
	rgb_color color = Parent() != nullptr ? Parent()->ViewColor() : ControlLook::PanelColor();
	SetViewColor(color);
	if (color != B_TRANSPARENT_COLOR)
		SetLowColor(color);
	BView::AttachedToWindow();
}


void
BStringView::Draw(BRect updateRect)
{
	if (!fHasText || fText.Length() == 0)
		return;
	BRect bounds = Bounds();
	float width = StringWidth(fText.String());
	float x = bounds.left;
	if (fAlign == B_ALIGN_RIGHT)
		x = bounds.right + 1 - width;
	else if (fAlign == B_ALIGN_CENTER)
		x = bounds.left + (bounds.Width() + 1 - width) / 2;
	// In bounds from 0 to 99, a text 30.5 wide starts at 69 when right aligned and at 34 when
	// centred. A text wider than the view gets a negative start and loses its beginning.
	x = std::floor(x);
	float y = ControlLook::CenteredBaseline(this, bounds);
	PushState();
	SetDrawingMode(B_OP_OVER);
	DrawString(fText.String(), BPoint(x, y));
	PopState();
}


void
BStringView::SetText(const char* text)
{
	bool hasText = text != nullptr;
	// The texts are compared only when both exist, so null never reaches the comparison. Going
	// from null to an empty text still counts as a change.
	if (hasText == fHasText && (!hasText || fText == text))
		return;
	fHasText = hasText;
	fText = hasText ? text : "";
	Invalidate();
}


void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	// A view's size is one less than its pixel count: a text 30.5 wide gives 30, and no text gives
	// -1.
	if (width != nullptr)
		*width = (fHasText ? std::ceil(StringWidth(fText.String())) : 0) - 1;
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent) + std::ceil(fontHeight.descent) - 1;
}


void
BStringView::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}
