#include <Locker.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

// The lock is an owner and a nesting count guarded by a mutex; waiters sleep on a condition
// variable until the owner gives the lock up. Building it this way (rather than on a recursive
// pthread mutex) lets LockingThread and CountLocks answer for any thread and keeps time-outs
// exact.

static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;


struct BLocker::Data {
	std::mutex mutex;
	std::condition_variable released;
	thread_id owner { -1 };
	int32 count { 0 };
};


BLocker::BLocker()
	:
	fData(new Data)
{
}


BLocker::BLocker(const char* name)
	:
	BLocker()
{
}


BLocker::~BLocker()
{
	delete fData;
}


bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> guard(fData->mutex);

	if (fData->owner == self) {
		fData->count++;
		return B_OK;
	}

	auto isFree = [this] { return fData->count == 0; };
	// Time-outs beyond a century are taken as infinite, so that the deadline cannot overflow.
	if (timeout >= kForever) {
		fData->released.wait(guard, isFree);
	} else {
		if (timeout < 0)
			timeout = 0;
		auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
		if (!fData->released.wait_until(guard, deadline, isFree))
			return B_TIMED_OUT;
	}

	fData->owner = self;
	fData->count = 1;
	return B_OK;
}


void
BLocker::Unlock()
{
	std::unique_lock<std::mutex> guard(fData->mutex);
	if (fData->count == 0 || fData->owner != find_thread(nullptr)) {
		guard.unlock();
		debugger("BLocker::Unlock: the calling thread does not hold the lock");
		return;
	}
	if (--fData->count == 0) {
		fData->owner = -1;
		// Notify under the mutex: the waiter that takes the lock next may delete this locker.
		fData->released.notify_one();
	}
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> guard(fData->mutex);
	return fData->owner;
}


bool
BLocker::IsLocked() const
{
	thread_id self = find_thread(nullptr);
	std::lock_guard<std::mutex> guard(fData->mutex);
	return fData->owner == self;
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fData->mutex);
	return fData->count;
}
