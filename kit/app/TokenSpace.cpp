/*
 * Keeps the process's table of live handlers and loopers, keyed by token, and uses it to route
 * messages into looper queues. A handler is entered first and gets its token here; a looper is
 * then entered under a token its caller passes in, may have its thread recorded, is closed, and is
 * finally removed. CheckTarget is the one rule for who can be reached, shared by IsValidTarget,
 * Target and Deliver. Deliver copies the message, stamps the copy with its envelope, and queues it
 * under the same lock that checked the target.
 */
#include <TokenSpace.h>

#include <LooperLock.h>
#include <Message.h>
#include <MessageQueue.h>
#include <ReplyChannel.h>

#include <mutex>
#include <new>
#include <unordered_map>

namespace BPrivate {

namespace {

// looperToken stays B_NULL_TOKEN until SetHandlerLooper assigns one, so until then the handler
// can't be addressed by its own token.
struct HandlerEntry {
	BHandler* handler;
	int32 looperToken;
};

struct LooperEntry {
	BLooper* looper;
	std::shared_ptr<LooperLock> lock;
	BMessageQueue* queue;
	// Stays -1 until SetLooperThread records the running thread.
	thread_id thread { -1 };
	bool accepting { true };
};

struct Registry {
	std::mutex mutex;
	std::unordered_map<int32, HandlerEntry> handlers;
	std::unordered_map<int32, LooperEntry> loopers;
	// Reverse index by address. It must change together with loopers, because LockOf uses the
	// token found here without checking that the looper entry exists.
	std::unordered_map<const BLooper*, int32> looperTokens;
	int32 nextToken { 1 };
};

// Never destroyed: handlers that live in static objects may unregister after exit() began.
Registry&
registry()
{
	static Registry* sRegistry = new Registry;
	return *sRegistry;
}

// Caller holds the mutex.
LooperEntry*
FindLooper(Registry& reg, int32 token)
{
	// The pointer leads into the map, so it is good only while the mutex is held and the entry has
	// not been erased.
	auto found = reg.loopers.find(token);
	return found != reg.loopers.end() ? &found->second : nullptr;
}

// Caller holds the mutex. B_OK when a message to the looper may go to the handler.
status_t
CheckTarget(Registry& reg, int32 looperToken, int32 handlerToken, LooperEntry** looper)
{
	LooperEntry* entry = FindLooper(reg, looperToken);
	// A closed looper gives the same answer as a missing one, although its entry and lock are
	// still there.
	if (entry == nullptr || !entry->accepting)
		return B_BAD_PORT_ID;
	// The preferred token names no particular handler, so only the looper is checked.
	if (handlerToken != B_PREFERRED_TOKEN) {
		auto handler = reg.handlers.find(handlerToken);
		// A handler that has moved to another looper is refused: with looperToken now 9, a message
		// addressed to looper 5 gets B_BAD_HANDLER.
		if (handler == reg.handlers.end() || handler->second.looperToken != looperToken)
			return B_BAD_HANDLER;
	}
	if (looper != nullptr)
		*looper = entry;
	return B_OK;
}

}	// namespace


namespace TokenSpace {

int32
RegisterHandler(BHandler* handler)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	if (reg.nextToken <= 0) {
		// Two thousand million handlers later: the new one stays unaddressable.
		debugger("BHandler: no handler tokens left");
		return B_NULL_TOKEN;
	}
	int32 token = reg.nextToken;
	// Avoids signed overflow. Token 2147483647 is still handed out, then nextToken becomes -1 and
	// every later call ends in the check above.
	reg.nextToken = token == INT32_MAX ? -1 : token + 1;
	reg.handlers[token] = { handler, B_NULL_TOKEN };
	return token;
}


void
UnregisterHandler(int32 token)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	reg.handlers.erase(token);
}


void
SetHandlerLooper(int32 handlerToken, int32 looperToken)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	auto found = reg.handlers.find(handlerToken);
	if (found != reg.handlers.end())
		found->second.looperToken = looperToken;
}


int32
LooperTokenOf(int32 handlerToken)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	auto found = reg.handlers.find(handlerToken);
	return found != reg.handlers.end() ? found->second.looperToken : B_NULL_TOKEN;
}


BHandler*
HandlerIn(int32 handlerToken, int32 looperToken)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	auto found = reg.handlers.find(handlerToken);
	if (found == reg.handlers.end() || found->second.looperToken != looperToken)
		return nullptr;
	return found->second.handler;
}


void
RegisterLooper(BLooper* looper, int32 token, std::shared_ptr<LooperLock> lock,
	BMessageQueue* queue)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	// The fields left out take their defaults: no thread yet, and accepting messages.
	reg.loopers[token] = { looper, std::move(lock), queue };
	reg.looperTokens[looper] = token;
}


void
SetLooperThread(int32 token, thread_id thread)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	if (LooperEntry* entry = FindLooper(reg, token))
		entry->thread = thread;
}


void
CloseLooper(int32 token)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	// Only the flag changes. The entry stays, so LockOf keeps working while the looper winds down.
	if (LooperEntry* entry = FindLooper(reg, token))
		entry->accepting = false;
}


void
UnregisterLooper(int32 token)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	auto found = reg.loopers.find(token);
	if (found == reg.loopers.end())
		return;
	// The reverse entry goes first, since its key is read through the iterator that the next erase
	// invalidates.
	reg.looperTokens.erase(found->second.looper);
	reg.loopers.erase(found);
}


std::shared_ptr<LooperLock>
LockOf(const BLooper* looper)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	auto found = reg.looperTokens.find(looper);
	if (found == reg.looperTokens.end())
		return nullptr;
	// The shared pointer is copied under the mutex, so the lock object outlives the entry for as
	// long as the caller holds it.
	return FindLooper(reg, found->second)->lock;
}


std::shared_ptr<LooperLock>
LockOf(int32 looperToken)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	LooperEntry* entry = FindLooper(reg, looperToken);
	return entry != nullptr ? entry->lock : nullptr;
}


BLooper*
LooperForThread(thread_id thread)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	// A linear search, as there is no index by thread.
	for (const auto& [token, entry] : reg.loopers) {
		if (entry.thread == thread)
			return entry.looper;
	}
	return nullptr;
}


bool
IsValidTarget(int32 looperToken, int32 handlerToken)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	return CheckTarget(reg, looperToken, handlerToken, nullptr) == B_OK;
}


BHandler*
Target(int32 looperToken, int32 handlerToken, BLooper** looper)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	LooperEntry* entry;
	if (CheckTarget(reg, looperToken, handlerToken, &entry) != B_OK) {
		if (looper != nullptr)
			*looper = nullptr;
		return nullptr;
	}
	if (looper != nullptr)
		*looper = entry->looper;
	// The looper is already set here, which lets a caller tell the preferred handler from a target
	// that is gone.
	if (handlerToken == B_PREFERRED_TOKEN)
		return nullptr;
	// The lookup can't insert an empty entry: CheckTarget found this token under the same lock.
	return reg.handlers[handlerToken].handler;
}


status_t
Deliver(int32 looperToken, const BMessage& message, Envelope envelope)
{
	thread_id self = envelope.refuseOwnThread ? find_thread(nullptr) : -1;

	// The copy is made outside the registry lock; it may be large.
	std::unique_ptr<BMessage> copy(new(std::nothrow) BMessage(message));
	if (copy == nullptr)
		return B_NO_MEMORY;
	BMessage::Delivery& delivery = copy->_Delivery();
	// Starts from defaults and takes over only the drop fields, so a message that is forwarded
	// doesn't carry its old reply address along. The old values are read before the assignment
	// below replaces them.
	BMessage::Delivery fresh;
	fresh.wasDropped = delivery.wasDropped;
	fresh.dropPoint = delivery.dropPoint;
	fresh.dropOffset = delivery.dropOffset;
	fresh.targetToken = envelope.targetToken;
	fresh.replyLooperToken = envelope.replyLooperToken;
	fresh.replyHandlerToken = envelope.replyHandlerToken;
	fresh.replyChannel = std::move(envelope.replyChannel);
	fresh.isReply = envelope.isReply;
	fresh.previous = std::move(envelope.previous);
	fresh.wasDelivered = true;
	delivery = std::move(fresh);

	status_t status;
	{
		Registry& reg = registry();
		std::lock_guard<std::mutex> guard(reg.mutex);
		LooperEntry* entry;
		status = CheckTarget(reg, looperToken, envelope.targetToken, &entry);
		// Compared under the mutex, because SetLooperThread may change the thread.
		if (status == B_OK && envelope.refuseOwnThread && entry->thread == self)
			status = B_MESSAGE_TO_SELF;
		// Check and insertion share one lock, so the looper can't close or leave in between.
		// release() passes ownership of the copy to the queue.
		if (status == B_OK) {
			if (envelope.first)
				entry->queue->_AddMessageFirst(copy.release());
			else
				entry->queue->AddMessage(copy.release());
		}
	}
	// A copy that was not queued is deleted here, outside the registry lock.
	return status;
}

}

}
