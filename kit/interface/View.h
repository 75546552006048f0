#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Keys.h>
#include <Rect.h>
#include <Region.h>

#include <memory>
#include <vector>

class BBitmap;
class BMessage;
class BPicture;
class BScrollBar;
class BWindow;

namespace BPrivate {
class Painter;
class ViewRoot;
}

// Resizing modes: how a view's edges follow its parent's when the parent changes size. Each
// edge has a four-bit rule, packed as (top << 12) | (left << 8) | (bottom << 4) | right, where
// 1 follows the parent's top, 2 its left, 3 its bottom, 4 its right and 5 its centre (0 for an
// edge: it keeps its distance to the opposite edge's anchor, so B_FOLLOW_NONE is left and top).
// An edge that follows the right or bottom moves by the full change, one that follows the
// centre by half of it, one that follows the left or top stays.
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0202,
	B_FOLLOW_RIGHT = 0x0404,
	B_FOLLOW_LEFT_RIGHT = 0x0204,
	B_FOLLOW_H_CENTER = 0x0505,
	B_FOLLOW_TOP = 0x1010,
	B_FOLLOW_BOTTOM = 0x3030,
	B_FOLLOW_TOP_BOTTOM = 0x1030,
	B_FOLLOW_V_CENTER = 0x5050,
	B_FOLLOW_ALL_SIDES = 0x1234,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum {
	// Draw() is called in updates; without it an update only fills the view colour.
	B_WILL_DRAW = 0x20000000,
	// Pulse() is called at the window's pulse rate.
	B_PULSE_NEEDED = 0x10000000,
	// FrameMoved() and FrameResized() are called when the frame changes.
	B_FRAME_EVENTS = 0x04000000,
	// A resize invalidates the whole view, not only the part that became visible.
	B_FULL_UPDATE_ON_RESIZE = 0x80000000,
	// Tab and Shift-Tab move the keyboard focus among the window's views that have this flag.
	B_NAVIGABLE = 0x02000000,
	B_NAVIGABLE_JUMP = 0x08000000,
	// Accepted and kept; they change nothing here.
	B_SUBPIXEL_PRECISE = 0x01000000,
	B_DRAW_ON_CHILDREN = 0x00800000,
	B_INPUT_METHOD_AWARE = 0x00400000,
};

// Event masks (SetEventMask, SetMouseEventMask) and their options.
enum {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002,
};

enum {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
	B_FULL_POINTER_HISTORY = 0x00000008,
};

// A rectangle of a window (or of a bitmap that accepts views) that draws itself and takes
// input. Views form a tree: a view's frame is in its parent's coordinate system, its bounds
// in its own; Bounds() is the frame moved to the scroll position (0, 0 until ScrollTo). The
// view owns its children and deletes them with itself.
//
// Threads. A view of a window is used in that window's thread or by a thread that holds the
// window's lock; hooks are called in the window's thread with the window locked. A view of a
// bitmap is used under the bitmap's lock.
//
// Drawing. Every drawing call paints at once into the window's (or bitmap's) pixels through
// the painter (Painter.h has the pixel rule and the drawing modes), clipped to the view's
// visible region (its frame within its parents', minus its children and the later siblings
// that overlap it), to ConstrainClippingRegion's region, and inside an update to the update
// region. A view that is not attached, or is hidden, draws nothing. Drawing outside an update
// reaches the screen after the current message, at Flush() or Sync(), or when the window's
// thread next runs out of messages. Coordinates are the view's, moved by SetOrigin().
//
// Updates. Invalidate() marks an area for drawing; when the window's queue is empty the
// window draws every view that meets the marked area, parents before children: it fills the
// area with the view colour (unless that is B_TRANSPARENT_COLOR) and, for views with
// B_WILL_DRAW, calls Draw() with the bounding box of the area (view coordinates). In a bitmap
// there is no update: Invalidate does nothing, the owner calls Draw itself.
//
// Messages. Mouse and key messages become the hooks below. What a view's MessageReceived does
// not handle goes to its parent and from the top to the window (BHandler's chain).
class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView();

	// --- Hooks ---
	// Attaching a tree calls AttachedToWindow on every view, parents first, then AllAttached
	// on every view, children first. Detaching calls DetachedFromWindow the same way, then
	// AllDetached. Views added to a bitmap get the same calls (Window() is null there).
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	// transit is B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW or (for a view that asked for
	// every pointer event) B_OUTSIDE_VIEW; dragMessage is what is being dragged, or null.
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// Default: Tab and Shift-Tab move the focus to the next or previous B_NAVIGABLE view;
	// Enter goes to the window's default button; anything else is dropped.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	// Called after the frame moved or changed size, for views with B_FRAME_EVENTS; new
	// left-top corner in the parent's coordinates, new width and height (Width(), Height()).
	// Within a resize the children are called before their parent.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void Pulse();
	virtual void WindowActivated(bool active);
	virtual void MakeFocus(bool focus = true);
	// Default: the wheel (B_MOUSE_WHEEL_CHANGED) moves the view's scroll bars when it has any
	// (ScrollBar.h); everything else goes to the next handler (the parent, then the window).
	void MessageReceived(BMessage* message) override;

	// --- The tree ---
	// Adds a view that has no parent, before `before` (a child of this view) or at the end.
	void AddChild(BView* child, BView* before = nullptr);
	// False when the view is not a child of this one.
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const { return int32(fChildren.size()); }
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	// Null for a view at the top of a window or bitmap, and for one that is not attached.
	BView* Parent() const;
	BWindow* Window() const;
	// This view or the first in its subtree (depth first) with that name.
	BView* FindView(const char* name) const;

	// --- Geometry ---
	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	// Children follow according to their resizing modes. Asked for directly, sizes below 0
	// count as 0; children following a parent keep their rules exactly, so a child can become
	// smaller than nothing (and draw nothing) until the parent grows again.
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);
	uint32 ResizingMode() const { return fResizingMode; }
	void SetResizingMode(uint32 mode) { fResizingMode = mode; }
	uint32 Flags() const { return fFlags; }
	void SetFlags(uint32 flags);

	void Hide();
	void Show();
	// Hidden itself or through a parent, or not attached to anything shown.
	bool IsHidden() const;
	bool IsHidden(const BView* looking) const;

	// Moves the bounds' left-top corner to `where`: the contents scroll, the frame stays, and
	// the view's scroll bars take the new position as their value.
	// ListView overrides it to scroll by other means.
	virtual void ScrollTo(BPoint where);
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
	void ScrollBy(float dx, float dy);
	// The scroll bar of that orientation that targets this view (BScrollBar and BScrollView
	// register themselves through _SetScrollBar), or null.
	BScrollBar* ScrollBar(orientation direction) const;

	BPoint ConvertToParent(BPoint point) const;
	void ConvertToParent(BPoint* point) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertToParent(BRect* rect) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertFromParent(BPoint* point) const;
	BRect ConvertFromParent(BRect rect) const;
	void ConvertFromParent(BRect* rect) const;
	// To the screen through the window; in a bitmap, to the bitmap's pixel coordinates.
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BPoint* point) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertToScreen(BRect* rect) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;

	// --- Drawing state ---
	void SetViewColor(rgb_color color) { fViewColor = color; }
	void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
		{ SetViewColor(make_color(r, g, b, a)); }
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color);
	void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
		{ SetHighColor(make_color(r, g, b, a)); }
	rgb_color HighColor() const;
	void SetLowColor(rgb_color color);
	void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
		{ SetLowColor(make_color(r, g, b, a)); }
	rgb_color LowColor() const;
	void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
	void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
	void SetPenSize(float size);
	float PenSize() const;
	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;
	void SetLineMode(cap_mode lineCap, join_mode lineJoin,
		float miterLimit = B_DEFAULT_MITER_LIMIT);
	cap_mode LineCapMode() const;
	join_mode LineJoinMode() const;
	float LineMiterLimit() const;
	// Shifts every later drawing call (and the clipping of ConstrainClippingRegion) by the
	// point; DrawPicture uses it to replay a picture at any place.
	void SetOrigin(BPoint origin);
	void SetOrigin(float x, float y) { SetOrigin(BPoint(x, y)); }
	BPoint Origin() const;
	// Saves the drawing state (colours but the view colour, mode, pen, line modes, font,
	// origin, clipping); PopState restores the last one saved. An unmatched PopState does
	// nothing.
	void PushState();
	void PopState();

	// Copies the attributes the mask names (B_FONT_FAMILY_AND_STYLE, B_FONT_SIZE, ...). Family
	// and style bring the source font's face with them.
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Restricts drawing to the region (view coordinates, as the origin is now) on top of the
	// visible region; null lifts the restriction.
	void ConstrainClippingRegion(BRegion* region);
	// What drawing reaches now, in view coordinates: the visible region within the
	// constraint and, inside an update, the update region.
	void GetClippingRegion(BRegion* region) const;

	// --- Drawing ---
	void StrokeLine(BPoint toPoint, const pattern& p = B_SOLID_HIGH);
	// Leaves the pen at the end point.
	void StrokeLine(BPoint start, BPoint end, const pattern& p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void FillRegion(BRegion* region, const pattern& p = B_SOLID_HIGH);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius,
		const pattern& p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle,
		const pattern& p = B_SOLID_HIGH);
	void StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle,
		float arcAngle, const pattern& p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p = B_SOLID_HIGH);
	void FillArc(BPoint center, float xRadius, float yRadius, float startAngle,
		float arcAngle, const pattern& p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, const pattern& p = B_SOLID_HIGH);
	void FillTriangle(BPoint p1, BPoint p2, BPoint p3, const pattern& p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
		const pattern& p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, const pattern& p = B_SOLID_HIGH);

	// Lines collected between BeginLineArray and EndLineArray are drawn at EndLineArray, each
	// in its own colour, in the current mode and pen size.
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();

	// BFont::PrepareGlyphs for the view's font at its window's scale: before drawing many
	// characters at once.
	void PrepareGlyphs(const uint32 codes[], int32 count) const;
	// Text: UTF-8, with the baseline starting at the point (or the pen); the pen ends after
	// the text.
	void DrawString(const char* string, const escapement_delta* delta = nullptr);
	void DrawString(const char* string, BPoint location,
		const escapement_delta* delta = nullptr);
	void DrawString(const char* string, int32 length, const escapement_delta* delta = nullptr);
	void DrawString(const char* string, int32 length, BPoint location,
		const escapement_delta* delta = nullptr);
	void DrawChar(char c);
	void DrawChar(char c, BPoint location);

	// The bitmap's left-top pixel at the point (the pen for the first form); the scaled forms
	// fill the destination rectangle.
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect destination);
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
		uint32 options = 0);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where) { DrawBitmap(bitmap, where); }
	void DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination)
		{ DrawBitmap(bitmap, source, destination); }

	// Recording: from BeginPicture (which empties the picture) or AppendToPicture on, the
	// drawing calls and state changes go into the picture instead of onto the pixels (state
	// changes also change the view); EndPicture ends the recording and returns the picture.
	// Recordings nest.
	void BeginPicture(BPicture* picture);
	void AppendToPicture(BPicture* picture);
	BPicture* EndPicture();
	// Replays the picture with its origin at `where` (the pen for the first form); the view's
	// drawing state is the same afterwards.
	void DrawPicture(const BPicture* picture);
	void DrawPicture(const BPicture* picture, BPoint where);

	// --- Updates ---
	// In view coordinates (the scroll position counts, SetOrigin does not); what lies outside
	// the view's frame within its parents is left alone. Children inside the area are drawn
	// again too.
	void Invalidate();
	void Invalidate(BRect rect);
	void Invalidate(const BRegion* region);
	// Shows what was drawn outside an update now; Sync also waits until the display has it.
	void Flush() const;
	void Sync() const;

	// --- Input ---
	// The pointer in view coordinates and the buttons held. With checkMessageQueue, a mouse
	// move waiting in the window's queue is taken out and reported first (a waiting mouse-up
	// is reported but left for MouseUp), so that a view polling in MouseDown sees the pointer
	// in the order it moved; otherwise, and when none waits, the display server's current
	// pointer. Anything drawn outside an update is shown first.
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
	bool IsFocus() const;
	// Until every button is up (call it from MouseDown), pointer events (B_POINTER_EVENTS) reach
	// this view wherever the pointer is, besides the view under it.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
	// The same for good. Only pointer events are routed by masks; keys always go to the focus
	// view.
	status_t SetEventMask(uint32 mask, uint32 options = 0);
	uint32 EventMask() const { return fEventMask; }

	// Starts dragging a copy of the message while a button is held (the drop then reaches the
	// view under the pointer, which passes what it does not handle to its parent and the
	// window). The bitmap's pixels follow the pointer, drawn in `mode` (B_OP_ALPHA by each
	// pixel's alpha, B_OP_OVER leaving out B_TRANSPARENT_32_BIT pixels, otherwise opaque),
	// with the bitmap point `offset` under the pointer; the view takes the bitmap and deletes
	// it. The rectangle form shows the outline of `dragRect` (view coordinates) where it is,
	// moving with the pointer. Replies to the dropped message are not supported: replyTo is
	// ignored.
	void DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
		BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset,
		BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);

	// --- Kit internals ---
	void _SetScrollBar(orientation direction, BScrollBar* scrollBar);
	BPrivate::ViewRoot* _Root() const { return fRoot; }
	// The parent, the top view of a window or bitmap included.
	BView* _Parent() const { return fParent; }
	// The view's (0, 0) in the coordinates of its window's (or bitmap's) pixels.
	BPoint _RootOrigin() const;
	// The frame in the window's (or bitmap's) coordinates.
	BRect _RootFrame() const;
	// Pixels this view may draw into, outside updates and clipping regions.
	const BRegion& _VisibleRegion() const;
	// Frame within the parents, before children are taken out.
	const BRegion& _InnerRegion() const;
	// The deepest shown view in this subtree whose frame holds the point (root coordinates).
	BView* _ViewAt(BPoint rootPoint);
	void _Attach(BPrivate::ViewRoot* root);
	void _Detach();
	void _ClearTemporaryEventMask() { fTemporaryMask = 0; }
	uint32 _PointerMask() const { return fEventMask | fTemporaryMask; }

private:
	struct State;
	struct Cache;
	friend class BWindow;
	friend class BPicture;

	void _AttachTree(BPrivate::ViewRoot* root);
	void _CallAttached();
	void _CallAllAttached();
	void _CallDetached();
	void _CallAllDetached();
	void _DetachTree();
	void _UpdateCache() const;
	void _GeometryChanged();
	void _InvalidateInParent(const BRegion& rootArea);
	void _ParentResized(float dx, float dy);
	void _ResizeAndFollow(float dx, float dy);
	void _SetFrame(BRect frame, bool notify);

	// Drawing plumbing (ViewDrawing.cpp).
	BPrivate::Painter* _BeginDrawing();
	void _Touched(BRect viewRect, float margin = 0);
	void _TouchedRoot(const clipping_rect& rect);
	const BRegion& _EffectiveClip() const;
	bool _Recording() const { return !fPictures.empty(); }
	template<typename Op> void _Record(Op op);
	void _DrawStringAt(const char* string, int32 length, BPoint location,
		const escapement_delta* delta);

	BRect fFrame;
	BPoint fScrollOffset;
	uint32 fResizingMode;
	uint32 fFlags;
	rgb_color fViewColor { 255, 255, 255, 255 };
	bool fHidden { false };

	BView* fParent { nullptr };
	std::vector<BView*> fChildren;
	BPrivate::ViewRoot* fRoot { nullptr };

	std::unique_ptr<State> fState;
	std::vector<State> fStateStack;
	// PopState does not go below this depth (a picture being replayed).
	size_t fStateFloor { 0 };
	mutable std::unique_ptr<Cache> fCache;

	std::vector<BPicture*> fPictures;
	struct LineArrayEntry {
		BPoint start;
		BPoint end;
		rgb_color color;
	};
	std::vector<LineArrayEntry> fLineArray;
	bool fInLineArray { false };

	uint32 fEventMask { 0 };
	uint32 fTemporaryMask { 0 };
	BScrollBar* fHorizontalScrollBar { nullptr };
	BScrollBar* fVerticalScrollBar { nullptr };
};

#endif
