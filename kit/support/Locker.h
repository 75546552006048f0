#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>

// A recursive lock that knows its owner. Lock() blocks; LockWithTimeout() gives B_TIMED_OUT when
// the lock stays taken for the given number of microseconds (0 only tries; B_INFINITE_TIMEOUT
// waits like Lock). A thread may lock again what it holds and must unlock as many times; an
// Unlock by a thread that does not hold the lock is reported through debugger() and ignored.
// Threads are told apart by find_thread(NULL), so any thread may use a locker. A locker must not
// be deleted while another thread holds it or waits for it.
class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	virtual ~BLocker();

	status_t InitCheck() const { return B_OK; }

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();

	// The holder's thread id, or -1 when nobody holds the lock.
	thread_id LockingThread() const;
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	// How many times the holder has locked it (0 when free).
	int32 CountLocks() const;

private:
	struct Data;
	Data* fData;
};

// Holds a lock for a scope.
class BAutolock {
public:
	BAutolock(BLocker* locker) : fLocker(locker), fLocked(locker && locker->Lock()) {}
	BAutolock(BLocker& locker) : BAutolock(&locker) {}
	~BAutolock() { if (fLocked) fLocker->Unlock(); }

	bool IsLocked() const { return fLocked; }

private:
	BLocker* fLocker;
	bool fLocked;
};

#endif
