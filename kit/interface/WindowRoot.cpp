// WindowRoot: the window's side of its view tree and of the display server.

#include <WindowRoot.h>

#include <DisplayServer.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <TokenSpace.h>
#include <View.h>
#include <ViewPrivate.h>

#include <algorithm>
#include <cstring>

using namespace BPrivate;


namespace {

constexpr rgb_color kTopViewColor = { 255, 255, 255, 255 };

}


// The token is kept apart from the pointer so that ServerPost can address the window without
// touching the object.
WindowRoot::WindowRoot(BWindow* window)
	:
	fWindow(window),
	fWindowToken(window->_Token())
{
}


WindowRoot::~WindowRoot()
{
}


void
WindowRoot::ResizeBuffer(int32 width, int32 height)
{
	width = std::max(width, int32(0));
	height = std::max(height, int32(0));
	// The size fields start at 0, so the test for pixels lets a first request for 0 x 0 through.
	if (fWidth == width && fHeight == height && !fPixels.pixels.empty())
		return;
	fWidth = width;
	fHeight = height;
	float scale = fWindow->fServer->Scale();
	fPixels.Resize(device_coord(width, scale), device_coord(height, scale), 0xffffffff);
	SetBuffer(&fPixels, scale);
}


void
WindowRoot::CreateTopView()
{
	// BRect edges are inclusive, so a width of 601 gives a right edge of 600. ResizeBuffer must
	// have set the size before.
	InitTopView(BRect(0, 0, fWidth - 1, fHeight - 1), kTopViewColor);
}


void
WindowRoot::Invalidate(const BRegion& area)
{
	// An empty area must not wake the window's thread for nothing.
	if (area.CountRects() == 0)
		return;
	fWindow->fDirty.Include(&area);
	fWindow->WakeUp();
}


void
WindowRoot::Flush()
{
	fWindow->_PresentTouched();
}


void
WindowRoot::Sync()
{
	// Present first, then wait; the other way round, the wait would not cover what was just drawn.
	fWindow->_PresentTouched();
	fWindow->fServer->Sync();
}


BPoint
WindowRoot::ScreenOrigin() const
{
	return fWindow->fFrame.LeftTop();
}


void
WindowRoot::ViewAttached(BView* view)
{
	fWindow->AddHandler(view);
	BView* parent = view->_Parent();
	// Messages a view does not handle climb through its parents and end at the window.
	view->SetNextHandler(parent != nullptr ? static_cast<BHandler*>(parent) : fWindow);
	if ((view->Flags() & B_PULSE_NEEDED) != 0) {
		fWindow->fPulseViews++;
		fWindow->_UpdatePulse();
	}
}


void
WindowRoot::ViewDetached(BView* view)
{
	// The window must drop its pointers to the view here, or later input would reach a view that
	// is gone.
	if (fWindow->fFocus == view)
		fWindow->fFocus = nullptr;
	if (fWindow->fMouseView == view)
		fWindow->fMouseView = nullptr;
	if (fWindow->fDefaultButtonView == view) {
		fWindow->fDefaultButtonView = nullptr;
		fWindow->fDefaultButton = nullptr;
	}
	if ((view->Flags() & B_PULSE_NEEDED) != 0) {
		fWindow->fPulseViews--;
		fWindow->_UpdatePulse();
	}
	fWindow->RemoveHandler(view);
}


void
WindowRoot::ViewFlagsChanged(BView* view, uint32 oldFlags)
{
	bool had = (oldFlags & B_PULSE_NEEDED) != 0;
	bool has = (view->Flags() & B_PULSE_NEEDED) != 0;
	// Only a real change of the bit may move the count, which must match what ViewAttached added
	// and ViewDetached will subtract.
	if (had != has) {
		fWindow->fPulseViews += has ? 1 : -1;
		fWindow->_UpdatePulse();
	}
}


void
WindowRoot::TouchedOutsideUpdate()
{
	// Drawing by another thread that holds the lock: the window's thread shows it when idle.
	if (find_thread(nullptr) != fWindow->Thread())
		fWindow->WakeUp();
}


// Takes over the message and deletes it whether or not the delivery succeeds.
void
WindowRoot::ServerPost(BMessage* message)
{
	// Called with the server's lock held: only queue. A window that quits refuses it.
	Envelope envelope;
	envelope.targetToken = fWindowToken;
	TokenSpace::Deliver(fWindowToken, *message, std::move(envelope));
	delete message;
}
