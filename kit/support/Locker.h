#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>

// A recursive lock that knows its owner. Lock() blocks; LockWithTimeout() gives B_TIMED_OUT when
// the lock stays taken for the given number of microseconds. A thread may lock again what it
// holds and must unlock as many times.
class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	virtual ~BLocker();

	status_t InitCheck() const { return B_OK; }

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();

	thread_id LockingThread() const;
	bool IsLocked() const;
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
