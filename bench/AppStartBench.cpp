// Whole-program timings on a private X server (Xvfb), with the machine's fonts:
//
//  - Glyphra in-process (this program runs the application object itself, as main() does):
//    the time from exec to the list window's first complete frame on the display (splash
//    screen off, every visible box drawn), the frame after scrolling by one column (to columns
//    never shown before, and back and forth between shown ones), the peak memory, and how many
//    font files were open at the first frame;
//  - the same first frame with the tests' 40 fonts and with 10,000 fonts made at run time (a
//    tenth of them Hebrew alone, whose boxes show a line of their own letters), to show what
//    grows with the font count;
//  - finding fonts: from a keystroke in the search field to the next complete frame of the
//    filtered grid ("mono" typed and deleted again), and what choosing the boxes' samples
//    costs: how many fonts had it made by the first frame, and its time per font;
//  - the floor under each font set: a process that does nothing but load fontconfig's
//    configuration and cache and list every font's family, style and file, once through
//    FcFontList (a copy of the list) and once walking the cached sets; its time and peak memory;
//  - seen from outside, for the glyphra binary, gnome-font-viewer and gucharmap when they are
//    installed: the time from exec until the program's window is mapped and until the screen
//    stops changing, and the program's peak memory.
//
// `AppStartBench --compare OTHER` instead runs this build's first frame in turn with another
// build's AppStartBench (OTHER), with the machine's fonts and the made ones, to measure a
// change side by side under the same load.
//
// It prints figures and judges nothing. Without Xvfb it says so and does nothing.

#include "FallbackSamples.h"
#include "FontList.h"
#include "Glyphra.h"
#include "ListView.h"
#include "ListWindow.h"
#include "SearchField.h"
#include "TPreferences.h"

#include "MadeFonts.h"

#include <DisplayServer.h>
#include <Keys.h>
#include <ScrollBar.h>
#include <SingleLaunch.h>

#include <fontconfig/fontconfig.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kGlyphraRuns = 11;
const int kMadeFonts = 10000;
const int kOutsideRuns = 3;
// The screen counts as settled once it has not changed for this long.
const double kQuietSeconds = 2.0;
const double kGiveUpSeconds = 40.0;

double
Now()
{
	using namespace std::chrono;
	return duration<double>(steady_clock::now().time_since_epoch()).count();
}


// Keeps the optimiser from dropping work whose result is not used.
std::atomic<int32> sKept { 0 };

void
benchmark_keep(const BString& text)
{
	sKept.fetch_add(text.Length(), std::memory_order_relaxed);
}


double
Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}


bool
ProgramExists(const char* name)
{
	std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
	return system(command.c_str()) == 0;
}


// Font files open in this process: the faces the font services have opened (each keeps its
// file open).
int
OpenFontFiles()
{
	std::set<std::string> files;
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
		std::string target = std::filesystem::read_symlink(entry.path(), error).string();
		if (!error && target.find("/fonts/") != std::string::npos
			&& target.find("fontconfig") == std::string::npos)
			files.insert(target);
	}
	return int(files.size());
}


long
PeakKilobytes(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind("VmHWM:", 0) == 0)
			return atol(line.c_str() + 6);
	}
	return 0;
}


// --- Glyphra in-process (the child) -------------------------------------------------------

// Draws whatever is waiting in the window and waits until the display has it.
void
ShowFrame(BWindow* window)
{
	if (window->Lock()) {
		window->UpdateIfNeeded();
		window->Flush();
		window->Unlock();
	}
	BPrivate::DisplayServer::Default()->Sync();
}


double
ScrollTo(ListWindow* window, float value)
{
	double start = Now();
	if (window->Lock()) {
		window->GetListView()->ScrollBar(B_HORIZONTAL)->SetValue(value);
		window->Flush();
		window->Unlock();
	}
	BPrivate::DisplayServer::Default()->Sync();
	return Now() - start;
}


// Types one key into the window's focus view (the search field) and waits until the grid is
// filtered anew and the frame is on the display; the time from the key to the frame.
double
TypeAndShow(ListWindow* window, const char* bytes)
{
	const void* filter = nullptr;
	if (window->Lock()) {
		filter = window->GetListView()->Shown().Filter();
		window->Unlock();
	}
	double start = Now();
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", bytes);
	key.AddInt8("byte", bytes[0]);
	key.AddInt32("raw_char", bytes[0]);
	key.AddInt32("modifiers", 0);
	window->PostMessage(&key);
	// Each edit installs a filter of its own (or none, for an empty field).
	while (true) {
		bool changed = false;
		if (window->Lock()) {
			changed = window->GetListView()->Shown().Filter() != filter
				|| window->GetSearchField() == nullptr;
			window->Unlock();
		}
		if (changed)
			break;
		std::this_thread::yield();
	}
	ShowFrame(window);
	return Now() - start;
}


// What finding fonts costs: keystrokes in the search field, and choosing the boxes' samples.
struct FindFigures {
	double keystroke { 0 };
	double slowestKeystroke { 0 };
	int choicesAtFirstFrame { 0 };
	double choiceMicroseconds { 0 };
};


FindFigures
MeasureFind(Glyphra* app, ListWindow* window, int choicesAtFirstFrame)
{
	FindFigures figures;
	figures.choicesAtFirstFrame = choicesAtFirstFrame;

	window->PostMessage(M_FIND);
	ShowFrame(window);
	std::vector<double> keys;
	for (const char* c : { "m", "o", "n", "o" })
		keys.push_back(TypeAndShow(window, c));
	for (int i = 0; i < 4; i++) {
		char backspace[2] = { B_BACKSPACE, 0 };
		keys.push_back(TypeAndShow(window, backspace));
	}
	figures.keystroke = Median(keys);
	figures.slowestKeystroke = *std::max_element(keys.begin(), keys.end());

	// A choice reads fontconfig's coverage only: timed over up to 1,000 fonts of the catalogue.
	FontList* fonts = app->GetFontList();
	int count = fonts != nullptr ? std::min(1000, int(fonts->CountFonts())) : 0;
	BString sample("Love is all around!");
	double start = Now();
	for (int i = 0; i < count; i++) {
		BFont font;
		fnode* record = fonts->FontAt(i);
		font.SetFamilyAndStyle(record->family, record->style);
		BString text = FallbackSamples::Choose(font, sample.String());
		benchmark_keep(text);
	}
	figures.choiceMicroseconds = count > 0 ? (Now() - start) * 1e6 / count : 0;
	return figures;
}


int
RunInProcess(double execTime)
{
	double mainTime = Now();
	Glyphra* app = new Glyphra();
	double constructed = Now();
	ListWindow* window = app->GetListWindow();
	std::thread measure([&] {
		ShowFrame(window);
		double firstFrame = Now() - execTime;
		int fontFiles = OpenFontFiles();
		int choices = 0;
		if (window->Lock()) {
			choices = window->GetListView()->Samples().CountChoices();
			window->Unlock();
		}

		float min = 0, max = 0, rows = 0, cols = 0;
		if (window->Lock()) {
			window->GetListView()->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max);
			rows = window->GetListView()->GetNumRows();
			cols = window->GetListView()->GetNumCols();
			window->Unlock();
		}
		// Columns never shown before: their fonts are opened for the frame.
		std::vector<double> fresh;
		for (float value = 2; value <= std::min(max, 12.0f); value++)
			fresh.push_back(ScrollTo(window, value));
		// Back and forth between shown columns.
		std::vector<double> warm;
		for (int i = 0; i < 40; i++)
			warm.push_back(ScrollTo(window, i % 2 == 0 ? 2 : 3));

		rusage usage;
		getrusage(RUSAGE_SELF, &usage);
		printf("%.2f %.2f %.2f %.2f %ld %d %d %d %.2f %.2f\n", firstFrame * 1000,
			fresh.empty() ? 0 : fresh[0] * 1000, Median(fresh) * 1000, Median(warm) * 1000,
			usage.ru_maxrss, app->GetFontList() != nullptr ? app->GetFontList()->CountFonts()
				: 0, fontFiles, int(rows * cols), (mainTime - execTime) * 1000,
			(constructed - mainTime) * 1000);
		FindFigures find = MeasureFind(app, window, choices);
		getrusage(RUSAGE_SELF, &usage);
		printf("find %.3f %.3f %d %.3f %ld\n", find.keystroke * 1000,
			find.slowestKeystroke * 1000, find.choicesAtFirstFrame, find.choiceMicroseconds,
			usage.ru_maxrss);
		fflush(stdout);
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	measure.join();
	delete app;
	return 0;
}


// --- fontconfig alone (the child) ---------------------------------------------------------

// What fontconfig itself costs for the font set: loading the configuration and the cache, then
// every font's family, style and file, by FcFontList or straight from the cached sets. Prints
// "load list walk peakKilobytes fonts".
int
RunFontconfigAlone(const char* how)
{
	double start = Now();
	FcConfig* config = FcInitLoadConfigAndFonts();
	double loaded = Now();
	int fonts = 0;
	size_t bytes = 0;
	if (strcmp(how, "list") == 0) {
		FcPattern* pattern = FcPatternCreate();
		FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
		FcFontSet* set = FcFontList(config, pattern, objects);
		if (set != nullptr) {
			fonts = set->nfont;
			FcFontSetDestroy(set);
		}
		FcObjectSetDestroy(objects);
		FcPatternDestroy(pattern);
	} else if (FcFontSet* set = FcConfigGetFonts(config, FcSetSystem)) {
		for (int i = 0; i < set->nfont; i++) {
			FcChar8* family;
			FcChar8* style;
			FcChar8* file;
			if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
				&& FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch
				&& FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
				bytes += strlen(reinterpret_cast<char*>(family))
					+ strlen(reinterpret_cast<char*>(style)) + strlen(reinterpret_cast<char*>(file));
				fonts++;
			}
		}
	}
	double listed = Now();
	sKept.fetch_add(int32(bytes), std::memory_order_relaxed);
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	printf("%.3f %.3f %ld %d\n", (loaded - start) * 1000, (listed - loaded) * 1000,
		usage.ru_maxrss, fonts);
	return 0;
}


struct FloorFigures {
	double load { 0 };
	double list { 0 };
	long peakKilobytes { 0 };
	int fonts { 0 };
};


bool
MeasureFontconfigAlone(const char* fontconfig, const char* how, FloorFigures* out)
{
	int report[2];
	if (pipe(report) != 0)
		return false;
	pid_t pid = fork();
	if (pid == 0) {
		close(report[0]);
		dup2(report[1], 1);
		if (fontconfig != nullptr)
			setenv("FONTCONFIG_FILE", fontconfig, 1);
		execl("/proc/self/exe", "AppStartBench", "--fontconfig-alone", how, (char*)nullptr);
		_exit(127);
	}
	close(report[1]);
	char buffer[256] = {};
	ssize_t length = 0;
	while (length < ssize_t(sizeof(buffer)) - 1) {
		ssize_t got = read(report[0], buffer + length, sizeof(buffer) - 1 - length);
		if (got <= 0)
			break;
		length += got;
	}
	close(report[0]);
	waitpid(pid, nullptr, 0);
	return sscanf(buffer, "%lf %lf %ld %d", &out->load, &out->list, &out->peakKilobytes,
		&out->fonts) == 4;
}


// --- The driver ---------------------------------------------------------------------------

// The private X server, and a connection to it held for as long as it runs. On a desktop the
// window manager and the panel stay connected; an X server whose last client leaves resets
// itself (it compiles its keyboard map anew, among other things), and a program that connects
// during the reset waits for it, which took 25 to 45 ms of every run after the first here.
struct Xvfb {
	pid_t pid { -1 };
	std::string display;
	Display* desktop { nullptr };

	bool Start()
	{
		int report[2];
		if (pipe(report) != 0)
			return false;
		pid = fork();
		if (pid == 0) {
			close(report[0]);
			std::string fd = std::to_string(report[1]);
			int null = open("/dev/null", O_WRONLY);
			dup2(null, 1);
			dup2(null, 2);
			execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
				"-nolisten", "tcp", (char*)nullptr);
			_exit(127);
		}
		close(report[1]);
		char buffer[32] = {};
		pollfd entry = { report[0], POLLIN, 0 };
		if (poll(&entry, 1, 10000) > 0 && read(report[0], buffer, sizeof(buffer) - 1) > 0)
			display = std::string(":") + std::to_string(atoi(buffer));
		close(report[0]);
		if (!display.empty())
			desktop = XOpenDisplay(display.c_str());
		return desktop != nullptr;
	}

	~Xvfb()
	{
		if (desktop != nullptr)
			XCloseDisplay(desktop);
		if (pid > 0) {
			kill(pid, SIGTERM);
			waitpid(pid, nullptr, 0);
		}
	}
};


// A fresh settings folder: no splash screen for Glyphra, no blinking cursor or animations for
// the GTK programs (which would keep the screen from ever settling).
std::string
FreshConfig()
{
	std::string folder = (std::filesystem::temp_directory_path() / "glyphra-bench-XXXXXX")
		.string();
	if (mkdtemp(folder.data()) == nullptr)
		return "/tmp";
	setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
	{
		TPreferences settings("Glyphra_prefs");
		settings.SetInt32("splashscreen", 0);
	}
	std::filesystem::create_directories(folder + "/gtk-3.0");
	std::ofstream gtk(folder + "/gtk-3.0/settings.ini");
	gtk << "[Settings]\ngtk-cursor-blink=false\ngtk-enable-animations=false\n";
	return folder;
}


pid_t
Launch(const std::vector<std::string>& command, const std::string& log)
{
	pid_t pid = fork();
	if (pid == 0) {
		int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (out >= 0) {
			dup2(out, 1);
			dup2(out, 2);
		}
		std::vector<char*> arguments;
		for (const std::string& argument : command)
			arguments.push_back(const_cast<char*>(argument.c_str()));
		arguments.push_back(nullptr);
		execvp(arguments[0], arguments.data());
		_exit(127);
	}
	return pid;
}


struct InProcessFigures {
	double firstFrame, firstFreshScroll, freshScroll, warmScroll;
	long peakKilobytes;
	int fonts, fontFiles, visibleBoxes;
	double toMain, construction;
	double keystroke, slowestKeystroke;
	int choicesAtFirstFrame;
	double choiceMicroseconds;
	long peakAfterFindKilobytes;
};


bool
MeasureInProcess(const std::string& display, const char* fontconfig, InProcessFigures* out,
	const char* binary = "/proc/self/exe")
{
	std::string config = FreshConfig();
	std::string log = config + "/child.log";
	char time[64];
	snprintf(time, sizeof(time), "%.9f", Now());
	pid_t pid = fork();
	if (pid == 0) {
		setenv("DISPLAY", display.c_str(), 1);
		setenv("GLYPHRA_BACKEND", "sdl", 1);
		if (fontconfig != nullptr)
			setenv("FONTCONFIG_FILE", fontconfig, 1);
		int outFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(outFd, 1);
		execl(binary, "AppStartBench", "--in-process", time, (char*)nullptr);
		_exit(127);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	std::ifstream lines(log);
	std::string line;
	bool found = false;
	while (std::getline(lines, line)) {
		if (sscanf(line.c_str(), "%lf %lf %lf %lf %ld %d %d %d %lf %lf", &out->firstFrame,
				&out->firstFreshScroll, &out->freshScroll, &out->warmScroll, &out->peakKilobytes,
				&out->fonts, &out->fontFiles, &out->visibleBoxes, &out->toMain,
				&out->construction) == 10)
			found = true;
		sscanf(line.c_str(), "find %lf %lf %d %lf %ld", &out->keystroke,
			&out->slowestKeystroke, &out->choicesAtFirstFrame, &out->choiceMicroseconds,
			&out->peakAfterFindKilobytes);
	}
	std::filesystem::remove_all(config);
	return found;
}


struct OutsideFigures {
	double mapped { -1 };
	double settled { -1 };
	long peakKilobytes { 0 };
	bool quiet { false };
};


// Runs the program and watches the screen: when its first window is mapped, and when the
// screen last changed before it stayed the same for kQuietSeconds.
OutsideFigures
MeasureOutside(Display* x, const std::vector<std::string>& command, const char* fontconfig)
{
	OutsideFigures figures;
	std::string config = FreshConfig();
	Window root = DefaultRootWindow(x);
	int width = DisplayWidth(x, DefaultScreen(x));
	int height = DisplayHeight(x, DefaultScreen(x));
	if (fontconfig != nullptr)
		setenv("FONTCONFIG_FILE", fontconfig, 1);

	double start = Now();
	pid_t pid = Launch(command, config + "/program.log");
	uint64_t lastHash = 0;
	double lastChange = start;
	while (Now() - start < kGiveUpSeconds) {
		if (figures.mapped < 0) {
			Window rootReturn, parent;
			Window* children = nullptr;
			unsigned int count = 0;
			if (XQueryTree(x, root, &rootReturn, &parent, &children, &count)) {
				for (unsigned int i = 0; i < count && figures.mapped < 0; i++) {
					XWindowAttributes attributes;
					if (XGetWindowAttributes(x, children[i], &attributes)
						&& attributes.map_state == IsViewable && attributes.width > 100)
						figures.mapped = Now() - start;
				}
				XFree(children);
			}
		}
		XImage* image = XGetImage(x, root, 0, 0, width, height, AllPlanes, ZPixmap);
		double when = Now();
		if (image != nullptr) {
			uint64_t hash = 1469598103934665603ull;
			const uint64_t* words = reinterpret_cast<const uint64_t*>(image->data);
			size_t count = size_t(image->bytes_per_line) * height / 8;
			for (size_t i = 0; i < count; i++)
				hash = (hash ^ words[i]) * 1099511628211ull;
			XDestroyImage(image);
			if (hash != lastHash) {
				lastHash = hash;
				lastChange = when;
			} else if (figures.mapped >= 0 && when - lastChange >= kQuietSeconds) {
				figures.quiet = true;
				break;
			}
		}
		int status;
		if (waitpid(pid, &status, WNOHANG) == pid) {
			pid = -1;
			break;
		}
	}
	figures.settled = lastChange - start;
	if (pid > 0) {
		figures.peakKilobytes = PeakKilobytes(pid);
		kill(pid, SIGTERM);
		for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; i++)
			usleep(20000);
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	unsetenv("FONTCONFIG_FILE");
	std::filesystem::remove_all(config);
	return figures;
}


void
PrintOutside(const char* name, const std::vector<OutsideFigures>& runs)
{
	std::vector<double> mapped, settled;
	std::vector<double> peaks;
	bool quiet = true;
	for (const OutsideFigures& run : runs) {
		mapped.push_back(run.mapped * 1000);
		settled.push_back(run.settled * 1000);
		peaks.push_back(run.peakKilobytes / 1024.0);
		quiet = quiet && run.quiet;
	}
	printf("  %-20s mapped %8.1f ms   settled %8.1f ms   peak %6.1f MB%s\n", name,
		Median(mapped), Median(settled), Median(peaks),
		quiet ? "" : "   (did not settle every time)");
	for (size_t i = 0; i < runs.size(); i++)
		printf("  %-20s   run %zu: mapped %.1f ms, settled %.1f ms\n", "", i + 1, mapped[i],
			settled[i]);
}

// A folder of `count` made fonts (families of five styles; every tenth family has Hebrew
// letters alone) with a fontconfig configuration that lists only them, scanned into its own
// cache once here; the path of the configuration. Removed when the benchmark ends.
std::string sMadeFolder;

void
RemoveMadeFonts()
{
	std::error_code ignored;
	if (!sMadeFolder.empty())
		std::filesystem::remove_all(sMadeFolder, ignored);
}

std::string
MadeFonts(int count)
{
	sMadeFolder = std::filesystem::temp_directory_path().string() + "/glyphra-bench-made-"
		+ std::to_string(getpid());
	std::string config = WriteMadeFonts(sMadeFolder, count, [](int i, FontMaker::Spec& font) {
		if ((i / 5) % 10 == 9)
			font.characters = { { 0x20, 0x20 }, { 0x5D0, 0x5EA } };
	});
	atexit(RemoveMadeFonts);
	double start = Now();
	std::string scan = "FONTCONFIG_FILE=" + config + " fc-list > /dev/null 2>&1";
	if (system(scan.c_str()) != 0)
		printf("AppStartBench: fc-list could not scan the made fonts\n");
	printf("fontconfig's first scan of %d made fonts: %.0f ms\n", count, (Now() - start) * 1000);
	// The fonts and fontconfig's cache of them are written out before anything is measured: the
	// kernel's writeback of them would otherwise slow the runs that follow for several seconds.
	sync();
	return config;
}


// This benchmark's first frame and peak memory beside another build's (`other`, the path of
// its AppStartBench), run after run in turn on the same display, with the machine's fonts and
// with the made fonts: a change's effect measured under the same load.
int
Compare(const std::string& display, const std::string& madeFonts, const char* other)
{
	std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const char* binaries[2] = { other, self.c_str() };
	printf("This build beside %s, splash screen off (medians of %d runs, taken in turn):\n",
		other, kGlyphraRuns);
	struct Set {
		const char* name;
		const char* fontconfig;
	} sets[] = { { "machine's fonts", nullptr }, { "10,000 made fonts", madeFonts.c_str() } };
	for (const Set& set : sets) {
		std::vector<double> first[2], peak[2], peakAfterFind[2], toMain[2], construction[2];
		std::vector<double> freshScroll[2], keystroke[2];
		for (int run = 0; run < kGlyphraRuns; run++) {
			for (int turn = 0; turn < 2; turn++) {
				int which = (run + turn) % 2;
				InProcessFigures figures {};
				if (!MeasureInProcess(display, set.fontconfig, &figures, binaries[which])) {
					printf("  %s: a run of %s failed\n", set.name, binaries[which]);
					continue;
				}
				first[which].push_back(figures.firstFrame);
				peak[which].push_back(figures.peakKilobytes / 1024.0);
				peakAfterFind[which].push_back(figures.peakAfterFindKilobytes / 1024.0);
				toMain[which].push_back(figures.toMain);
				construction[which].push_back(figures.construction);
				freshScroll[which].push_back(figures.freshScroll);
				keystroke[which].push_back(figures.keystroke);
			}
		}
		printf("  %s:\n", set.name);
		for (int which = 0; which < 2; which++) {
			printf("    %-6s first frame %6.1f ms (fastest %5.1f)  exec to main %5.1f ms  "
				"constructor %5.1f ms  peak %5.1f MB (after finding %5.1f MB)\n",
				which == 0 ? "other" : "this", Median(first[which]),
				first[which].empty() ? 0
					: *std::min_element(first[which].begin(), first[which].end()),
				Median(toMain[which]), Median(construction[which]), Median(peak[which]),
				Median(peakAfterFind[which]));
			printf("%-11s scroll to new fonts %5.2f ms  keystroke to filtered frame %5.2f ms\n", "",
				Median(freshScroll[which]), Median(keystroke[which]));
		}
	}
	return 0;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc == 3 && strcmp(argv[1], "--in-process") == 0)
		return RunInProcess(atof(argv[2]));
	if (argc == 3 && strcmp(argv[1], "--fontconfig-alone") == 0)
		return RunFontconfigAlone(argv[2]);

	// An empty FONTCONFIG_FILE (as make bench passes it) means the machine's configuration.
	if (const char* file = getenv("FONTCONFIG_FILE"); file != nullptr && file[0] == '\0')
		unsetenv("FONTCONFIG_FILE");
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	if (!ProgramExists("Xvfb")) {
		printf("AppStartBench: skipped, Xvfb is not installed\n");
		return 0;
	}
	Xvfb xvfb;
	if (!xvfb.Start()) {
		printf("AppStartBench: Xvfb did not start\n");
		return 1;
	}
	setenv("DISPLAY", xvfb.display.c_str(), 1);
	if (geteuid() == 0) {
		printf("Run as root: Xlib keeps no compiled Compose table for root, so every start here "
			"parses it anew (about 10 ms that an ordinary user's start does not take).\n");
	}
	std::string testFonts = std::string(GLYPHRA_SOURCE_DIR) + "/tests/fonts.conf";
	std::string madeFonts = MadeFonts(kMadeFonts);
	if (argc == 3 && strcmp(argv[1], "--compare") == 0)
		return Compare(xvfb.display, madeFonts, argv[2]);

	printf("Glyphra in-process, splash screen off (medians of %d runs):\n", kGlyphraRuns);
	struct Set {
		const char* name;
		const char* fontconfig;
	} sets[] = { { "machine's fonts", nullptr }, { "tests' fonts", testFonts.c_str() },
		{ "10,000 made fonts", madeFonts.c_str() } };
	for (const Set& set : sets) {
		std::vector<double> first, freshFirst, fresh, warm, peak, toMain, construction;
		std::vector<double> keystroke, slowestKeystroke, choice, peakAfterFind;
		InProcessFigures figures {};
		for (int run = 0; run < kGlyphraRuns; run++) {
			if (!MeasureInProcess(xvfb.display, set.fontconfig, &figures)) {
				printf("  %s: run %d failed\n", set.name, run + 1);
				continue;
			}
			first.push_back(figures.firstFrame);
			freshFirst.push_back(figures.firstFreshScroll);
			fresh.push_back(figures.freshScroll);
			warm.push_back(figures.warmScroll);
			peak.push_back(figures.peakKilobytes / 1024.0);
			toMain.push_back(figures.toMain);
			construction.push_back(figures.construction);
			keystroke.push_back(figures.keystroke);
			slowestKeystroke.push_back(figures.slowestKeystroke);
			choice.push_back(figures.choiceMicroseconds);
			peakAfterFind.push_back(figures.peakAfterFindKilobytes / 1024.0);
		}
		printf("  %s: %d fonts, %d boxes in view, %d font files open at the first frame\n",
			set.name, figures.fonts, figures.visibleBoxes, figures.fontFiles);
		printf("    exec to first complete frame  %7.1f ms (fastest %.1f ms, first run %.1f ms)\n",
			Median(first), first.empty() ? 0 : *std::min_element(first.begin(), first.end()),
			first.empty() ? 0 : first[0]);
		printf("      of which exec to main %.1f ms, the application's constructor %.1f ms "
			"(settings, catalogue, display connection, windows), drawing and showing the rest\n",
			Median(toMain), Median(construction));
		printf("    scroll one column, new fonts  %7.2f ms (the first such scroll %.2f ms)\n",
			Median(fresh), Median(freshFirst));
		printf("    scroll one column, warm       %7.2f ms\n", Median(warm));
		printf("    peak memory                   %7.1f MB (after finding fonts %.1f MB)\n",
			Median(peak), Median(peakAfterFind));
		printf("    keystroke to filtered frame   %7.2f ms (the slowest of the 8 keys %.2f ms)\n",
			Median(keystroke), Median(slowestKeystroke));
		printf("    sample choices by the first frame %d (boxes in view %d), %.2f us per font\n",
			figures.choicesAtFirstFrame, figures.visibleBoxes, Median(choice));

		// The floor: fontconfig alone on the same fonts, in a process of its own.
		for (const char* how : { "list", "walk" }) {
			std::vector<double> load, list, floorPeak;
			FloorFigures floor;
			for (int run = 0; run < kGlyphraRuns; run++) {
				if (!MeasureFontconfigAlone(set.fontconfig, how, &floor))
					continue;
				load.push_back(floor.load);
				list.push_back(floor.list);
				floorPeak.push_back(floor.peakKilobytes / 1024.0);
			}
			printf("    fontconfig alone, %-29s load %.1f ms + list %.1f ms, peak %.1f MB "
				"(%d fonts)\n", strcmp(how, "list") == 0 ? "FcFontList(family, style, file):"
				: "walking the cached sets:", Median(load), Median(list), Median(floorPeak),
				floor.fonts);
		}
	}

	Display* x = xvfb.desktop;
	std::string glyphra = std::filesystem::path(argv[0]).parent_path().string() + "/../glyphra";
	if (access("/proc/self/exe", R_OK) == 0)
		glyphra = std::filesystem::read_symlink("/proc/self/exe").parent_path().string()
			+ "/../glyphra";
	struct Program {
		const char* name;
		std::vector<std::string> command;
	} programs[] = {
		{ "glyphra", { glyphra } },
		{ "gnome-font-viewer", { "gnome-font-viewer" } },
		{ "gucharmap", { "gucharmap" } },
	};
	printf("Seen from outside, machine's fonts (exec until mapped, until the screen stops "
		"changing for %.0f s; medians of %d runs):\n", kQuietSeconds, kOutsideRuns);
	setenv("GLYPHRA_BACKEND", "sdl", 1);
	for (const Program& program : programs) {
		if (!ProgramExists(program.command[0].c_str())) {
			printf("  %-20s not installed\n", program.name);
			continue;
		}
		std::vector<OutsideFigures> runs;
		for (int run = 0; run < kOutsideRuns; run++)
			runs.push_back(MeasureOutside(x, program.command, nullptr));
		PrintOutside(program.name, runs);
	}
	return 0;
}
