/*
 * Runs a message loop in a thread of its own: PostMessage wraps a message in an envelope of tokens
 * and hands it to the registry for delivery, and _Loop takes messages from the queue, locks the
 * looper and passes each to _DispatchOne, which finds the target and calls DispatchMessage.
 * Looper, handlers and threads are looked up by token in TokenSpace, so the registry must know the
 * looper before anything is posted and forget it before its members go. Quit only sets
 * fTerminating, closes the looper to new messages and wakes the loop; the loop's thread then does
 * the rest in _EndLoop.
 */
#include <Looper.h>

#include <LooperLock.h>
#include <Message.h>
#include <MessagePrivate.h>
#include <TokenSpace.h>

using namespace BPrivate;


BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fLock(std::make_shared<LooperLock>()),
	fQueue(std::make_unique<BMessageQueue>()),
	fPriority(priority)
{
	// The registry shares ownership of the lock but gets a bare pointer to the queue, so the
	// destructor must unregister the looper before it resets the queue.
	TokenSpace::RegisterLooper(this, _Token(), fLock, fQueue.get());
	AddHandler(this);
}


BLooper::~BLooper()
{
	// Nobody finds the looper from here on; threads waiting for its lock wake up and fail.
	TokenSpace::UnregisterLooper(_Token());
	fLock->Close();

	for (int32 i = 0; i < fHandlers.CountItems(); i++) {
		// The looper is in its own list, so it loses its looper pointer here like the others.
		BHandler* handler = static_cast<BHandler*>(fHandlers.ItemAtFast(i));
		handler->_SetLooper(nullptr);
		if (handler != this)
			handler->fNextHandler = nullptr;
	}
	fHandlers.MakeEmpty();
	fPreferred = nullptr;

	// Messages still queued go with the queue; senders waiting for them get B_NO_REPLY.
	fQueue.reset();
}


status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}


status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}


status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;

	Envelope envelope;
	if (handler != nullptr) {
		if (TokenSpace::LooperTokenOf(handler->_Token()) != _Token())
			return B_MISMATCHED_VALUES;
		// Only tokens travel with the message, so a handler that is gone by the time of dispatch
		// is not found, rather than called through a stale pointer.
		envelope.targetToken = handler->_Token();
	}
	if (replyTo != nullptr) {
		envelope.replyHandlerToken = replyTo->_Token();
		envelope.replyLooperToken = TokenSpace::LooperTokenOf(replyTo->_Token());
	}
	return TokenSpace::Deliver(_Token(), *message, std::move(envelope));
}


void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	// The same command addressed to another handler is an ordinary message and reaches that
	// handler's MessageReceived.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		bool quit = QuitRequested();
		if (message->IsSourceWaiting()) {
			BMessage reply(B_REPLY);
			reply.AddBool("result", quit);
			message->SendReply(&reply);
		}
		if (quit)
			Quit();
		return;
	}
	handler->MessageReceived(message);
}


void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


BMessage*
BLooper::DetachCurrentMessage()
{
	BMessage* message = fCurrentMessage;
	// The cleared pointer is what tells _DispatchOne that the message has a new owner and must not
	// be deleted.
	fCurrentMessage = nullptr;
	return message;
}


bool
BLooper::IsMessageWaiting() const
{
	return !fQueue->IsEmpty();
}


void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr)
		return;
	BLooper* current = handler->Looper();
	if (current == this)
		return;
	if (current != nullptr) {
		debugger("BLooper::AddHandler: the handler belongs to another looper");
		return;
	}
	fHandlers.AddItem(handler);
	handler->_SetLooper(this);
	if (handler != this)
		handler->SetNextHandler(this);
}


bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this || handler->Looper() != this)
		return false;

	fHandlers.RemoveItem(handler);
	// Close the gap in the handler chains: with a -> handler -> looper, a points straight to the
	// looper afterwards.
	for (int32 i = 0; i < fHandlers.CountItems(); i++) {
		BHandler* other = static_cast<BHandler*>(fHandlers.ItemAtFast(i));
		if (other->fNextHandler == handler)
			other->fNextHandler = handler->fNextHandler;
	}
	if (fPreferred == handler)
		fPreferred = nullptr;
	handler->_SetLooper(nullptr);
	handler->fNextHandler = nullptr;
	return true;
}


BHandler*
BLooper::HandlerAt(int32 index) const
{
	return static_cast<BHandler*>(fHandlers.ItemAt(index));
}


int32
BLooper::IndexOf(BHandler* handler) const
{
	return fHandlers.IndexOf(handler);
}


void
BLooper::SetPreferredHandler(BHandler* handler)
{
	fPreferred = handler != nullptr && handler->Looper() == this ? handler : nullptr;
}


thread_id
BLooper::Run()
{
	if (fThread.load() >= 0) {
		debugger("BLooper::Run: the looper runs already");
		return B_BAD_VALUE;
	}
	const char* name = Name() != nullptr && Name()[0] != '\0' ? Name() : "looper";
	thread_id thread = spawn_thread(_LoopEntry, name, fPriority, this);
	if (thread < 0)
		return thread;
	// The thread does not run before resume_thread, so the loop and a Quit called from it already
	// find the id stored here and in the registry.
	fThread.store(thread);
	TokenSpace::SetLooperThread(_Token(), thread);
	resume_thread(thread);
	return thread;
}


void
BLooper::Quit()
{
	thread_id thread = fThread.load();
	if (thread < 0) {
		// Never run: no other thread can be inside the looper's loop.
		if (fDeleteOnQuit)
			delete this;
		else {
			fTerminating.store(true);
			TokenSpace::CloseLooper(_Token());
		}
		return;
	}

	if (find_thread(nullptr) == thread) {
		// The loop notices after the current message and ends itself.
		fTerminating.store(true);
		TokenSpace::CloseLooper(_Token());
		return;
	}

	// Keep the lock object alive for this call: the looper may be gone once it is released.
	std::shared_ptr<LooperLock> lock = fLock;
	bool held = lock->HeldByCaller();
	if (!held && lock->Acquire(B_INFINITE_TIMEOUT) != B_OK)
		return;
	fTerminating.store(true);
	TokenSpace::CloseLooper(_Token());
	// Read this while the lock is still held; after ReleaseAll the loop's thread may delete the
	// looper at once.
	bool deletes = fDeleteOnQuit;
	fQueue->_Wake();
	// The loop needs the lock to finish, so waiting for its thread with any level still held would
	// never end.
	int32 count = lock->ReleaseAll();
	wait_for_thread(thread, nullptr);
	// An application is still there after its loop; the caller gets its hold back.
	if (!deletes && held)
		lock->Reacquire(count);
}


bool
BLooper::QuitRequested()
{
	return true;
}


BLooper*
BLooper::LooperForThread(thread_id thread)
{
	return TokenSpace::LooperForThread(thread);
}


bool
BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	std::shared_ptr<LooperLock> lock = TokenSpace::LockOf(this);
	if (lock == nullptr)
		return B_BAD_VALUE;
	return lock->Acquire(timeout);
}


void
BLooper::Unlock()
{
	fLock->Release();
}


bool
BLooper::IsLocked() const
{
	std::shared_ptr<LooperLock> lock = TokenSpace::LockOf(this);
	return lock != nullptr && lock->HeldByCaller();
}


thread_id
BLooper::LockingThread() const
{
	return fLock->Owner();
}


int32
BLooper::CountLocks() const
{
	return fLock->Count();
}


void
BLooper::QueueEmptied()
{
}


void
BLooper::WakeUp()
{
	// Set the flag before waking the queue, so that the woken loop finds it.
	fIdleRequested.store(true);
	fQueue->_Wake();
}


void
BLooper::SetPulseRate(bigtime_t rate)
{
	// A negative rate counts as 0. The wake-up makes a loop that sleeps towards the old deadline
	// work out a new one.
	fPulseRate.store(rate > 0 ? rate : 0);
	fQueue->_Wake();
}


int32
BLooper::_LoopEntry(void* data)
{
	static_cast<BLooper*>(data)->_Loop();
	return 0;
}


// Each round queues a pulse if one is due, then takes a message, reports an empty queue or sleeps.
// Every break leaves the lock held for _EndLoop.
void
BLooper::_Loop()
{
	bigtime_t rate = 0;
	bigtime_t nextPulse = B_INFINITE_TIMEOUT;
	// Set after a dispatch: the queue's running dry is worth a QueueEmptied() call.
	bool idleOwed = false;

	while (!fTerminating.load()) {
		bigtime_t now = system_time();
		bigtime_t newRate = fPulseRate.load();
		if (newRate != rate) {
			rate = newRate;
			nextPulse = rate > 0 ? now + rate : B_INFINITE_TIMEOUT;
		}
		if (rate > 0 && now >= nextPulse) {
			if (!fPulseQueued) {
				BMessage pulse(B_PULSE);
				Envelope envelope;
				// Without an explicit target _TargetOf would give the pulse to the preferred
				// handler.
				envelope.targetToken = _Token();
				fPulseQueued = TokenSpace::Deliver(_Token(), pulse, std::move(envelope)) == B_OK;
			}
			// Keep the beat when only a little late, start afresh when a whole period was missed.
			// With rate 100 and a pulse due at 1000, now = 1030 gives 1100, but now = 1250 gives
			// 1350.
			nextPulse += rate;
			if (nextPulse <= now)
				nextPulse = now + rate;
		}

		BMessage* message = fQueue->NextMessage();
		if (message == nullptr) {
			if (fIdleRequested.exchange(false))
				idleOwed = true;
			if (idleOwed) {
				idleOwed = false;
				fLock->Acquire(B_INFINITE_TIMEOUT);
				if (!fTerminating.load())
					QueueEmptied();
				if (fTerminating.load())
					break;
				fLock->Release();
				continue;
			}
			// Null means that the pulse is due or that something woke the queue; the next round
			// finds out which.
			message = fQueue->_WaitForMessage(nextPulse);
			if (message == nullptr)
				continue;
		}

		fLock->Acquire(B_INFINITE_TIMEOUT);
		// Quit may have come from another thread while this one waited for the lock. The message
		// has left the queue already, so nobody else would delete it.
		if (fTerminating.load()) {
			delete message;
			break;
		}
		_DispatchOne(message);
		if (fTerminating.load())
			break;
		fLock->Release();
		idleOwed = true;
	}

	// The loop condition can end the loop without the lock, the breaks end it with the lock held.
	if (!fLock->HeldByCaller())
		fLock->Acquire(B_INFINITE_TIMEOUT);
	_EndLoop();
}


void
BLooper::_DispatchOne(BMessage* message)
{
	if (message->what == B_PULSE)
		fPulseQueued = false;
	fCurrentMessage = message;
	// Without a target the message is not dispatched, but it is still deleted below.
	if (BHandler* handler = _TargetOf(message))
		DispatchMessage(message, handler);
	// Unless DispatchMessage detached it, the message ends here; a sender still waiting for an
	// answer then gets B_NO_REPLY.
	if (fCurrentMessage == message) {
		fCurrentMessage = nullptr;
		delete message;
	}
}


BHandler*
BLooper::_TargetOf(BMessage* message)
{
	int32 token = message->_Delivery().targetToken;
	if (token == B_PREFERRED_TOKEN || token == B_NULL_TOKEN)
		return fPreferred != nullptr ? fPreferred : this;
	if (token == _Token())
		return this;
	return TokenSpace::HandlerIn(token, _Token());
}


void
BLooper::_EndLoop()
{
	// The calling thread holds the lock.
	TokenSpace::CloseLooper(_Token());
	// The destructor closes the lock and frees the queue with what is left in it, so no member may
	// be touched after this.
	if (fDeleteOnQuit) {
		delete this;
		return;
	}

	std::deque<BMessage*> pending = fQueue->_TakeAll();
	fLock->ReleaseAll();
	for (BMessage* message : pending)
		delete message;
	_LoopEnded();
}
