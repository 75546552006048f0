/*
 * Registers each handler under a token and notes its looper twice, in an atomic pointer and in the
 * token table, which _SetLooper updates one after the other. Locking starts from the table rather
 * than the pointer, so it never has to touch a looper that may be gone. Messages travel along the
 * fNextHandler chain, whose end answers a waiting sender.
 */
#include <Handler.h>

#include <Looper.h>
#include <LooperLock.h>
#include <Message.h>
#include <TokenSpace.h>

using namespace BPrivate;


BHandler::BHandler(const char* name)
	:
	fToken(TokenSpace::RegisterHandler(this))
{
	SetName(name);
}


BHandler::~BHandler()
{
	// A handler deleted while it still belongs to a looper leaves it first, so that the looper
	// keeps no pointer to it. A looper clears its own entry before this runs.
	if (fLooper.load() != nullptr && LockLooper()) {
		BLooper* looper = Looper();
		looper->RemoveHandler(this);
		looper->Unlock();
	}
	// Comes last, because LockLooper above finds the looper through this token.
	TokenSpace::UnregisterHandler(fToken);
}


void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message != nullptr && message->IsSourceWaiting())
		message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}


void
BHandler::SetName(const char* name)
{
	fHasName = name != nullptr;
	fName = name != nullptr ? name : "";
}


const char*
BHandler::Name() const
{
	return fHasName ? fName.c_str() : nullptr;
}


void
BHandler::SetNextHandler(BHandler* handler)
{
	if (handler == nullptr) {
		fNextHandler = nullptr;
		return;
	}
	if (handler->Looper() != Looper()) {
		debugger("BHandler::SetNextHandler: the next handler belongs to another looper");
		return;
	}
	// Walks the new handler's chain: if A is already followed by B, B.SetNextHandler(A) meets B on
	// the second step and is refused.
	for (BHandler* next = handler; next != nullptr; next = next->fNextHandler) {
		if (next == this) {
			debugger("BHandler::SetNextHandler: the handlers would form a loop");
			return;
		}
	}
	fNextHandler = handler;
}


bool
BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	int32 looperToken = TokenSpace::LooperTokenOf(fToken);
	if (looperToken == B_NULL_TOKEN)
		return B_BAD_VALUE;
	// Sharing ownership keeps the lock object alive while this thread waits on it, even if the
	// looper goes away.
	std::shared_ptr<LooperLock> lock = TokenSpace::LockOf(looperToken);
	if (lock == nullptr)
		return B_BAD_VALUE;
	status_t status = lock->Acquire(timeout);
	if (status != B_OK)
		return status;
	// If the handler moved during the wait, the lock now held is the old looper's and protects
	// nothing here, so it is given back.
	if (TokenSpace::LooperTokenOf(fToken) != looperToken) {
		lock->Release();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}


void
BHandler::UnlockLooper()
{
	if (BLooper* looper = Looper())
		looper->Unlock();
}


void
BHandler::_SetLooper(BLooper* looper)
{
	fLooper.store(looper);
	TokenSpace::SetHandlerLooper(fToken,
		looper != nullptr ? static_cast<BHandler*>(looper)->_Token() : B_NULL_TOKEN);
}
