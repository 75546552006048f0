#ifndef _SERVER_WINDOW_H
#define _SERVER_WINDOW_H

#include <DisplayServer.h>
#include <PixelImage.h>

#include <vector>

namespace BPrivate {

class ServerWindowClient;

// The line around windows of B_BORDERED_WINDOW_LOOK.
constexpr uint32 kBorderColor = 0xff5a5a5a;
// What a window shows before it first presents.
constexpr uint32 kInitialPixel = 0xffffffff;

// The server's record of one window: what was asked for, with the frame rounded to whole
// pixels and the role decided, and its state. Only touched with the server's lock held.
struct ServerWindow : ServerWindowSpec {
	server_window_id id { B_NO_SERVER_WINDOW };

	// Whether the window manager shows the window maximised, and the frame it has when it is
	// not: the last frame it had while not maximised.
	bool maximized { false };
	BRect normalFrame;
	bool hidden { true };
	// For a dialog: the window it belongs to, chosen when it is shown.
	server_window_id parent { B_NO_SERVER_WINDOW };

	float minWidth { 0 };
	float maxWidth { 32768 };
	float minHeight { 0 };
	float maxHeight { 32768 };

	bigtime_t pulseRate { 0 };
	bigtime_t nextPulse { 0 };

	// The last presented pixels, the size of the content area in device pixels (their alpha
	// bytes as the window drew them: the screen shows them opaque), and the rectangles (device
	// pixels) that wait to reach the backend.
	PixelImage pixels;
	std::vector<BRect> pendingPresent;

	// Whether the window has been told that the pointer is inside its frame.
	bool pointerInside { false };

	// Resizes the pixel buffer to the frame's device pixels at the scale, keeping what
	// overlaps; new pixels are white.
	void ResizePixels(float scale);
};

}

#endif
