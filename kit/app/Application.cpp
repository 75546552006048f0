#include <Application.h>

#include <FindDirectory.h>
#include <MainThreadLoop.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <QuitSignals.h>
#include <SingleLaunch.h>
#include <Path.h>
#include <String.h>
#include <TokenSpace.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BPrivate;

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

static std::atomic<MainThreadLoop*> sMainThreadLoop { nullptr };

// The longest signature that a MIME type allows, without the NUL.
static constexpr size_t kMaxSignatureLength = 255;


void
BPrivate::SetMainThreadLoop(MainThreadLoop* loop)
{
	sMainThreadLoop.store(loop);
}


MainThreadLoop*
BPrivate::GetMainThreadLoop()
{
	return sMainThreadLoop.load();
}


void
BPrivate::ConnectDisplay()
{
	if (MainThreadLoop* loop = sMainThreadLoop.load())
		loop->Connect();
}


void
BPrivate::RunPendingDisplayWork()
{
	if (MainThreadLoop* loop = sMainThreadLoop.load())
		loop->RunPending();
}


void
BPrivate::WaitForDisplayServer()
{
	if (MainThreadLoop* loop = sMainThreadLoop.load())
		loop->WaitUntilMade();
}


// Opening X's input method (for dead keys and compose sequences) makes Xlib parse the locale's
// Compose file, half a megabyte for UTF-8 locales and about 10 ms of every start, unless it finds
// that table compiled in a cache folder: the system's (/var/cache/libx11/compose, rarely there)
// or the user's ($XCOMPOSECACHE, else ~/.compose-cache, which nothing creates). Without either,
// Xlib is given a folder in the user's cache: it compiles the table there once and maps it at
// every later start. Xlib checks the cache against the Compose file and never uses one for
// root. Set before any thread of the program runs, as the environment may not change under a
// thread that reads it.
static void
UseComposeCache()
{
	if (getenv("XCOMPOSECACHE") != nullptr || geteuid() == 0 || getenv("DISPLAY") == nullptr)
		return;
	struct stat info;
	if (const char* home = getenv("HOME")) {
		BString userCache;
		userCache.SetToFormat("%s/.compose-cache", home);
		if (stat(userCache.String(), &info) == 0)
			return;
	}
	BPath folder;
	if (find_directory(B_USER_CACHE_DIRECTORY, &folder) != B_OK
		|| folder.Append("xlib-compose") != B_OK)
		return;
	std::error_code error;
	std::filesystem::create_directories(folder.Path(), error);
	if (error)
		return;
	setenv("XCOMPOSECACHE", folder.Path(), 0);
}


static bool
IsValidSignature(const char* signature)
{
	static const char kPrefix[] = "application/";
	if (signature == nullptr || strncasecmp(signature, kPrefix, sizeof(kPrefix) - 1) != 0)
		return false;
	size_t length = strlen(signature);
	return length > sizeof(kPrefix) - 1 && length <= kMaxSignatureLength;
}


BApplication::BApplication(const char* signature)
	:
	BApplication(signature, nullptr)
{
}


BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature),
	fSignature(signature != nullptr ? signature : "")
{
	fDeleteOnQuit = false;
	if (be_app == nullptr)
		UseComposeCache();

	if (be_app != nullptr) {
		debugger("BApplication: there is an application object already");
		fInitError = B_NOT_ALLOWED;
	} else if (!IsValidSignature(signature)) {
		fInitError = B_BAD_VALUE;
	}
	if (error != nullptr)
		*error = fInitError;
	if (fInitError != B_OK) {
		// Nothing can reach an application that will never run.
		TokenSpace::CloseLooper(_Token());
		return;
	}

	uint32 launch = LaunchFlags() & B_LAUNCH_MASK;
	if (launch == B_SINGLE_LAUNCH || launch == B_EXCLUSIVE_LAUNCH) {
		LaunchGuard::Outcome outcome;
		fLaunchGuard = LaunchGuard::Claim(signature, _Token(), &outcome);
		// The running instance has been asked to come forward; this one has nothing to do.
		if (outcome == LaunchGuard::kOtherInstance)
			exit(0);
	}

	be_app = this;
	be_app_messenger._SetTo(_Token(), B_PREFERRED_TOKEN);
	StartQuitOnSignals(_Token());
	fWatchesSignals = true;
}


BApplication::~BApplication()
{
	if (fWatchesSignals)
		StopQuitOnSignals();
	fLaunchGuard.reset();
	if (be_app == this)
		be_app = nullptr;
	// be_app_messenger is left as it is: its token finds nothing once the looper is gone.
}


thread_id
BApplication::Run()
{
	if (fInitError != B_OK)
		return fInitError;
	if (Thread() >= 0) {
		debugger("BApplication::Run: the application runs already");
		return B_BAD_VALUE;
	}

	BMessage ready(B_READY_TO_RUN);
	Envelope envelope;
	envelope.targetToken = _Token();
	envelope.first = true;
	TokenSpace::Deliver(_Token(), ready, std::move(envelope));

	// Read once, before the loop thread exists: _LoopEnded uses the same loop.
	fMainLoop = GetMainThreadLoop();
	thread_id thread = BLooper::Run();
	if (thread < 0)
		return thread;
	if (fMainLoop != nullptr)
		fMainLoop->Run();
	wait_for_thread(thread, nullptr);
	return thread;
}


void
BApplication::Quit()
{
	BLooper::Quit();
}


bool
BApplication::QuitRequested()
{
	return true;
}


void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}


void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == this) {
		switch (message->what) {
			case B_READY_TO_RUN:
				ReadyToRun();
				return;
			case B_PULSE:
				Pulse();
				return;
			case B_APP_ACTIVATED:
				if (message->GetBool("be:second_launch") && fMainLoop != nullptr)
					fMainLoop->ActivateApplication();
				AppActivated(message->GetBool("active", true));
				return;
		}
	}
	BLooper::DispatchMessage(message, handler);
}


void
BApplication::ReadyToRun()
{
}


void
BApplication::Pulse()
{
}


void
BApplication::AppActivated(bool active)
{
}


void
BApplication::_LoopEnded()
{
	if (fMainLoop != nullptr)
		fMainLoop->Quit();
}
