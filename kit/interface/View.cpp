// BView: the tree, geometry, hooks and coordinate conversions.

#include <View.h>

#include <Message.h>
#include <OS.h>
#include <ScrollBar.h>
#include <ViewPrivate.h>
#include <ViewRoot.h>
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace BPrivate;


uint64
BPrivate::next_view_serial()
{
	// The atomic step gives threads that create views at the same time different numbers. Counting
	// starts at 1.
	static std::atomic<uint64> sSerial { 1 };
	return sSerial.fetch_add(1);
}


BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fFrame(frame),
	fResizingMode(resizingMode),
	fFlags(flags),
	fState(std::make_unique<State>()),
	fCache(std::make_unique<Cache>())
{
	// A frame given upside down is kept at zero size, so that Bounds() stays valid.
	if (!(fFrame.right >= fFrame.left))
		fFrame.right = fFrame.left;
	// Written as a negated >= so that a NaN edge is caught too; a plain < would let it through.
	if (!(fFrame.bottom >= fFrame.top))
		fFrame.bottom = fFrame.top;
}


// By now the derived parts are gone, so the detach hooks called for this view are BView's empty
// ones; children still attached get their own overrides.
BView::~BView()
{
	// A view deleted while attached leaves its tree first; a root deletes its top view after
	// detaching it.
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	// Scroll bars may outlive their target.
	if (fHorizontalScrollBar != nullptr)
		fHorizontalScrollBar->_TargetDeleted(this);
	if (fVerticalScrollBar != nullptr)
		fVerticalScrollBar->_TargetDeleted(this);

	// The children go with their parent: detached already, deleted without fuss.
	std::vector<BView*> children;
	// Emptying the list and clearing fParent first keeps each child's destructor from calling
	// RemoveChild on this view and changing the list during the loop.
	children.swap(fChildren);
	for (BView* child : children) {
		child->fParent = nullptr;
		delete child;
	}
}


// #pragma mark - Hooks


void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect updateRect) {}
void BView::MouseDown(BPoint where) {}
void BView::MouseUp(BPoint where) {}
void BView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {}
void BView::KeyUp(const char* bytes, int32 numBytes) {}
void BView::FrameMoved(BPoint newPosition) {}
void BView::FrameResized(float newWidth, float newHeight) {}
void BView::Pulse() {}
void BView::WindowActivated(bool active) {}


void
BView::MessageReceived(BMessage* message)
{
	// A view with scroll bars scrolls by the wheel unless it handles the wheel itself.
	if (message->what == B_MOUSE_WHEEL_CHANGED && BScrollBar::_ScrollByWheel(this, message))
		return;
	BHandler::MessageReceived(message);
}


// #pragma mark - The tree


void
BView::AddChild(BView* child, BView* before)
{
	if (child == nullptr || child == this)
		return;
	// The root is tested as well because a top view is attached without having a parent.
	if (child->fParent != nullptr || child->fRoot != nullptr) {
		debugger("BView::AddChild: the view already has a parent");
		return;
	}
	auto position = fChildren.end();
	if (before != nullptr) {
		position = std::find(fChildren.begin(), fChildren.end(), before);
		if (position == fChildren.end()) {
			debugger("BView::AddChild: 'before' is not a child of this view");
			return;
		}
	}
	fChildren.insert(position, child);
	// Set before attaching, because the hooks and _CallAllAttached look at fParent.
	child->fParent = this;
	if (fRoot != nullptr) {
		fRoot->GeometryChanged();
		child->_Attach(fRoot);
		// The hooks may have removed it again.
		if (child->fRoot == fRoot)
			fRoot->Invalidate(child->_InnerRegion());
	}
}


bool
BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	BRegion area;
	if (fRoot != nullptr && child->fRoot == fRoot) {
		// Copied before detaching: without a root the cached region is emptied, and the area the
		// child uncovers would be lost.
		area = child->_InnerRegion();
		child->_Detach();
	}
	// Looked up only after the detach hooks ran, since they may have changed the list and made an
	// earlier position invalid.
	auto position = std::find(fChildren.begin(), fChildren.end(), child);
	if (position != fChildren.end())
		fChildren.erase(position);
	child->fParent = nullptr;
	if (fRoot != nullptr) {
		fRoot->GeometryChanged();
		fRoot->Invalidate(area);
	}
	return true;
}


bool
BView::RemoveSelf()
{
	return fParent != nullptr && fParent->RemoveChild(this);
}


BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[index];
}


BView*
BView::NextSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto position = std::find(siblings.begin(), siblings.end(), this);
	if (position == siblings.end() || position + 1 == siblings.end())
		return nullptr;
	return *(position + 1);
}


BView*
BView::PreviousSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto position = std::find(siblings.begin(), siblings.end(), this);
	if (position == siblings.end() || position == siblings.begin())
		return nullptr;
	return *(position - 1);
}


BView*
BView::Parent() const
{
	// The top view of a window or bitmap is the kit's, not the program's.
	if (fParent != nullptr && fRoot != nullptr && fParent == fRoot->TopView())
		return nullptr;
	return fParent;
}


BWindow*
BView::Window() const
{
	return fRoot != nullptr ? fRoot->Window() : nullptr;
}


BView*
BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	if (Name() != nullptr && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}


void
BView::_Attach(ViewRoot* root)
{
	// The whole subtree gets its root before the first hook runs, so a hook can already use the
	// window of any view in it.
	_AttachTree(root);
	root->GeometryChanged();

	// Hooks may add or remove views; they run on the views attached now, if still there.
	std::vector<BView*> views;
	std::vector<BView*> stack { this };
	// Children are pushed in reverse so that they come off in list order, parents first. A with
	// children B and C, and D inside B, gives A, B, D, C.
	while (!stack.empty()) {
		BView* view = stack.back();
		stack.pop_back();
		views.push_back(view);
		for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it)
			stack.push_back(*it);
	}
	for (BView* view : views) {
		if (view->fRoot == root)
			view->AttachedToWindow();
	}
	_CallAllAttached();
}


void
BView::_AttachTree(ViewRoot* root)
{
	fRoot = root;
	// Zero marks the cache as outdated. A generation kept from an earlier root could happen to
	// equal the new root's and pass for current.
	fCache->generation = 0;
	root->ViewAttached(this);
	for (BView* child : fChildren)
		child->_AttachTree(root);
}


void
BView::_CallAllAttached()
{
	ViewRoot* root = fRoot;
	// The loop runs on a copy because hooks may change fChildren; the test below skips children
	// that were moved or detached meanwhile.
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fRoot == root && child->fParent == this)
			child->_CallAllAttached();
	}
	if (fRoot == root && root != nullptr)
		AllAttached();
}


// Runs parents first and while fRoot is still set, so the hooks can still reach the window and
// convert coordinates.
void
BView::_CallDetached()
{
	ViewRoot* root = fRoot;
	DetachedFromWindow();
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fRoot == root && child->fParent == this)
			child->_CallDetached();
	}
}


void
BView::_CallAllDetached()
{
	ViewRoot* root = fRoot;
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fRoot == root && child->fParent == this)
			child->_CallAllDetached();
	}
	AllDetached();
}


void
BView::_Detach()
{
	ViewRoot* root = fRoot;
	if (root == nullptr)
		return;
	// Both rounds of hooks come before _DetachTree clears the roots. The root is kept in a local
	// because fRoot is null by the time the geometry is reported.
	_CallDetached();
	_CallAllDetached();
	_DetachTree();
	root->GeometryChanged();
}


void
BView::_DetachTree()
{
	for (BView* child : fChildren)
		child->_DetachTree();
	// The root is told while the view still points to it; only then is the link cut.
	if (fRoot != nullptr)
		fRoot->ViewDetached(this);
	fRoot = nullptr;
	fCache->generation = 0;
	// The temporary event mask ends with the attachment, while fEventMask is kept for the next
	// one.
	fTemporaryMask = 0;
}


// #pragma mark - Geometry


BRect
BView::Bounds() const
{
	// The size comes from the frame, the corner from the scroll position: frame (10, 10, 109, 59)
	// scrolled to (0, 20) gives (0, 20, 99, 69).
	return BRect(fScrollOffset.x, fScrollOffset.y, fScrollOffset.x + fFrame.Width(),
		fScrollOffset.y + fFrame.Height());
}


void
BView::MoveBy(float dx, float dy)
{
	MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}


void
BView::MoveTo(BPoint where)
{
	BRect frame = fFrame;
	frame.OffsetTo(where);
	_SetFrame(frame, true);
}


void
BView::ResizeBy(float dx, float dy)
{
	// Asked for directly, a size stops at zero.
	dx = std::max(dx, -fFrame.Width());
	// At height 30, a dy of -50 becomes -30. A view that followed its parent down to height -5
	// gets at least 5, which brings it back to zero.
	dy = std::max(dy, -fFrame.Height());
	_ResizeAndFollow(dx, dy);
}


void
BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}


// Sets the frame, marks what changed on the screen and tells the view it moved. Children do
// not follow here: _ResizeAndFollow does that.
void
BView::_SetFrame(BRect frame, bool notify)
{
	// An unchanged frame causes neither drawing nor a FrameMoved call.
	if (frame == fFrame)
		return;
	BRect old = fFrame;
	BRegion area;
	if (fRoot != nullptr) {
		// The old area must be taken before fFrame changes, and the geometry reported before the
		// new one is read, or _RootFrame would return the cached old frame.
		BRegion before(_RootFrame());
		fFrame = frame;
		_GeometryChanged();
		BRegion after(_RootFrame());
		bool moved = old.LeftTop() != frame.LeftTop();
		if (moved || (fFlags & B_FULL_UPDATE_ON_RESIZE) != 0) {
			area = before;
			area.Include(&after);
		} else {
			// Only what appeared or disappeared: the rest of the view keeps its pixels.
			area = before;
			// Keeps what lies in just one of the two areas: growing from 0..99 to 0..149 leaves
			// 100..149.
			area.ExclusiveInclude(&after);
		}
		// Parts outside the parents or under the parent's later siblings need no drawing.
		if (fParent != nullptr)
			area.IntersectWith(&fParent->_InnerRegion());
		fRoot->Invalidate(area);
	} else
		fFrame = frame;

	if (notify && (fFlags & B_FRAME_EVENTS) != 0 && old.LeftTop() != frame.LeftTop())
		FrameMoved(frame.LeftTop());
}


// Children follow their rules exactly, also below zero size, so that a parent that shrinks and
// grows back gives them their old frames again; such a child draws nothing meanwhile.
void
BView::_ResizeAndFollow(float dx, float dy)
{
	if (!(dx != 0 || dy != 0))
		return;
	BRect frame = fFrame;
	frame.right += dx;
	frame.bottom += dy;
	// No FrameMoved from here: the left-top corner does not change in a resize, and _ParentResized
	// reports its own move at the end.
	_SetFrame(frame, false);

	// A copy, because the children's frame hooks may add or remove views; the parent test skips
	// those that left.
	std::vector<BView*> children = fChildren;
	for (BView* child : children) {
		if (child->fParent == this)
			child->_ParentResized(dx, dy);
	}
	// Called after the children have followed, so the hook finds them at their new frames.
	if ((fFlags & B_FRAME_EVENTS) != 0)
		FrameResized(fFrame.Width(), fFrame.Height());
}


namespace {

// How far an edge moves when its parent grows by delta, under a four-bit rule.
float
EdgeShift(uint32 rule, float delta)
{
	// For a delta of 20, rules 3 and 4 give 20, rule 5 gives 10, and the others, 0 included, give
	// 0.
	switch (rule) {
		case 3:
		case 4:
			return delta;
		case 5:
			return delta / 2;
		default:
			return 0;
	}
}

}


void
BView::_ParentResized(float dx, float dy)
{
	// B_FOLLOW_ALL_SIDES, 0x1234, splits into top 1, left 2, bottom 3 and right 4.
	uint32 top = (fResizingMode >> 12) & 0xf;
	uint32 left = (fResizingMode >> 8) & 0xf;
	uint32 bottom = (fResizingMode >> 4) & 0xf;
	uint32 right = fResizingMode & 0xf;

	float leftShift = EdgeShift(left, dx);
	// An edge without a rule moves with its opposite edge, so the size stays the same.
	float rightShift = right == 0 ? leftShift : EdgeShift(right, dx);
	float topShift = EdgeShift(top, dy);
	float bottomShift = bottom == 0 ? topShift : EdgeShift(bottom, dy);
	if (leftShift == 0 && rightShift == 0 && topShift == 0 && bottomShift == 0)
		return;

	BPoint oldLeftTop = fFrame.LeftTop();
	BRect moved = fFrame;
	moved.OffsetBy(leftShift, topShift);
	_SetFrame(moved, false);
	// The move is done already, so only the difference is left as growth. For dx 20,
	// B_FOLLOW_LEFT_RIGHT shifts the edges by 0 and 20 and widens by 20; B_FOLLOW_H_CENTER shifts
	// both by 10 and keeps the width.
	_ResizeAndFollow(rightShift - leftShift, bottomShift - topShift);
	if ((fFlags & B_FRAME_EVENTS) != 0 && fFrame.LeftTop() != oldLeftTop)
		FrameMoved(fFrame.LeftTop());
}


void
BView::SetFlags(uint32 flags)
{
	uint32 old = fFlags;
	fFlags = flags;
	if (old != flags && fRoot != nullptr)
		fRoot->ViewFlagsChanged(this, old);
}


void
BView::Hide()
{
	fHidden = true;
	if (fRoot != nullptr) {
		BRegion area = _InnerRegion();
		_GeometryChanged();
		fRoot->Invalidate(area);
	}
}


void
BView::Show()
{
	if (!fHidden)
		return;
	fHidden = false;
	if (fRoot != nullptr) {
		// Comes before _InnerRegion is read, because the region cached while hidden is empty.
		_GeometryChanged();
		fRoot->Invalidate(_InnerRegion());
	}
}


bool
BView::IsHidden() const
{
	for (const BView* view = this; view != nullptr; view = view->fParent) {
		if (view->fHidden)
			return true;
	}
	BWindow* window = Window();
	return window != nullptr && window->IsHidden();
}


bool
BView::IsHidden(const BView* looking) const
{
	// Stops before `looking`, so neither its own hidden flag nor its parents' count, and the
	// window is not asked.
	for (const BView* view = this; view != nullptr && view != looking; view = view->fParent) {
		if (view->fHidden)
			return true;
	}
	return false;
}


void
BView::ScrollTo(BPoint where)
{
	// This also ends the round trip should a scroll bar answer by scrolling to the same position.
	if (where == fScrollOffset)
		return;
	fScrollOffset = where;
	// The bars follow the view; they call no ValueChanged for it.
	if (fHorizontalScrollBar != nullptr)
		fHorizontalScrollBar->_TargetScrolled(where);
	if (fVerticalScrollBar != nullptr)
		fVerticalScrollBar->_TargetScrolled(where);
	if (fRoot != nullptr) {
		// The scroll position is part of this view's origin, on which the cached regions of its
		// whole subtree depend.
		_GeometryChanged();
		Invalidate();
	}
}


void
BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fScrollOffset.x + dx, fScrollOffset.y + dy));
}


BScrollBar*
BView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontalScrollBar : fVerticalScrollBar;
}


void
BView::_SetScrollBar(orientation direction, BScrollBar* scrollBar)
{
	if (direction == B_HORIZONTAL)
		fHorizontalScrollBar = scrollBar;
	else
		fVerticalScrollBar = scrollBar;
}


void
BView::_GeometryChanged()
{
	if (fRoot != nullptr)
		fRoot->GeometryChanged();
}


// #pragma mark - Regions


void
BView::_UpdateCache() const
{
	Cache& cache = *fCache;
	// Without a root the origin is relative to the parent only, and both regions are empty, so a
	// detached view has nothing to draw into.
	if (fRoot == nullptr) {
		cache.generation = 0;
		cache.origin = BPoint(fFrame.left - fScrollOffset.x, fFrame.top - fScrollOffset.y);
		cache.rootFrame = fFrame;
		cache.inner.MakeEmpty();
		cache.visible.MakeEmpty();
		return;
	}
	// The usual case: nothing has changed since the last rebuild, and one comparison is enough.
	if (cache.generation == fRoot->Generation())
		return;

	if (fParent != nullptr) {
		// The parent's cache must be current first, since everything below builds on its origin
		// and inner region. The recursion ends at the view without a parent.
		fParent->_UpdateCache();
		const Cache& parent = *fParent->fCache;
		cache.rootFrame = fFrame.OffsetByCopy(parent.origin);
		// The frame is placed by the parent's origin, and the scroll position then moves the
		// contents. Parent origin 10, frame left 5 and scroll 3 give a root frame at 15 and an
		// origin of 12.
		cache.origin = parent.origin + fFrame.LeftTop() - fScrollOffset;
		if (fHidden)
			cache.inner.MakeEmpty();
		else {
			cache.inner.Set(cache.rootFrame);
			// This also passes hiding down: a hidden parent has an empty inner region, so its
			// children's become empty too.
			cache.inner.IntersectWith(&parent.inner);
			// Later siblings lie on top.
			const std::vector<BView*>& siblings = fParent->fChildren;
			auto self = std::find(siblings.begin(), siblings.end(), this);
			// If the view is not in the list, nothing is excluded. Hidden siblings cover nothing.
			for (auto it = self == siblings.end() ? self : self + 1; it != siblings.end(); ++it) {
				if (!(*it)->fHidden)
					cache.inner.Exclude((*it)->fFrame.OffsetByCopy(parent.origin));
			}
		}
	} else {
		cache.rootFrame = fFrame;
		cache.origin = fFrame.LeftTop() - fScrollOffset;
		if (fHidden)
			cache.inner.MakeEmpty();
		else
			cache.inner.Set(fFrame);
	}

	// Inner still includes the area under the children, visible does not. Child frames are in this
	// view's coordinates, hence the offset by its own origin, scrolling included.
	cache.visible = cache.inner;
	for (const BView* child : fChildren) {
		if (!child->fHidden)
			cache.visible.Exclude(child->fFrame.OffsetByCopy(cache.origin));
	}
	cache.generation = fRoot->Generation();
}


BPoint
BView::_RootOrigin() const
{
	_UpdateCache();
	if (fRoot == nullptr) {
		// The cache has no root coordinates here, so the sum is built going up: each view adds its
		// frame's corner and takes off its parent's scroll position. The result is relative to the
		// topmost parent.
		BPoint origin = BPoint(0, 0) - fScrollOffset;
		for (const BView* view = this; view != nullptr; view = view->fParent) {
			origin += view->fFrame.LeftTop();
			if (view->fParent != nullptr)
				origin -= view->fParent->fScrollOffset;
		}
		return origin;
	}
	return fCache->origin;
}


BRect
BView::_RootFrame() const
{
	if (fRoot == nullptr && fParent != nullptr)
		return fFrame.OffsetByCopy(fParent->_RootOrigin());
	_UpdateCache();
	return fCache->rootFrame;
}


const BRegion&
BView::_VisibleRegion() const
{
	_UpdateCache();
	return fCache->visible;
}


// The reference leads into the cache and its contents change at the next rebuild; copy the region
// to keep it, as RemoveChild does.
const BRegion&
BView::_InnerRegion() const
{
	_UpdateCache();
	return fCache->inner;
}


BView*
BView::_ViewAt(BPoint rootPoint)
{
	// Tested at each level, so a child is not found where it sticks out of its parent.
	if (fHidden || !_RootFrame().Contains(rootPoint))
		return nullptr;
	// Goes from last to first because later siblings lie on top and must win where frames overlap.
	for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
		if (BView* found = (*it)->_ViewAt(rootPoint))
			return found;
	}
	return this;
}


// #pragma mark - Conversions


BPoint
BView::ConvertToParent(BPoint point) const
{
	// With the frame at (10, 10) and scrolled to (0, 20), the point (5, 25) becomes (15, 15).
	// ConvertFromParent is the exact reverse.
	return point - fScrollOffset + fFrame.LeftTop();
}


void
BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}


BRect
BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop() - fScrollOffset);
}


void
BView::ConvertToParent(BRect* rect) const
{
	*rect = ConvertToParent(*rect);
}


BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fScrollOffset;
}


void
BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}


BRect
BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(fScrollOffset - fFrame.LeftTop());
}


void
BView::ConvertFromParent(BRect* rect) const
{
	*rect = ConvertFromParent(*rect);
}


BPoint
BView::ConvertToScreen(BPoint point) const
{
	// Without a root the result is relative to the topmost parent instead of the screen.
	BPoint screen = fRoot != nullptr ? fRoot->ScreenOrigin() : BPoint(0, 0);
	return point + _RootOrigin() + screen;
}


void
BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}


BRect
BView::ConvertToScreen(BRect rect) const
{
	// The conversion only shifts, so converting (0, 0) once gives the offset for the whole
	// rectangle.
	BPoint offset = ConvertToScreen(BPoint(0, 0));
	return rect.OffsetByCopy(offset);
}


void
BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}


BPoint
BView::ConvertFromScreen(BPoint point) const
{
	// The screen position of the view's (0, 0) is what separates the two systems, so taking it off
	// undoes ConvertToScreen.
	return point - ConvertToScreen(BPoint(0, 0));
}


void
BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}


BRect
BView::ConvertFromScreen(BRect rect) const
{
	BPoint offset = ConvertToScreen(BPoint(0, 0));
	return rect.OffsetByCopy(-offset);
}


void
BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}
