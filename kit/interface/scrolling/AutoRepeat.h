#ifndef _AUTO_REPEAT_H
#define _AUTO_REPEAT_H

// Kit-private: the clock behind controls that repeat while a button is held (the arrows and
// the track of a scroll bar). A thread of its own posts a message to the control's handler
// after a first delay and then at a steady interval; the control does the repeated work in
// its own window thread when the message arrives, so that nothing is done outside the window's
// lock. A new message is posted only once the control has acknowledged the last one, so a busy
// window never finds a pile of them in its queue.

#include <Messenger.h>
#include <OS.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace BPrivate {

class AutoRepeat {
public:
	AutoRepeat() = default;
	~AutoRepeat() { Stop(); }

	AutoRepeat(const AutoRepeat&) = delete;
	AutoRepeat& operator=(const AutoRepeat&) = delete;

	// Stops a running repeat first. The thread never touches the handler: it only posts
	// through the messenger, which finds nothing once the handler is gone.
	void Start(BMessenger target, uint32 what, bigtime_t delay, bigtime_t interval);
	// Returns once the thread has ended; a message posted just before stays in the queue, and
	// the control ignores it. Safe to call from the window's thread with the window locked.
	void Stop();
	// Called by the control for each message handled; lets the next one be posted.
	void Acknowledge();
	bool IsRunning() const { return fThread.joinable(); }

private:
	void _Run(BMessenger target, uint32 what, bigtime_t delay, bigtime_t interval);

	std::thread fThread;
	std::mutex fLock;
	std::condition_variable fCondition;
	bool fStop { false };
	bool fPending { false };
};

}

#endif
