#ifndef XVFB_SUPPORT_H
#define XVFB_SUPPORT_H

// A private Xvfb server for tests of the SDL backend on a real X display.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace xvfbtest {

inline bool
ProgramExists(const char* name)
{
	std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
	return system(command.c_str()) == 0;
}


// Reads one line from fd, waiting at most the given milliseconds in total.
inline std::string
ReadLine(int fd, int milliseconds)
{
	std::string line;
	while (milliseconds > 0) {
		pollfd entry = { fd, POLLIN, 0 };
		int ready = poll(&entry, 1, 100);
		milliseconds -= 100;
		if (ready <= 0)
			continue;
		char c;
		ssize_t got = read(fd, &c, 1);
		if (got <= 0)
			break;
		if (c == '\n')
			return line;
		line += c;
	}
	return line;
}


// A private X server: Xvfb picks a free display and reports it on a pipe.
class VirtualDisplay {
public:
	// Xvfb's options go after the usual ones ("-dpi", "192" for a HiDPI screen).
	explicit VirtualDisplay(std::vector<std::string> options = {})
	{
		int report[2];
		if (pipe(report) != 0)
			return;
		std::string fd = std::to_string(report[1]);
		std::vector<const char*> arguments { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
			"1024x768x24", "-br", "-nolisten", "tcp" };
		for (const std::string& option : options)
			arguments.push_back(option.c_str());
		arguments.push_back(nullptr);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		if (posix_spawnp(&fPid, "Xvfb", &actions, nullptr, (char**)arguments.data(), environ)
				!= 0)
			fPid = -1;
		posix_spawn_file_actions_destroy(&actions);
		close(report[1]);
		if (fPid > 0) {
			std::string number = ReadLine(report[0], 20000);
			if (!number.empty())
				fName = ":" + number;
		}
		close(report[0]);
	}

	~VirtualDisplay()
	{
		if (fPid > 0) {
			kill(fPid, SIGTERM);
			waitpid(fPid, nullptr, 0);
		}
	}

	const std::string& Name() const { return fName; }

private:
	pid_t fPid { -1 };
	std::string fName;
};


}

#endif
