/*
 * Turns handler and looper pointers into a pair of tokens, then leaves validity, locking and
 * delivery to TokenSpace, which is asked anew at each use. The sending methods end in
 * TokenSpace::Deliver with an Envelope naming the target and, if there is one, the reply address.
 * The form that waits puts a ReplyChannel into the envelope and then blocks on the port behind it.
 * After a successful LockTarget the looper's lock is held, and the caller has to release it.
 */
#include <Messenger.h>

#include <Handler.h>
#include <Looper.h>
#include <LooperLock.h>
#include <ReplyChannel.h>
#include <TokenSpace.h>

using namespace BPrivate;

// Time-outs beyond a century count as infinite, so that a deadline cannot overflow.
static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;


BMessenger::BMessenger()
{
}


BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
	status_t status = SetTo(handler, looper);
	if (result != nullptr)
		*result = status;
}


status_t
BMessenger::SetTo(const BHandler* handler, const BLooper* looper)
{
	// Cleared first, so that each error return below leaves a messenger without a target and not
	// one that still points at the old one.
	fLooperToken = B_NULL_TOKEN;
	fHandlerToken = B_NULL_TOKEN;
	if (handler != nullptr) {
		int32 looperToken = TokenSpace::LooperTokenOf(handler->_Token());
		if (looperToken == B_NULL_TOKEN)
			return B_BAD_HANDLER;
		// A looper is itself a handler, and its handler token serves as its looper token, so the
		// two can be compared directly.
		if (looper != nullptr && static_cast<const BHandler*>(looper)->_Token() != looperToken)
			return B_MISMATCHED_VALUES;
		fLooperToken = looperToken;
		fHandlerToken = handler->_Token();
		return B_OK;
	}
	if (looper == nullptr)
		return B_BAD_VALUE;
	fLooperToken = static_cast<const BHandler*>(looper)->_Token();
	fHandlerToken = B_PREFERRED_TOKEN;
	return B_OK;
}


void
BMessenger::_SetTo(int32 looperToken, int32 handlerToken)
{
	fLooperToken = looperToken;
	fHandlerToken = handlerToken;
}


bool
BMessenger::IsValid() const
{
	return fLooperToken != B_NULL_TOKEN && TokenSpace::IsValidTarget(fLooperToken, fHandlerToken);
}


BHandler*
BMessenger::Target(BLooper** looper) const
{
	return TokenSpace::Target(fLooperToken, fHandlerToken, looper);
}


bool
BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (!IsValid())
		return B_BAD_PORT_ID;
	// The shared pointer keeps the lock object alive while this thread waits on it, even if the
	// looper is deleted meanwhile.
	std::shared_ptr<LooperLock> lock = TokenSpace::LockOf(fLooperToken);
	if (lock == nullptr)
		return B_BAD_PORT_ID;
	status_t status = lock->Acquire(timeout);
	if (status != B_OK)
		return status == B_BAD_VALUE ? B_BAD_PORT_ID : status;
	// The target may have gone while this thread waited for the lock.
	if (!IsValid()) {
		// An error tells the caller that nothing is locked, so the lock has to be given back here.
		lock->Release();
		return B_BAD_PORT_ID;
	}
	return B_OK;
}


status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}


status_t
BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	BMessenger replyMessenger;
	if (replyTo != nullptr) {
		// For a handler in no looper the looper token is B_NULL_TOKEN, which the overload below
		// treats as no reply address.
		replyMessenger._SetTo(TokenSpace::LooperTokenOf(replyTo->_Token()), replyTo->_Token());
	}
	return SendMessage(message, replyMessenger, timeout);
}


status_t
BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fLooperToken == B_NULL_TOKEN)
		return B_BAD_PORT_ID;

	Envelope envelope;
	envelope.targetToken = fHandlerToken;
	if (replyTo.fLooperToken != B_NULL_TOKEN) {
		envelope.replyLooperToken = replyTo.fLooperToken;
		envelope.replyHandlerToken = replyTo.fHandlerToken;
	}
	return TokenSpace::Deliver(fLooperToken, *message, std::move(envelope));
}


status_t
BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}


status_t
BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
	bigtime_t replyTimeout) const
{
	if (message == nullptr || reply == nullptr)
		return B_BAD_VALUE;
	if (fLooperToken == B_NULL_TOKEN)
		return B_BAD_PORT_ID;

	// The copy in transit holds the channel; this thread keeps only the port.
	auto port = std::make_shared<ReplyPort>();
	Envelope envelope;
	envelope.targetToken = fHandlerToken;
	// No local variable may hold the channel: it would keep the channel open, and a dropped
	// message would then never end the wait with B_NO_REPLY.
	envelope.replyChannel = std::make_shared<ReplyChannel>(port);
	envelope.refuseOwnThread = true;
	status_t status = TokenSpace::Deliver(fLooperToken, *message, std::move(envelope));
	if (status != B_OK)
		return status;

	bigtime_t deadline = B_INFINITE_TIMEOUT;
	// Counted from after delivery. A reply time-out of 50000 ends 50 ms from now; zero or less
	// makes the deadline now, which takes only an answer that is already there.
	if (replyTimeout < kForever)
		deadline = system_time() + (replyTimeout > 0 ? replyTimeout : 0);
	return port->Wait(deadline, reply);
}


bool
BMessenger::operator==(const BMessenger& other) const
{
	return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken;
}
