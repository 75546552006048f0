#ifndef _LOOPER_LOCK_H
#define _LOOPER_LOCK_H

#include <OS.h>

#include <condition_variable>
#include <mutex>

namespace BPrivate {

// The lock of one looper: a recursive lock with an owner thread and time-outs that can outlive
// its looper. Lockers hold it through a shared pointer taken from the registry, so a thread
// that waits while the looper is being deleted wakes up with an error instead of sleeping in
// freed memory: the thread that deletes the looper holds the lock and then closes it.
class LooperLock {
public:
	// B_OK; B_TIMED_OUT when another thread keeps the lock for longer than the time-out
	// (0 only tries; B_INFINITE_TIMEOUT waits for good); B_BAD_VALUE once the lock is closed.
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

private:
	mutable std::mutex fMutex;
	std::condition_variable fReleased;
	thread_id fOwner { -1 };
	int32 fCount { 0 };
	bool fClosed { false };
};

}

#endif
