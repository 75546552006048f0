/*
 * Asks the window manager for what a user does with a window's decorations, for the desktop
 * end-to-end test, and reads back what it did.
 *
 *	wm-request maximize WINDOW_ID	the maximise button (_NET_WM_STATE add both maximised states)
 *	wm-request restore WINDOW_ID	the same button again (remove them)
 *	wm-request minimize WINDOW_ID	the minimise button (WM_CHANGE_STATE to IconicState)
 *	wm-request state WINDOW_ID	prints the window's _NET_WM_STATE atoms, one a line, and
 *					"iconic" when WM_STATE says so
 *	wm-request frame WINDOW_ID	prints the content's position and size on the screen,
 *					"X Y WIDTH HEIGHT", whatever frame the window manager drew
 *	wm-request wait-gone WINDOW_ID	waits until the window is unmapped or destroyed, then
 *					prints the time (CLOCK_REALTIME, nanoseconds, as date +%s%N)
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static void
send_to_root(Display* display, Window window, const char* type, long l0, long l1, long l2)
{
	XEvent event;
	memset(&event, 0, sizeof(event));
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, type, False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = l0;
	event.xclient.data.l[1] = l1;
	event.xclient.data.l[2] = l2;
	event.xclient.data.l[3] = 1;
	XSendEvent(display, DefaultRootWindow(display), False,
		SubstructureRedirectMask | SubstructureNotifyMask, &event);
}


static int
print_state(Display* display, Window window)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = NULL;
	if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
			False, XA_ATOM, &type, &format, &count, &after, &data) == Success && data != NULL) {
		for (unsigned long i = 0; i < count; i++) {
			char* name = XGetAtomName(display, ((Atom*)data)[i]);
			printf("%s\n", name);
			XFree(name);
		}
		XFree(data);
	}
	data = NULL;
	Atom wmState = XInternAtom(display, "WM_STATE", False);
	if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format,
			&count, &after, &data) == Success && data != NULL) {
		if (count > 0 && ((long*)data)[0] == IconicState)
			printf("iconic\n");
		XFree(data);
	}
	return 0;
}


int
main(int argc, char** argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: wm-request maximize|restore|minimize|state|frame WINDOW_ID\n");
		return 2;
	}
	Display* display = XOpenDisplay(NULL);
	if (display == NULL) {
		fprintf(stderr, "wm-request: cannot open the display\n");
		return 1;
	}
	Window window = (Window)strtoul(argv[2], NULL, 0);
	const char* command = argv[1];
	Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
	Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
	int status = 0;
	if (strcmp(command, "maximize") == 0)
		send_to_root(display, window, "_NET_WM_STATE", 1, horizontal, vertical);
	else if (strcmp(command, "restore") == 0)
		send_to_root(display, window, "_NET_WM_STATE", 0, horizontal, vertical);
	else if (strcmp(command, "minimize") == 0)
		send_to_root(display, window, "WM_CHANGE_STATE", IconicState, 0, 0);
	else if (strcmp(command, "state") == 0)
		status = print_state(display, window);
	else if (strcmp(command, "wait-gone") == 0) {
		XSelectInput(display, window, StructureNotifyMask);
		XWindowAttributes attributes;
		if (XGetWindowAttributes(display, window, &attributes)
			&& attributes.map_state == IsViewable) {
			/* Said once the input selection is in place, so that nothing is missed. */
			printf("waiting\n");
			fflush(stdout);
			XEvent event;
			do
				XNextEvent(display, &event);
			while (event.type != UnmapNotify && event.type != DestroyNotify);
		}
		struct timespec now;
		clock_gettime(CLOCK_REALTIME, &now);
		printf("%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
	} else if (strcmp(command, "frame") == 0) {
		XWindowAttributes attributes;
		Window child;
		int x = 0, y = 0;
		if (!XGetWindowAttributes(display, window, &attributes)
			|| !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
				&child))
			status = 1;
		else
			printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
	} else {
		fprintf(stderr, "wm-request: unknown request %s\n", command);
		status = 2;
	}
	XSync(display, False);
	XCloseDisplay(display);
	return status;
}
