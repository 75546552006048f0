/*
 * Keeps what the views of one tree share while they draw: the painter's target, the area of the
 * update under way and the box of pixels touched but not yet taken. BeginUpdate and EndUpdate
 * bracket an update and both raise the serial, so clipping cached on one side is not reused on the
 * other.
 */
#include <ViewRoot.h>

#include <View.h>

#include <algorithm>

namespace BPrivate {


ViewRoot::ViewRoot()
{
}


ViewRoot::~ViewRoot()
{
	// The owner deletes the tree (DeleteTopView) while it can still answer for it.
}


void
ViewRoot::SetBuffer(PixelImage* buffer, float scale)
{
	fPainter.SetTarget(buffer, scale);
	fClipOwner = nullptr;
	GeometryChanged();
}


void
ViewRoot::BeginUpdate(const BRegion& area)
{
	fUpdateRegion = area;
	fInUpdate = true;
	fUpdateSerial++;
}


void
ViewRoot::EndUpdate()
{
	fInUpdate = false;
	fUpdateRegion.MakeEmpty();
	fUpdateSerial++;
}


void
ViewRoot::Touch(const clipping_rect& rect)
{
	if (rect.right < rect.left || rect.bottom < rect.top)
		return;
	if (!fHasTouched) {
		fTouched = rect;
		fHasTouched = true;
		TouchedOutsideUpdate();
		return;
	}
	// Boxes have inclusive edges and grow to enclose both: (0, 0, 9, 9) and (20, 5, 29, 14) give
	// (0, 0, 29, 14).
	fTouched.left = std::min(fTouched.left, rect.left);
	fTouched.top = std::min(fTouched.top, rect.top);
	fTouched.right = std::max(fTouched.right, rect.right);
	fTouched.bottom = std::max(fTouched.bottom, rect.bottom);
}


clipping_rect
ViewRoot::TakeTouched()
{
	clipping_rect touched = fTouched;
	fHasTouched = false;
	fTouched = { 0, 0, -1, -1 };
	return touched;
}


void
ViewRoot::InitTopView(BRect bounds, rgb_color viewColor)
{
	fTopView = new BView(bounds, "top view", B_FOLLOW_ALL_SIDES, 0);
	fTopView->SetViewColor(viewColor);
	fTopView->_Attach(this);
}


void
ViewRoot::DeleteTopView()
{
	if (fTopView == nullptr)
		return;
	fTopView->_Detach();
	delete fTopView;
	fTopView = nullptr;
}

}
