#ifndef _MODAL_WAIT_H
#define _MODAL_WAIT_H

#include <condition_variable>
#include <functional>
#include <mutex>

namespace BPrivate {

// Blocks until done() holds (checked under `lock`, whenever `changed` is notified and every few
// milliseconds), the way a synchronous pop-up menu or alert waits. Called in a window's thread,
// the window keeps drawing: its pending updates are drawn and shown while it waits. With
// forwardMenuInput, the pointer and key messages queued for that window go to the open menu
// instead (the window cannot take them while it waits). Called in a looper's thread (a window's
// or the application's), a quit request that reaches the looper meanwhile (a close box, Ctrl+Q,
// a quit signal) must not wait behind the modal wait for good: `abandon`, when given, is then
// called once (outside `lock`) to end what is waited for, and the wait goes on until done().
// Called elsewhere it only waits.
void wait_keeping_window_alive(std::unique_lock<std::mutex>& lock,
	std::condition_variable& changed, const std::function<bool()>& done, bool forwardMenuInput,
	const std::function<void()>& abandon = nullptr);

}

#endif
