#include <SDLX11Clipboard.h>
#include <SDLX11.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <cstring>
#include <climits>
#include <ctime>
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include <TypeConstants.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace BPrivate {

std::vector<SelectionOffer>
TextOffers(const char* text, const char* html)
{
	std::string plain = text != nullptr ? text : "";
	std::vector<SelectionOffer> offers;
	for (const char* target : { "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT" })
		offers.push_back({ target, plain });
	// STRING is Latin-1 (ICCCM 2.7.1): offered when the text has no other characters.
	std::string latin1;
	bool isLatin1 = true;
	for (size_t i = 0; i < plain.size() && isLatin1; i++) {
		unsigned char c = plain[i];
		if (c < 0x80)
			latin1 += char(c);
		else if ((c == 0xc2 || c == 0xc3) && i + 1 < plain.size()
			&& (uint8_t(plain[i + 1]) & 0xc0) == 0x80) {
			latin1 += char(((c & 0x03) << 6) | (uint8_t(plain[i + 1]) & 0x3f));
			i++;
		} else
			isLatin1 = false;
	}
	if (isLatin1)
		offers.push_back({ "STRING", latin1 });
	if (html != nullptr && html[0] != '\0')
		offers.push_back({ "text/html", html });
	return offers;
}


std::vector<SelectionOffer>
DragOffers(const BMessage& message)
{
	std::vector<SelectionOffer> offers;
	const void* data;
	ssize_t size;
	if (message.FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK) {
		std::string text((const char*)data, size_t(size));
		offers.push_back({ "text/plain;charset=utf-8", text });
		offers.push_back({ "UTF8_STRING", text });
	}
	if (message.FindData("text/html", B_MIME_TYPE, &data, &size) == B_OK)
		offers.push_back({ "text/html", std::string((const char*)data, size_t(size)) });
	return offers;
}


namespace {

constexpr long kXdndVersion = 5;

}


struct X11SelectionOwner::Connection {
	Display* display { nullptr };
	Window window { 0 };
	Atom targets { 0 };
	Atom utf8 { 0 };
	Atom timestampProperty { 0 };
	// The server's resource database (RESOURCE_MANAGER) and SDL's first display as the
	// connection found them.
	BString resources;
	bool displayKnown { false };
	BRect displayBounds;
	float displayDpi { 0 };
	int wake[2] { -1, -1 };
	std::thread thread;

	std::mutex lock;
	std::condition_variable answered;
	bool stop { false };
	// A Set waiting for the thread, and its answer.
	bool pending { false };
	std::vector<SelectionOffer> pendingOffers;
	bool done { false };
	bool taken { false };
	// What the thread serves, per selection it owns.
	std::map<Atom, std::vector<SelectionOffer>> served;
	// Work for the thread (the drag), in order.
	std::deque<std::function<void()>> commands;

	// Contents too large for one property, on their way to another program in pieces (the
	// incremental transfer of ICCCM 2.7.2); touched by the thread only.
	struct Transfer {
		Window requestor { 0 };
		Atom property { 0 };
		Atom type { 0 };
		std::string bytes;
		size_t sent { 0 };
		time_t lastActivity { 0 };
	};
	std::vector<Transfer> transfers;
	Atom incr { 0 };

	// The drag out of the program, touched by the thread only.
	struct Drag {
		bool active { false };
		std::vector<SelectionOffer> offers;
		Time time { CurrentTime };
		// The other program's window under the pointer, its XDND version, whether its last
		// status accepted the drop and whether a status is still to come.
		Window target { 0 };
		long version { 0 };
		bool accepted { false };
		bool waiting { false };
		int x { 0 };
		int y { 0 };
	} drag;

	Atom Intern(const char* name) { return XInternAtom(display, name, False); }
	void SendXdnd(Window target, const char* type, long l1, long l2, long l3, long l4);
	bool IsOurs(Window window);
	Window FindTarget(int x, int y, long* version);
	void DragMove(int x, int y);
	void DragEnd();
	void HandleClientMessage(const XClientMessageEvent& message);
	// Handles one event of the connection.
	void Dispatch(const XEvent& event);
	// The largest property written in one piece.
	long PieceLimit() const { return XMaxRequestSize(display) * 4 - 256; }
	void StartTransfer(Window requestor, Atom property, Atom type, const std::string& bytes);
	// The requestor took (deleted) the last piece: the next one, or the empty end.
	void ContinueTransfer(Window requestor, Atom property);
	void ForgetTransfers(Window requestor);
	// Asks the selection's owner for the target into a property of our window and reads it,
	// piece by piece for INCR, handling other events meanwhile.
	bool Fetch(Atom selection, Atom target, std::string* bytes);
	// The "UTF8_STRING" bytes we serve for the selection, if we serve it.
	bool ServedText(Atom selection, std::string* bytes);
	// Waits (dispatching other events) for an event on our window that `match` takes, at
	// most the given milliseconds.
	bool WaitForOwn(int type, const std::function<bool(const XEvent&)>& match, int milliseconds,
		XEvent* found);

	void Wake()
	{
		char byte = 'w';
		ssize_t written = write(wake[1], &byte, 1);
		(void)written;
	}

	// A server time stamp, from a property change of our own (ICCCM 2.1).
	Time Timestamp()
	{
		XChangeProperty(display, window, timestampProperty, XA_STRING, 8, PropModeAppend,
			nullptr, 0);
		XEvent event;
		XWindowEvent(display, window, PropertyChangeMask, &event);
		return event.xproperty.time;
	}

	void Answer(const XSelectionRequestEvent& request);
};


namespace {

// The selection owner's own connection looks at other programs' windows (and at the program's
// own, which SDL's connection makes and destroys), any of which can go between two requests:
// its errors are expected and must not end the program, as Xlib's default handler would. Errors
// of every other connection go to the handler that was there before.
std::atomic<Display*> sOwnerDisplay { nullptr };
XErrorHandler sPreviousErrorHandler = nullptr;

int
HandleXError(Display* display, XErrorEvent* event)
{
	if (display == sOwnerDisplay.load())
		return 0;
	return sPreviousErrorHandler != nullptr ? sPreviousErrorHandler(display, event) : 0;
}

}	// namespace


std::unique_ptr<X11SelectionOwner>
X11SelectionOwner::Connect()
{
	const char* name = getenv("DISPLAY");
	if (name == nullptr || name[0] == '\0')
		return nullptr;
	auto connection = std::make_unique<Connection>();
	connection->display = XOpenDisplay(name);
	if (connection->display == nullptr)
		return nullptr;
	Display* display = connection->display;
	if (const char* resources = XResourceManagerString(display))
		connection->resources = resources;
	connection->displayKnown = X11PrimaryDisplay(display, &connection->displayBounds,
		&connection->displayDpi);
	XSetWindowAttributes attributes {};
	attributes.event_mask = PropertyChangeMask;
	connection->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0,
		CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
	// One round trip for the four.
	char* names[] = { (char*)"TARGETS", (char*)"UTF8_STRING", (char*)"_GLYPHRA_TIMESTAMP",
		(char*)"INCR" };
	Atom atoms[4] = {};
	XInternAtoms(display, names, 4, False, atoms);
	connection->targets = atoms[0];
	connection->utf8 = atoms[1];
	connection->timestampProperty = atoms[2];
	connection->incr = atoms[3];
	if (pipe2(connection->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
		XDestroyWindow(display, connection->window);
		XCloseDisplay(display);
		return nullptr;
	}
	std::unique_ptr<X11SelectionOwner> owner(new X11SelectionOwner());
	owner->fConnection = std::move(connection);
	return owner;
}


void
X11SelectionOwner::Serve()
{
	if (!fConnection || fConnection->thread.joinable())
		return;
	sOwnerDisplay.store(fConnection->display);
	static std::once_flag handlerSet;
	std::call_once(handlerSet, [] { sPreviousErrorHandler = XSetErrorHandler(HandleXError); });
	X11SelectionOwner* raw = this;
	fConnection->thread = std::thread([raw] { raw->_Run(); });
}


const BString&
X11SelectionOwner::Resources() const
{
	return fConnection->resources;
}


bool
X11SelectionOwner::PrimaryDisplay(BRect* bounds, float* diagonalDpi) const
{
	if (!fConnection->displayKnown)
		return false;
	*bounds = fConnection->displayBounds;
	*diagonalDpi = fConnection->displayDpi;
	return true;
}


X11SelectionOwner::~X11SelectionOwner()
{
	if (!fConnection)
		return;
	{
		std::lock_guard<std::mutex> guard(fConnection->lock);
		fConnection->stop = true;
	}
	fConnection->Wake();
	if (fConnection->thread.joinable())
		fConnection->thread.join();
	XDestroyWindow(fConnection->display, fConnection->window);
	XCloseDisplay(fConnection->display);
	close(fConnection->wake[0]);
	close(fConnection->wake[1]);
}


status_t
X11SelectionOwner::Set(const char* selection, std::vector<SelectionOffer> offers)
{
	Connection& connection = *fConnection;
	std::unique_lock<std::mutex> guard(connection.lock);
	// The atom is made here: XInternAtom on the thread's display is safe only on that thread,
	// so the name travels and the thread interns it.
	connection.pendingOffers = std::move(offers);
	connection.pendingOffers.insert(connection.pendingOffers.begin(),
		SelectionOffer { std::string("\x01") + selection, std::string() });
	connection.pending = true;
	connection.done = false;
	connection.Wake();
	connection.answered.wait(guard, [&] { return connection.done || connection.stop; });
	return connection.taken ? B_OK : B_ERROR;
}


bool
X11SelectionOwner::ReadText(const char* selection, BString* text)
{
	Connection* connection = fConnection.get();
	struct Result {
		bool done { false };
		bool found { false };
		std::string bytes;
	};
	auto result = std::make_shared<Result>();
	std::string name = selection;
	std::unique_lock<std::mutex> guard(connection->lock);
	connection->commands.push_back([connection, result, name] {
		// The X server says who holds the selection now: another program may have taken it
		// a moment ago, before its SelectionClear reached this thread.
		Atom atom = connection->Intern(name.c_str());
		std::string bytes;
		bool found = XGetSelectionOwner(connection->display, atom) == connection->window
			? connection->ServedText(atom, &bytes)
			: connection->Fetch(atom, connection->utf8, &bytes);
		std::lock_guard<std::mutex> guard(connection->lock);
		result->found = found;
		result->bytes = std::move(bytes);
		result->done = true;
		connection->answered.notify_all();
	});
	connection->Wake();
	connection->answered.wait(guard, [&] { return result->done || connection->stop; });
	if (!result->found)
		return false;
	text->SetTo(result->bytes.data(), int32(result->bytes.size()));
	return true;
}


void
X11SelectionOwner::BeginDrag(std::vector<SelectionOffer> offers)
{
	if (offers.empty())
		return;
	// The selection first (it waits for the thread), then the drag that offers it.
	std::vector<SelectionOffer> copy = offers;
	Set("XdndSelection", std::move(copy));
	Connection* connection = fConnection.get();
	std::lock_guard<std::mutex> guard(connection->lock);
	connection->commands.push_back([connection, offers] {
		connection->drag = Connection::Drag();
		connection->drag.active = true;
		connection->drag.offers = offers;
		connection->drag.time = connection->Timestamp();
	});
	connection->Wake();
}


void
X11SelectionOwner::DragTo(int x, int y)
{
	Connection* connection = fConnection.get();
	std::lock_guard<std::mutex> guard(connection->lock);
	connection->commands.push_back([connection, x, y] { connection->DragMove(x, y); });
	connection->Wake();
}


void
X11SelectionOwner::EndDrag()
{
	Connection* connection = fConnection.get();
	std::lock_guard<std::mutex> guard(connection->lock);
	connection->commands.push_back([connection] { connection->DragEnd(); });
	connection->Wake();
}


void
X11SelectionOwner::Connection::SendXdnd(Window target, const char* type, long l1, long l2,
	long l3, long l4)
{
	XEvent event {};
	event.xclient.type = ClientMessage;
	event.xclient.window = target;
	event.xclient.message_type = Intern(type);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(window);
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(display, target, False, NoEventMask, &event);
	XFlush(display);
}


// Windows of this process (SDL's windows carry its pid).
bool
X11SelectionOwner::Connection::IsOurs(Window candidate)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	bool ours = false;
	if (XGetWindowProperty(display, candidate, Intern("_NET_WM_PID"), 0, 1, False, XA_CARDINAL,
			&type, &format, &count, &after, &data) == Success && data != nullptr) {
		ours = count == 1 && format == 32 && pid_t(((long*)data)[0]) == getpid();
		XFree(data);
	}
	return ours;
}


// The XDND-aware window under the screen point: the top-level windows are searched from the
// top of the stack, passing over the program's own override-redirect windows (the drag image
// follows the pointer). None over a window of the program (the drag stays inside) or over
// one that knows no XDND.
Window
X11SelectionOwner::Connection::FindTarget(int x, int y, long* version)
{
	Window root = DefaultRootWindow(display);
	Window rootReturn, parent;
	Window* children = nullptr;
	unsigned int count = 0;
	if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
		return None;
	Window found = None;
	for (unsigned int i = count; i-- > 0 && found == None;) {
		XWindowAttributes attributes;
		if (!XGetWindowAttributes(display, children[i], &attributes)
			|| attributes.map_state != IsViewable || x < attributes.x || y < attributes.y
			|| x >= attributes.x + attributes.width + 2 * attributes.border_width
			|| y >= attributes.y + attributes.height + 2 * attributes.border_width)
			continue;
		if (attributes.override_redirect && IsOurs(children[i]))
			continue;
		// Down from the top-level window (a window manager's frame, say) to the first window
		// that says it takes XDND.
		Window current = children[i];
		while (current != None) {
			Atom type;
			int format;
			unsigned long items, after;
			unsigned char* data = nullptr;
			if (XGetWindowProperty(display, current, Intern("XdndAware"), 0, 1, False, XA_ATOM,
					&type, &format, &items, &after, &data) == Success && data != nullptr) {
				long aware = items == 1 ? ((long*)data)[0] : 0;
				XFree(data);
				if (aware >= 3) {
					*version = std::min(aware, kXdndVersion);
					found = IsOurs(current) ? None : current;
					break;
				}
			}
			int childX, childY;
			Window child = None;
			XTranslateCoordinates(display, root, current, x, y, &childX, &childY, &child);
			current = child;
		}
		// The top-most window at the point decides, whether or not it takes XDND.
		break;
	}
	if (children != nullptr)
		XFree(children);
	return found;
}


void
X11SelectionOwner::Connection::DragMove(int x, int y)
{
	if (!drag.active)
		return;
	drag.x = x;
	drag.y = y;
	long version = 0;
	Window target = FindTarget(x, y, &version);
	if (target != drag.target) {
		if (drag.target != None)
			SendXdnd(drag.target, "XdndLeave", 0, 0, 0, 0);
		drag.target = target;
		drag.version = version;
		drag.accepted = false;
		drag.waiting = false;
		if (target != None) {
			// Up to three types travel in the message itself.
			long types[3] = { 0, 0, 0 };
			for (size_t i = 0; i < drag.offers.size() && i < 3; i++)
				types[i] = long(Intern(drag.offers[i].target.c_str()));
			SendXdnd(target, "XdndEnter", version << 24, types[0], types[1], types[2]);
		}
	}
	if (drag.target != None) {
		SendXdnd(drag.target, "XdndPosition", 0, (long(x) << 16) | (long(y) & 0xffff),
			long(drag.time), long(Intern("XdndActionCopy")));
		drag.waiting = true;
	}
}


void
X11SelectionOwner::Connection::DragEnd()
{
	if (!drag.active)
		return;
	// The answer to the last position may still be on its way.
	for (int i = 0; i < 50 && drag.waiting; i++) {
		pollfd entry = { ConnectionNumber(display), POLLIN, 0 };
		if (XPending(display) == 0)
			poll(&entry, 1, 10);
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			Dispatch(event);
		}
	}
	if (drag.target != None && drag.accepted)
		SendXdnd(drag.target, "XdndDrop", 0, long(drag.time), 0, 0);
	else if (drag.target != None)
		SendXdnd(drag.target, "XdndLeave", 0, 0, 0, 0);
	// The selection stays with us: the target asks for the data after the drop.
	drag.active = false;
	drag.target = None;
}


void
X11SelectionOwner::Connection::HandleClientMessage(const XClientMessageEvent& message)
{
	if (message.message_type == Intern("XdndStatus")) {
		if (Window(message.data.l[0]) == drag.target) {
			drag.accepted = (message.data.l[1] & 1) != 0;
			drag.waiting = false;
		}
	}
}


void
X11SelectionOwner::Connection::Answer(const XSelectionRequestEvent& request)
{
	XEvent reply {};
	reply.xselection.type = SelectionNotify;
	reply.xselection.requestor = request.requestor;
	reply.xselection.selection = request.selection;
	reply.xselection.target = request.target;
	reply.xselection.time = request.time;
	reply.xselection.property = None;
	// Obsolete clients name no property: the target then is the property (ICCCM 2.2).
	Atom property = request.property != None ? request.property : request.target;

	std::vector<SelectionOffer> offers;
	{
		std::lock_guard<std::mutex> guard(lock);
		auto found = served.find(request.selection);
		if (found != served.end())
			offers = found->second;
	}
	// The first entry names the selection; the contents follow.
	if (!offers.empty() && request.target == targets) {
		std::vector<Atom> atoms { targets };
		for (size_t i = 1; i < offers.size(); i++)
			atoms.push_back(XInternAtom(display, offers[i].target.c_str(), False));
		XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
			(unsigned char*)atoms.data(), int(atoms.size()));
		reply.xselection.property = property;
	} else {
		for (size_t i = 1; i < offers.size(); i++) {
			if (XInternAtom(display, offers[i].target.c_str(), False) != request.target)
				continue;
			if (long(offers[i].bytes.size()) > PieceLimit())
				StartTransfer(request.requestor, property, request.target, offers[i].bytes);
			else {
				XChangeProperty(display, request.requestor, property, request.target, 8,
					PropModeReplace, (const unsigned char*)offers[i].bytes.data(),
					int(offers[i].bytes.size()));
			}
			reply.xselection.property = property;
			break;
		}
	}
	XSendEvent(display, request.requestor, False, NoEventMask, &reply);
	XFlush(display);
}


// The requestor is told the transfer is incremental (an INCR property with the size) and
// watched: each time it deletes the property, the next piece goes there, and an empty piece
// ends it.
void
X11SelectionOwner::Connection::StartTransfer(Window requestor, Atom property, Atom type,
	const std::string& bytes)
{
	ForgetTransfers(None);
	XSelectInput(display, requestor, PropertyChangeMask | StructureNotifyMask);
	long size = long(bytes.size());
	XChangeProperty(display, requestor, property, incr, 32, PropModeReplace,
		(const unsigned char*)&size, 1);
	// A requestor that asks again for the same property starts over.
	transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
		[&](const Transfer& transfer) {
			return transfer.requestor == requestor && transfer.property == property;
		}), transfers.end());
	transfers.push_back(Transfer { requestor, property, type, bytes, 0, time(nullptr) });
}


void
X11SelectionOwner::Connection::ContinueTransfer(Window requestor, Atom property)
{
	for (auto it = transfers.begin(); it != transfers.end(); ++it) {
		if (it->requestor != requestor || it->property != property)
			continue;
		size_t piece = std::min(it->bytes.size() - it->sent, size_t(PieceLimit()));
		XChangeProperty(display, requestor, property, it->type, 8, PropModeReplace,
			(const unsigned char*)it->bytes.data() + it->sent, int(piece));
		it->sent += piece;
		it->lastActivity = time(nullptr);
		if (piece == 0) {
			transfers.erase(it);
			bool watched = std::any_of(transfers.begin(), transfers.end(),
				[requestor](const Transfer& transfer) { return transfer.requestor == requestor; });
			if (!watched)
				XSelectInput(display, requestor, NoEventMask);
		}
		XFlush(display);
		return;
	}
}


// Drops the transfers to a window that went (None: none) and those whose requestor stopped
// taking pieces, and stops watching windows that have none left.
void
X11SelectionOwner::Connection::ForgetTransfers(Window requestor)
{
	// A requestor that has taken nothing for this long has given up.
	const time_t kPatience = 30;
	time_t now = time(nullptr);
	std::vector<Window> dropped;
	for (auto it = transfers.begin(); it != transfers.end();) {
		if (it->requestor == requestor || now - it->lastActivity > kPatience) {
			dropped.push_back(it->requestor);
			it = transfers.erase(it);
		} else
			++it;
	}
	for (Window window : dropped) {
		bool watched = std::any_of(transfers.begin(), transfers.end(),
			[window](const Transfer& transfer) { return transfer.requestor == window; });
		if (!watched && window != requestor)
			XSelectInput(display, window, NoEventMask);
	}
}


bool
X11SelectionOwner::Connection::WaitForOwn(int type,
	const std::function<bool(const XEvent&)>& match, int milliseconds, XEvent* found)
{
	for (int waited = 0; waited <= milliseconds;) {
		while (XPending(display) > 0) {
			XNextEvent(display, found);
			if (found->type == type && found->xany.window == window && match(*found))
				return true;
			Dispatch(*found);
		}
		pollfd entry = { ConnectionNumber(display), POLLIN, 0 };
		if (poll(&entry, 1, 10) == 0)
			waited += 10;
	}
	return false;
}


bool
X11SelectionOwner::Connection::Fetch(Atom selection, Atom target, std::string* bytes)
{
	// A requestor that stops for this long has given up, and so does an owner.
	const int kPatience = 2000;
	Atom property = Intern("_GLYPHRA_SELECTION");
	XDeleteProperty(display, window, property);
	XConvertSelection(display, selection, target, property, window, CurrentTime);
	XFlush(display);
	XEvent event;
	if (!WaitForOwn(SelectionNotify, [&](const XEvent& e) {
			return e.xselection.selection == selection;
		}, kPatience, &event) || event.xselection.property == None)
		return false;

	// Reading with delete: for INCR that asks the owner for the first piece.
	auto take = [&](Atom* type, std::string* into) {
		unsigned char* data = nullptr;
		int format = 0;
		unsigned long items = 0, after = 0;
		if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True,
				AnyPropertyType, type, &format, &items, &after, &data) != Success)
			return false;
		if (data != nullptr) {
			into->append((const char*)data, items * size_t(format / 8));
			XFree(data);
		}
		return true;
	};
	Atom type = None;
	std::string first;
	if (!take(&type, &first))
		return false;
	if (type != incr) {
		*bytes = std::move(first);
		return type == target;
	}
	bytes->clear();
	while (true) {
		if (!WaitForOwn(PropertyNotify, [&](const XEvent& e) {
				return e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
			}, kPatience, &event))
			return false;
		size_t before = bytes->size();
		if (!take(&type, bytes))
			return false;
		// An empty piece ends the transfer.
		if (bytes->size() == before)
			return type == target;
	}
}


bool
X11SelectionOwner::Connection::ServedText(Atom selection, std::string* bytes)
{
	std::lock_guard<std::mutex> guard(lock);
	auto entry = served.find(selection);
	if (entry == served.end())
		return false;
	for (const SelectionOffer& offer : entry->second) {
		if (offer.target == "UTF8_STRING") {
			*bytes = offer.bytes;
			return true;
		}
	}
	return false;
}


void
X11SelectionOwner::Connection::Dispatch(const XEvent& event)
{
	switch (event.type) {
		case SelectionRequest:
			Answer(event.xselectionrequest);
			break;
		case ClientMessage:
			HandleClientMessage(event.xclient);
			break;
		case SelectionClear:
		{
			std::lock_guard<std::mutex> guard(lock);
			served.erase(event.xselectionclear.selection);
			break;
		}
		case PropertyNotify:
			if (event.xproperty.state == PropertyDelete && event.xproperty.window != window)
				ContinueTransfer(event.xproperty.window, event.xproperty.atom);
			break;
		case DestroyNotify:
			ForgetTransfers(event.xdestroywindow.window);
			break;
	}
}


void
X11SelectionOwner::_Run()
{
	Connection& connection = *fConnection;
	Display* display = connection.display;
	while (true) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			connection.Dispatch(event);
		}

		{
			std::lock_guard<std::mutex> guard(connection.lock);
			if (connection.stop) {
				connection.answered.notify_all();
				return;
			}
		}
		std::deque<std::function<void()>> commands;
		{
			std::lock_guard<std::mutex> guard(connection.lock);
			commands.swap(connection.commands);
		}
		for (auto& command : commands)
			command();
		if (!commands.empty())
			continue;

		bool pending;
		std::vector<SelectionOffer> offers;
		{
			std::lock_guard<std::mutex> guard(connection.lock);
			pending = connection.pending;
			if (pending)
				offers = connection.pendingOffers;
			connection.pending = false;
		}
		if (pending) {
			Atom selection = XInternAtom(display, offers.front().target.c_str() + 1, False);
			Time when = connection.Timestamp();
			XSetSelectionOwner(display, selection, connection.window, when);
			bool taken = XGetSelectionOwner(display, selection) == connection.window;
			std::lock_guard<std::mutex> guard(connection.lock);
			if (taken)
				connection.served[selection] = offers;
			connection.taken = taken;
			connection.done = true;
			connection.answered.notify_all();
			continue;
		}

		pollfd entries[2] = { { ConnectionNumber(display), POLLIN, 0 },
			{ connection.wake[0], POLLIN, 0 } };
		if (poll(entries, 2, -1) < 0)
			continue;
		if (entries[1].revents != 0) {
			char buffer[16];
			while (read(connection.wake[0], buffer, sizeof(buffer)) > 0) {
			}
		}
	}
}

}
