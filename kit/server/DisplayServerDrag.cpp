// Drag and drop in the display server: the session, the image that follows the pointer and the
// drop.

#include <DisplayServer.h>

#include <DeviceScale.h>

#include <Keys.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <Painter.h>
#include <ServerWindow.h>

#include <algorithm>
#include <cmath>

namespace BPrivate {

namespace {

// Drag images larger than this in either direction are refused.
constexpr int32 kMaxDragImageSize = 2048;

}


status_t
DisplayServer::StartDrag(server_window_id source, const BMessage& message,
	const DragImage& image)
{
	if (image.width < 0 || image.height < 0 || image.width > kMaxDragImageSize
		|| image.height > kMaxDragImageSize
		|| (!image.pixels.empty()
			&& (image.pixels.size() != size_t(image.width) * size_t(image.height)
				|| image.RowLength() != image.width)))
		return B_BAD_VALUE;

	std::lock_guard<std::mutex> lock(fLock);
	if (_Find(source) == nullptr)
		return B_BAD_VALUE;
	auto drag = std::make_unique<DragSession>();
	drag->message = message;
	drag->image = image;
	drag->image.rowLength = image.width;
	// Copies are opaque; over leaves out the pixels of alpha 0 and lays the others opaque.
	for (uint32& pixel : drag->image.pixels) {
		if (image.mode == B_DRAG_IMAGE_COPY
			|| (image.mode == B_DRAG_IMAGE_OVER && pixel >> 24 != 0))
			pixel |= 0xff000000;
	}
	drag->source = source;
	if (fDrag)
		_EndDragImage();
	fDrag = std::move(drag);
	BMessage offered = message;
	_Queue([this, offered] { fBackend->BeginDragOffer(offered); });

	bigtime_t now = system_time();
	if (fButtons == 0) {
		_FinishDrag(now);
		return B_OK;
	}
	_MoveDrag();
	// The window under the pointer learns at once what is dragged over it.
	ServerWindow* under = _WindowAt(fPointer);
	if (under != nullptr && _IsBlocked(under))
		under = nullptr;
	_UpdateHover(under, now);
	return B_OK;
}


bool
DisplayServer::IsDragging() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fDrag != nullptr;
}


const BMessage&
DisplayServer::_DragMessage() const
{
	return fDrag->message;
}


// Where the drag image stands: its offset point under the pointer.
BRect
DisplayServer::_DragRect() const
{
	float left = floorf(fPointer.x - fDrag->image.offset.x + 0.5f);
	float top = floorf(fPointer.y - fDrag->image.offset.y + 0.5f);
	return BRect(left, top, left + fDrag->image.width - 1, top + fDrag->image.height - 1);
}


void
DisplayServer::_MoveDrag()
{
	BRect rect = _DragRect();
	if (!rect.IsValid())
		return;
	rect = device_frame(rect, fScale);
	_Queue([this, rect] { fBackend->ShowDragImage(rect); });
}


void
DisplayServer::_EndDragImage()
{
	_Queue([this] { fBackend->HideDragImage(); });
}


// Delivers the dragged message to the window under the pointer, marked as dropped.
void
DisplayServer::_FinishDrag(bigtime_t when)
{
	std::unique_ptr<DragSession> drag = std::move(fDrag);
	_EndDragImage();
	// Outside the program's windows another program may take it.
	_Queue([this] { fBackend->EndDragOffer(); });
	ServerWindow* target = _WindowAt(fPointer);
	if (target == nullptr || _IsBlocked(target))
		return;
	_DeliverDrop(target, drag->message, drag->image.offset);
}


// The message goes to the window marked as dropped at the pointer; the window hands it to the
// view under the drop point.
void
DisplayServer::_DeliverDrop(ServerWindow* target, const BMessage& message, BPoint offset)
{
	BMessage* dropped = new BMessage(message);
	BMessage::Delivery& delivery = dropped->_Delivery();
	delivery.wasDropped = true;
	delivery.dropPoint = fPointer;
	delivery.dropOffset = offset;
	_Post(target, dropped);
}


// Draws the drag image over the composed screen rectangle rect.
void
DisplayServer::_DrawDragImage(Painter& painter, BRect rect) const
{
	if (!fDrag)
		return;
	const DragImage& image = fDrag->image;
	BRect drag = device_frame(_DragRect(), fScale);
	if (!(drag & rect).IsValid())
		return;
	// The drag image's edges are logical pixels; on a scaled display they are this thick.
	float line = float(device_coord(1, fScale) - 1);

	if (image.pixels.empty()) {
		// An outline, inverted so that it shows on any background; every edge pixel once.
		painter.InvertRect(BRect(drag.left, drag.top, drag.right, drag.top + line));
		if (drag.bottom > drag.top + line) {
			painter.InvertRect(BRect(drag.left, drag.bottom - line, drag.right,
				drag.bottom));
		}
		if (drag.bottom - drag.top > 2 * line + 1) {
			BRect side(drag.left, drag.top + line + 1, drag.left + line,
				drag.bottom - line - 1);
			painter.InvertRect(side);
			if (drag.right > drag.left + line)
				painter.InvertRect(side.OffsetToCopy(drag.right - line, side.top));
		}
		return;
	}

	// StartDrag made the pixels of the copy and over modes opaque or fully transparent, so
	// that blending by alpha lays every mode down.
	painter.SetDrawingMode(image.mode == B_DRAG_IMAGE_COPY ? B_OP_COPY : B_OP_ALPHA);
	painter.SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
	if (fScale == 1.0f)
		painter.DrawBitmap(image, drag.LeftTop());
	else
		painter.DrawBitmap(image, image.Bounds(), drag, B_FILTER_BITMAP_BILINEAR);
}

}
