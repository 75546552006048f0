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
};

// Installs the loop that the next BApplication::Run uses (null: none). Not owned; it must live
// until that Run returns.
void SetMainThreadLoop(MainThreadLoop* loop);
MainThreadLoop* GetMainThreadLoop();

}

#endif
