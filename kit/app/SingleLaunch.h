#ifndef _SINGLE_LAUNCH_H
#define _SINGLE_LAUNCH_H

#include <SupportDefs.h>

#include <memory>
#include <string>
#include <thread>

namespace BPrivate {

// The launch flags (B_SINGLE_LAUNCH, B_MULTIPLE_LAUNCH, ... of AppDefs.h) that a new
// BApplication takes, as an application's resources would declare them. B_SINGLE_LAUNCH unless a
// test or tool chose otherwise before it creates the application.
void SetLaunchFlags(uint32 flags);
uint32 LaunchFlags();

// One running instance per application signature and user.
//
// The first instance holds an exclusive lock (flock) on "<name>.lock" and listens on the Unix
// domain socket "<name>.launch", both in $XDG_RUNTIME_DIR, or in /tmp/glyphra-<uid> (made with
// mode 0700) when that is unset; a folder that is not a private folder of this user is not used.
// <name> is the signature in lower case with every character other than a-z, 0-9, '.', '-',
// '_' and '+' replaced by '_' (a hash of it when the path would be too long for a socket).
//
// A later start fails to take the lock, connects, checks that the peer runs as the same user,
// sends the activation request and waits briefly for the answer. The first instance accepts only
// peers of its own user (SO_PEERCRED) and only the exact request line; it then posts
// B_APP_ACTIVATED with "active" = true and "be:second_launch" = true to the application.
//
// The kernel drops the lock of an instance that crashed, so the socket file that it leaves
// behind cannot block a new start: whoever gets the lock removes the stale socket and binds anew.
class LaunchGuard {
public:
	enum Outcome {
		kFirstInstance,
		// Another instance runs and was asked to come to the front (or did not answer).
		kOtherInstance,
		// The guard could not be set up (no usable folder, socket errors): run unguarded.
		kUnavailable
	};

	// Claims the signature for this process; the application with that looper token receives
	// the activation requests. Returns the guard for kFirstInstance, else null.
	static std::unique_ptr<LaunchGuard> Claim(const char* signature, int32 appToken,
		Outcome* outcome);
	// Stops listening and removes the socket; the lock goes with the process's descriptor.
	~LaunchGuard();

	LaunchGuard(const LaunchGuard&) = delete;
	LaunchGuard& operator=(const LaunchGuard&) = delete;

	// The request line and the answer, exactly.
	static constexpr const char* kRequest = "activate 1\n";
	static constexpr const char* kAnswer = "ok\n";

private:
	LaunchGuard() = default;
	void _Listen();
	void _Serve(int connection);

	int fLockFd { -1 };
	int fListenFd { -1 };
	int fStopPipe[2] { -1, -1 };
	int32 fAppToken { -1 };
	std::string fSocketPath;
	std::thread fListener;
};

}

#endif
