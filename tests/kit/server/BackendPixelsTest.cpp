// The same scene of two windows shown by the SDL backend on a private Xvfb server and by the
// headless backend gives the same pixels. The SDL side runs in a child process (SDL keeps
// process-wide state); the X screen is read back with ImageMagick's import.

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <OS.h>
#include <SDLBackend.h>

#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace BPrivate;
using namespace xvfbtest;

namespace {

constexpr int32 kScreenWidth = 1024;
constexpr int32 kScreenHeight = 768;


// Two overlapping windows, the front one with the bordered look; the front one is presented
// in full and then a square of it only, from a buffer that changed everywhere.
void
ShowScene(DisplayServer* server)
{
	ServerWindowSpec back;
	back.frame = BRect(100, 80, 499, 379);
	back.title = "scene back";
	ServerWindowSpec front;
	front.frame = BRect(300, 250, 699, 549);
	front.look = B_BORDERED_WINDOW_LOOK;
	front.title = "scene front";
	server_window_id backID = server->CreateWindow(back);
	server_window_id frontID = server->CreateWindow(front);
	server->ShowWindow(backID);
	server->ShowWindow(frontID);

	std::vector<uint32> pixels(400 * 300);
	for (int32 y = 0; y < 300; y++) {
		for (int32 x = 0; x < 400; x++) {
			pixels[y * 400 + x] = 0xff000000 | ((x * 255 / 399) << 16) | ((y * 255 / 299) << 8)
				| ((x ^ y) & 0xff);
		}
	}
	BRect halves[] = { BRect(0, 0, 399, 149), BRect(0, 150, 399, 299) };
	server->Present(backID, pixels.data(), 400 * 4, 400, 300, halves, 2);

	for (int32 y = 0; y < 300; y++) {
		for (int32 x = 0; x < 400; x++) {
			bool dark = ((x / 8) + (y / 8)) % 2 == 0;
			pixels[y * 400 + x] = x == y ? 0xffffffff : dark ? 0xff203040 : 0xffd8d8d8;
		}
	}
	BRect all(0, 0, 399, 299);
	server->Present(frontID, pixels.data(), 400 * 4, 400, 300, &all, 1);
	std::fill(pixels.begin(), pixels.end(), 0xffcc2222);
	BRect square(20, 20, 59, 59);
	server->Present(frontID, pixels.data(), 400 * 4, 400, 300, &square, 1);
}


// Shows the scene through SDL in a child process, which says "ready" on a pipe once it is on
// the screen and keeps it there until told to stop.
class SDLSceneProcess {
public:
	explicit SDLSceneProcess(const std::string& display)
	{
		int toParent[2];
		int toChild[2];
		if (pipe(toParent) != 0 || pipe(toChild) != 0)
			return;
		fPid = fork();
		if (fPid == 0) {
			close(toParent[0]);
			close(toChild[1]);
			setenv("DISPLAY", display.c_str(), 1);
			unsetenv("WAYLAND_DISPLAY");
			_exit(_Run(toParent[1], toChild[0]));
		}
		close(toParent[1]);
		close(toChild[0]);
		fFromChild = toParent[0];
		fToChild = toChild[1];
	}

	~SDLSceneProcess()
	{
		if (fToChild >= 0)
			close(fToChild);
		if (fFromChild >= 0)
			close(fFromChild);
		if (fPid > 0)
			waitpid(fPid, nullptr, 0);
	}

	std::string WaitUntilShown() { return ReadLine(fFromChild, 60000); }

private:
	static int _Run(int report, int stop)
	{
		DisplayServer server(CreateSDLBackend());
		if (server.InitCheck() != B_OK) {
			dprintf(report, "no SDL: %s\n", server.Backend()->InitError().String());
			return 2;
		}
		// The scene is made from another thread, as windows do; the loop runs here.
		std::thread scene([&] {
			ShowScene(&server);
			server.Sync();
			// The windows are mapped and exposed (and presented again) in the loop.
			snooze(500000);
			server.Sync();
			dprintf(report, "ready\n");
			char c;
			while (read(stop, &c, 1) > 0) {
			}
			server.Quit();
		});
		server.Run();
		scene.join();
		return 0;
	}

	pid_t fPid { -1 };
	int fFromChild { -1 };
	int fToChild { -1 };
};


// The X screen as an image, through ImageMagick.
bool
ReadXScreen(const std::string& display, ScreenImage* image)
{
	std::string path = std::string(getenv("GLYPHRA_BUILD_DIR") ? getenv("GLYPHRA_BUILD_DIR")
		: "/tmp") + "/backend-pixels-" + std::to_string(getpid()) + ".rgb";
	std::string command = "import -display " + display + " -window root -depth 8 rgb:" + path
		+ " 2>/dev/null";
	if (system(command.c_str()) != 0)
		return false;
	FILE* file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	std::vector<uint8> bytes(size_t(kScreenWidth) * kScreenHeight * 3);
	size_t got = fread(bytes.data(), 1, bytes.size(), file);
	fclose(file);
	unlink(path.c_str());
	if (got != bytes.size())
		return false;
	image->SetSize(kScreenWidth, kScreenHeight);
	for (size_t i = 0; i < image->pixels.size(); i++) {
		image->pixels[i] = 0xff000000 | (uint32(bytes[i * 3]) << 16)
			| (uint32(bytes[i * 3 + 1]) << 8) | bytes[i * 3 + 2];
	}
	return true;
}


int32
CountDifferences(const ScreenImage& a, const ScreenImage& b, BPoint* first)
{
	int32 count = 0;
	for (int32 y = 0; y < a.height; y++) {
		for (int32 x = 0; x < a.width; x++) {
			if ((a.At(x, y) & 0xffffff) != (b.At(x, y) & 0xffffff)) {
				if (count++ == 0)
					first->Set(x, y);
			}
		}
	}
	return count;
}

}


TEST(BackendPixelsTest, SDLOnXvfbShowsWhatTheHeadlessScreenShows)
{
	if (!ProgramExists("Xvfb") || !ProgramExists("import"))
		GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed (scripts/install-deps)";

	ScreenImage real;
	{
		VirtualDisplay display;
		ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
		SDLSceneProcess process(display.Name());
		ASSERT_EQ(process.WaitUntilShown(), "ready");
		ScreenImage expected;
		{
			DisplayServer headless(std::make_unique<HeadlessBackend>());
			ShowScene(&headless);
			headless.Sync();
			expected = headless.Screenshot();
		}
		// The X server may still be drawing the last requests: look again a few times before
		// calling a difference real.
		for (int attempt = 0; attempt < 5; attempt++) {
			ASSERT_TRUE(ReadXScreen(display.Name(), &real));
			BPoint first;
			if (CountDifferences(real, expected, &first) == 0)
				break;
			snooze(300000);
		}

		BPoint first;
		int32 differences = CountDifferences(real, expected, &first);
		if (differences != 0) {
			std::string directory = getenv("GLYPHRA_BUILD_DIR") ? getenv("GLYPHRA_BUILD_DIR")
				: "/tmp";
			real.WritePNG((directory + "/backend-pixels-sdl.png").c_str());
			expected.WritePNG((directory + "/backend-pixels-headless.png").c_str());
			ADD_FAILURE() << differences << " pixels differ, the first at (" << first.x << ", "
				<< first.y << "): SDL " << std::hex << real.At(first.x, first.y)
				<< ", headless " << expected.At(first.x, first.y) << "; pictures in "
				<< directory;
		}
		// The scene is really there, not two black screens.
		EXPECT_EQ(real.At(120, 100) & 0xffffff, expected.At(120, 100) & 0xffffff);
		EXPECT_NE(expected.At(120, 100) & 0xffffff, 0u);
		EXPECT_EQ(expected.At(330, 280) & 0xffffff, 0xcc2222u);
	}
}
