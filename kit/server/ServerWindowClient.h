#ifndef _SERVER_WINDOW_CLIENT_H
#define _SERVER_WINDOW_CLIENT_H

class BMessage;

namespace BPrivate {

// The window side of the display server: what the server calls on a window it created. BWindow
// implements it.
class ServerWindowClient {
public:
	virtual ~ServerWindowClient() = default;

	// Input and window events, already turned into kit messages, for the window to post to its
	// own queue; the window takes ownership of the message. Called from the server's thread with
	// the server's lock held, so it must only queue the message: calling back into the server
	// from here deadlocks. Never called again once DisplayServer::DeleteWindow has returned.
	//
	// What arrives (every message carries "when", int64, the system_time() of the event):
	//  - B_MOUSE_DOWN, B_MOUSE_UP, B_MOUSE_MOVED, B_MOUSE_WHEEL_CHANGED; B_KEY_DOWN, B_KEY_UP,
	//    B_MODIFIERS_CHANGED: see DisplayServer.h for their fields;
	//  - B_WINDOW_ACTIVATED with "active" (bool) when the window becomes or stops being the
	//    active window;
	//  - B_WINDOW_MOVED with "where" (BPoint, the new left-top corner in screen coordinates) and
	//    B_WINDOW_RESIZED with "width" and "height" (float, frame width and height) after every
	//    change of the frame, whether the program or the user made it;
	//  - B_QUIT_REQUESTED when the user clicks the close box;
	//  - B_PULSE at the pulse rate set with DisplayServer::SetPulseRate;
	//  - a dropped message: the message the drag carried, with WasDropped() true, DropPoint() the
	//    pointer position in screen coordinates and the drop offset of the drag. The window hands
	//    it to the view under the drop point.
	virtual void ServerPost(BMessage* message) = 0;
};

}

#endif
