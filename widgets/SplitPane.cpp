/*
 * Derives the layout of two panes and the bar between them from a few fields: bar position,
 * thickness, inset, alignment and minimum sizes. Mouse events, setters and state messages change
 * these fields; Update then clamps the bar position and places the panes, and Invalidate has Draw
 * paint the bar from the same fields. Until attachment the geometry setters only store and
 * invalidate, and the first Update, run by AttachedToWindow, picks up whatever they left.
 */
#include "SplitPane.h"

#include <AppDefs.h>
#include <Keys.h>
#include <Window.h>

#include <cmath>

namespace {

const rgb_color kBarShadow = { 145, 145, 145, 255 };
const rgb_color kBarHighlight = { 255, 255, 255, 255 };
const rgb_color kBarDarkEdge = { 96, 96, 96, 255 };

// Takes the window lock for a scope when there is a window; nests with the caller's.
class OptionalWindowLock {
public:
	explicit OptionalWindowLock(BWindow* window)
		: fWindow(window), fLocked(window != nullptr && window->Lock()) {}
	~OptionalWindowLock()
	{
		if (fLocked)
			fWindow->Unlock();
	}
	// False only when there is a window and it could not be locked.
	bool Usable() const { return fWindow == nullptr || fLocked; }

private:
	BWindow* fWindow;
	bool fLocked;
};

}	// namespace


SplitPane::SplitPane(BRect frame, BView* one, BView* two, uint32 resizingMode)
	:
	BView(frame, "", resizingMode, B_WILL_DRAW | B_FRAME_EVENTS),
	viewOne(one),
	viewTwo(two),
	barPosition(int32(truncf(Bounds().Width())) / 2)
{
	// Transparent means no background is erased behind the view; AttachedToWindow replaces it when
	// there is a parent.
	SetViewColor(B_TRANSPARENT_32_BIT);
	if (viewOne != nullptr)
		AddChild(viewOne);
	if (viewTwo != nullptr)
		AddChild(viewTwo);
}


// Panes that are still children are deleted by BView's destructor; a pane taken out earlier is
// not.
SplitPane::~SplitPane()
{
}


void
SplitPane::AttachedToWindow()
{
	// A container at the top of a window has no parent view to take the colour from.
	if (Parent() != nullptr)
		SetViewColor(Parent()->ViewColor());
	// From here on the setters lay out at once.
	attached = true;
	Update();
}


void
SplitPane::FrameResized(float width, float height)
{
	// Layout comes first because a smaller frame can push the bar back, and Draw must see the new
	// position.
	Update();
	Invalidate();
}


float
SplitPane::_Extent() const
{
	BRect bounds = Bounds();
	return alignment == B_VERTICAL ? bounds.Width() : bounds.Height();
}


void
SplitPane::Update()
{
	// Without a window the layout still runs; if a window exists but cannot be locked, nothing is
	// changed.
	OptionalWindowLock lock(Window());
	if (!lock.Usable())
		return;

	bool vertical = alignment == B_VERTICAL;
	if (viewOne != nullptr)
		viewOne->SetResizingMode(vertical ? B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM
			: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	if (viewTwo != nullptr)
		viewTwo->SetResizingMode(B_FOLLOW_ALL_SIDES);

	float extent = _Extent();
	// With extent 300, thickness 10 and minSizeTwo 50 the limit is 240, so a position of 260
	// becomes 240. The lower bound is tested second, which is why minSizeOne wins a conflict.
	if (!barLocked && barPosition > extent - barThickness - minSizeTwo)
		barPosition = int32(truncf(extent)) - barThickness - minSizeTwo;
	if (!barLocked && barPosition < minSizeOne)
		barPosition = minSizeOne;

	BRect bounds = Bounds();
	float width = bounds.Width();
	float height = bounds.Height();
	float p = barPosition;
	float t = barThickness;
	float i = viewInset;
	// BRect sizes are right minus left, so the inset is subtracted from sizes as well as added to
	// origins. For W 300, H 200, p 150, t 10, i 3, pane one spans x 3 to 150 and pane two starts
	// at 160 with width 137, ending at 297.
	if (vertical) {
		if (viewOne != nullptr) {
			viewOne->MoveTo(i, i);
			viewOne->ResizeTo(p - i, height - 2 * i);
		}
		if (viewTwo != nullptr) {
			viewTwo->MoveTo(p + t, i);
			viewTwo->ResizeTo(width - t - p - i, height - 2 * i);
		}
	} else {
		if (viewOne != nullptr) {
			viewOne->MoveTo(i, i);
			viewOne->ResizeTo(width - 2 * i, p - 2 * i);
		}
		if (viewTwo != nullptr) {
			viewTwo->MoveTo(i, p + t);
			viewTwo->ResizeTo(width - 2 * i, height - p - i - t);
		}
	}
}


rgb_color
SplitPane::_FaceColor() const
{
	return Parent() != nullptr ? Parent()->ViewColor() : ViewColor();
}


void
SplitPane::Draw(BRect updateRect)
{
	// Five fills across the bar, later ones over earlier ones: with the default thickness a
	// grey and a white line, the face, a grey and a dark line.
	struct Stripe {
		rgb_color color;
		float first;
		float last;
	};
	float p = barPosition;
	float t = barThickness;
	// The order matters because neighbours overlap. With p 150 and t 10 the white fill covers 151
	// to 152, the face then takes 152 to 158, and the second grey line takes 158 back, leaving 159
	// for the dark edge.
	const Stripe stripes[] = {
		{ kBarShadow, p, p },
		{ kBarHighlight, p + 1, p + 2 },
		{ _FaceColor(), p + 2, p + t - 2 },
		{ kBarShadow, p + t - 2, p + t - 2 },
		{ kBarDarkEdge, p + t - 1, p + t - 1 },
	};

	BRect bounds = Bounds();
	float i = viewInset;
	for (const Stripe& stripe : stripes) {
		SetHighColor(stripe.color);
		if (alignment == B_VERTICAL) {
			FillRect(BRect(stripe.first, bounds.top + i + 1, stripe.last,
				bounds.bottom - i - 1));
		} else {
			FillRect(BRect(bounds.left + i + 1, stripe.first, bounds.right - i - 1,
				stripe.last));
		}
	}
}


void
SplitPane::MouseDown(BPoint where)
{
	OptionalWindowLock lock(Window());
	if (Window() == nullptr || !lock.Usable())
		return;
	// The buttons come from the window's current message, so a call made outside the handling of a
	// mouse press does nothing.
	BMessage* message = Window()->CurrentMessage();
	if (message == nullptr || message->what != B_MOUSE_DOWN)
		return;
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);

	if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0 && !alignmentLocked) {
		if (alignment == B_HORIZONTAL)
			alignment = B_VERTICAL;
		else if (alignment == B_VERTICAL)
			alignment = B_HORIZONTAL;
		// The position is kept across a flip and clamped to the new extent: 250 in a 400 by 200
		// container becomes 190 with thickness 10 and no minimum sizes.
		Update();
		Invalidate();
	}

	if ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0 && !dragging) {
		if (!barLocked) {
			dragging = true;
			lastPoint = where;
		}
		// Keeps moves and the release coming here when the pointer leaves the view; otherwise a
		// release elsewhere would leave dragging set.
		SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	}
}


void
SplitPane::MouseUp(BPoint where)
{
	dragging = false;
}


void
SplitPane::MouseMoved(BPoint where, uint32 transit, const BMessage* dragged)
{
	if (dragged != nullptr)
		dragged->PrintToStream();
	if (!dragging)
		return;

	if (alignment == B_VERTICAL)
		barPosition += int32(truncf(where.x - lastPoint.x));
	else if (alignment == B_HORIZONTAL)
		barPosition += int32(truncf(where.y - lastPoint.y));
	// Each move is measured from the previous event, so this must advance every time or the same
	// distance would be added again.
	lastPoint = where;

	if (barPosition < minSizeOne)
		barPosition = minSizeOne;
	float limit = _Extent() - barThickness - minSizeTwo;
	// With a limit of 240, a position of 260 becomes 241 here, and the clamp in Update brings it
	// to 240.
	if (barPosition > limit)
		barPosition = int32(truncf(limit + 1));

	Update();
	Invalidate();
}


void
SplitPane::MessageReceived(BMessage* message)
{
	if (message->what == SPLIT_PANE_STATE)
		SetState(message);
	else
		BView::MessageReceived(message);
}


BMessage*
SplitPane::GetState() const
{
	// The field names must match those read by SetState, so that a saved state can be restored.
	BMessage* state = new BMessage(SPLIT_PANE_STATE);
	state->AddBool("onedetachable", viewOneDetachable);
	state->AddBool("twodetachable", viewTwoDetachable);
	state->AddInt32("align", int32(alignment));
	state->AddInt32("pos", barPosition);
	state->AddInt32("thick", barThickness);
	state->AddInt32("jump", jump);
	state->AddInt32("pad", viewInset);
	state->AddInt32("minsizeone", minSizeOne);
	state->AddInt32("minsizetwo", minSizeTwo);
	state->AddBool("poslock", barLocked);
	state->AddBool("alignlock", alignmentLocked);
	return state;
}


void
SplitPane::SetState(BMessage* state)
{
	if (state == nullptr)
		return;

	// Flags the message lacks become false.
	auto flag = [state](const char* name) {
		bool value = false;
		state->FindBool(name, &value);
		return value;
	};
	viewOneDetachable = flag("onedetachable");
	viewTwoDetachable = flag("twodetachable");
	barLocked = flag("poslock");
	alignmentLocked = flag("alignlock");

	// Numbers the message lacks stay as they are.
	int32 align;
	if (state->FindInt32("align", &align) == B_OK)
		alignment = uint32(align);
	state->FindInt32("pos", &barPosition);
	state->FindInt32("thick", &barThickness);
	state->FindInt32("jump", &jump);
	state->FindInt32("pad", &viewInset);
	state->FindInt32("minsizeone", &minSizeOne);
	state->FindInt32("minsizetwo", &minSizeTwo);

	// Runs after all fields are read, so the position is clamped against the new thickness and
	// minimum sizes.
	if (attached)
		Update();
	Invalidate();
}


void
SplitPane::AddChildOne(BView* view)
{
	// The old pane goes first, so passing the current pane again is fine; any other view must not
	// have a parent yet. Null leaves the slot empty.
	if (viewOne != nullptr)
		RemoveChild(viewOne);
	viewOne = view;
	if (viewOne != nullptr)
		AddChild(viewOne);
}


void
SplitPane::AddChildTwo(BView* view)
{
	if (viewTwo != nullptr)
		RemoveChild(viewTwo);
	viewTwo = view;
	if (viewTwo != nullptr)
		AddChild(viewTwo);
}


void
SplitPane::SetAlignment(uint32 value)
{
	// Expects B_VERTICAL or B_HORIZONTAL: other values lay out as horizontal, but drags and
	// secondary presses do not act on them.
	alignment = value;
	if (attached)
		Update();
	Invalidate();
}


void
SplitPane::SetBarPosition(int32 position)
{
	// Stored unchecked; the range is applied by Update, so before attachment the getter returns
	// the raw value.
	barPosition = position;
	if (attached)
		Update();
	Invalidate();
}


void
SplitPane::SetBarThickness(int32 thickness)
{
	// The bar grows towards pane two: at p 150, going from 10 to 20 moves that pane's start from
	// 160 to 170.
	barThickness = thickness;
	if (attached)
		Update();
	Invalidate();
}


void
SplitPane::SetViewInsetBy(int32 inset)
{
	// The bar stays at its position, but its ends shorten too, since Draw uses the inset.
	viewInset = inset;
	if (attached)
		Update();
	Invalidate();
}


void
SplitPane::SetJump(int32 value)
{
	// Draw does not use the jump, so no repaint is requested.
	jump = value;
	if (attached)
		Update();
}
