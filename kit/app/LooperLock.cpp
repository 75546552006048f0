/*
 * Implements a recursive lock that is handed over in order of arrival. One mutex guards all state;
 * a thread that cannot have the lock at once queues a ticket and sleeps on the condition variable
 * until its ticket is first and the lock is free, its time runs out, or Close ends the waiting.
 */
#include <LooperLock.h>

#include <algorithm>
#include <chrono>

namespace BPrivate {

// Time-outs beyond a century count as infinite, so that a deadline cannot overflow.
static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;


status_t
LooperLock::Acquire(bigtime_t timeout)
{
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fClosed)
		return B_BAD_VALUE;
	if (fCount > 0 && fOwner == self) {
		fCount++;
		return B_OK;
	}
	// A free lock is not enough: taking it past waiting threads would break their order.
	if (fCount == 0 && fWaiters.empty()) {
		fOwner = self;
		fCount = 1;
		return B_OK;
	}
	if (timeout <= 0)
		return B_TIMED_OUT;

	uint64 ticket = fNextTicket++;
	fWaiters.push_back(ticket);
	auto ourTurn = [&] { return fClosed || (fCount == 0 && fWaiters.front() == ticket); };
	bool turn = true;
	if (timeout >= kForever) {
		fReleased.wait(guard, ourTurn);
	} else {
		auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
		turn = fReleased.wait_until(guard, deadline, ourTurn);
	}
	// The ticket must go whatever the outcome; left at the front, it would block everyone behind
	// it.
	fWaiters.erase(std::find(fWaiters.begin(), fWaiters.end(), ticket));
	if (!turn) {
		// The thread behind this one may be first now.
		fReleased.notify_all();
		return B_TIMED_OUT;
	}
	if (fClosed)
		return B_BAD_VALUE;

	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
LooperLock::Release()
{
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fCount == 0 || fOwner != self) {
		// After Close nobody holds the lock; an unlock that comes late is no mistake.
		bool closed = fClosed;
		guard.unlock();
		if (!closed)
			debugger("BLooper::Unlock: the calling thread does not hold the lock");
		return;
	}
	if (--fCount == 0) {
		fOwner = -1;
		// Wake all, since only the thread with the first ticket can go on; a single wake-up could
		// hit another one, which would just sleep again.
		fReleased.notify_all();
	}
}


int32
LooperLock::ReleaseAll()
{
	thread_id self = find_thread(nullptr);
	std::lock_guard<std::mutex> guard(fMutex);
	if (fCount == 0 || fOwner != self)
		return 0;
	int32 count = fCount;
	fCount = 0;
	fOwner = -1;
	fReleased.notify_all();
	return count;
}


bool
LooperLock::Reacquire(int32 count)
{
	// With count 3 the first Acquire may wait in line, and the other two only raise fCount.
	for (int32 i = 0; i < count; i++) {
		if (Acquire(B_INFINITE_TIMEOUT) != B_OK)
			return false;
	}
	return true;
}


void
LooperLock::Close()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fClosed = true;
	fCount = 0;
	fOwner = -1;
	fReleased.notify_all();
}


thread_id
LooperLock::Owner() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}


int32
LooperLock::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}


bool
LooperLock::HeldByCaller() const
{
	thread_id self = find_thread(nullptr);
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount > 0 && fOwner == self;
}


int32
LooperLock::CountWaiters() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return (int32)fWaiters.size();
}

}
