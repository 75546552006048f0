// BButton: drawing, tracking the pointer, the keyboard and the default button.

#include <Button.h>

#include <ControlLook.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using namespace BPrivate;


// Turns pointer presses and keys into invocations and draws the button to match. The mouse hooks
// hand events to the inherited tracking, which reports back through PressChanged() and
// PressReleased(); the first keeps the value equal to the pressed look, the second invokes. Draw()
// reads its state from the value, the focus and the window's default button.
BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags)
{
}


BButton::~BButton()
{
}


void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// Carries out a MakeDefault(true) that came before there was a window.
	if (fDefault && Window() != nullptr)
		Window()->SetDefaultButton(this);
}


void
BButton::DetachedFromWindow()
{
	// Clears a press cut short by the removal, without a redraw, so that the button does not come
	// back looking pressed.
	SetValueNoUpdate(B_CONTROL_OFF);
	BControl::DetachedFromWindow();
}


void
BButton::SetEnabled(bool enabled)
{
	if (!enabled)
		SetValue(B_CONTROL_OFF);
	BControl::SetEnabled(enabled);
}


bool
BButton::IsDefault() const
{
	// Once attached, the window's record decides; fDefault answers just while there is no window.
	if (Window() != nullptr)
		return Window()->DefaultButton() == this;
	return fDefault;
}


void
BButton::MakeDefault(bool flag)
{
	fDefault = flag;
	BWindow* window = Window();
	if (window == nullptr)
		return;
	if (flag)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(nullptr);
}


void
BButton::Draw(BRect updateRect)
{
	BRect rect = Bounds();
	bool enabled = IsEnabled();
	bool pressed = Value() == B_CONTROL_ON;
	rgb_color background = BackgroundColor();

	SetDrawingMode(B_OP_COPY);
	SetHighColor(ControlLook::FrameColor(enabled, background));
	StrokeRect(rect);
	rect.InsetBy(1, 1);
	if (IsDefault()) {
		rgb_color ring = tint_color(ControlLook::PanelColor(), B_DARKEN_MAX_TINT);
		SetHighColor(enabled ? ring : ControlLook::Faded(ring, background));
		StrokeRect(rect);
		// The ring takes a pixel from the face on all sides, so the button's outer size stays the
		// same.
		rect.InsetBy(1, 1);
	}
	rgb_color face = ControlLook::FaceColor(enabled, pressed);
	if (pressed)
		ControlLook::DrawSunkenBevel(this, rect, face, enabled);
	else
		ControlLook::DrawRaisedBevel(this, rect, face, enabled);
	rect.InsetBy(1, 1);
	SetHighColor(face);
	FillRect(rect);

	const char* label = Label();
	if (label == nullptr)
		return;
	float width = StringWidth(label);
	// Width() + 1 is the pixel count: in 100 pixels a label of 41 starts at floor(29.5) = 29.
	float x = std::floor(Bounds().left + (Bounds().Width() + 1 - width) / 2);
	float y = ControlLook::CenteredBaseline(this, Bounds());
	// A pressed face moves its label by a pixel, as if pushed in.
	if (pressed) {
		x += 1;
		y += 1;
	}
	ControlLook::DrawLabel(this, label, BPoint(x, y), enabled, face);
	if (IsFocus() && enabled) {
		// The line follows the label but is cut to the face when the label is wider than the
		// button.
		float left = std::max(x, rect.left);
		float right = std::min(x + std::ceil(width) - 1, rect.right);
		ControlLook::DrawFocusLine(this, left, right, std::min(y + 2, rect.bottom));
	}
}


void
BButton::MouseDown(BPoint where)
{
	if (!TrackPressDown(where))
		BControl::MouseDown(where);
}


void
BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!TrackPressMoved(where))
		BControl::MouseMoved(where, transit, dragMessage);
}


void
BButton::MouseUp(BPoint where)
{
	if (!TrackPressUp(where))
		BControl::MouseUp(where);
}


void
BButton::PressChanged()
{
	SetValue(IsPressedInside() ? B_CONTROL_ON : B_CONTROL_OFF);
}


void
BButton::PressReleased()
{
	Invoke();
}


void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	// A focused button takes Return itself, even when another button is the default one.
	if (numBytes == 1 && IsEnabled() && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}


void
BButton::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	const char* label = Label();
	float labelWidth = label != nullptr ? std::ceil(StringWidth(label)) : 0;
	// Sizes are right minus left, hence the 1 taken off: a label of 50 gives 73, one of 20 gets
	// the minimum and gives 59.
	if (width != nullptr)
		*width = std::max(labelWidth + 24, 60.0f) - 1;
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent) + std::ceil(fontHeight.descent) + 10 - 1;
}
