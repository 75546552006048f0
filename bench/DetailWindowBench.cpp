// Whole detail windows on the machine's fonts, for a Latin font (DejaVu Sans) and a large CJK
// font (Noto Sans CJK JP), in-process on the headless backend:
//
//  - request to a fully drawn first page: the window made, U+0040 selected, shown and updated
//    as the application opens one, until every pane has drawn (every box of the page, the zoom
//    view, the info panel and the page bar) and the display server has the pixels; with the
//    font file not yet open and its glyphs not yet rendered (cold), and again (warm);
//  - a page turn (Page Down) to a page never drawn: page 0 to 1, and U+4D00's page to U+4E00's,
//    right after the window has drawn (the next page is then being rendered ahead, not done);
//  - holding Page Down through all 256 pages: the slowest and the median frame;
//  - the memory each further window adds (heap in use and resident set, ten more windows of
//    the same font).
//
// Beside it, on a private X server (Xvfb), gucharmap showing the same CJK font
// (gucharmap --font="Noto Sans CJK JP 20"): the time from exec until its window is mapped and
// until its grid stops changing. It prints figures and judges nothing.

#include "CharList.h"
#include "CharSetView.h"
#include "CharView.h"
#include "LeftView.h"
#include "TopView.h"
#include "Glyphra.h"
#include "PropView.h"
#include "PropWindow.h"
#include "TPreferences.h"

#include <DisplayServer.h>
#include <MessageQueue.h>
#include <StringView.h>
#include <FontFaceCache.h>
#include <GlyphCache.h>
#include <SingleLaunch.h>
#include <TestHarness.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Face {
	const char* family;
	const char* style;
	// The page before the one the page turn goes to.
	unsigned short turnFrom;
};

const Face kFaces[] = {
	{ "DejaVu Sans", "Book", 0x0040 },
	{ "Noto Sans CJK JP", "Regular", 0x4D40 },
};

// A new detail window at the default frame, as it opens.
const BRect kFrame(50, 50, 450, 450);
const int kRuns = 7;
// The grid's message to itself for a row rendered ahead.
constexpr uint32 kPrefetchRow = 'cgPR';

BPrivate::DisplayServer* sServer = nullptr;


double
Now()
{
	return std::chrono::duration<double>(
		std::chrono::steady_clock::now().time_since_epoch()).count();
}


double
Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}


// Whether every message waiting for the window is the grid's rendering ahead, and the zoom
// view and the page bar have taken the grid's selection; with the window locked.
bool
OnlyRenderingAhead(BWindow* window)
{
	BMessageQueue* queue = window->MessageQueue();
	int32 count = queue != nullptr ? queue->CountMessages() : 0;
	for (int32 i = 0; i < count; i++) {
		BMessage* message = queue->FindMessage(i);
		if (message == nullptr || message->what != kPrefetchRow)
			return false;
	}
	PropWindow* details = dynamic_cast<PropWindow*>(window);
	if (details == nullptr || details->GetPropView() == nullptr)
		return false;
	PropView* view = details->GetPropView();
	unsigned short selected = view->GetCharSetView()->GetCharPos();
	BString shown;
	shown.SetToFormat("%d", int(selected));
	return count > 0 && view->GetLeftView()->GetCharView()->GetChar() == selected
		&& shown == view->GetTopView()->GetSelectedValue()->Text();
}


// Waits until the window has handled every message and drawn every update, then until the
// display server has the pixels. The grid's rendering of the neighbouring pages ahead runs on
// in the background, a row per message, and is not waited for: each of its messages first
// shows what is drawn (done here at once instead).
void
WaitDrawn(BWindow* window)
{
	for (;;) {
		if (window->Lock()) {
			bool pending = window->_HasPendingWork();
			if (pending && OnlyRenderingAhead(window) && !window->NeedsUpdate()) {
				window->Flush();
				pending = false;
			}
			window->Unlock();
			if (!pending)
				break;
		}
		std::this_thread::sleep_for(std::chrono::microseconds(20));
	}
	sServer->Sync();
}


// The whole request: what the application does for a new detail window, until it is drawn.
PropWindow*
OpenDrawn(const Face& face, unsigned short code, double* milliseconds)
{
	double start = Now();
	PropWindow* window = new PropWindow(kFrame, face.family, face.style);
	window->SelectChar(code);
	window->Show();
	window->Update();
	WaitDrawn(window);
	*milliseconds = (Now() - start) * 1000;
	return window;
}


// One Page Down in the grid (what the key does), until the window has drawn it.
double
PageDown(PropWindow* window)
{
	double start = Now();
	if (window->Lock()) {
		window->GetPropView()->GetCharSetView()->MoveCharPos(256);
		window->Unlock();
	}
	WaitDrawn(window);
	return (Now() - start) * 1000;
}


void
Close(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}


void
ForgetGlyphs(bool closeFaces)
{
	BPrivate::GlyphCache::Default().Clear();
	if (closeFaces)
		BPrivate::FontFaceCache::Default().Clear();
}


// The bytes the program holds from the heap (small blocks and mapped large ones): unlike the
// resident set, it does not move with pages the allocator keeps or returns.
size_t
HeapBytes()
{
	struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
}


long
ResidentKilobytes()
{
	FILE* file = fopen("/proc/self/statm", "r");
	long pages = 0, resident = 0;
	if (file != nullptr) {
		if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		fclose(file);
	}
	return resident * (sysconf(_SC_PAGESIZE) / 1024);
}


bool
Installed(const Face& face)
{
	BFont font;
	return font.SetFamilyAndStyle(face.family, face.style) == B_OK;
}


void
MeasureFace(const Face& face)
{
	printf("%s %s\n", face.family, face.style);
	std::vector<double> cold, warm;
	for (int run = 0; run < kRuns; run++) {
		double ms;
		ForgetGlyphs(true);
		Close(OpenDrawn(face, 0x40, &ms));
		cold.push_back(ms);
		Close(OpenDrawn(face, 0x40, &ms));
		warm.push_back(ms);
	}
	printf("  request to a drawn first page    cold %6.2f ms   warm %6.2f ms   (medians of %d)\n",
		Median(cold), Median(warm), kRuns);

	std::vector<double> turns;
	for (int run = 0; run < kRuns; run++) {
		double ms;
		ForgetGlyphs(false);
		PropWindow* window = OpenDrawn(face, face.turnFrom, &ms);
		turns.push_back(PageDown(window));
		Close(window);
	}
	printf("  Page Down to a page never drawn  %6.2f ms   (U+%04X to U+%04X, median of %d)\n",
		Median(turns), face.turnFrom & 0xFF00, (face.turnFrom & 0xFF00) + 0x100, kRuns);

	double ms;
	ForgetGlyphs(false);
	PropWindow* window = OpenDrawn(face, 0x40, &ms);
	std::vector<double> frames;
	int slowestPage = 0;
	for (int page = 1; page <= 256; page++) {
		frames.push_back(PageDown(window));
		if (frames.back() >= *std::max_element(frames.begin(), frames.end()))
			slowestPage = page & 0xFF;
	}
	Close(window);
	printf("  holding Page Down, 256 pages     slowest %6.2f ms (page %d, U+%04X)   median %5.2f ms\n",
		*std::max_element(frames.begin(), frames.end()), slowestPage, slowestPage * 256,
		Median(frames));
}


void
MeasureMemory(const Face& face)
{
	double ms;
	std::vector<PropWindow*> windows { OpenDrawn(face, 0x40, &ms) };
	long before = ResidentKilobytes();
	size_t heapBefore = HeapBytes();
	const int more = 10;
	for (int i = 0; i < more; i++)
		windows.push_back(OpenDrawn(face, 0x40, &ms));
	long after = ResidentKilobytes();
	size_t heapAfter = HeapBytes();
	printf("memory per further window (%s, %d more): heap %.2f MB, resident set %.2f MB\n",
		face.family, more, (double(heapAfter) - double(heapBefore)) / 1048576.0 / more,
		(after - before) / 1024.0 / more);
	for (PropWindow* window : windows)
		Close(window);
}


// --- gucharmap on a private X server ---------------------------------------------------------

bool
ProgramExists(const char* name)
{
	std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
	return system(command.c_str()) == 0;
}


// Starts Xvfb on a free display; its process id, or -1.
pid_t
StartXvfb(std::string* display)
{
	int pipeFds[2];
	if (pipe(pipeFds) != 0)
		return -1;
	pid_t pid = fork();
	if (pid == 0) {
		close(pipeFds[0]);
		std::string fd = std::to_string(pipeFds[1]);
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
			"-nolisten", "tcp", (char*)nullptr);
		_exit(127);
	}
	close(pipeFds[1]);
	char buffer[32] = {};
	ssize_t length = read(pipeFds[0], buffer, sizeof(buffer) - 1);
	close(pipeFds[0]);
	if (length <= 0) {
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
		return -1;
	}
	*display = std::string(":") + std::to_string(atoi(buffer));
	return pid;
}


// A hash of the screen's pixels.
uint64_t
ScreenHash(Display* x)
{
	Window root = DefaultRootWindow(x);
	XImage* image = XGetImage(x, root, 0, 0, DisplayWidth(x, 0), DisplayHeight(x, 0), AllPlanes,
		ZPixmap);
	if (image == nullptr)
		return 0;
	uint64_t hash = 14695981039346656037ull;
	size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
	for (size_t i = 0; i < bytes; i++)
		hash = (hash ^ uint8(image->data[i])) * 1099511628211ull;
	XDestroyImage(image);
	return hash;
}


bool
AnyWindowMapped(Display* x)
{
	Window root, parent;
	Window* children = nullptr;
	unsigned int count = 0;
	bool mapped = false;
	if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
		for (unsigned int i = 0; i < count && !mapped; i++) {
			XWindowAttributes attributes;
			mapped = XGetWindowAttributes(x, children[i], &attributes)
				&& attributes.map_state == IsViewable && attributes.width > 100;
		}
		XFree(children);
	}
	return mapped;
}


void
MeasureGucharmap()
{
	if (!ProgramExists("gucharmap") || !ProgramExists("Xvfb")) {
		printf("gucharmap: not measured (gucharmap or Xvfb is not installed)\n");
		return;
	}
	std::string display;
	fflush(stdout);
	pid_t xvfb = StartXvfb(&display);
	Display* x = xvfb > 0 ? XOpenDisplay(display.c_str()) : nullptr;
	if (x == nullptr) {
		printf("gucharmap: not measured (Xvfb did not start)\n");
		return;
	}
	// Its grid counts as settled once the screen has not changed for this long.
	const double quiet = 2.0;
	std::vector<double> mappedTimes, settledTimes;
	for (int run = 0; run < 3; run++) {
		fflush(stdout);
		double start = Now();
		pid_t pid = fork();
		if (pid == 0) {
			setenv("DISPLAY", display.c_str(), 1);
			freopen("/dev/null", "w", stdout);
			freopen("/dev/null", "w", stderr);
			execlp("gucharmap", "gucharmap", "--font=Noto Sans CJK JP 20", (char*)nullptr);
			_exit(127);
		}
		double mapped = -1, lastChange = start;
		uint64_t last = 0;
		while (Now() - start < 60) {
			if (mapped < 0 && AnyWindowMapped(x))
				mapped = Now() - start;
			uint64_t hash = ScreenHash(x);
			double when = Now();
			if (hash != last) {
				last = hash;
				lastChange = when;
			} else if (mapped >= 0 && when - lastChange >= quiet)
				break;
		}
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
		mappedTimes.push_back(mapped * 1000);
		settledTimes.push_back((lastChange - start) * 1000);
	}
	printf("gucharmap --font=\"Noto Sans CJK JP 20\" on Xvfb: mapped %.0f ms, grid settled %.0f ms "
		"(medians of 3; runs:", Median(mappedTimes), Median(settledTimes));
	for (size_t i = 0; i < mappedTimes.size(); i++)
		printf(" %.0f/%.0f", mappedTimes[i], settledTimes[i]);
	printf(" ms)\n");
	XCloseDisplay(x);
	kill(xvfb, SIGTERM);
	waitpid(xvfb, nullptr, 0);
}

}	// namespace


int
main()
{
	// An empty FONTCONFIG_FILE (as make bench passes it) means the machine's configuration.
	if (const char* file = getenv("FONTCONFIG_FILE"); file != nullptr && file[0] == '\0')
		unsetenv("FONTCONFIG_FILE");
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	std::string config = (std::filesystem::temp_directory_path() / "glyphra-bench-XXXXXX")
		.string();
	if (mkdtemp(config.data()) == nullptr)
		return 1;
	setenv("XDG_CONFIG_HOME", config.c_str(), 1);
	{
		TPreferences settings("Glyphra_prefs");
		settings.SetInt32("splashscreen", 0);
	}

	{
		BPrivate::TestHarness harness;
		if (harness.InitCheck() != B_OK)
			return 1;
		sServer = harness.Server();
		Glyphra* app = new Glyphra();
		harness.Start(app);
		harness.WaitForIdle();
		printf("Detail windows, in-process on the headless backend, machine's fonts "
			"(window %d x %d):\n", kFrame.IntegerWidth() + 1, kFrame.IntegerHeight() + 1);
		for (const Face& face : kFaces) {
			if (!Installed(face)) {
				printf("%s %s: not installed\n", face.family, face.style);
				continue;
			}
			MeasureFace(face);
		}
		for (const Face& face : kFaces) {
			if (Installed(face))
				MeasureMemory(face);
		}
	}
	std::filesystem::remove_all(config);

	MeasureGucharmap();
	return 0;
}
