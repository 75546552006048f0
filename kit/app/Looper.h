#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <List.h>
#include <MessageQueue.h>
#include <OS.h>

#include <atomic>
#include <memory>

class BMessage;

namespace BPrivate {
class LooperLock;
}

// The queue is unbounded, so a capacity is accepted and ignored: posting never waits.
#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A thread with a message queue. Any thread may post; the looper's own thread (started by
// Run) takes the messages in order and dispatches each to its handler with the looper locked.
// Messages from one sender arrive in the order they were posted.
//
// Lock. A recursive lock with an owner thread: a thread may lock again what it holds and must
// unlock as often. Lock() waits; LockWithTimeout() gives B_TIMED_OUT when the lock does not come
// within that many microseconds (0 only tries). Waiting threads get the lock in the order they
// asked. The looper's thread holds the lock while it dispatches a message and while
// QueueEmptied() runs, and asks for it anew for each message, so a thread that waits for the
// lock gets it after the current message, however busy the looper is, and then keeps the
// looper between two messages. A new looper is not locked.
// Lock and LockWithTimeout find the looper by its address in the kit's registry before they
// touch it: on a looper that has been deleted they fail (false, B_BAD_VALUE) instead of
// following the pointer, and a thread waiting for the lock of a looper that is being deleted
// wakes up with that failure. (An address that a new looper took over finds the new one. And
// calling a member of a deleted object stays undefined in C++, which UndefinedBehaviorSanitizer
// reports: where a looper may be gone, hold a BMessenger and use its LockTarget.)
//
// Quit. Quit() ends the looper's thread and deletes the looper:
// - from the looper's own thread (in a MessageReceived, say) it returns at once; the loop
//   stops after the current message and the looper is deleted in its own thread;
// - from another thread, the caller should hold the lock (Quit takes it if not); Quit gives up
//   every level of the caller's hold, lets the looper's thread delete the looper, waits for that
//   thread to end and returns. The caller must not touch the looper again;
// - on a looper that was never run, Quit deletes it at once.
// From the call on the looper takes no more messages (B_BAD_PORT_ID), messages still queued are
// deleted unanswered (waiting senders get B_NO_REPLY), and messengers to it turn invalid.
// B_QUIT_REQUESTED sent to the looper itself asks QuitRequested() first and quits when it says
// yes. Do not delete a looper that runs: quit it.
//
// Handlers. A looper is its own first handler (HandlerAt(0)). Add and remove handlers, and set
// the preferred handler, with the looper locked. The looper does not own its handlers: they
// leave it when it is deleted.
//
// For loopers built on this one (windows): DispatchMessage sees every message with the handler
// it was addressed to (a message to a handler that has left the looper is dropped before);
// QueueEmptied() runs each time the queue has run dry after messages were dispatched, or after
// WakeUp(); SetPulseRate() makes the loop post itself B_PULSE at that rate.
class BLooper : public BHandler {
public:
	BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual ~BLooper();

	// Posting copies the message; the caller keeps the original. Without a handler the message
	// goes to the preferred handler (or the looper itself when there is none), chosen when it is
	// dispatched. A handler of another looper gives B_MISMATCHED_VALUES; a looper that has quit
	// gives B_BAD_PORT_ID; a null message B_BAD_VALUE. Replies go to replyTo, or to be_app.
	status_t PostMessage(uint32 command);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler = nullptr,
		BHandler* replyTo = nullptr);

	// Called in the looper's thread with the looper locked. The default asks QuitRequested()
	// for B_QUIT_REQUESTED addressed to the looper itself (answering a waiting sender with
	// B_REPLY and the bool "result") and quits when it returns true; everything else goes to
	// handler->MessageReceived().
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;

	// The message being dispatched, or null; meaningful to a thread that holds the lock.
	BMessage* CurrentMessage() const { return fCurrentMessage; }
	// Takes the current message over: the looper will not delete it, the caller must.
	BMessage* DetachCurrentMessage();
	BMessageQueue* MessageQueue() const { return fQueue.get(); }
	bool IsMessageWaiting() const;

	void AddHandler(BHandler* handler);
	// False for a handler that is not in this looper, and for the looper itself. Handlers that
	// passed messages on to the removed one pass them to its next handler instead.
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const { return fHandlers.CountItems(); }
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;

	BHandler* PreferredHandler() const { return fPreferred; }
	// A handler that is not in this looper clears the preferred handler.
	void SetPreferredHandler(BHandler* handler);

	// Starts the looper's thread, named after the looper; returns its id, or an error (also
	// when the looper runs already).
	virtual thread_id Run();
	virtual void Quit();
	// Default: true.
	virtual bool QuitRequested();

	// The looper's thread, or -1 before Run.
	thread_id Thread() const { return fThread.load(); }
	static BLooper* LooperForThread(thread_id thread);

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	// A thread that does not hold the lock is reported through debugger().
	void Unlock();
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	// The holder of the lock (-1: nobody) and how often it has locked.
	thread_id LockingThread() const;
	int32 CountLocks() const;

protected:
	// Called in the looper's thread, with the looper locked, when the queue has run empty after
	// one or more messages were dispatched, and once after each WakeUp(). Messages that it posts
	// are dispatched before it is called again. A window runs its update here. Default: nothing.
	virtual void QueueEmptied();
	// Makes the loop call QueueEmptied() soon, even when no message comes. Any thread.
	void WakeUp();
	// From now on the loop posts B_PULSE to the looper itself every rate microseconds (0 stops
	// it), never more than one at a time: pulses that the looper is too busy to take are
	// skipped, not piled up. Any thread.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const { return fPulseRate.load(); }

private:
	// Called in the application's thread when its loop has ended, after the lock was given up.
	virtual void _LoopEnded() {}

	static int32 _LoopEntry(void* data);
	void _Loop();
	void _DispatchOne(BMessage* message);
	BHandler* _TargetOf(BMessage* message);
	void _EndLoop();

	friend class BApplication;

	std::shared_ptr<BPrivate::LooperLock> fLock;
	std::unique_ptr<BMessageQueue> fQueue;
	BList fHandlers;
	BHandler* fPreferred { nullptr };
	BMessage* fCurrentMessage { nullptr };
	int32 fPriority;
	std::atomic<thread_id> fThread { -1 };
	std::atomic<bool> fTerminating { false };
	std::atomic<bool> fIdleRequested { false };
	std::atomic<bigtime_t> fPulseRate { 0 };
	bool fPulseQueued { false };
	// An application outlives its loop: Run returns and its creator deletes it.
	bool fDeleteOnQuit { true };
};

#endif
