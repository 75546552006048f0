#ifndef _WINDOW_ROOT_H
#define _WINDOW_ROOT_H

// Kit-private: a window's side of the view tree and of the display server. It owns the window's
// pixel buffer, answers the views (invalidation, showing what they drew, the screen position)
// and queues what the display server sends into the window's message queue.

#include <Messenger.h>
#include <ServerWindowClient.h>
#include <ViewRoot.h>
#include <Window.h>

#include <atomic>
#include <vector>

struct BWindow::Shortcut {
	uint32 key;
	uint32 modifiers;
	std::unique_ptr<BMessage> message;
	BHandler* target;
};

namespace BPrivate {

// A message the test harness sends a window or the application to learn that everything
// queued before it has been handled; it is answered (not understood) and changes nothing.
enum { B_HARNESS_PING = '_hpg' };

class WindowRoot : public ViewRoot, public ServerWindowClient {
public:
	explicit WindowRoot(BWindow* window);
	~WindowRoot() override;

	// Makes the buffer width x height logical pixels (the device pixels of those at the
	// server's scale), keeping what overlaps; new pixels are white.
	void ResizeBuffer(int32 width, int32 height);
	void CreateTopView();
	void DestroyTopView() { DeleteTopView(); }

	// ViewRoot
	BWindow* Window() const override { return fWindow; }
	void Invalidate(const BRegion& area) override;
	void Flush() override;
	void Sync() override;
	BPoint ScreenOrigin() const override;
	void ViewAttached(BView* view) override;
	void ViewDetached(BView* view) override;
	void ViewFlagsChanged(BView* view, uint32 oldFlags) override;
	void TouchedOutsideUpdate() override;

	// ServerWindowClient
	void ServerPost(BMessage* message) override;

private:
	BWindow* fWindow;
	int32 fWindowToken;
	PixelImage fPixels;
	int32 fWidth { 0 };
	int32 fHeight { 0 };
};

// The application's windows in the order they were made (BApplication::CountWindows and
// WindowAt read it), and messengers to them, which stay safe when a window goes away.
void register_window(BWindow* window);
void unregister_window(BWindow* window);
int32 count_windows();
BWindow* window_at(int32 index);
std::vector<BMessenger> window_messengers();

// Counts the messages and updates that windows have handled, for the harness to tell when
// nothing happens any more.
uint64 window_activity();

}

#endif
