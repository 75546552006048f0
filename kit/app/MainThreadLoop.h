#ifndef _MAIN_THREAD_LOOP_H
#define _MAIN_THREAD_LOOP_H

namespace BPrivate {

// What the thread that calls BApplication::Run does while the application's message loop runs
// in its own thread. The display server installs one, so that its backend (all SDL calls) stays
// in the main thread; without one, Run just waits for the application's thread to end.
class MainThreadLoop {
public:
	virtual ~MainThreadLoop() = default;

	// Runs in the thread that called BApplication::Run, after the application's thread has
	// started, and returns after Quit(). Run waits for the application's thread after it.
	virtual void Run() = 0;
	// Called in the application's thread once its loop has ended. It may come before Run has
	// started (an application told to quit at once); Run must then return at once.
	virtual void Quit() = 0;
	// Called in the application's thread when a second launch of the application asked this
	// instance to come to the front, just before BApplication::AppActivated(true): bring the
	// application's windows to the front here. Default: nothing.
	virtual void ActivateApplication() {}

	// Before Run, on the thread that will call it (ConnectDisplay, RunPendingDisplayWork):
	// connects to the display now instead of with the first window, and does the display
	// work queued so far, so that a window shown during start-up reaches the screen while the
	// start-up goes on. Default: nothing.
	virtual void Connect() {}
	virtual void RunPending() {}
	// Any thread: waits until Connect (on the main thread) has made the display server, which
	// may still be connecting; windows made from here on wait for nothing. Default: nothing.
	virtual void WaitUntilMade() {}
};

// Installs the loop that the next BApplication::Run uses (null: none). Not owned; it must live
// until that Run returns.
void SetMainThreadLoop(MainThreadLoop* loop);
MainThreadLoop* GetMainThreadLoop();

// For a program's start-up on its main thread, before BApplication::Run: the installed loop's
// Connect and RunPending (nothing without one).
void ConnectDisplay();
void RunPendingDisplayWork();
// From another thread while the main thread is in ConnectDisplay: the installed loop's
// WaitUntilMade (nothing without one).
void WaitForDisplayServer();

}

#endif
