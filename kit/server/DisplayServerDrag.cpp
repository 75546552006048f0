// Drag and drop in the display server: the session, the image that follows the pointer and the
// drop.

#include <DisplayServer.h>

#include <Keys.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <ServerWindow.h>

#include <algorithm>
#include <cmath>

namespace BPrivate {

namespace {

// Drag images larger than this in either direction are refused.
constexpr int32 kMaxDragImageSize = 2048;


uint32
Blend(uint32 source, uint32 dest, uint32 alpha)
{
	uint32 result = 0xff000000;
	for (int shift = 0; shift < 24; shift += 8) {
		uint32 s = (source >> shift) & 0xff;
		uint32 d = (dest >> shift) & 0xff;
		result |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
	}
	return result;
}

}


status_t
DisplayServer::StartDrag(server_window_id source, const BMessage& message,
	const DragImage& image)
{
	if (image.width < 0 || image.height < 0 || image.width > kMaxDragImageSize
		|| image.height > kMaxDragImageSize
		|| (!image.pixels.empty()
			&& image.pixels.size() != size_t(image.width) * size_t(image.height)))
		return B_BAD_VALUE;

	std::lock_guard<std::mutex> lock(fLock);
	if (_Find(source) == nullptr)
		return B_BAD_VALUE;
	auto drag = std::make_unique<DragSession>();
	drag->message = message;
	drag->image = image;
	drag->source = source;
	if (fDrag)
		_EndDragImage();
	fDrag = std::move(drag);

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
	ServerWindow* target = _WindowAt(fPointer);
	if (target == nullptr || _IsBlocked(target))
		return;
	BMessage* dropped = new BMessage(drag->message);
	BMessage::Delivery& delivery = dropped->_Delivery();
	delivery.wasDropped = true;
	delivery.dropPoint = fPointer;
	delivery.dropOffset = drag->image.offset;
	_Post(target, dropped);
}


// Draws the drag image over composed screen pixels: dest holds the screen rectangle rect.
void
DisplayServer::_DrawDragImage(BRect rect, uint32* dest, int32 destBytesPerRow) const
{
	if (!fDrag)
		return;
	const DragImage& image = fDrag->image;
	BRect drag = _DragRect();
	BRect area = drag & rect;
	if (!area.IsValid())
		return;
	int32 left = int32(rect.left);
	int32 top = int32(rect.top);
	int32 dragLeft = int32(drag.left);
	int32 dragTop = int32(drag.top);
	auto pixelAt = [&](int32 x, int32 y) -> uint32& {
		return ((uint32*)((uint8*)dest + size_t(y - top) * destBytesPerRow))[x - left];
	};

	if (image.pixels.empty()) {
		// An outline, inverted so that it shows on any background.
		for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
			bool edgeRow = y == dragTop || y == int32(drag.bottom);
			for (int32 x = int32(area.left); x <= int32(area.right); x++) {
				if (!edgeRow && x != dragLeft && x != int32(drag.right)) {
					// Jump over the inside of the row.
					if (x < int32(drag.right) - 1)
						x = int32(drag.right) - 1;
					continue;
				}
				uint32& pixel = pixelAt(x, y);
				pixel = (pixel ^ 0x00ffffff) | 0xff000000;
			}
		}
		return;
	}

	for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
		const uint32* source = &image.pixels[size_t(y - dragTop) * image.width];
		for (int32 x = int32(area.left); x <= int32(area.right); x++) {
			uint32 pixel = source[x - dragLeft];
			uint32& target = pixelAt(x, y);
			switch (image.mode) {
				case B_DRAG_IMAGE_COPY:
					target = pixel | 0xff000000;
					break;
				case B_DRAG_IMAGE_OVER:
					if ((pixel >> 24) != 0)
						target = pixel | 0xff000000;
					break;
				case B_DRAG_IMAGE_ALPHA:
					target = Blend(pixel, target, pixel >> 24);
					break;
			}
		}
	}
}

}
