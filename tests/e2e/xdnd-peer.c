/*
 * Another program for the drag-and-drop end-to-end test: the other side of XDND (version 5),
 * written against Xlib alone, as a text editor would be.
 *
 *	xdnd-peer target X Y	maps a 300 x 200 window "xdnd target" at (X, Y) that takes text
 *				drops (UTF8_STRING or text/plain;charset=utf-8), prints
 *				"ready WINDOW_ID", then "dropped TYPE TEXT" for the first drop,
 *				and ends
 *	xdnd-peer source WINDOW_ID X Y TEXT
 *				drags TEXT (text/plain;charset=utf-8, UTF8_STRING, text/plain)
 *				onto the window at the screen point (X, Y), the pointer being there,
 *				and prints "status accepted|refused" and "finished" (or "no answer")
 */

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

/* Plays either end of one drag over a single X connection, with the display and the role's own
   window shared by the helpers. The target announces itself, then answers enter, position and drop
   messages in an endless loop that ends once the selection data arrives. The source takes the
   selection first, sends enter and position, drops only after an accepting status, and then serves
   the data until told it is finished. Printed lines are flushed wherever the program goes on to
   wait, so a script can follow along. */
static Display* display;
static Window window;

static Atom
atom(const char* name)
{
	return XInternAtom(display, name, False);
}


/* An empty event mask makes the server deliver the message to the client that created the window,
   whatever that client selected. The flush matters because a caller may return and end the process
   straight afterwards. */
static void
send_client(Window to, const char* type, long l0, long l1, long l2, long l3, long l4)
{
	XEvent event;
	memset(&event, 0, sizeof(event));
	event.xclient.type = ClientMessage;
	event.xclient.window = to;
	event.xclient.message_type = atom(type);
	event.xclient.format = 32;
	event.xclient.data.l[0] = l0;
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = l3;
	event.xclient.data.l[4] = l4;
	XSendEvent(display, to, False, NoEventMask, &event);
	XFlush(display);
}


/* The next event, or 0 after the given milliseconds. */
static int
next_event(XEvent* event, int milliseconds)
{
	/* Events may already sit in Xlib's queue, where poll on the socket would not see them, so the
	   queue is checked first. Each poll costs 50 from the budget even if it wakes early: 5000
	   allows at most 100 polls. */
	while (XPending(display) == 0) {
		struct pollfd entry = { ConnectionNumber(display), POLLIN, 0 };
		if (milliseconds <= 0 || poll(&entry, 1, 50) < 0)
			return 0;
		milliseconds -= 50;
	}
	XNextEvent(display, event);
	return 1;
}


static int
run_target(int x, int y)
{
	window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 300, 200, 0, 0,
		0xffffff);
	XStoreName(display, window, "xdnd target");
	/* Xlib takes format 32 property data as an array of long, even where long has 64 bits. */
	long version = 5;
	XChangeProperty(display, window, atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
		(unsigned char*)&version, 1);
	XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
	XMapWindow(display, window);
	XEvent event;
	do
		XNextEvent(display, &event);
	while (event.type != MapNotify);
	printf("ready 0x%lx\n", (unsigned long)window);
	fflush(stdout);

	Atom wanted = None;
	Window source = None;
	while (1) {
		XNextEvent(display, &event);
		if (event.type == ClientMessage && event.xclient.message_type == atom("XdndEnter")) {
			source = (Window)event.xclient.data.l[0];
			wanted = None;
			/* The first usable type in the source's order wins; unused slots hold None and match
			   neither name. */
			for (int i = 2; i <= 4; i++) {
				Atom type = (Atom)event.xclient.data.l[i];
				if (wanted == None && (type == atom("UTF8_STRING")
						|| type == atom("text/plain;charset=utf-8")))
					wanted = type;
			}
		} else if (event.type == ClientMessage
			&& event.xclient.message_type == atom("XdndPosition")) {
			send_client(source, "XdndStatus", (long)window, wanted != None ? 1 : 0, 0, 0,
				wanted != None ? (long)atom("XdndActionCopy") : 0);
		} else if (event.type == ClientMessage
			&& event.xclient.message_type == atom("XdndDrop")) {
			/* The data does not come back here: the owner stores it in XDND_DATA and a
			   SelectionNotify follows. */
			XConvertSelection(display, atom("XdndSelection"), wanted, atom("XDND_DATA"), window,
				(Time)event.xclient.data.l[2]);
			XFlush(display);
		} else if (event.type == SelectionNotify) {
			Atom type;
			int format;
			unsigned long count, after;
			unsigned char* data = NULL;
			/* A property of None means the conversion was refused, so data stays NULL and an empty
			   text is printed. The length 65536 counts 32-bit units, 256 KB, and True deletes the
			   property once it is read to its end. */
			if (event.xselection.property != None)
				XGetWindowProperty(display, window, atom("XDND_DATA"), 0, 65536, True,
					AnyPropertyType, &type, &format, &count, &after, &data);
			char* name = XGetAtomName(display, wanted);
			printf("dropped %s %.*s\n", name, data != NULL ? (int)count : 0,
				data != NULL ? (char*)data : "");
			fflush(stdout);
			XFree(name);
			if (data != NULL)
				XFree(data);
			send_client(source, "XdndFinished", (long)window, 1, (long)atom("XdndActionCopy"),
				0, 0);
			return 0;
		}
	}
}


static int
run_source(Window target, int x, int y, const char* text)
{
	window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
	XSelectInput(display, window, PropertyChangeMask);
	/* Appending nothing leaves the property empty but still raises a PropertyNotify, which carries
	   the server time needed to claim the selection. */
	XChangeProperty(display, window, atom("_XDND_PEER"), XA_STRING, 8, PropModeAppend, NULL, 0);
	XEvent event;
	XWindowEvent(display, window, PropertyChangeMask, &event);
	Time when = event.xproperty.time;
	XSetSelectionOwner(display, atom("XdndSelection"), window, when);

	/* The top byte carries version 5; the clear lowest bit says that the three types listed are
	   all there are. */
	send_client(target, "XdndEnter", (long)window, 5L << 24,
		(long)atom("text/plain;charset=utf-8"), (long)atom("UTF8_STRING"),
		(long)atom("text/plain"));
	/* The point is packed with x in the upper 16 bits: (100, 50) becomes 6553650. */
	send_client(target, "XdndPosition", (long)window, 0, ((long)x << 16) | y, (long)when,
		(long)atom("XdndActionCopy"));
	/* Stays -1 when no status comes in time, which is reported as refused too. */
	int accepted = -1;
	while (accepted < 0 && next_event(&event, 5000)) {
		if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus"))
			accepted = (event.xclient.data.l[1] & 1) != 0;
	}
	printf("status %s\n", accepted > 0 ? "accepted" : "refused");
	fflush(stdout);
	if (accepted <= 0) {
		send_client(target, "XdndLeave", (long)window, 0, 0, 0, 0);
		return 1;
	}
	send_client(target, "XdndDrop", (long)window, 0, (long)when, 0, 0);
	/* The five seconds start anew after each event. */
	while (next_event(&event, 5000)) {
		if (event.type == SelectionRequest) {
			XSelectionRequestEvent* request = &event.xselectionrequest;
			XEvent reply;
			memset(&reply, 0, sizeof(reply));
			reply.xselection.type = SelectionNotify;
			reply.xselection.requestor = request->requestor;
			reply.xselection.selection = request->selection;
			reply.xselection.target = request->target;
			reply.xselection.time = request->time;
			reply.xselection.property = request->property;
			/* The property must be written before the notification goes out, since the requestor
			   reads it on being notified. */
			XChangeProperty(display, request->requestor, request->property, request->target, 8,
				PropModeReplace, (const unsigned char*)text, (int)strlen(text));
			XSendEvent(display, request->requestor, False, NoEventMask, &reply);
			XFlush(display);
		} else if (event.type == ClientMessage
			&& event.xclient.message_type == atom("XdndFinished")) {
			printf("finished\n");
			return 0;
		}
	}
	printf("no answer\n");
	return 1;
}


int
main(int argc, char** argv)
{
	display = XOpenDisplay(NULL);
	if (display == NULL) {
		fprintf(stderr, "xdnd-peer: cannot open the display\n");
		return 1;
	}
	if (argc == 4 && strcmp(argv[1], "target") == 0)
		return run_target(atoi(argv[2]), atoi(argv[3]));
	/* Base 0 lets the window be given in the 0x form that the target prints. */
	if (argc == 6 && strcmp(argv[1], "source") == 0)
		return run_source((Window)strtoul(argv[2], NULL, 0), atoi(argv[3]), atoi(argv[4]),
			argv[5]);
	fprintf(stderr, "usage: xdnd-peer target X Y | source WINDOW_ID X Y TEXT\n");
	return 2;
}
