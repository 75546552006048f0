/*
 * Keeps a blocked looper thread responsive while it waits for another thread.
 * wait_keeping_window_alive checks the caller's condition in short rounds and, between checks,
 * looks for a quit request, hands queued menu input to MenuTracker and draws pending updates. The
 * lock is held whenever done() runs and on return, but not during that work.
 */
#include <ModalWait.h>

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>
#include <MenuTracker.h>
#include <MessageQueue.h>
#include <Window.h>

#include <chrono>

namespace BPrivate {

namespace {

// How often a waiting window looks at its updates and its queue.
constexpr auto kPumpInterval = std::chrono::milliseconds(5);


bool
IsMenuInput(uint32 what)
{
	return what == B_MOUSE_DOWN || what == B_MOUSE_UP || what == B_MOUSE_MOVED
		|| what == B_KEY_DOWN;
}


void
ForwardQueuedInput(BWindow* window)
{
	BMessageQueue* queue = window->MessageQueue();
	// The index advances only past messages that stay, since removing one moves the next into its
	// position.
	for (int32 index = 0; BMessage* message = queue->FindMessage(index);) {
		if (!IsMenuInput(message->what)) {
			index++;
			continue;
		}
		queue->RemoveMessage(message);
		MenuTracker::Forward(message);
		delete message;
	}
}

}


void
wait_keeping_window_alive(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
	const std::function<bool()>& done, bool forwardMenuInput,
	const std::function<void()>& abandon)
{
	BLooper* looper = BLooper::LooperForThread(find_thread(nullptr));
	BWindow* window = dynamic_cast<BWindow*>(looper);
	bool abandoned = false;
	while (!done()) {
		changed.wait_for(lock, kPumpInterval);
		if (done() || looper == nullptr)
			continue;
		// Unlocked, because drawing, forwarding or abandon() could otherwise deadlock on this same
		// lock.
		lock.unlock();
		// The quit request is found but left in the queue, so later rounds see it again; the flag
		// keeps abandon() to a single call.
		if (!abandoned && abandon
			&& looper->MessageQueue()->FindMessage(uint32(B_QUIT_REQUESTED)) != nullptr) {
			abandoned = true;
			abandon();
		}
		if (window != nullptr) {
			if (forwardMenuInput)
				ForwardQueuedInput(window);
			window->UpdateIfNeeded();
		}
		lock.lock();
	}
}

}
