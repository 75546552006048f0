// BView: the pointer, the keyboard focus, event masks and dragging.

#include <View.h>

#include <Bitmap.h>
#include <DisplayServer.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Painter.h>
#include <ViewPrivate.h>
#include <ViewRoot.h>
#include <Window.h>

#include <cstring>

using namespace BPrivate;


void
BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	BPoint where;
	uint32 held = 0;
	BWindow* window = Window();
	if (window == nullptr) {
		if (location != nullptr)
			*location = where;
		if (buttons != nullptr)
			*buttons = held;
		return;
	}

	// Whoever polls the pointer waits for the user: show what has been drawn so far.
	window->_PresentTouched();

	// The server's pointer is read before the queue is looked at: whatever the server had
	// posted by then is in the queue, so a queue found without mouse messages means that the
	// state read is the latest (read the other way round, a release could slip in between).
	BPoint screen;
	window->_Server()->GetMouse(&screen, &held);
	where = window->ConvertFromScreen(screen);

	// Only the window's own thread may take messages out of its queue.
	if (checkMessageQueue && find_thread(nullptr) == window->Thread()) {
		BMessageQueue* queue = window->MessageQueue();
		for (int32 i = 0; BMessage* message = queue->FindMessage(i); i++) {
			if (message->what != B_MOUSE_MOVED && message->what != B_MOUSE_UP)
				continue;
			BPoint windowWhere;
			int32 messageButtons = 0;
			message->FindPoint("where", &windowWhere);
			message->FindInt32("buttons", &messageButtons);
			where = windowWhere;
			held = uint32(messageButtons);
			// A move is used up; a release stays for MouseUp.
			if (message->what == B_MOUSE_MOVED && queue->RemoveMessage(message))
				delete message;
			break;
		}
	}
	window->fLastPointer = where;
	if (location != nullptr)
		*location = where - _RootOrigin();
	if (buttons != nullptr)
		*buttons = held;
}


void
BView::MakeFocus(bool focus)
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	if (focus) {
		BView* previous = window->fFocus;
		if (previous == this)
			return;
		window->fFocus = this;
		// The view that loses the focus hears of it through its own hook.
		if (previous != nullptr)
			previous->MakeFocus(false);
	} else if (window->fFocus == this)
		window->fFocus = nullptr;
}


bool
BView::IsFocus() const
{
	BWindow* window = Window();
	return window != nullptr && window->CurrentFocus() == this;
}


status_t
BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (Window() == nullptr)
		return B_ERROR;
	fTemporaryMask = mask;
	return B_OK;
}


status_t
BView::SetEventMask(uint32 mask, uint32 options)
{
	fEventMask = mask;
	return B_OK;
}


void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	BWindow* window = Window();
	if (window == nullptr || bytes == nullptr || numBytes != 1)
		return;
	if (bytes[0] == B_TAB) {
		int32 modifiers = 0;
		if (BMessage* message = window->CurrentMessage())
			message->FindInt32("modifiers", &modifiers);
		window->_Navigate((modifiers & B_SHIFT_KEY) != 0);
		return;
	}
	if (bytes[0] == B_ENTER) {
		BView* button = window->_DefaultButtonView();
		if (button != nullptr && button != this)
			button->KeyDown(bytes, numBytes);
	}
}


// #pragma mark - Dragging


void
BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
	BHandler* replyTo)
{
	BWindow* window = Window();
	if (message == nullptr || window == nullptr) {
		delete bitmap;
		return;
	}
	DragImage image;
	image.offset = offset;
	switch (mode) {
		case B_OP_ALPHA:
			image.mode = B_DRAG_IMAGE_ALPHA;
			break;
		case B_OP_OVER:
			image.mode = B_DRAG_IMAGE_OVER;
			break;
		default:
			image.mode = B_DRAG_IMAGE_COPY;
			break;
	}
	if (bitmap != nullptr && bitmap->IsValid()) {
		// The server takes rows without padding.
		const PixelImage& pixels = bitmap->Image();
		if (image.SetSize(pixels.width, pixels.height, 0) == B_OK) {
			for (int32 y = 0; y < image.height; y++)
				memcpy(image.Row(y), pixels.Row(y), size_t(image.width) * 4);
		}
	}
	window->_Server()->StartDrag(window->_ServerID(), *message, image);
	delete bitmap;
}


void
BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo)
{
	DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}


void
BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo)
{
	BWindow* window = Window();
	if (message == nullptr || window == nullptr || !dragRect.IsValid())
		return;
	clipping_rect pixels = pixel_rect(dragRect);
	DragImage image;
	image.width = pixels.right - pixels.left + 1;
	image.height = pixels.bottom - pixels.top + 1;
	// The outline stays where it is relative to the pointer.
	BPoint pointer = window->fLastPointer - _RootOrigin();
	image.offset = BPoint(pointer.x - pixels.left, pointer.y - pixels.top);
	window->_Server()->StartDrag(window->_ServerID(), *message, image);
}
