#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>

#include <memory>
#include <string>

class BWindow;

namespace BPrivate {
class LaunchGuard;
class MainThreadLoop;
}

// The application object: one per process, reachable as be_app from every thread.
//
// Life. The constructor registers the application (be_app, be_app_messenger); messages posted to
// it from then on wait in its queue. Run() starts the application's message loop in a thread of
// its own (named after the signature) and lets the calling thread run the display server's loop
// (see MainThreadLoop.h), or just wait; it returns, with the loop thread's id, once the loop has
// quit. The first message dispatched is B_READY_TO_RUN (ReadyToRun()). The creator deletes the
// application after Run returns; windows still open then are the creator's to close.
//
// be_app_messenger targets the application from the constructor until its loop has quit; after
// that it is invalid and sends to it fail with B_BAD_PORT_ID.
//
// Quitting. Quit() ends the loop; Run then returns. From the application's own thread it
// returns at once and the loop ends after the current message; from another thread it gives up
// the caller's hold on the lock (taking it first if needed), waits for the loop to end and then
// takes the caller's hold back. Quit before Run makes Run return at once. B_QUIT_REQUESTED asks
// QuitRequested() (default: true) and quits when it says yes. While the application exists,
// SIGINT and SIGTERM post B_QUIT_REQUESTED to it (never acting inside the signal handler), so an
// interrupted program shuts down as after a Quit command and its destructors run. For that the
// thread that creates the application, and every thread made after it, blocks both signals
// until the application is deleted (see QuitSignals.h).
//
// Launch. The signature must start with "application/". With the single launch flag (the
// default; see SingleLaunch.h for how tests and tools choose another), a second start of the
// same signature by the same user while one runs asks the first to come to the front and exits
// the new process with status 0 from inside the constructor. The first instance receives
// B_APP_ACTIVATED with "be:second_launch" = true: the display server's MainThreadLoop brings its
// windows to the front (MainThreadLoop::ActivateApplication), then AppActivated(true) runs.
//
// Errors. InitCheck() gives B_BAD_VALUE for a bad signature and B_NOT_ALLOWED while another
// application object exists; an application in error is not registered as be_app and its Run
// returns the error.
class BApplication : public BLooper {
public:
	BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	status_t InitCheck() const { return fInitError; }
	const char* Signature() const { return fSignature.c_str(); }

	thread_id Run() override;
	void Quit() override;
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	// Calls the hooks below for B_READY_TO_RUN, B_PULSE and B_APP_ACTIVATED addressed to the
	// application itself; everything else goes to BLooper::DispatchMessage.
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	// Hooks, called in the application's thread. Defaults: nothing.
	virtual void ReadyToRun();
	virtual void Pulse();
	virtual void AppActivated(bool active);

	// Pulse() is called every rate microseconds while the loop runs (0, the start value: never).
	void SetPulseRate(bigtime_t rate) { BLooper::SetPulseRate(rate); }
	bigtime_t PulseRate() const { return BLooper::PulseRate(); }

	// Windows. The window layer keeps the list of the application's windows, in the order of
	// their creation (AppWindows.cpp). WindowAt gives null for an index out of range; the
	// pointer is only safe to use while the window cannot quit (lock it, or be its thread).
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;
	// A messenger to the window at that index (an invalid one out of range). Unlike the
	// pointer it stays safe when the window goes away meanwhile: LockTargetWithTimeout locks
	// the window only while it exists, and the window cannot quit while it is locked.
	BMessenger WindowMessengerAt(int32 index) const;

private:
	void _LoopEnded() override;

	std::string fSignature;
	status_t fInitError { B_OK };
	BPrivate::MainThreadLoop* fMainLoop { nullptr };
	std::unique_ptr<BPrivate::LaunchGuard> fLaunchGuard;
	bool fWatchesSignals { false };
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif
