#ifndef _SDL_X11_CLIPBOARD_H
#define _SDL_X11_CLIPBOARD_H

// X11 selections (the CLIPBOARD, the drag's XdndSelection), held by a thread of the backend's
// own: SDL2 serves plain text only, and only while its event loop runs; the program's copies
// also carry HTML. Contents larger than the X server takes in one request go in pieces (INCR,
// ICCCM 2.7.2). Only the files of kit/server/sdl include this.

#include <Message.h>
#include <Rect.h>
#include <String.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace BPrivate {

// One way to hand over the contents: an X11 target ("UTF8_STRING", "text/html", ...) and its
// bytes.
struct SelectionOffer {
	std::string target;
	std::string bytes;
};

// The targets plain text is offered as, in order of preference, and the one for HTML.
std::vector<SelectionOffer> TextOffers(const char* text, const char* html);
// What a drag offers other programs over XDND: the "text/plain" bytes of the message as
// "text/plain;charset=utf-8" and "UTF8_STRING", its "text/html" bytes as "text/html" (fields
// of B_MIME_TYPE); empty when it carries neither.
std::vector<SelectionOffer> DragOffers(const BMessage& message);

class X11SelectionOwner {
public:
	// A connection of its own to the display in DISPLAY, with an unmapped window that owns the
	// selection, served by a thread; null when there is no X11 display. In two steps: Connect
	// makes the connection and the window (on any thread, while SDL connects: a connection and
	// two round trips), Serve then starts the thread, on the thread SDL runs on, after SDL has
	// set up its own connection.
	static std::unique_ptr<X11SelectionOwner> Connect();
	void Serve();
	// The server's resource database (RESOURCE_MANAGER) as the connection found it.
	const BString& Resources() const;
	// SDL's first display as the connection found it (X11PrimaryDisplay); false when SDL has
	// to be asked.
	bool PrimaryDisplay(BRect* bounds, float* diagonalDpi) const;
	~X11SelectionOwner();

	X11SelectionOwner(const X11SelectionOwner&) = delete;
	X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

	// Takes the selection ("CLIPBOARD", "XdndSelection") with these contents, served (TARGETS
	// and each target) until another program takes the selection or the owner is destroyed.
	// Waits until the thread has taken it: B_ERROR when the X server refused.
	status_t Set(const char* selection, std::vector<SelectionOffer> offers);
	// --- Drags out of the program (XDND version 5) ---
	// A drag began: its offers go, as XdndSelection, to the XDND-aware window under the
	// pointer that is not the program's own. None of these wait for the other program.
	void BeginDrag(std::vector<SelectionOffer> offers);
	// The pointer is at the screen point (x, y) with the drag going on.
	void DragTo(int x, int y);
	// The buttons are up: a target that accepted gets the drop, any other is left.
	void EndDrag();

	// The selection's "UTF8_STRING" bytes: our own while the X server says we hold it, else
	// from the program that holds it, in pieces when it sends them so (INCR); false when
	// nobody holds it, the holder has no such text or stops answering for two seconds. Waits
	// for the thread.
	bool ReadText(const char* selection, BString* text);

private:
	struct Connection;

	X11SelectionOwner() = default;
	void _Run();

	std::unique_ptr<Connection> fConnection;
};

}

#endif
