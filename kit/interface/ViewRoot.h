#ifndef _VIEW_ROOT_H
#define _VIEW_ROOT_H

// Kit-private: what a tree of views hangs from and draws into, a window or a bitmap that accepts
// views. It holds the top view, the pixel buffer with its painter, and the bookkeeping the views
// share: a generation count that changes with every change of the tree's geometry (views cache
// their regions against it), the region of the update in progress, and the area drawn outside
// updates that is still to be shown.
//
// Root coordinates are the buffer's (logical) pixels: the top view's frame is (0, 0, width - 1,
// height - 1) and does not scroll. A window's buffer on a scaled display holds device pixels,
// which only the painter sees.

#include <Painter.h>
#include <Region.h>

class BView;
class BWindow;

namespace BPrivate {

class ViewRoot {
public:
	ViewRoot();
	virtual ~ViewRoot();

	ViewRoot(const ViewRoot&) = delete;
	ViewRoot& operator=(const ViewRoot&) = delete;

	BView* TopView() const { return fTopView; }
	// The window the tree belongs to, or null for a bitmap.
	virtual BWindow* Window() const { return nullptr; }

	// The pixels the views draw into; an empty image when there are none.
	const PixelImage& Buffer() const { return fPainter.Target(); }
	// New pixels (a resize), or the same image after it changed size; the painter draws into
	// them from now on, with scale device pixels per logical pixel (DeviceScale.h). Not owned.
	void SetBuffer(PixelImage* buffer, float scale = 1.0f);
	Painter& GetPainter() { return fPainter; }

	uint64 Generation() const { return fGeneration; }
	void GeometryChanged() { fGeneration++; }

	// Marks an area (root coordinates) for the next update. Default: nothing (bitmaps).
	virtual void Invalidate(const BRegion& area) {}

	// The area of the update in progress (root coordinates), or null outside updates.
	const BRegion* UpdateRegion() const { return fInUpdate ? &fUpdateRegion : nullptr; }
	// Changes whenever UpdateRegion() does, so that views know when to clip anew.
	uint64 UpdateSerial() const { return fUpdateSerial; }
	void BeginUpdate(const BRegion& area);
	void EndUpdate();

	// Drawing outside updates: the bounding box of what was drawn and not yet shown.
	// TouchedOutsideUpdate() is called when the box stops being empty.
	void Touch(const clipping_rect& rect);
	virtual void TouchedOutsideUpdate() {}
	bool HasTouched() const { return fHasTouched; }
	clipping_rect TakeTouched();

	// Shows what was drawn; Sync also waits for the display. Default: nothing.
	virtual void Flush() {}
	virtual void Sync() {}

	// Where root (0, 0) is on the screen.
	virtual BPoint ScreenOrigin() const { return BPoint(0, 0); }

	// Called for every view that joins or leaves the tree (before its hooks run on attach,
	// after them on detach), so that the owner can keep its references right.
	virtual void ViewAttached(BView* view) {}
	virtual void ViewDetached(BView* view) {}
	virtual void ViewFlagsChanged(BView* view, uint32 oldFlags) {}

	// The painter's clipping is set for one view and one state of that view at a time.
	const BView* ClipOwner() const { return fClipOwner; }
	uint64 ClipStamp() const { return fClipStamp; }
	void SetClipOwner(const BView* view, uint64 stamp)
	{
		fClipOwner = view;
		fClipStamp = stamp;
	}

protected:
	// Makes the top view (a view without a parent that fills the buffer) and attaches it.
	void InitTopView(BRect bounds, rgb_color viewColor);
	void DeleteTopView();

private:
	BView* fTopView { nullptr };
	Painter fPainter;
	uint64 fGeneration { 1 };
	bool fInUpdate { false };
	BRegion fUpdateRegion;
	uint64 fUpdateSerial { 1 };
	bool fHasTouched { false };
	clipping_rect fTouched { 0, 0, -1, -1 };
	const BView* fClipOwner { nullptr };
	uint64 fClipStamp { 0 };
};

}

#endif
