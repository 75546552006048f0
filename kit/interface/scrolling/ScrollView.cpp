/*
 * Wraps a target view in a border and optional scroll bars. The constructor computes the outer
 * frame from the target's old position, then adopts the target and places the bars against its new
 * frame. Afterwards fBorder and fHighlighted decide what Draw paints, and the setters that change
 * them call _InvalidateFrame to have the border redrawn. Wheel messages that arrive here are
 * handed to the target's scrolling first.
 */
#include <ScrollView.h>

#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Message.h>

using namespace BPrivate;


namespace {

// Runs before the base class is constructed, so it reads the target's frame while that is still in
// its old parent's coordinates. A null target counts as a single pixel at the origin.
BRect
OuterFrame(BView* target, bool horizontal, bool vertical, border_style border)
{
	BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	float size = BScrollView::_BorderSize(border);
	frame.InsetBy(-size, -size);
	return frame;
}

}


BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	:
	BView(OuterFrame(target, horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fBorder(border)
{
	SetViewColor(ControlLook::PanelColor());
	float size = _BorderSize(border);
	BRect inner(size, size, size, size);
	if (target != nullptr) {
		// The target has to leave its old parent before AddChild can take it.
		if (target->_Parent() != nullptr)
			target->RemoveSelf();
		target->MoveTo(size, size);
		AddChild(target);
		// Read after MoveTo, so the bars are laid out in the scroll view's own coordinates.
		inner = target->Frame();
	}
	if (vertical) {
		// BRect edges are inclusive, hence the + 1: with inner.right at 587 and a bar width of 14,
		// the bar covers columns 588 to 601.
		fVertical = new BScrollBar(BRect(inner.right + 1, inner.top,
			inner.right + B_V_SCROLL_BAR_WIDTH, inner.bottom), "_VSB_", target, 0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(BRect(inner.left, inner.bottom + 1, inner.right,
			inner.bottom + B_H_SCROLL_BAR_HEIGHT), "_HSB_", target, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
}


BScrollView::~BScrollView()
{
}


float
BScrollView::_BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		default:
			return 0;
	}
}


BScrollBar*
BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontal : fVertical;
}


void
BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	float delta = _BorderSize(border) - _BorderSize(fBorder);
	// Must come before fBorder changes, because the strips are measured with the current style;
	// the call at the end covers the new ones.
	_InvalidateFrame();
	fBorder = border;
	if (fTarget != nullptr) {
		// From fancy to plain, delta is 1 - 2 = -1: the target moves up and left by 1 and grows by
		// 2, so each of its edges moves out by one pixel. The bars keep their thickness and only
		// shift and lengthen.
		fTarget->MoveBy(delta, delta);
		fTarget->ResizeBy(-2 * delta, -2 * delta);
	}
	if (fVertical != nullptr) {
		fVertical->MoveBy(-delta, delta);
		fVertical->ResizeBy(0, -2 * delta);
	}
	if (fHorizontal != nullptr) {
		fHorizontal->MoveBy(delta, -delta);
		fHorizontal->ResizeBy(-2 * delta, 0);
	}
	_InvalidateFrame();
}


status_t
BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (fBorder == B_NO_BORDER)
		return B_ERROR;
	if (highlighted != fHighlighted) {
		fHighlighted = highlighted;
		_InvalidateFrame();
	}
	return B_OK;
}


void
BScrollView::Draw(BRect updateRect)
{
	if (fBorder == B_NO_BORDER)
		return;
	rgb_color panel = ControlLook::PanelColor();
	rgb_color line = fHighlighted ? ControlLook::FocusColor()
		: ControlLook::FrameColor(true, panel);
	BRect frame = Bounds();
	SetDrawingMode(B_OP_COPY);
	SetPenSize(1);
	if (fBorder == B_PLAIN_BORDER) {
		SetHighColor(line);
		StrokeRect(frame);
		return;
	}
	// Sunken into the panel, with the frame line inside that carries the focus.
	ControlLook::DrawSunkenBevel(this, frame, panel, true);
	SetHighColor(line);
	StrokeRect(frame.InsetByCopy(1, 1));
}


void
BScrollView::FrameResized(float newWidth, float newHeight)
{
	_InvalidateFrame();
}


void
BScrollView::MessageReceived(BMessage* message)
{
	// A wheel message that _ScrollByWheel does not take still goes on to BView.
	if (message->what == B_MOUSE_WHEEL_CHANGED && fTarget != nullptr
		&& BScrollBar::_ScrollByWheel(fTarget, message))
		return;
	BView::MessageReceived(message);
}


// The border on every side, and the corner square between the bars.
void
BScrollView::_InvalidateFrame()
{
	BRect bounds = Bounds();
	float size = _BorderSize(fBorder);
	if (size > 0) {
		// The - 1 and + 1 keep each strip exactly size pixels thick: a size of 2 covers rows 0 and
		// 1 at the top.
		Invalidate(BRect(bounds.left, bounds.top, bounds.right, bounds.top + size - 1));
		Invalidate(BRect(bounds.left, bounds.bottom - size + 1, bounds.right, bounds.bottom));
		Invalidate(BRect(bounds.left, bounds.top, bounds.left + size - 1, bounds.bottom));
		Invalidate(BRect(bounds.right - size + 1, bounds.top, bounds.right, bounds.bottom));
	}
	if (fHorizontal != nullptr && fVertical != nullptr) {
		// The corner takes its columns from the vertical bar and its rows from the horizontal one,
		// so it exists only with both.
		BRect vertical = fVertical->Frame();
		BRect horizontal = fHorizontal->Frame();
		Invalidate(BRect(vertical.left, horizontal.top, vertical.right, horizontal.bottom));
	}
}
