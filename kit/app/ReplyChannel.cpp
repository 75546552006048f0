/*
 * Hands a single answer to the waiting thread: Deliver and Close compete under fMutex, the first
 * one stores fReply and sets fAnswered, and a later one changes nothing.
 */
#include <ReplyChannel.h>

#include <chrono>

namespace BPrivate {

static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;


bool
ReplyPort::Deliver(const BMessage& reply)
{
	// Copy before taking the lock: the copy may be large, and the waiter only needs the result.
	auto copy = std::make_unique<BMessage>(reply);
	std::lock_guard<std::mutex> guard(fMutex);
	if (fAnswered)
		return false;
	fReply = std::move(copy);
	fAnswered = true;
	fAnswerCame.notify_all();
	return true;
}


void
ReplyPort::Close()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fAnswered)
		return;
	fReply = std::make_unique<BMessage>(B_NO_REPLY);
	fAnswered = true;
	fAnswerCame.notify_all();
}


status_t
ReplyPort::Wait(bigtime_t deadline, BMessage* reply)
{
	std::unique_lock<std::mutex> guard(fMutex);
	auto answered = [this] { return fAnswered; };
	if (deadline >= kForever) {
		fAnswerCame.wait(guard, answered);
	} else {
		bigtime_t wait = deadline - system_time();
		// With a deadline already past, the condition is still tested once, so an answer that is
		// there wins over B_TIMED_OUT.
		if (wait < 0)
			wait = 0;
		if (!fAnswerCame.wait_for(guard, std::chrono::microseconds(wait), answered))
			return B_TIMED_OUT;
	}
	*reply = *fReply;
	return B_OK;
}


bool
ReplyPort::HasAnswer() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fAnswered;
}

}
