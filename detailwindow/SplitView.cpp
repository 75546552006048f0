#include "SplitView.h"

#include <Window.h>

#include <algorithm>
#include <cmath>

namespace {

const int32 kMinInfoPanel = 160;
const int32 kMinGrid = 300;
// The info panel is at most the view's height less this.
const int32 kHeightMargin = 74;
// A locked split's minimum window height is the bar position plus this (74 + 37).
const int32 kLockedHeightMargin = 111;
// A zoom keeps a locked bar at most this far from the new width's right edge (300 + 74).
const int32 kZoomMargin = 374;
const float kMinWindowWidth = 460;
const float kMinWindowHeight = 271;

}	// namespace


SplitView::SplitView(BRect frame, BView* one, BView* two)
	:
	SplitPane(frame, one, two, B_FOLLOW_ALL_SIDES)
{
	SetMinSizeOne(kMinInfoPanel);
	SetMinSizeTwo(kMinGrid);
	SetBarThickness(0);
	SetViewInsetBy(0);
	SetBarAlignmentLocked(true);
}


SplitView::~SplitView()
{
}


void
SplitView::UpdateLimits(float dx)
{
	BRect bounds = Bounds();
	UpdateLimits(bounds.Width(), bounds.Height(), dx);
}


void
SplitView::UpdateLimits(float width, float height, float dx)
{
	if (!IsBarLocked()) {
		if (barPosition + kHeightMargin + int32(truncf(dx)) > int32(truncf(height))) {
			barPosition = int32(truncf(height)) - kHeightMargin;
			minSizeTwo = int32(truncf(width)) - barPosition;
		} else {
			minSizeTwo = kMinGrid;
		}
	}

	if (IsBarLocked())
		SetWindowMinimumSize(barPosition + kMinGrid, barPosition + kLockedHeightMargin);
	else
		SetWindowMinimumSize(kMinWindowWidth, kMinWindowHeight);
}


void
SplitView::SetWindowMinimumSize(float minWidth, float minHeight)
{
	BWindow* window = Window();
	if (window == nullptr || !window->Lock())
		return;
	float oldMinWidth;
	float maxWidth;
	float oldMinHeight;
	float maxHeight;
	window->GetSizeLimits(&oldMinWidth, &maxWidth, &oldMinHeight, &maxHeight);
	// A window that opened smaller keeps its size: the limits stop the user from making it
	// smaller still, and hold in full once it has grown past them.
	BRect frame = window->Frame();
	window->SetSizeLimits(std::min(minWidth, frame.Width()), maxWidth,
		std::min(minHeight, frame.Height()), maxHeight);
	window->Unlock();
}


void
SplitView::Update()
{
	SplitPane::Update();
	UpdateLimits(0);
}


void
SplitView::FrameResized(float width, float height)
{
	Update();
	UpdateLimits(width, height, 0);
}


void
SplitView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragged)
{
	UpdateLimits(where.x - lastPoint.x);
	SplitPane::MouseMoved(where, transit, dragged);
}


void
SplitView::UpdatePos(float width, float height, int position)
{
	if (!IsBarLocked()) {
		barPosition = position;
	} else if (barPosition > int32(truncf(width)) - kZoomMargin) {
		barPosition = int32(truncf(width)) - kZoomMargin;
		minSizeTwo = kZoomMargin;
	}
	UpdateLimits(width, height, 0);
}
