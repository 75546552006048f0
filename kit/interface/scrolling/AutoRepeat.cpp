/*
 * Runs a thread that posts a message after a delay and then at intervals, with at most one
 * unacknowledged. Start, Stop and Acknowledge steer _Run through two flags guarded by fLock and
 * wake it through fCondition.
 */
#include <AutoRepeat.h>

#include <Message.h>

#include <chrono>

using namespace BPrivate;


void
AutoRepeat::Start(BMessenger target, uint32 what, bigtime_t delay, bigtime_t interval)
{
	// The old thread must be joined first: assigning over a joinable std::thread terminates the
	// program.
	Stop();
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStop = false;
		fPending = false;
	}
	fThread = std::thread(&AutoRepeat::_Run, this, target, what, delay, interval);
}


void
AutoRepeat::Stop()
{
	if (!fThread.joinable())
		return;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStop = true;
	}
	fCondition.notify_all();
	fThread.join();
}


void
AutoRepeat::Acknowledge()
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fPending = false;
	}
	fCondition.notify_all();
}


void
AutoRepeat::_Run(BMessenger target, uint32 what, bigtime_t delay, bigtime_t interval)
{
	std::unique_lock<std::mutex> guard(fLock);
	bigtime_t wait = delay;
	while (true) {
		auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(wait);
		if (fCondition.wait_until(guard, until, [this] { return fStop; }))
			return;
		// Wait for the control to catch up with the last message before the next one.
		fCondition.wait(guard, [this] { return fStop || !fPending; });
		if (fStop)
			return;
		// Set before sending, because the acknowledgement may arrive before SendMessage returns;
		// setting it afterwards would erase that and stall the repeat.
		fPending = true;
		guard.unlock();
		BMessage message(what);
		status_t status = target.SendMessage(&message);
		guard.lock();
		if (status != B_OK)
			return;
		wait = interval;
	}
}
