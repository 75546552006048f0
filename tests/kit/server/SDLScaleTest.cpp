// The SDL backend's scale on a real X display comes from the server's resource database
// (Xft.dpi, as xrdb leaves it on the root window), read as the display connects. Each case
// runs on a private Xvfb server, the backend in a child process (SDL keeps process-wide state).

#include <DisplayServer.h>
#include <SDLBackend.h>

#include "XvfbSupport.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace BPrivate;
using namespace xvfbtest;

namespace {

// Puts the resources on the root window as xrdb does (an empty text removes them).
void
SetResources(Display* connection, const char* resources)
{
	Window root = DefaultRootWindow(connection);
	if (resources[0] == '\0')
		XDeleteProperty(connection, root, XA_RESOURCE_MANAGER);
	else {
		XChangeProperty(connection, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
			(const unsigned char*)resources, int(strlen(resources)));
	}
	XSync(connection, False);
}


// The scale an SDL backend started on the display chooses, as text ("2"), or why it could not
// start.
std::string
BackendScale(const std::string& display)
{
	int report[2];
	if (pipe(report) != 0)
		return "no pipe";
	pid_t pid = fork();
	if (pid == 0) {
		close(report[0]);
		setenv("DISPLAY", display.c_str(), 1);
		unsetenv("WAYLAND_DISPLAY");
		unsetenv("SDL_VIDEODRIVER");
		unsetenv("GLYPHRA_SCALE");
		unsetenv("GDK_SCALE");
		unsetenv("QT_SCALE_FACTOR");
		DisplayServer server(CreateSDLBackend());
		if (server.InitCheck() != B_OK)
			dprintf(report[1], "no SDL: %s\n", server.Backend()->InitError().String());
		else
			dprintf(report[1], "%g\n", server.Scale());
		_exit(0);
	}
	close(report[1]);
	std::string line = ReadLine(report[0], 30000);
	close(report[0]);
	waitpid(pid, nullptr, 0);
	return line;
}

}


TEST(SDLScaleTest, TheServersXftDpiSetsTheScale)
{
	if (!ProgramExists("Xvfb"))
		GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps)";
	VirtualDisplay display;
	ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
	// Held for the whole test: Xvfb resets (and forgets the resources) when its last client
	// leaves.
	Display* connection = XOpenDisplay(display.Name().c_str());
	ASSERT_NE(connection, nullptr);

	const struct {
		const char* resources;
		const char* scale;
	} cases[] = {
		// Xvfb's screen is about 96 DPI: nothing else asks for more.
		{ "", "1" },
		{ "Xft.dpi:\t192\n", "2" },
		{ "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", "1.5" },
	};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.resources);
		SetResources(connection, entry.resources);
		EXPECT_EQ(BackendScale(display.Name()), entry.scale);
	}
	XCloseDisplay(connection);
}
