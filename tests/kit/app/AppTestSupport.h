#ifndef APP_TEST_SUPPORT_H
#define APP_TEST_SUPPORT_H

// Small tools for the looper, messenger and application tests: a thread-safe inbox, a one-shot
// gate, and a looper and a handler whose behaviour a test sets with lambdas.

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace apptest {

// How long a test waits for something that should happen at once; only a broken kit makes it
// wait that long, and the test then fails instead of hanging.
constexpr auto kPatience = std::chrono::seconds(20);

// Copies of the messages a handler received, in order.
class Inbox {
public:
	void Add(const BMessage& message)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(message);
		fChanged.notify_all();
	}

	bool WaitForCount(size_t count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, kPatience, [&] { return fMessages.size() >= count; });
	}

	size_t Count() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMessages.size();
	}

	std::vector<BMessage> Messages() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMessages;
	}

	std::vector<uint32> Codes() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<uint32> codes;
		for (const BMessage& message : fMessages)
			codes.push_back(message.what);
		return codes;
	}

private:
	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

// Opens once; Wait returns true as soon as it is open.
class Gate {
public:
	void Open()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fOpen = true;
		fChanged.notify_all();
	}

	bool Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, kPatience, [&] { return fOpen; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fOpen { false };
};

// Where a looper reports that it was deleted, and in which thread.
struct Deletion {
	Gate done;
	std::atomic<thread_id> thread { -1 };
};

// A looper that records what it receives into an inbox, unless the test gives it something
// else to do.
class TestLooper : public BLooper {
public:
	TestLooper(Inbox* inbox = nullptr, Deletion* deletion = nullptr,
		const char* name = "test looper")
		:
		BLooper(name),
		fInbox(inbox),
		fDeletion(deletion)
	{
	}

	~TestLooper() override
	{
		if (fDeletion != nullptr) {
			fDeletion->thread.store(find_thread(nullptr));
			fDeletion->done.Open();
		}
	}

	void MessageReceived(BMessage* message) override
	{
		if (onMessage)
			onMessage(message);
		else if (fInbox != nullptr)
			fInbox->Add(*message);
		else
			BLooper::MessageReceived(message);
	}

	bool QuitRequested() override { return onQuitRequested ? onQuitRequested() : true; }

	void QueueEmptied() override
	{
		if (onQueueEmptied)
			onQueueEmptied();
	}

	using BLooper::SetPulseRate;
	using BLooper::WakeUp;

	std::function<void(BMessage*)> onMessage;
	std::function<bool()> onQuitRequested;
	std::function<void()> onQueueEmptied;

private:
	Inbox* fInbox;
	Deletion* fDeletion;
};

class RecordingHandler : public BHandler {
public:
	RecordingHandler(Inbox* inbox, const char* name = "recorder")
		:
		BHandler(name),
		fInbox(inbox)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (onMessage)
			onMessage(message);
		else
			fInbox->Add(*message);
	}

	std::function<void(BMessage*)> onMessage;

private:
	Inbox* fInbox;
};

// Quits a running looper from the test's thread, as its owner would.
inline void
QuitLooper(BLooper* looper)
{
	if (looper->Lock())
		looper->Quit();
}

}

#endif
