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
	// The target, or null when it is gone; looper is set to the target's looper. The pointers
	// may go stale at once unless the caller holds the looper's lock.
	BHandler* Target(BLooper** looper) const;
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Posts a copy of the message. With replyTo, replies go to that handler (or be_app).
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Waits for the reply; B_TIMED_OUT when it does not come in time, and a reply of
	// B_NO_REPLY when the target drops the message without answering.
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
