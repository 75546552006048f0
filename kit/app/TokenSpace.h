#ifndef _TOKEN_SPACE_H
#define _TOKEN_SPACE_H

#include <MessagePrivate.h>
#include <OS.h>

#include <memory>

class BHandler;
class BLooper;
class BMessageQueue;

namespace BPrivate {

class LooperLock;
struct ReplyChannel;

// The process's registry of handlers and loopers, under one mutex. Every handler has a token
// from its construction to its destruction; a looper is registered under its own handler token
// from its construction until it is deleted. Tokens count up and are never reused, so a token
// kept by a messenger either finds the object it was made for or nothing.
//
// A looper accepts messages from its registration until it quits (CloseLooper); it can be
// locked until it is deleted (UnregisterLooper). Messages are added to a looper's queue while
// the registry mutex is held, and a looper leaves the registry before its queue is destroyed,
// so a send never touches a looper that is gone. Lock order: the registry mutex comes before a
// queue's mutex and before a reply port's; nothing is called back while it is held.

// What a delivered copy of a message carries besides its fields. Drop information is kept from
// the message sent; everything else about its delivery is set anew from this.
struct Envelope {
	int32 targetToken { B_PREFERRED_TOKEN };
	int32 replyLooperToken { B_NULL_TOKEN };
	int32 replyHandlerToken { B_NULL_TOKEN };
	std::shared_ptr<ReplyChannel> replyChannel;
	bool isReply { false };
	std::shared_ptr<BMessage> previous;
	// Fail with B_MESSAGE_TO_SELF when the target looper runs in the calling thread (a sender
	// that is about to wait for the reply would wait for itself).
	bool refuseOwnThread { false };
	// Put the message at the head of the queue.
	bool first { false };
};

namespace TokenSpace {

// Handlers. RegisterHandler returns the new token (B_NULL_TOKEN when the tokens run out).
int32 RegisterHandler(BHandler* handler);
void UnregisterHandler(int32 token);
void SetHandlerLooper(int32 handlerToken, int32 looperToken);
// The token of the looper the handler belongs to, or B_NULL_TOKEN.
int32 LooperTokenOf(int32 handlerToken);
// The handler when it exists and belongs to that looper, else null.
BHandler* HandlerIn(int32 handlerToken, int32 looperToken);

// Loopers.
void RegisterLooper(BLooper* looper, int32 token, std::shared_ptr<LooperLock> lock,
	BMessageQueue* queue);
void SetLooperThread(int32 token, thread_id thread);
// The looper takes no more messages.
void CloseLooper(int32 token);
void UnregisterLooper(int32 token);
// The lock of a looper that has not been deleted, or null. The looper is found by address, so
// that a pointer to a looper that is gone is never followed.
std::shared_ptr<LooperLock> LockOf(const BLooper* looper);
std::shared_ptr<LooperLock> LockOf(int32 looperToken);
BLooper* LooperForThread(thread_id thread);

// Messenger targets. handlerToken may be B_PREFERRED_TOKEN.
bool IsValidTarget(int32 looperToken, int32 handlerToken);
// The handler (null for the preferred handler or when gone) and its looper (null when gone).
BHandler* Target(int32 looperToken, int32 handlerToken, BLooper** looper);

// Queues a copy of the message. B_BAD_PORT_ID when the looper is gone or has quit,
// B_BAD_HANDLER when the target handler is gone or no longer in that looper.
status_t Deliver(int32 looperToken, const BMessage& message, Envelope envelope);

}

}

#endif
