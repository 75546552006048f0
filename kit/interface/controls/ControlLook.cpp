// The kit's control look: bevels, frames, labels and the focus mark.

#include <ControlLook.h>

#include <View.h>

#include <cmath>

namespace BPrivate {

namespace {

// Discards any alpha that came in with a system or computed colour, so that it cannot affect later
// drawing.
rgb_color
Opaque(rgb_color color)
{
	color.alpha = 255;
	return color;
}

}


rgb_color
ControlLook::Faded(rgb_color c, rgb_color background)
{
	// A weight of 128 out of 255 is about half: 96 faded towards 216 gives about 156.
	return Opaque(mix_color(c, background, 128));
}


rgb_color
ControlLook::FrameColor(bool enabled, rgb_color background)
{
	// The frame colour comes from the panel whatever the background is; the background counts only
	// in the disabled case.
	rgb_color frame = tint_color(PanelColor(), B_DARKEN_4_TINT);
	return enabled ? frame : Faded(frame, background);
}


rgb_color
ControlLook::FaceColor(bool enabled, bool pressed)
{
	// Pressed is tested first, so it wins over disabled.
	if (pressed)
		return tint_color(PanelColor(), B_DARKEN_1_TINT);
	rgb_color face = ui_color(B_CONTROL_BACKGROUND_COLOR);
	return enabled ? face : Faded(face, PanelColor());
}


rgb_color
ControlLook::LabelColor(bool enabled, rgb_color background)
{
	if (enabled)
		return ui_color(B_CONTROL_TEXT_COLOR);
	return Opaque(tint_color(background, B_DISABLED_LABEL_TINT));
}


static void
DrawBevel(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	view->SetDrawingMode(B_OP_COPY);
	// The count given here must cover the AddLine calls below.
	view->BeginLineArray(4);
	// The lines share no pixel: the top-left colour owns three corners and the other colour the
	// bottom right one. For a rectangle from (0, 0) to (9, 9) they cover 10 + 9 + 9 + 8 = 36
	// pixels, the whole ring once.
	view->AddLine(BPoint(rect.left, rect.bottom), BPoint(rect.left, rect.top), topLeft);
	view->AddLine(BPoint(rect.left + 1, rect.top), BPoint(rect.right, rect.top), topLeft);
	view->AddLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom),
		bottomRight);
	view->AddLine(BPoint(rect.left + 1, rect.bottom), BPoint(rect.right - 1, rect.bottom),
		bottomRight);
	view->EndLineArray();
}


void
ControlLook::DrawRaisedBevel(BView* view, BRect rect, rgb_color base, bool enabled)
{
	rgb_color light = ui_color(B_SHINE_COLOR);
	rgb_color dark = Opaque(tint_color(base, B_DARKEN_2_TINT));
	if (!enabled) {
		light = Faded(light, base);
		dark = Faded(dark, base);
	}
	DrawBevel(view, rect, light, dark);
}


void
ControlLook::DrawSunkenBevel(BView* view, BRect rect, rgb_color base, bool enabled)
{
	rgb_color light = ui_color(B_SHINE_COLOR);
	rgb_color dark = Opaque(tint_color(base, B_DARKEN_2_TINT));
	if (!enabled) {
		light = Faded(light, base);
		dark = Faded(dark, base);
	}
	// The same two colours as in the raised bevel, passed in the opposite order.
	DrawBevel(view, rect, dark, light);
}


void
ControlLook::DrawFocusLine(BView* view, float left, float right, float y)
{
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(FocusColor());
	view->StrokeLine(BPoint(left, y), BPoint(right, y));
}


void
ControlLook::DrawFocusFrame(BView* view, BRect rect)
{
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(FocusColor());
	view->StrokeRect(rect);
}


float
ControlLook::CenteredBaseline(const BView* view, BRect rect)
{
	font_height height;
	view->GetFontHeight(&height);
	float textHeight = std::ceil(height.ascent) + std::ceil(height.descent);
	// Height() is one less than the number of pixel rows, hence the + 1. With rows 10 to 29,
	// ascent 11.2 and descent 2.6, the text takes 12 + 3 = 15 of 20 rows, and the baseline is
	// floor(10 + 2.5) + 12 = 24. Text taller than the rectangle makes the space negative and
	// sticks out on both sides.
	float space = rect.Height() + 1 - textHeight;
	return std::floor(rect.top + space / 2) + std::ceil(height.ascent);
}


void
ControlLook::DrawLabel(BView* view, const char* text, BPoint baseline, bool enabled,
	rgb_color background)
{
	// With nothing to draw, the view's drawing mode and high colour stay as they were.
	if (text == nullptr || text[0] == '\0')
		return;
	view->SetDrawingMode(B_OP_OVER);
	view->SetHighColor(LabelColor(enabled, background));
	view->DrawString(text, baseline);
}

}
