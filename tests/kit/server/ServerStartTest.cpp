// How the process's display server picks its backend, and the one-line error without a display.
// Each case runs in a child process, since the process has one server for good.

#include <DisplayServer.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace BPrivate;

// LeakSanitizer's switch, present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));

namespace {

struct Outcome {
	int status { -1 };
	std::string output;
	std::string errors;
};


std::string
ReadAll(int fd)
{
	std::string text;
	char buffer[256];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof(buffer))) > 0)
		text.append(buffer, size_t(got));
	close(fd);
	return text;
}


// Runs body in a child with the environment changed ("NAME=value" sets, "NAME" removes); body
// writes what it finds to standard output.
template<typename Body>
Outcome
RunChild(std::initializer_list<const char*> environment, Body body)
{
	int output[2];
	int errors[2];
	if (pipe(output) != 0 || pipe(errors) != 0)
		return Outcome();
	fflush(nullptr);
	pid_t pid = fork();
	if (pid == 0) {
		dup2(output[1], 1);
		dup2(errors[1], 2);
		close(output[0]);
		close(errors[0]);
		for (const char* change : environment) {
			std::string entry = change;
			size_t equals = entry.find('=');
			if (equals == std::string::npos)
				unsetenv(change);
			else
				setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
		}
		body();
		fflush(nullptr);
		_exit(0);
	}
	close(output[1]);
	close(errors[1]);
	Outcome outcome;
	outcome.output = ReadAll(output[0]);
	outcome.errors = ReadAll(errors[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return outcome;
}


void
PrintBackend()
{
	printf("%s", DisplayServer::Default()->Backend()->Name());
}


// SDL's start leaves libdbus's global state behind on purpose (freeing it could break other
// users of the library), which LeakSanitizer would report at the exit that follows.
void
PrintBackendIgnoringLibraryLeaks()
{
	if (__lsan_disable != nullptr)
		__lsan_disable();
	PrintBackend();
}

}


TEST(ServerStartTest, TheEnvironmentPicksTheBackendOrTheProgramStopsWithOneLine)
{
	struct Case {
		const char* name;
		std::initializer_list<const char*> environment;
		int status;
		const char* output;
		const char* error;
	} cases[] = {
		{ "headless asked for", { "GLYPHRA_BACKEND=headless", "DISPLAY" }, 0, "headless", "" },
		{ "no display at all", { "GLYPHRA_BACKEND", "DISPLAY", "WAYLAND_DISPLAY" }, 1, "",
			"glyphra: no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
			"(GLYPHRA_BACKEND=headless runs without one)\n" },
		{ "unknown backend", { "GLYPHRA_BACKEND=vga" }, 1, "",
			"glyphra: unknown display backend \"vga\" (use sdl or headless)\n" },
		{ "a display that is not there", { "GLYPHRA_BACKEND=sdl", "DISPLAY=:65000",
			"WAYLAND_DISPLAY", "SDL_VIDEODRIVER" }, 1, "",
			"glyphra: cannot start the sdl display backend: " },
	};
	for (const Case& test : cases) {
		Outcome outcome = RunChild(test.environment, PrintBackendIgnoringLibraryLeaks);
		EXPECT_EQ(outcome.status, test.status) << test.name;
		EXPECT_EQ(outcome.output, test.output) << test.name;
		EXPECT_EQ(outcome.errors.compare(0, strlen(test.error), test.error), 0)
			<< test.name << ": " << outcome.errors;
		// One line, whatever the reason.
		if (test.status != 0) {
			EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
				<< test.name << ": " << outcome.errors;
		}
	}
}


// Other threads wait for the server (the program's catalogue thread does, to make the list
// window) while it fails to start: the program still stops at once with its one line.
TEST(ServerStartTest, AFailedStartEndsTheProgramWhileAnotherThreadWaitsForTheServer)
{
	Outcome outcome = RunChild({ "GLYPHRA_BACKEND", "DISPLAY", "WAYLAND_DISPLAY" }, [] {
		// A child that hangs in its exit ends on the alarm instead (status -1 here).
		alarm(20);
		std::thread([] { DisplayServer::WaitForDefault(); }).detach();
		snooze(50000);
		PrintBackend();
	});
	EXPECT_EQ(outcome.status, 1);
	EXPECT_EQ(outcome.errors.rfind("glyphra: no display: ", 0), 0u) << outcome.errors;
}


TEST(ServerStartTest, UseBackendChoosesBeforeTheServerExistsOnly)
{
	Outcome outcome = RunChild({ "GLYPHRA_BACKEND", "DISPLAY", "WAYLAND_DISPLAY" }, [] {
		printf("%d ", DisplayServer::UseBackend("vga") == B_BAD_VALUE);
		printf("%d ", DisplayServer::UseBackend(nullptr) == B_BAD_VALUE);
		printf("%d ", DisplayServer::DefaultIfExists() == nullptr);
		printf("%d ", DisplayServer::UseBackend("headless") == B_OK);
		PrintBackend();
		printf(" %d", DisplayServer::UseBackend("sdl") == B_NOT_ALLOWED);
		printf(" %d", DisplayServer::UseBackend("headless") == B_OK);
	});
	EXPECT_EQ(outcome.status, 0);
	EXPECT_EQ(outcome.output, "1 1 1 1 headless 1 1");
}
