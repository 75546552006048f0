/*
 * Holds message pointers in a deque which, like the wake flag, is guarded by one mutex. Messages
 * join at the back, or at the front through _AddMessageFirst, and are taken from the front. Adding
 * and _Wake signal fChanged, on which _WaitForMessage sleeps.
 */
#include <MessageQueue.h>

#include <Message.h>

#include <algorithm>
#include <chrono>

// Deadlines beyond a century count as none, so that the conversion below cannot overflow.
static constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;


BMessageQueue::BMessageQueue()
{
}


BMessageQueue::~BMessageQueue()
{
	for (BMessage* message : _TakeAll())
		delete message;
}


void
BMessageQueue::AddMessage(BMessage* message)
{
	// A null in the queue would look like an empty queue to callers of NextMessage.
	if (message == nullptr)
		return;
	std::lock_guard<std::mutex> guard(fMutex);
	fMessages.push_back(message);
	fChanged.notify_one();
}


void
BMessageQueue::_AddMessageFirst(BMessage* message)
{
	if (message == nullptr)
		return;
	std::lock_guard<std::mutex> guard(fMutex);
	fMessages.push_front(message);
	fChanged.notify_one();
}


bool
BMessageQueue::RemoveMessage(BMessage* message)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = std::find(fMessages.begin(), fMessages.end(), message);
	if (found == fMessages.end())
		return false;
	fMessages.erase(found);
	return true;
}


int32
BMessageQueue::CountMessages() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return (int32)fMessages.size();
}


bool
BMessageQueue::IsEmpty() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fMessages.empty();
}


BMessage*
BMessageQueue::FindMessage(int32 index) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (index < 0 || index >= (int32)fMessages.size())
		return nullptr;
	return fMessages[index];
}


BMessage*
BMessageQueue::FindMessage(uint32 what, int32 index) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (index < 0)
		return nullptr;
	for (BMessage* message : fMessages) {
		// The index counts down only on a matching code: with codes A, B, A, looking for A at
		// index 1 skips the first A and returns the third message.
		if (message->what == what && index-- == 0)
			return message;
	}
	return nullptr;
}


BMessage*
BMessageQueue::NextMessage()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fMessages.empty())
		return nullptr;
	BMessage* message = fMessages.front();
	fMessages.pop_front();
	return message;
}


BMessage*
BMessageQueue::_WaitForMessage(bigtime_t deadline)
{
	std::unique_lock<std::mutex> guard(fMutex);
	// Checked before sleeping too, so a message or wake that came earlier is not missed.
	auto ready = [this] { return !fMessages.empty() || fWakeRequested; };
	if (deadline >= kForever) {
		fChanged.wait(guard, ready);
	} else {
		bigtime_t wait = deadline - system_time();
		// A deadline already past still lets a queued message be taken, without sleeping.
		if (wait < 0)
			wait = 0;
		fChanged.wait_for(guard, std::chrono::microseconds(wait), ready);
	}

	// Cleared even when a message is returned, so a wake arriving alongside a message is used up
	// by this call.
	fWakeRequested = false;
	if (fMessages.empty())
		return nullptr;
	BMessage* message = fMessages.front();
	fMessages.pop_front();
	return message;
}


void
BMessageQueue::_Wake()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fWakeRequested = true;
	fChanged.notify_one();
}


std::deque<BMessage*>
BMessageQueue::_TakeAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::deque<BMessage*> messages;
	// The swap empties the queue in one step, so the destructor deletes messages without holding
	// the lock.
	messages.swap(fMessages);
	return messages;
}
