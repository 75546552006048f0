// Loopers and messengers: posting and dispatching, synchronous round trips, looper locks.
// Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts what it receives and answers messages whose sender waits.
class CountingLooper : public BLooper {
public:
	CountingLooper() : BLooper("bench looper") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->IsSourceWaiting())
			message->SendReply('ansr');
		received.fetch_add(1, std::memory_order_release);
	}

	std::atomic<int64> received { 0 };
};


void
WaitFor(const CountingLooper& looper, int64 count)
{
	while (looper.received.load(std::memory_order_acquire) < count)
		std::this_thread::yield();
}

}


// Messages posted by the given number of threads, each with one int32 field, until all are
// dispatched. Items per second is messages through the queue per second.
static void
BM_PostAndDispatch(benchmark::State& state)
{
	const int senders = (int)state.range(0);
	const int perSender = 20000;
	CountingLooper* looper = new CountingLooper;
	looper->Run();
	int64 expected = 0;
	for (auto _ : state) {
		std::vector<std::thread> threads;
		for (int s = 0; s < senders; s++) {
			threads.emplace_back([&] {
				BMessage message('post');
				message.AddInt32("index", 0);
				for (int i = 0; i < perSender; i++)
					looper->PostMessage(&message);
			});
		}
		for (std::thread& thread : threads)
			thread.join();
		expected += (int64)senders * perSender;
		WaitFor(*looper, expected);
	}
	state.SetItemsProcessed(state.iterations() * senders * perSender);
	looper->Lock();
	looper->Quit();
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);


// One synchronous send and its reply through another thread's looper.
static void
BM_SynchronousRoundTrip(benchmark::State& state)
{
	CountingLooper* looper = new CountingLooper;
	looper->Run();
	BMessenger messenger(nullptr, looper);
	BMessage request('ask ');
	BMessage reply;
	for (auto _ : state)
		messenger.SendMessage(&request, &reply);
	looper->Lock();
	looper->Quit();
}
BENCHMARK(BM_SynchronousRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);


// Lock and unlock of a looper that nobody else wants.
static void
BM_UncontendedLock(benchmark::State& state)
{
	BLooper looper("idle");
	for (auto _ : state) {
		looper.Lock();
		looper.Unlock();
	}
}
BENCHMARK(BM_UncontendedLock);


BENCHMARK_MAIN();
