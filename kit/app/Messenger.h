#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <Message.h>
#include <OS.h>

class BHandler;
class BLooper;

// Addresses a handler, or a looper's preferred handler, by token, never by pointer: a messenger
// whose target is gone stays safe to use, IsValid() turns false and sending gives
// B_BAD_PORT_ID without touching the old target.
class BMessenger {
public:
	BMessenger();
	// Targets the handler (with looper null) or the looper's preferred handler (handler null).
	// result gets B_BAD_VALUE for no target, B_MISMATCHED_VALUES when the handler is not in the
	// looper, B_BAD_HANDLER when the handler belongs to no looper.
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
		status_t* result = nullptr);
	BMessenger(const BMessenger& other) = default;
	BMessenger& operator=(const BMessenger& other) = default;
	~BMessenger() = default;

	bool IsTargetLocal() const { return true; }
	// The target handler, or null when it is gone or when the target is a looper's preferred
	// handler; looper is set to the target's looper (null when gone). The pointers may go stale
	// at once unless the caller holds the looper's lock.
	BHandler* Target(BLooper** looper) const;
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Posts a copy of the message; posting never waits, so the time-outs for delivery are
	// accepted and not needed. With replyTo, replies go to that handler (without one, or for a
	// handler in no looper, to be_app). B_BAD_PORT_ID for a messenger without a target or a
	// looper that is gone or has quit, B_BAD_HANDLER for a handler that is gone or has left its
	// looper, B_BAD_VALUE for a null message.
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Waits for the reply; B_TIMED_OUT when it does not come in time, and a reply of
	// B_NO_REPLY when the target drops the message without answering (also when its looper quits
	// before dispatching it). B_MESSAGE_TO_SELF when the target looper runs in the calling thread,
	// which would wait for itself.
	status_t SendMessage(uint32 command, BMessage* reply) const;
	status_t SendMessage(BMessage* message, BMessage* reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	status_t SetTo(const BHandler* handler, const BLooper* looper = nullptr);
	bool IsValid() const;
	team_id Team() const { return 0; }

	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const { return !(*this == other); }

	// Kit internals.
	int32 _HandlerToken() const { return fHandlerToken; }
	int32 _LooperToken() const { return fLooperToken; }
	void _SetTo(int32 looperToken, int32 handlerToken);

private:
	int32 fLooperToken { -1 };
	int32 fHandlerToken { -1 };
};

#endif
