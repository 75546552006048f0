// BSlider: drawing the bar, the fill, the hash marks, the thumb and the texts.

#include <Slider.h>

#include <ControlLook.h>

#include <cmath>

using namespace BPrivate;

namespace {

// Hash marks are 4 pixels long, one pixel away from the bar.
const float kMarkNear = 2;
// With the bar's first row at 20, the marks above it cover rows 15 to 18 and row 19 stays free.
const float kMarkFar = 5;


// Bar and fill colours come from the caller with whatever alpha they carry; the drawing here
// treats them as solid.
rgb_color
Opaque(rgb_color color)
{
	color.alpha = 255;
	return color;
}

}


// The steps change colours and the drawing mode without restoring them, so the state is saved
// around all of them. The whole slider is drawn, whatever updateRect covers.
void
BSlider::Draw(BRect updateRect)
{
	PushState();
	DrawSlider();
	PopState();
}


// Later steps paint over earlier ones: the thumb has to cover the bar and the end of the fill, and
// the focus mark has to replace the outline the thumb has just drawn.
void
BSlider::DrawSlider()
{
	DrawBar();
	DrawHashMarks();
	DrawThumb();
	DrawFocusMark();
	DrawText();
}


void
BSlider::DrawBar()
{
	Layout layout = _Layout();
	bool enabled = IsEnabled();
	rgb_color background = BackgroundColor();
	BRect bar = _Rect(layout.along0, layout.across0, layout.along1, layout.across1);
	ControlLook::DrawSunkenBevel(this, bar, background, enabled);
	// The bevel takes the outermost pixel on each side. A bar too thin to have an inside shows the
	// bevel alone, without colour or fill.
	bar.InsetBy(1, 1);
	if (!bar.IsValid())
		return;
	rgb_color barColor = Opaque(fBarColor);
	SetHighColor(enabled ? barColor : ControlLook::Faded(barColor, background));
	FillRect(bar);
	if (!fUseFillColor)
		return;
	float at = _AlongForValue(Value(), layout);
	// The fill starts at the minimum's end, which is the bottom in a vertical slider because y
	// grows downwards. It stops at the thumb's centre, kept inside the bevel by the min and max
	// below.
	float start = fOrientation == B_HORIZONTAL ? bar.left : bar.bottom;
	rgb_color fill = Opaque(fFillColor);
	SetHighColor(enabled ? fill : ControlLook::Faded(fill, background));
	if (fOrientation == B_HORIZONTAL)
		FillRect(BRect(start, bar.top, std::min(at, bar.right), bar.bottom));
	else
		FillRect(BRect(bar.left, std::max(at, bar.top), bar.right, start));
}


void
BSlider::DrawHashMarks()
{
	if (fHashMarkCount <= 0 || fHashMarks == B_HASH_MARKS_NONE)
		return;
	Layout layout = _Layout();
	rgb_color background = BackgroundColor();
	rgb_color dark = Opaque(tint_color(background, B_DARKEN_2_TINT));
	rgb_color light = ui_color(B_SHINE_COLOR);
	if (!IsEnabled()) {
		dark = ControlLook::Faded(dark, background);
		light = ControlLook::Faded(light, background);
	}
	SetDrawingMode(B_OP_COPY);
	// The array needs its upper bound in advance: a dark and a light line on each of two sides, so
	// 5 marks reserve 20 lines even if one side is used.
	BeginLineArray(fHashMarkCount * 4);
	for (int32 i = 0; i < fHashMarkCount; i++) {
		// A single mark goes to the middle, which also avoids dividing by zero. Five marks over a
		// travel from 6 to 106 fall on 6, 31, 56, 81 and 106; a travel that runs upwards just
		// gives a negative difference.
		float fraction = fHashMarkCount == 1 ? 0.5f : float(i) / float(fHashMarkCount - 1);
		float at = std::floor(layout.travelMin
			+ fraction * (layout.travelMax - layout.travelMin) + 0.5f);
		// Top and left share one bit, bottom and right the other, so the two tests serve both
		// orientations and _Point turns the lines.
		if ((fHashMarks & B_HASH_MARKS_TOP) != 0) {
			float c0 = layout.across0 - kMarkFar;
			AddLine(_Point(at, c0), _Point(at, layout.across0 - kMarkNear), dark);
			AddLine(_Point(at + 1, c0), _Point(at + 1, layout.across0 - kMarkNear), light);
		}
		if ((fHashMarks & B_HASH_MARKS_BOTTOM) != 0) {
			float c1 = layout.across1 + kMarkFar;
			AddLine(_Point(at, layout.across1 + kMarkNear), _Point(at, c1), dark);
			AddLine(_Point(at + 1, layout.across1 + kMarkNear), _Point(at + 1, c1), light);
		}
	}
	EndLineArray();
}


void
BSlider::_DrawThumbShape(rgb_color outline)
{
	Layout layout = _Layout();
	bool enabled = IsEnabled();
	rgb_color background = BackgroundColor();
	rgb_color face = ControlLook::FaceColor(enabled, IsTracking());
	float at = _AlongForValue(Value(), layout);
	SetDrawingMode(B_OP_COPY);

	if (fStyle == B_BLOCK_THUMB) {
		BRect thumb = ThumbFrame();
		SetHighColor(outline);
		StrokeRect(thumb);
		// Working inwards, the outline, the bevel and the face each start one pixel further in.
		thumb.InsetBy(1, 1);
		ControlLook::DrawRaisedBevel(this, thumb, face, enabled);
		thumb.InsetBy(1, 1);
		SetHighColor(face);
		FillRect(thumb);
		// A groove across the middle of the block, where the value is.
		rgb_color dark = Opaque(tint_color(face, B_DARKEN_2_TINT));
		SetHighColor(enabled ? dark : ControlLook::Faded(dark, background));
		// The block stands 4 pixels over the bar, two of them outline and bevel, so a groove
		// reaching 2 pixels past the bar spans exactly the face.
		StrokeLine(_Point(at, layout.across0 - 2), _Point(at, layout.across1 + 2));
		return;
	}

	// The tip lies halfway into the bar and the base 6 pixels beyond it. DrawFocusMark repeats
	// these three points, so they have to change together.
	BPoint tip = _Point(at, layout.across0 + std::floor(fBarThickness / 2));
	BPoint left = _Point(at - 6, layout.across1 + 6);
	BPoint right = _Point(at + 6, layout.across1 + 6);
	SetHighColor(face);
	FillTriangle(tip, left, right);
	SetHighColor(outline);
	StrokeTriangle(tip, left, right);
	// The lit edge.
	SetHighColor(enabled ? ui_color(B_SHINE_COLOR) : face);
	// Runs just inside one side, from 2 pixels past the tip to one short of the base. A disabled
	// slider draws it in the face colour, where it disappears.
	StrokeLine(_Point(at, layout.across0 + std::floor(fBarThickness / 2) + 2),
		_Point(at - 4, layout.across1 + 5));
}


void
BSlider::DrawThumb()
{
	_DrawThumbShape(ControlLook::FrameColor(IsEnabled(), BackgroundColor()));
}


void
BSlider::DrawFocusMark()
{
	if (!IsFocus() || !IsEnabled())
		return;
	Layout layout = _Layout();
	float at = _AlongForValue(Value(), layout);
	SetDrawingMode(B_OP_COPY);
	SetHighColor(ControlLook::FocusColor());
	if (fStyle == B_BLOCK_THUMB) {
		StrokeRect(ThumbFrame());
		return;
	}
	StrokeTriangle(_Point(at, layout.across0 + std::floor(fBarThickness / 2)),
		_Point(at - 6, layout.across1 + 6), _Point(at + 6, layout.across1 + 6));
}


void
BSlider::DrawText()
{
	Layout layout = _Layout();
	BRect bounds = Bounds();
	bool enabled = IsEnabled();
	rgb_color background = BackgroundColor();

	if (layout.textRow) {
		float baseline = layout.textTop + layout.ascent;
		ControlLook::DrawLabel(this, Label(), BPoint(bounds.left, baseline), enabled,
			background);
		const char* text = UpdateText();
		if (text != nullptr && text[0] != '\0') {
			// The right edge is a pixel that belongs to the view, hence the 1: with right at 199,
			// a text 40.5 wide starts at 159.
			float x = std::floor(bounds.right + 1 - StringWidth(text));
			ControlLook::DrawLabel(this, text, BPoint(x, baseline), enabled, background);
		}
	}
	if (!layout.limitRow)
		return;
	const char* minLabel = MinLimitLabel();
	const char* maxLabel = MaxLimitLabel();
	if (fOrientation == B_HORIZONTAL) {
		float baseline = layout.limitTop + layout.ascent;
		ControlLook::DrawLabel(this, minLabel, BPoint(bounds.left, baseline), enabled,
			background);
		if (maxLabel != nullptr) {
			float x = std::floor(bounds.right + 1 - StringWidth(maxLabel));
			ControlLook::DrawLabel(this, maxLabel, BPoint(x, baseline), enabled, background);
		}
		return;
	}
	// Vertical sliders centre both limit labels on the view's middle line, each in its own row and
	// drawn only if set.
	float middle = bounds.left + (bounds.Width() + 1) / 2;
	if (maxLabel != nullptr) {
		float x = std::floor(middle - StringWidth(maxLabel) / 2);
		ControlLook::DrawLabel(this, maxLabel, BPoint(x, layout.limitTop + layout.ascent),
			enabled, background);
	}
	if (minLabel != nullptr) {
		float x = std::floor(middle - StringWidth(minLabel) / 2);
		ControlLook::DrawLabel(this, minLabel, BPoint(x, layout.minLabelTop + layout.ascent),
			enabled, background);
	}
}
