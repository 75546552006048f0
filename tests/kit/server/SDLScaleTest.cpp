// The SDL backend's scale on a real X display comes from the server's resource database
// (Xft.dpi, as xrdb leaves it on the root window) and the display's DPI, both read before SDL
// connects; what the backend finds of the display then (its bounds and DPI, through RandR) is
// what SDL reports once it has connected. Each case runs on a private Xvfb server, the SDL
// side in a child process (SDL keeps process-wide state).

#include <DisplayServer.h>
#include <SDLBackend.h>
#include <SDLLibrary.h>
#include <SDLX11.h>

#include "XvfbSupport.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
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


// Runs body in a child on the display (with the scale's own environment out of the way) and
// returns the line it writes to the fd it is given.
template<typename Body>
std::string
LineFromChild(const std::string& display, Body body)
{
	int report[2];
	if (pipe(report) != 0)
		return "no pipe";
	pid_t pid = fork();
	if (pid == 0) {
		close(report[0]);
		setenv("DISPLAY", display.c_str(), 1);
		for (const char* name : { "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_XRANDR",
				"GLYPHRA_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR" })
			unsetenv(name);
		body(report[1]);
		_exit(0);
	}
	close(report[1]);
	std::string line = ReadLine(report[0], 30000);
	close(report[0]);
	waitpid(pid, nullptr, 0);
	return line;
}


// The scale an SDL backend started on the display chooses, as text ("2"), or why it could not
// start.
std::string
BackendScale(const std::string& display)
{
	return LineFromChild(display, [](int report) {
		DisplayServer server(CreateSDLBackend());
		if (server.InitCheck() != B_OK)
			dprintf(report, "no SDL: %s\n", server.Backend()->InitError().String());
		else
			dprintf(report, "%g\n", server.Scale());
	});
}


// The first display as the backend finds it before SDL connects, then as SDL reports it,
// "x y w h dpi | x y w h dpi", or why not.
std::string
BothViews(const std::string& display)
{
	return LineFromChild(display, [&display](int report) {
		Display* connection = XOpenDisplay(display.c_str());
		BRect bounds;
		float dpi = 0;
		if (connection == nullptr || !X11PrimaryDisplay(connection, &bounds, &dpi)) {
			dprintf(report, "not found before SDL\n");
			return;
		}
		BString error;
		SDL_Rect rect;
		float sdlDpi = 0;
		if (!LoadSDLLibrary(&error) || SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11") == SDL_FALSE
			|| SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetDisplayBounds(0, &rect) != 0) {
			dprintf(report, "no SDL\n");
			return;
		}
		if (SDL_GetDisplayDPI(0, &sdlDpi, nullptr, nullptr) != 0)
			sdlDpi = 0;
		dprintf(report, "%g %g %g %g %.2f | %d %d %d %d %.2f\n", bounds.left, bounds.top,
			bounds.Width() + 1, bounds.Height() + 1, dpi, rect.x, rect.y, rect.w, rect.h, sdlDpi);
	});
}

}


TEST(SDLScaleTest, TheDisplayFoundBeforeSDLConnectsIsSDLsFirst)
{
	if (!ProgramExists("Xvfb"))
		GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps)";
	const struct {
		std::vector<std::string> options;
	} cases[] = {
		{ {} },
		{ { "-screen", "0", "1600x900x24" } },
		// A second screen: SDL's first display is on the default one.
		{ { "-screen", "1", "800x600x24" } },
	};
	for (const auto& entry : cases) {
		std::string options;
		for (const std::string& option : entry.options)
			options += option + " ";
		SCOPED_TRACE(options);
		VirtualDisplay display(entry.options);
		ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
		Display* connection = XOpenDisplay(display.Name().c_str());
		ASSERT_NE(connection, nullptr);
		std::string views = BothViews(display.Name());
		size_t bar = views.find(" | ");
		ASSERT_NE(bar, std::string::npos) << views;
		EXPECT_EQ(views.substr(0, bar), views.substr(bar + 3)) << views;
		XCloseDisplay(connection);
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
