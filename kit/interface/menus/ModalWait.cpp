#include <ModalWait.h>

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
	const std::function<bool()>& done, bool forwardMenuInput)
{
	BWindow* window = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr)));
	while (!done()) {
		changed.wait_for(lock, kPumpInterval);
		if (done() || window == nullptr)
			continue;
		lock.unlock();
		if (forwardMenuInput)
			ForwardQueuedInput(window);
		window->UpdateIfNeeded();
		lock.lock();
	}
}

}
