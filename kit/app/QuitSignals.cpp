#include <QuitSignals.h>

#include <AppDefs.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <TokenSpace.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// The pipe and its watcher thread are made once and kept for the life of the process: a
// handler that is running in some thread while the application goes away can then never
// write into a file descriptor that has been closed and reused.
std::once_flag sSetUp;
int sReadEnd = -1;
volatile sig_atomic_t sWriteEnd = -1;
std::atomic<int32> sTarget { B_NULL_TOKEN };

std::mutex sHandlersLock;
bool sInstalled = false;
struct sigaction sOldInterrupt;
struct sigaction sOldTerminate;


void
QuitSignalHandler(int)
{
	int savedErrno = errno;
	int fd = sWriteEnd;
	if (fd >= 0) {
		char byte = 'q';
		ssize_t written = write(fd, &byte, 1);
		(void)written;
	}
	errno = savedErrno;
}


void
Watch()
{
	char buffer[64];
	while (true) {
		ssize_t count = read(sReadEnd, buffer, sizeof(buffer));
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return;
		int32 target = sTarget.load();
		if (target == B_NULL_TOKEN)
			continue;
		BMessage request(B_QUIT_REQUESTED);
		Envelope envelope;
		envelope.targetToken = target;
		TokenSpace::Deliver(target, request, std::move(envelope));
	}
}


void
SetUp()
{
	int fds[2];
	// The write end never blocks: a full pipe already holds a pending request.
	if (pipe2(fds, O_CLOEXEC) != 0) {
		perror("quit signals: pipe");
		return;
	}
	fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
	sReadEnd = fds[0];
	sWriteEnd = fds[1];
	std::thread(Watch).detach();
}

}	// namespace


void
StartQuitOnSignals(int32 looperToken)
{
	std::call_once(sSetUp, SetUp);
	if (sWriteEnd < 0)
		return;
	sTarget.store(looperToken);

	std::lock_guard<std::mutex> guard(sHandlersLock);
	if (sInstalled)
		return;
	struct sigaction action = {};
	action.sa_handler = QuitSignalHandler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGINT, &action, &sOldInterrupt);
	sigaction(SIGTERM, &action, &sOldTerminate);
	sInstalled = true;
}


void
StopQuitOnSignals()
{
	sTarget.store(B_NULL_TOKEN);
	std::lock_guard<std::mutex> guard(sHandlersLock);
	if (!sInstalled)
		return;
	sigaction(SIGINT, &sOldInterrupt, nullptr);
	sigaction(SIGTERM, &sOldTerminate, nullptr);
	sInstalled = false;
}

}
