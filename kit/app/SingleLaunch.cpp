/*
 * Lets one instance per user and signature run, with a file lock deciding which is first and a
 * local socket for talking to it. Claim takes the lock and starts a listener thread; a start that
 * finds the lock held sends a request over the socket and waits for the answer. The listener turns
 * each valid request into a B_APP_ACTIVATED message for the application's token. The guard must
 * live as long as the application, since its destructor stops the listener and gives up the lock.
 */
#include <SingleLaunch.h>

#include <AppDefs.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <OS.h>
#include <QuitSignals.h>
#include <TokenSpace.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace BPrivate {

namespace {

std::atomic<uint32> sLaunchFlags { B_SINGLE_LAUNCH };

// How long a second start tries to reach the first (which may still be setting up its socket)
// and waits for its answer; and how long the first waits for a request line.
constexpr bigtime_t kConnectPatience = 2000000;
constexpr bigtime_t kConnectRetry = 50000;
constexpr int kAnswerWaitMs = 2000;
constexpr int kRequestWaitMs = 1000;


bool
IsPrivateFolder(const std::string& path)
{
	struct stat info;
	if (lstat(path.c_str(), &info) != 0)
		return false;
	// lstat looks at a symbolic link itself, so a link to a folder is refused. Mode 0700 passes;
	// 0750 does not, as 0750 & 077 leaves 050.
	return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}


bool
RuntimeFolder(std::string* folder)
{
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
		*folder = runtime;
		return true;
	}
	std::string fallback = "/tmp/glyphra-" + std::to_string(getuid());
	if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
		return false;
	// Needed after a successful mkdir and after EEXIST alike: a folder that was already there may
	// have another owner or wider permissions.
	if (!IsPrivateFolder(fallback))
		return false;
	*folder = fallback;
	return true;
}


// Makes a file name from the signature, without regard to case: "application/x-Foo" becomes
// "application_x-foo". A name longer than room is replaced by one built from a hash of the whole
// lower-cased signature.
std::string
BaseName(const char* signature, size_t room)
{
	std::string name;
	uint64 hash = 1469598103934665603ULL;
	for (const char* c = signature; *c != '\0'; c++) {
		char lower = (char)tolower((unsigned char)*c);
		hash = (hash ^ (unsigned char)lower) * 1099511628211ULL;
		bool kept = isalnum((unsigned char)lower) || strchr(".-_+", lower) != nullptr;
		name += kept && (unsigned char)lower < 0x80 ? lower : '_';
	}
	if (name.size() <= room)
		return name;
	// The hashed name has 4 + 16 = 20 characters, which fits this buffer and the minimum room of
	// 24 that Claim insists on.
	char hashed[24];
	snprintf(hashed, sizeof(hashed), "app-%016llx", (unsigned long long)hash);
	return hashed;
}


bool
PeerIsUs(int socket)
{
	struct ucred peer;
	socklen_t length = sizeof(peer);
	if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
		return false;
	return peer.uid == getuid();
}


bool
WriteAll(int fd, const char* data, size_t length)
{
	while (length > 0) {
		// Without MSG_NOSIGNAL, a peer that has closed its end would raise SIGPIPE, which by
		// default ends the process.
		ssize_t written = send(fd, data, length, MSG_NOSIGNAL);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return false;
		data += written;
		length -= written;
	}
	return true;
}


// Reads one line of at most maxLength bytes (newline included) within the time given.
bool
ReadLine(int fd, std::string* line, size_t maxLength, int waitMs)
{
	// One deadline for the whole line, so a peer that sends a byte now and then cannot stretch the
	// wait.
	bigtime_t deadline = system_time() + (bigtime_t)waitMs * 1000;
	line->clear();
	while (line->size() < maxLength) {
		int left = (int)((deadline - system_time()) / 1000);
		if (left <= 0)
			return false;
		struct pollfd entry = { fd, POLLIN, 0 };
		int ready = poll(&entry, 1, left);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			return false;
		// Read singly, so nothing after the newline is taken from the socket.
		char c;
		ssize_t count = read(fd, &c, 1);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return false;
		*line += c;
		if (c == '\n')
			return true;
	}
	return false;
}


bool
SetAddress(const std::string& path, sockaddr_un* address)
{
	memset(address, 0, sizeof(*address));
	address->sun_family = AF_UNIX;
	if (path.size() >= sizeof(address->sun_path))
		return false;
	memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}


// The second start's side. True when the running instance answered.
bool
AskToActivate(const std::string& path)
{
	sockaddr_un address;
	if (!SetAddress(path, &address))
		return false;
	bigtime_t giveUp = system_time() + kConnectPatience;
	while (true) {
		// A new socket for each try, as one whose connect failed cannot be relied on for another.
		// With 50 ms between tries and 2 s of patience there are about 40.
		int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return false;
		if (connect(fd, (sockaddr*)&address, sizeof(address)) == 0) {
			bool answered = false;
			if (PeerIsUs(fd) && WriteAll(fd, LaunchGuard::kRequest, strlen(LaunchGuard::kRequest))) {
				std::string line;
				// The line read includes its newline, so kAnswer has to end in one and be at most
				// 16 bytes long.
				answered = ReadLine(fd, &line, 16, kAnswerWaitMs) && line == LaunchGuard::kAnswer;
			}
			close(fd);
			return answered;
		}
		close(fd);
		// The first instance may hold the lock but not listen yet.
		if (system_time() >= giveUp)
			return false;
		snooze(kConnectRetry);
	}
}

}	// namespace


void
SetLaunchFlags(uint32 flags)
{
	sLaunchFlags.store(flags);
}


uint32
LaunchFlags()
{
	return sLaunchFlags.load();
}


// Returns a guard only with kFirstInstance. Null comes with kOtherInstance when the lock is held
// elsewhere, whether or not that instance answered, and with kUnavailable when the guard could not
// be set up.
std::unique_ptr<LaunchGuard>
LaunchGuard::Claim(const char* signature, int32 appToken, Outcome* outcome)
{
	*outcome = kUnavailable;
	std::string folder;
	if (signature == nullptr || !RuntimeFolder(&folder)) {
		fprintf(stderr, "single launch: no private runtime folder, not guarding the launch\n");
		return nullptr;
	}
	// What the socket path leaves for the name. With a 108-byte sun_path and the folder
	// "/run/user/1000" it is 108 - 1 - 14 - 1 - 7 = 85.
	size_t room = sizeof(sockaddr_un::sun_path) - 1 - folder.size() - 1 - strlen(".launch");
	// The subtraction is unsigned: a folder that is too long wraps round to a huge value, which
	// the first test catches.
	if (room > sizeof(sockaddr_un::sun_path) || room < 24) {
		fprintf(stderr, "single launch: runtime folder path too long\n");
		return nullptr;
	}
	std::string base = folder + "/" + BaseName(signature, room);

	std::unique_ptr<LaunchGuard> guard(new LaunchGuard);
	guard->fAppToken = appToken;
	guard->fSocketPath = base + ".launch";
	guard->fLockFd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
		0600);
	if (guard->fLockFd < 0) {
		perror("single launch: lock file");
		return nullptr;
	}
	// The kernel drops this lock when the process ends, even by a crash, so a leftover lock file
	// does not count as a running instance.
	if (flock(guard->fLockFd, LOCK_EX | LOCK_NB) != 0) {
		if (errno != EWOULDBLOCK) {
			perror("single launch: lock");
			return nullptr;
		}
		*outcome = kOtherInstance;
		if (!AskToActivate(guard->fSocketPath))
			fprintf(stderr, "single launch: another instance runs but does not answer\n");
		return nullptr;
	}

	// The lock is ours: a socket file still there belongs to an instance that is gone.
	unlink(guard->fSocketPath.c_str());
	sockaddr_un address;
	SetAddress(guard->fSocketPath, &address);
	guard->fListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (guard->fListenFd < 0 || bind(guard->fListenFd, (sockaddr*)&address, sizeof(address)) != 0
		|| listen(guard->fListenFd, 8) != 0 || pipe2(guard->fStopPipe, O_CLOEXEC) != 0) {
		perror("single launch: socket");
		return nullptr;
	}
	// The object stays at this address when the unique_ptr is handed to the caller, and the
	// destructor joins the thread before the object goes.
	LaunchGuard* listening = guard.get();
	guard->fListener = StartThreadWithoutQuitSignals([listening] { listening->_Listen(); });
	*outcome = kFirstInstance;
	return guard;
}


LaunchGuard::~LaunchGuard()
{
	// The listener polls the descriptors closed below, so it has to be stopped and joined first.
	if (fListener.joinable()) {
		char byte = 's';
		ssize_t written = write(fStopPipe[1], &byte, 1);
		(void)written;
		fListener.join();
	}
	if (fListenFd >= 0) {
		// Still under the lock, so the socket file is ours to remove.
		unlink(fSocketPath.c_str());
		close(fListenFd);
	}
	for (int fd : fStopPipe) {
		if (fd >= 0)
			close(fd);
	}
	// Last, as closing gives up the lock. The lock file stays: if it were removed, one process
	// could hold the old file while another locked a new one.
	if (fLockFd >= 0)
		close(fLockFd);
}


void
LaunchGuard::_Listen()
{
	while (true) {
		struct pollfd entries[2] = { { fListenFd, POLLIN, 0 }, { fStopPipe[0], POLLIN, 0 } };
		int ready = poll(entries, 2, -1);
		if (ready < 0 && errno == EINTR)
			continue;
		// The stop pipe is looked at before the socket, so a waiting connection does not delay the
		// end.
		if (ready < 0 || entries[1].revents != 0)
			return;
		if ((entries[0].revents & POLLIN) == 0)
			continue;
		int connection = accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC);
		if (connection < 0)
			continue;
		_Serve(connection);
		close(connection);
	}
}


// Runs in the listener thread, one connection at a time. A peer that sends nothing holds up the
// next one, and a destructor waiting to join, for up to kRequestWaitMs. A refused peer gets no
// answer, only the closed connection.
void
LaunchGuard::_Serve(int connection)
{
	if (!PeerIsUs(connection))
		return;
	std::string line;
	if (!ReadLine(connection, &line, strlen(kRequest), kRequestWaitMs) || line != kRequest)
		return;

	BMessage activation(B_APP_ACTIVATED);
	activation.AddBool("active", true);
	activation.AddBool("be:second_launch", true);
	Envelope envelope;
	envelope.targetToken = fAppToken;
	TokenSpace::Deliver(fAppToken, activation, std::move(envelope));
	WriteAll(connection, kAnswer, strlen(kAnswer));
}

}
