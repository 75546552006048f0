#ifndef CHILD_PROCESS_H
#define CHILD_PROCESS_H

// Starts a program with extra environment variables and reads its standard output line by line,
// for the tests that need a second process.

#include <chrono>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {

class ChildProcess {
public:
	// environment: "NAME=value" to set, "NAME" alone to remove.
	ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
		const std::vector<std::string>& environment)
	{
		std::vector<std::string> variables;
		for (char** entry = environ; *entry != nullptr; entry++) {
			std::string variable = *entry;
			bool replaced = false;
			for (const std::string& change : environment) {
				std::string name = change.substr(0, change.find('='));
				if (variable.compare(0, name.size() + 1, name + "=") == 0)
					replaced = true;
			}
			if (!replaced)
				variables.push_back(variable);
		}
		for (const std::string& change : environment) {
			if (change.find('=') != std::string::npos)
				variables.push_back(change);
		}

		std::vector<char*> argv { const_cast<char*>(program.c_str()) };
		for (const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		std::vector<char*> envp;
		for (std::string& variable : variables)
			envp.push_back(variable.data());
		envp.push_back(nullptr);

		int output[2];
		if (pipe2(output, O_CLOEXEC) != 0)
			return;
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
		if (posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
			fPid = -1;
		posix_spawn_file_actions_destroy(&actions);
		close(output[1]);
		fOutput = output[0];
	}

	~ChildProcess()
	{
		if (fPid > 0 && !fReaped) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		if (fOutput >= 0)
			close(fOutput);
	}

	bool Started() const { return fPid > 0; }
	pid_t Pid() const { return fPid; }

	// The next line of output without its newline; false at the end of the output or when
	// nothing comes within the patience given.
	bool ReadLine(std::string* line, std::chrono::milliseconds patience)
	{
		auto deadline = std::chrono::steady_clock::now() + patience;
		while (true) {
			size_t newline = fBuffer.find('\n');
			if (newline != std::string::npos) {
				*line = fBuffer.substr(0, newline);
				fBuffer.erase(0, newline + 1);
				return true;
			}
			auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
				deadline - std::chrono::steady_clock::now()).count();
			if (left <= 0)
				return false;
			struct pollfd entry = { fOutput, POLLIN, 0 };
			int ready = poll(&entry, 1, (int)left);
			if (ready < 0 && errno == EINTR)
				continue;
			if (ready <= 0)
				return false;
			char chunk[256];
			ssize_t count = read(fOutput, chunk, sizeof(chunk));
			if (count <= 0)
				return false;
			fBuffer.append(chunk, count);
		}
	}

	// Every remaining line until the output ends.
	std::vector<std::string> ReadRest(std::chrono::milliseconds patience)
	{
		std::vector<std::string> lines;
		std::string line;
		while (ReadLine(&line, patience))
			lines.push_back(line);
		return lines;
	}

	// The exit status, or -1 when the process did not end normally within the patience given.
	int Wait(std::chrono::milliseconds patience)
	{
		auto deadline = std::chrono::steady_clock::now() + patience;
		while (std::chrono::steady_clock::now() < deadline) {
			int status;
			pid_t done = waitpid(fPid, &status, WNOHANG);
			if (done == fPid) {
				fReaped = true;
				return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
			}
			usleep(5000);
		}
		return -1;
	}

private:
	pid_t fPid { -1 };
	int fOutput { -1 };
	bool fReaped { false };
	std::string fBuffer;
};

}

#endif
