// BCheckBox: the box, its mark, the label and the click that toggles it.

#include <CheckBox.h>

#include <ControlLook.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;

namespace {

// Draws a box with a tick and a label, and toggles when a press is let go inside. The mouse hooks
// feed the inherited tracking; while it runs, just the box's shade changes, and the value changes
// on release. BoxFrame() is the one source of the box's place for drawing and redrawing.
const float kBoxSize = 12;
const float kLabelGap = 6;

}


BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags)
{
}


BCheckBox::~BCheckBox()
{
}


BRect
BCheckBox::BoxFrame() const
{
	BRect bounds = Bounds();
	// In a view 18 pixels high the box starts at (18 - 12) / 2 = 3 and ends at 14; rounding down
	// keeps it on whole pixels.
	float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
	return BRect(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
}


void
BCheckBox::Draw(BRect updateRect)
{
	bool enabled = IsEnabled();
	rgb_color background = BackgroundColor();
	BRect box = BoxFrame();

	ControlLook::DrawSunkenBevel(this, box, background, enabled);
	BRect inner = box.InsetByCopy(1, 1);
	SetHighColor(ControlLook::FrameColor(enabled, background));
	StrokeRect(inner);
	// Bevel and frame take a pixel each per side, leaving an 8 x 8 face, within which the tick's
	// offsets of 3 to 8 stay.
	inner.InsetBy(1, 1);
	bool pressed = IsPressedInside();
	SetHighColor(ControlLook::FaceColor(enabled, pressed));
	FillRect(inner);

	if (Value() != B_CONTROL_OFF) {
		rgb_color mark = ui_color(B_CONTROL_MARK_COLOR);
		if (!enabled)
			mark = tint_color(mark, B_DISABLED_MARK_TINT);
		mark.alpha = 255;
		SetHighColor(mark);
		// A tick, two pixels thick, inside the face.
		for (float dy = 0; dy < 2; dy++) {
			StrokeLine(BPoint(box.left + 3, box.top + 5 + dy),
				BPoint(box.left + 5, box.top + 7 + dy));
			StrokeLine(BPoint(box.left + 5, box.top + 7 + dy),
				BPoint(box.left + 8, box.top + 3 + dy));
		}
	}

	const char* label = Label();
	if (label == nullptr)
		return;
	float x = box.right + kLabelGap;
	float y = ControlLook::CenteredBaseline(this, Bounds());
	ControlLook::DrawLabel(this, label, BPoint(x, y), enabled, background);
	if (IsFocus() && enabled) {
		// A label wider than the view must not pull the focus line past its edge.
		float right = std::min(x + std::ceil(StringWidth(label)) - 1, Bounds().right);
		ControlLook::DrawFocusLine(this, x, right, std::min(y + 2, Bounds().bottom));
	}
}


void
BCheckBox::MouseDown(BPoint where)
{
	if (!TrackPressDown(where))
		BControl::MouseDown(where);
}


void
BCheckBox::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!TrackPressMoved(where))
		BControl::MouseMoved(where, transit, dragMessage);
}


void
BCheckBox::MouseUp(BPoint where)
{
	if (!TrackPressUp(where))
		BControl::MouseUp(where);
}


void
BCheckBox::PressChanged()
{
	// The pressed look shows in the box alone, so the label needs no redraw.
	Invalidate(BoxFrame());
}


void
BCheckBox::PressReleased()
{
	_ToggleAndInvoke();
}


void
BCheckBox::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	const char* label = Label();
	float labelWidth = label != nullptr ? std::ceil(StringWidth(label)) : 0;
	float textHeight = std::ceil(fontHeight.ascent) + std::ceil(fontHeight.descent);
	// One pixel at the left, box, gap, label and two spare: a label of 40 makes 61 pixels,
	// returned as 60 because sizes are right minus left.
	if (width != nullptr)
		*width = 1 + kBoxSize + kLabelGap + labelWidth + 2 - 1;
	if (height != nullptr)
		*height = std::max(textHeight, kBoxSize) + 2 - 1;
}
