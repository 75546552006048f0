#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <OS.h>

#include <condition_variable>
#include <deque>
#include <mutex>

class BMessage;

// A looper's queue of messages, first in first out. Every operation is atomic, so any thread
// may add messages while the looper's thread takes them; adding never waits for the reader.
// The queue owns the messages in it and deletes those still queued when it is destroyed.
//
// Only the looper's own thread should take or remove messages: the looper dispatches in the
// order of the queue, and code in its thread (a window folding mouse moves, say) may look ahead
// with FindMessage and drop messages with RemoveMessage. There is no separate queue lock; look
// ahead and removal are consistent because nobody else takes messages out.
class BMessageQueue {
public:
	BMessageQueue();
	virtual ~BMessageQueue();

	BMessageQueue(const BMessageQueue&) = delete;
	BMessageQueue& operator=(const BMessageQueue&) = delete;

	// The queue takes ownership.
	void AddMessage(BMessage* message);
	// Takes the message out of the queue (the caller owns it again); false when it is not there.
	bool RemoveMessage(BMessage* message);

	int32 CountMessages() const;
	bool IsEmpty() const;

	// The message at the index (0 is the next to be dispatched), or null. The queue still owns
	// it.
	BMessage* FindMessage(int32 index) const;
	// The index-th message with that code, or null.
	BMessage* FindMessage(uint32 what, int32 index = 0) const;

	// Takes the next message out, or null when the queue is empty. The caller owns it.
	BMessage* NextMessage();

	// Kit internals for the looper's loop.
	void _AddMessageFirst(BMessage* message);
	// Takes the next message, waiting until there is one, until _Wake() is called, or until the
	// deadline (system_time(); B_INFINITE_TIMEOUT for none) passes. Null when woken or late.
	BMessage* _WaitForMessage(bigtime_t deadline);
	// Makes one _WaitForMessage (the current one, or else the next) return at once.
	void _Wake();
	// Takes every message out; the caller deletes them.
	std::deque<BMessage*> _TakeAll();

private:
	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::deque<BMessage*> fMessages;
	bool fWakeRequested { false };
};

#endif
