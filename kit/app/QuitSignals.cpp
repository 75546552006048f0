/*
 * Turns quit signals into messages through one detached watcher thread. The handler's pipe or the
 * signalfd becomes readable, Watch drains it, counts the burst and posts a request to the current
 * target. Start makes these descriptors once, then installs the handlers and blocks the signals,
 * noting what it changed. Stop undoes that and has to run in the thread that called Start, because
 * a signal mask belongs to a thread.
 */
#include <QuitSignals.h>

#include <AppDefs.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <TokenSpace.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace BPrivate {

namespace {

std::once_flag sSetUp;
int sPipeRead = -1;
volatile sig_atomic_t sPipeWrite = -1;
int sSignalFd = -1;
std::atomic<int32> sTarget { B_NULL_TOKEN };
std::atomic<int32> sReceived { 0 };

// What Start changed, for Stop to put back.
std::mutex sStateLock;
bool sInstalled = false;
constexpr int kQuitSignals[] = { SIGINT, SIGTERM, SIGHUP };
struct sigaction sOldActions[3];
sigset_t sNewlyBlocked;


sigset_t
QuitSignals()
{
	sigset_t signals;
	sigemptyset(&signals);
	for (int signal : kQuitSignals)
		sigaddset(&signals, signal);
	return signals;
}


void
QuitSignalHandler(int)
{
	// The write may set errno, which the interrupted code may be about to read.
	int savedErrno = errno;
	int fd = sPipeWrite;
	if (fd >= 0) {
		char byte = 'q';
		// The result can be ignored: the pipe does not block, and when it is full its unread bytes
		// already wake the watcher.
		ssize_t written = write(fd, &byte, 1);
		(void)written;
	}
	errno = savedErrno;
}


void
PostQuitRequest()
{
	int32 target = sTarget.load();
	if (target == B_NULL_TOKEN)
		return;
	BMessage request(B_QUIT_REQUESTED);
	Envelope envelope;
	envelope.targetToken = target;
	TokenSpace::Deliver(target, request, std::move(envelope));
}


// Drains a descriptor that poll reported readable; false when it is gone.
bool
Drain(int fd, size_t unit)
{
	char buffer[sizeof(signalfd_siginfo) * 4];
	// Rounded down to whole units, because a signalfd gives out only whole records.
	size_t size = sizeof(buffer) / unit * unit;
	while (true) {
		ssize_t count = read(fd, buffer, size);
		if (count > 0)
			continue;
		if (count < 0 && errno == EINTR)
			continue;
		// An empty descriptor is the normal end; end of file or another error ends the watcher.
		return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
	}
}


void
Watch()
{
	struct pollfd entries[2] = { { sPipeRead, POLLIN, 0 }, { sSignalFd, POLLIN, 0 } };
	int count = sSignalFd >= 0 ? 2 : 1;
	while (true) {
		int ready = poll(entries, count, -1);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready < 0)
			return;
		// One flag for both descriptors, so signals seen in the same round give one request.
		bool signalled = false;
		for (int i = 0; i < count; i++) {
			if (entries[i].revents == 0)
				continue;
			if (!Drain(entries[i].fd, i == 0 ? 1 : sizeof(signalfd_siginfo)))
				return;
			signalled = true;
		}
		if (signalled) {
			// Counted even without a target, when PostQuitRequest does nothing.
			sReceived.fetch_add(1);
			PostQuitRequest();
		}
	}
}


void
SetUp()
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
		perror("quit signals: pipe");
		return;
	}
	sPipeRead = fds[0];
	sPipeWrite = fds[1];
	sigset_t signals = QuitSignals();
	sSignalFd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
	// The watcher then polls the pipe alone, and Start blocks nothing, so the handlers see every
	// signal.
	if (sSignalFd < 0)
		perror("quit signals: signalfd");
	StartThreadWithoutQuitSignals(Watch).detach();
}

}	// namespace


void
StartQuitOnSignals(int32 looperToken)
{
	std::call_once(sSetUp, SetUp);
	if (sPipeRead < 0)
		return;
	// Set before the handlers go in, so the first signal caught has a target. A second Start
	// changes only this.
	sTarget.store(looperToken);

	std::lock_guard<std::mutex> guard(sStateLock);
	if (sInstalled)
		return;
	struct sigaction action = {};
	action.sa_handler = QuitSignalHandler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigset_t signals;
	sigemptyset(&signals);
	for (size_t i = 0; i < std::size(kQuitSignals); i++) {
		// Saved even for a signal skipped below, since Stop restores all three.
		sigaction(kQuitSignals[i], nullptr, &sOldActions[i]);
		// A program started with SIGHUP ignored (nohup) keeps running when the terminal goes.
		if (kQuitSignals[i] == SIGHUP && sOldActions[i].sa_handler == SIG_IGN)
			continue;
		sigaction(kQuitSignals[i], &action, nullptr);
		sigaddset(&signals, kQuitSignals[i]);
	}

	sigset_t before;
	// Holds only what this call blocked, so Stop leaves alone a signal the caller had blocked
	// before.
	sigemptyset(&sNewlyBlocked);
	if (sSignalFd >= 0 && pthread_sigmask(SIG_BLOCK, &signals, &before) == 0) {
		for (int signal : kQuitSignals) {
			if (sigismember(&signals, signal) && !sigismember(&before, signal))
				sigaddset(&sNewlyBlocked, signal);
		}
	}
	sInstalled = true;
}


int32
CountQuitSignals()
{
	return sReceived.load();
}


void
StopQuitOnSignals()
{
	sTarget.store(B_NULL_TOKEN);
	std::lock_guard<std::mutex> guard(sStateLock);
	if (!sInstalled)
		return;
	for (size_t i = 0; i < std::size(kQuitSignals); i++)
		sigaction(kQuitSignals[i], &sOldActions[i], nullptr);
	// After the handlers are restored, so a signal still pending here meets the old action.
	pthread_sigmask(SIG_UNBLOCK, &sNewlyBlocked, nullptr);
	sInstalled = false;
}

}
