// Real X input through the SDL backend on a private Xvfb server, driven with xdotool: presses
// and double clicks, the wheel, special keys, typed text, shortcuts, a drag from one window
// to the other, and windows moved and resized from outside as a window manager would. The SDL side runs in a child process that reports what its windows receive, one
// line per message.

#include <DisplayServer.h>
#include <Keys.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <SDLBackend.h>
#include <ServerWindowClient.h>

#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace BPrivate;
using namespace xvfbtest;

namespace {

// Writes a line for each message that says something about input.
class ReportingClient : public ServerWindowClient {
public:
	ReportingClient(const char* name, int fd) : fName(name), fFD(fd) {}

	void ServerPost(BMessage* message) override
	{
		BPoint where;
		message->FindPoint("where", &where);
		std::string line;
		char buffer[160];
		switch (message->what) {
			case B_MOUSE_DOWN:
				snprintf(buffer, sizeof(buffer), "down %g,%g clicks=%d buttons=%d", where.x,
					where.y, int(message->GetInt32("clicks", 0)),
					int(message->GetInt32("buttons", 0)));
				line = buffer;
				break;
			case B_MOUSE_UP:
				snprintf(buffer, sizeof(buffer), "up %g,%g", where.x, where.y);
				line = buffer;
				break;
			case B_MOUSE_MOVED:
				if (message->HasMessage("be:drag_message")) {
					line = "dragover";
				} else {
					snprintf(buffer, sizeof(buffer), "move %g,%g", where.x, where.y);
					line = buffer;
				}
				break;
			case B_MOUSE_WHEEL_CHANGED:
				snprintf(buffer, sizeof(buffer), "wheel %g",
					message->GetFloat("be:wheel_delta_y", 0));
				line = buffer;
				break;
			case B_KEY_DOWN:
			{
				line = "key";
				for (const char* byte = message->GetString("bytes", ""); *byte != '\0';
						byte++) {
					snprintf(buffer, sizeof(buffer), " %02x", uint8(*byte));
					line += buffer;
				}
				snprintf(buffer, sizeof(buffer), " command=%d",
					(message->GetInt32("modifiers", 0) & B_COMMAND_KEY) != 0);
				line += buffer;
				break;
			}
			case B_WINDOW_MOVED:
				snprintf(buffer, sizeof(buffer), "moved %g,%g", where.x, where.y);
				line = buffer;
				break;
			case B_WINDOW_RESIZED:
				snprintf(buffer, sizeof(buffer), "resized %gx%g",
					message->GetFloat("width", 0), message->GetFloat("height", 0));
				line = buffer;
				break;
			default:
				if (message->WasDropped()) {
					BPoint drop = message->DropPoint();
					snprintf(buffer, sizeof(buffer), "drop %08x %g,%g", unsigned(message->what),
						drop.x, drop.y);
					line = buffer;
				}
				break;
		}
		if (!line.empty())
			dprintf(fFD, "%s %s\n", fName, line.c_str());
		delete message;
	}

private:
	const char* fName;
	int fFD;
};


// The child: two windows, a server loop on its main thread, and a thread that starts a drag
// when the parent says "drag" and quits when the parent closes the pipe.
int
RunWindows(int report, int commands)
{
	DisplayServer server(CreateSDLBackend());
	if (server.InitCheck() != B_OK) {
		dprintf(report, "no SDL: %s\n", server.Backend()->InitError().String());
		return 2;
	}
	ReportingClient first("A", report);
	ReportingClient second("B", report);
	ServerWindowSpec spec;
	spec.client = &first;
	spec.frame = BRect(100, 100, 299, 299);
	spec.title = "input A";
	server_window_id a = server.CreateWindow(spec);
	spec.client = &second;
	spec.frame = BRect(400, 100, 599, 299);
	spec.title = "input B";
	server_window_id b = server.CreateWindow(spec);

	std::thread control([&] {
		server.ShowWindow(b);
		server.ShowWindow(a);
		server.Sync();
		snooze(300000);
		server.Sync();
		dprintf(report, "ready\n");
		std::string command;
		char c;
		while (read(commands, &c, 1) > 0) {
			if (c != '\n') {
				command += c;
				continue;
			}
			if (command == "drag") {
				DragImage image;
				image.width = 10;
				image.height = 10;
				image.pixels.assign(100, 0xff00ff00);
				image.offset = BPoint(5, 5);
				server.StartDrag(a, BMessage('DATA'), image);
				server.Sync();
				dprintf(report, "started\n");
			} else if (command == "move") {
				server.MoveWindow(b, BPoint(450, 140));
				server.SetSizeLimits(b, 50, 250, 50, 250);
			} else if (command == "ping") {
				server.Sync();
				snooze(200000);
				server.Sync();
				dprintf(report, "pong\n");
			}
			command.clear();
		}
		server.DeleteWindow(a);
		server.DeleteWindow(b);
		server.Quit();
	});
	server.Run();
	control.join();
	return 0;
}


class SDLInputTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (!ProgramExists("Xvfb") || !ProgramExists("xdotool"))
			GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps)";
		fDisplay = std::make_unique<VirtualDisplay>();
		ASSERT_FALSE(fDisplay->Name().empty()) << "Xvfb did not start";
		int toParent[2];
		int toChild[2];
		ASSERT_EQ(pipe(toParent), 0);
		ASSERT_EQ(pipe(toChild), 0);
		fflush(nullptr);
		fChild = fork();
		if (fChild == 0) {
			close(toParent[0]);
			close(toChild[1]);
			setenv("DISPLAY", fDisplay->Name().c_str(), 1);
			unsetenv("WAYLAND_DISPLAY");
			_exit(RunWindows(toParent[1], toChild[0]));
		}
		close(toParent[1]);
		close(toChild[0]);
		fFromChild = toParent[0];
		fToChild = toChild[1];
		ASSERT_EQ(WaitFor("ready"), "ready");
	}

	void TearDown() override
	{
		if (fToChild >= 0)
			close(fToChild);
		if (fChild > 0)
			waitpid(fChild, nullptr, 0);
		if (fFromChild >= 0)
			close(fFromChild);
		fDisplay.reset();
	}

	void XDoTool(const std::string& arguments)
	{
		std::string command = "DISPLAY=" + fDisplay->Name() + " xdotool " + arguments;
		ASSERT_EQ(system(command.c_str()), 0) << command;
	}

	// Types a character that the keyboard map lacks. xdotool's own way maps a spare key code,
	// sends the key and maps the code back at once, which races with SDL reading the map when
	// the machine is busy; with the code mapped first (X delivers the mapping change before the
	// key) nothing races. Without xmodmap, xdotool's way it is.
	void TypeUnmapped(const char* keysym, const char* text)
	{
		std::string map = "DISPLAY=" + fDisplay->Name() + " xmodmap -e 'keycode 255 = "
			+ keysym + "' 2>/dev/null";
		if (ProgramExists("xmodmap") && system(map.c_str()) == 0)
			XDoTool(std::string("key ") + keysym);
		else
			XDoTool(std::string("type ") + text);
	}

	// The next line of the child that starts with prefix; earlier lines are kept in seen.
	std::string WaitFor(const std::string& prefix)
	{
		for (int i = 0; i < 200; i++) {
			std::string line = ReadLine(fFromChild, 10000);
			if (line.empty())
				return "<nothing after: " + (seen.empty() ? "" : seen.back()) + ">";
			seen.push_back(line);
			if (line.compare(0, prefix.size(), prefix) == 0)
				return line;
		}
		return "<too many lines>";
	}

	void Tell(const char* command) { dprintf(fToChild, "%s\n", command); }

	std::vector<std::string> seen;

private:
	std::unique_ptr<VirtualDisplay> fDisplay;
	pid_t fChild { -1 };
	int fFromChild { -1 };
	int fToChild { -1 };
};

}


TEST_F(SDLInputTest, ClicksWheelKeysAndADragArriveAsOnTheHeadlessBackend)
{
	XDoTool("mousemove 150 150 click 1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=1 buttons=1");
	EXPECT_EQ(WaitFor("A up"), "A up 50,50");
	// Far enough from the first click that the pair below starts a new count.
	snooze(600000);
	XDoTool("click --repeat 2 --delay 60 1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=1 buttons=1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=2 buttons=1");

	// X buttons 5 and 4 turn the wheel towards and away from the user.
	XDoTool("click 5 click 4");
	EXPECT_EQ(WaitFor("A wheel"), "A wheel 1");
	EXPECT_EQ(WaitFor("A wheel"), "A wheel -1");

	XDoTool("search --name \"input A\" windowfocus --sync key Left Home Delete a shift+b "
		"ctrl+q");
	const char* keys[] = { "A key 1c command=0", "A key 01 command=0", "A key 7f command=0",
		"A key 61 command=0", "A key 42 command=0", "A key 71 command=1" };
	for (const char* key : keys)
		EXPECT_EQ(WaitFor("A key"), key);
	TypeUnmapped("eacute", "\xc3\xa9");
	EXPECT_EQ(WaitFor("A key"), "A key c3 a9 command=0");

	// A drag from A dropped on B, the pointer going straight across; the pause keeps the
	// press from counting as a third click.
	snooze(600000);
	XDoTool("mousemove 150 150 mousedown 1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=1 buttons=1");
	Tell("drag");
	EXPECT_EQ(WaitFor("started"), "started");
	XDoTool("mousemove 300 160 mousemove 450 160");
	EXPECT_EQ(WaitFor("B dragover"), "B dragover");
	XDoTool("mouseup 1");
	EXPECT_EQ(WaitFor("A up"), "A up 350,60");
	EXPECT_EQ(WaitFor("B drop"), "B drop 44415441 450,160");
}


TEST_F(SDLInputTest, FramesChangedFromOutsideReachTheWindowOnceAndWithinItsLimits)
{
	// The program's own move is reported once, not again when X confirms it.
	Tell("move");
	Tell("ping");
	EXPECT_EQ(WaitFor("pong"), "pong");
	std::vector<std::string> moves;
	for (const std::string& line : seen) {
		if (line.compare(0, 7, "B moved") == 0)
			moves.push_back(line);
	}
	EXPECT_EQ(moves, (std::vector<std::string> { "B moved 450,140" }));

	XDoTool("search --name \"input B\" windowmove 420 130");
	EXPECT_EQ(WaitFor("B moved"), "B moved 420,130");

	// Too large for its limits: the window gets the largest size it may have.
	XDoTool("search --name \"input B\" windowsize 400 120");
	EXPECT_EQ(WaitFor("B resized"), "B resized 250x119");
}


// While a button is held the backend also asks X for the pointer (for releases that no event
// reports). SDL's own answer to that comes from a cache that X may not renew during the press,
// which sent the pointer back to the press point after every move: a divider dragged by hand
// jumped back each time.
TEST_F(SDLInputTest, MovesWithAButtonHeldArriveWhereThePointerIs)
{
	XDoTool("mousemove 150 150 mousedown 1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=1 buttons=1");
	seen.clear();
	for (int x : { 160, 170, 180 }) {
		XDoTool("mousemove " + std::to_string(x) + " 150");
		// Longer than the backend's 20 ms between two looks at the buttons.
		snooze(100000);
	}
	XDoTool("mouseup 1");
	EXPECT_EQ(WaitFor("A up"), "A up 80,50");
	std::vector<std::string> moves;
	for (const std::string& line : seen) {
		if (line.compare(0, 6, "A move") == 0 && (moves.empty() || moves.back() != line))
			moves.push_back(line);
	}
	EXPECT_EQ(moves, (std::vector<std::string> { "A move 60,50", "A move 70,50",
		"A move 80,50" }));
}


TEST_F(SDLInputTest, ADragReleasedOutsideEveryWindowEndsThereAndTheNextClickArrives)
{
	// The drag image's window comes up under the pointer and SDL's grab ends on the way out:
	// X sends neither the motion outside nor the release, which the backend has to find out.
	XDoTool("mousemove 150 150 mousedown 1");
	EXPECT_EQ(WaitFor("A down"), "A down 50,50 clicks=1 buttons=1");
	Tell("drag");
	EXPECT_EQ(WaitFor("started"), "started");
	XDoTool("mousemove 200 250 mousemove 300 400 mousemove 600 500 mousemove 800 600 mouseup 1");
	EXPECT_EQ(WaitFor("A up"), "A up 700,500");

	// Far enough from the press that it is no double click.
	snooze(600000);
	XDoTool("mousemove 180 180 click 1");
	EXPECT_EQ(WaitFor("A down"), "A down 80,80 clicks=1 buttons=1");
	EXPECT_EQ(WaitFor("A up"), "A up 80,80");
	Tell("ping");
	EXPECT_EQ(WaitFor("pong"), "pong");
	for (const std::string& line : seen)
		EXPECT_EQ(line.find("drop"), std::string::npos) << line;
}
