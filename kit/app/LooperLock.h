#ifndef _LOOPER_LOCK_H
#define _LOOPER_LOCK_H

#include <OS.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace BPrivate {

// The lock of one looper: a recursive lock with an owner thread and time-outs that can outlive
// its looper. Lockers hold it through a shared pointer taken from the registry, so a thread
// that waits while the looper is being deleted wakes up with an error instead of sleeping in
// freed memory: the thread that deletes the looper holds the lock and then closes it.
//
// The lock is fair: threads get it in the order they asked for it. A looper's thread that gives
// the lock up between two messages and asks again at once therefore queues behind a thread that
// was already waiting, and a busy looper cannot starve the threads that want to lock it.
class LooperLock {
public:
	// B_OK; B_TIMED_OUT when the lock does not come to this thread within the time-out (0 only
	// tries, and fails while other threads hold or wait for the lock; B_INFINITE_TIMEOUT waits for
	// good); B_BAD_VALUE once the lock is closed.
	status_t Acquire(bigtime_t timeout);
	// Gives up one level of the calling thread's hold. A thread that does not hold the lock is
	// reported through debugger() and changes nothing.
	void Release();
	// Gives up every level of the calling thread's hold and returns how many there were (0 when
	// the caller held nothing).
	int32 ReleaseAll();
	// Takes the lock count times (after ReleaseAll); false when the lock was closed meanwhile.
	bool Reacquire(int32 count);
	// From now on every Acquire fails and every waiter wakes with B_BAD_VALUE. Called by the
	// thread that deletes the looper, while it holds the lock.
	void Close();

	thread_id Owner() const;
	int32 Count() const;
	bool HeldByCaller() const;
	// Threads waiting in Acquire.
	int32 CountWaiters() const;

private:
	mutable std::mutex fMutex;
	std::condition_variable fReleased;
	// Tickets of the waiting threads, first come first.
	std::deque<uint64> fWaiters;
	uint64 fNextTicket { 0 };
	thread_id fOwner { -1 };
	int32 fCount { 0 };
	bool fClosed { false };
};

}

#endif
