#ifndef _HANDLER_H
#define _HANDLER_H

#include <OS.h>

#include <atomic>
#include <string>

class BLooper;
class BMessage;

// Receives messages in a looper's thread. A handler belongs to at most one looper at a time
// (BLooper::AddHandler); messages reach it through that looper's queue, addressed by the
// handler's token, so a message or messenger that outlives the handler finds nothing.
//
// Handlers are chained: MessageReceived passes what it does not handle to the next handler
// (AddHandler makes the looper the next handler). At the end of the chain a message whose
// sender waits for a reply is answered with B_MESSAGE_NOT_UNDERSTOOD; any other message is
// dropped.
class BHandler {
public:
	BHandler(const char* name = nullptr);
	virtual ~BHandler();

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	virtual void MessageReceived(BMessage* message);

	// The looper the handler belongs to, or null.
	BLooper* Looper() const { return fLooper.load(); }

	// Null for a handler made without a name.
	void SetName(const char* name);
	const char* Name() const;

	// The next handler must belong to the same looper as this one (both may belong to none), or
	// be null; a next handler that does not, or that would close a loop, is reported through
	// debugger() and not set. Call it with the looper locked.
	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const { return fNextHandler; }

	// Locks the handler's looper and checks that the handler still belongs to it once the lock
	// is held. False (B_BAD_VALUE) when the handler belongs to no looper or the looper is gone,
	// B_TIMED_OUT when the lock is not free in time, B_MISMATCHED_VALUES when the handler moved
	// to another looper while this thread waited.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

	// Kit internals.
	int32 _Token() const { return fToken; }
	void _SetLooper(BLooper* looper);

private:
	friend class BLooper;

	const int32 fToken;
	std::string fName;
	bool fHasName { false };
	std::atomic<BLooper*> fLooper { nullptr };
	BHandler* fNextHandler { nullptr };
};

#endif
