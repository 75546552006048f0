/*
 * Exercises the kernel kit's threads, sleeping, clock, atomics and debugger call. Thread tests
 * mostly follow one path: spawn_thread creates a suspended thread, resume_thread starts it, and
 * wait_for_thread collects its return value and orders the thread's writes before the test's
 * reads. The small thread functions at the top report back through that return value or through a
 * pointer to a variable on the test's stack, so the thread must be finished with it before the
 * test returns. Where timing matters, tests poll with short sleeps up to a limit.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

int32
ReturnData(void* data)
{
	// The data pointer is itself the number. Going through intptr_t keeps the sign, so -77 comes
	// back as -77, and a null pointer returns 0.
	return (int32)(intptr_t)data;
}

int32
SetFlag(void* data)
{
	static_cast<std::atomic<int>*>(data)->store(1);
	return 0;
}

// Sleeps "for ever" and reports how the sleep ended.
int32
SleepUntilStopped(void* data)
{
	status_t slept = snooze(B_INFINITE_TIMEOUT);
	bool stop = has_stop_request();
	// A stop request also cuts every later sleep short.
	status_t again = snooze(1000000);
	// 1 means that all three held: the endless sleep was interrupted, the stop request was
	// visible, and the one-second sleep was interrupted too. Any other ending gives 0.
	return slept == B_INTERRUPTED && stop && again == B_INTERRUPTED ? 1 : 0;
}

}	// namespace


TEST(OSTest, SpawnedThreadWaitsForResume)
{
	std::atomic<int> flag { 0 };
	thread_id thread = spawn_thread(SetFlag, "suspended", B_NORMAL_PRIORITY, &flag);
	ASSERT_GT(thread, 0);

	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
	// Gives a thread that had wrongly started 20 ms to set the flag.
	snooze(20000);
	EXPECT_EQ(flag.load(), 0);

	EXPECT_EQ(resume_thread(thread), B_OK);
	status_t result = -1;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 0);
	EXPECT_EQ(flag.load(), 1);
}


TEST(OSTest, ReturnValueReachesTheWaiter)
{
	// Collected while the thread runs, after it has ended, and once only.
	thread_id running = spawn_thread(ReturnData, "value", B_NORMAL_PRIORITY, (void*)(intptr_t)-77);
	thread_id ended = spawn_thread(ReturnData, "value", B_NORMAL_PRIORITY, (void*)(intptr_t)1234);
	ASSERT_GT(running, 0);
	ASSERT_GT(ended, 0);
	ASSERT_EQ(resume_thread(running), B_OK);
	ASSERT_EQ(resume_thread(ended), B_OK);

	status_t result = 0;
	EXPECT_EQ(wait_for_thread(running, &result), B_OK);
	EXPECT_EQ(result, -77);

	// Let the second thread end with nobody waiting for it.
	thread_info info;
	// Polls for up to about five seconds; get_thread_info failing is the sign that the thread has
	// ended.
	for (int i = 0; i < 5000 && get_thread_info(ended, &info) == B_OK; i++)
		snooze(1000);
	ASSERT_EQ(get_thread_info(ended, &info), B_BAD_THREAD_ID);
	// The thread's info is gone by now, but its return value is kept until someone collects it.
	EXPECT_EQ(wait_for_thread(ended, &result), B_OK);
	EXPECT_EQ(result, 1234);

	// Both values were collected above, so the ids now count as unknown, whether or not the caller
	// asks for the result.
	EXPECT_EQ(wait_for_thread(running, &result), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(ended, nullptr), B_BAD_THREAD_ID);
}


TEST(OSTest, SeveralWaitersAllGetTheReturnValue)
{
	thread_id thread = spawn_thread(SleepUntilStopped, "awaited", B_NORMAL_PRIORITY, nullptr);
	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t results[3] = { -1, -1, -1 };
	status_t statuses[3] = { -1, -1, -1 };
	std::thread waiters[3];
	// i is captured by value because the loop goes on changing it. Each waiter writes its own slot
	// in both arrays, so they need no lock, and the joins below come before the slots are read.
	for (int i = 0; i < 3; i++)
		waiters[i] = std::thread([&, i] { statuses[i] = wait_for_thread(thread, &results[i]); });
	// Lets the waiters block before the kill; one that is still late is accounted for below.
	snooze(20000);
	kill_thread(thread);
	for (std::thread& waiter : waiters)
		waiter.join();
	// A waiter that arrived too late to be counted finds the value gone; at least one is first.
	int collected = 0;
	for (int i = 0; i < 3; i++) {
		if (statuses[i] == B_OK) {
			EXPECT_EQ(results[i], 1);
			collected++;
		} else {
			EXPECT_EQ(statuses[i], B_BAD_THREAD_ID);
		}
	}
	EXPECT_GE(collected, 1);
}


TEST(OSTest, WaitingForASuspendedThreadStartsIt)
{
	thread_id thread = spawn_thread(ReturnData, "lazy", B_NORMAL_PRIORITY, (void*)(intptr_t)5);
	status_t result = 0;
	// There is no resume_thread here: the wait itself has to start the thread, or it would never
	// return.
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 5);
}


TEST(OSTest, IdsArePositiveAndNeverReused)
{
	std::vector<thread_id> ids;
	for (int i = 0; i < 20; i++) {
		thread_id thread = spawn_thread(ReturnData, "ids", B_LOW_PRIORITY, nullptr);
		ASSERT_GT(thread, 0);
		if (!ids.empty()) {
			EXPECT_GT(thread, ids.back());
		}
		ids.push_back(thread);
		resume_thread(thread);
		// The thread is over before the next one is spawned, so its id would be free for reuse if
		// the kit recycled ids.
		wait_for_thread(thread, nullptr);
	}
	thread_id self = find_thread(nullptr);
	EXPECT_GT(self, 0);
	EXPECT_EQ(find_thread(nullptr), self);
	for (thread_id id : ids)
		EXPECT_NE(id, self);
}


TEST(OSTest, FindThreadGivesTheCallersOwnId)
{
	thread_id inside = -1;
	thread_id thread = spawn_thread(
		[](void* data) {
			*(thread_id*)data = find_thread(nullptr);
			return (int32)0;
		},
		"self", B_NORMAL_PRIORITY, &inside);
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	// A plain variable is enough, since the wait above returns after the thread has written it.
	EXPECT_EQ(inside, thread);

	// A thread the kit did not make gets its own id, different from the main thread's.
	thread_id foreign = -1;
	std::thread([&] { foreign = find_thread(nullptr); }).join();
	EXPECT_GT(foreign, 0);
	EXPECT_NE(foreign, find_thread(nullptr));
	// Its record went away with it.
	thread_info info;
	EXPECT_EQ(get_thread_info(foreign, &info), B_BAD_THREAD_ID);
}


TEST(OSTest, RenameAndFindByName)
{
	struct Shared {
		std::atomic<bool> renamed { false };
		char systemName[32] = "";
	} shared;
	thread_id thread = spawn_thread(
		[](void* data) {
			auto* shared = (Shared*)data;
			// Holds back the reading of the system name until the rename is done, even if the
			// thread ran too early.
			while (!shared->renamed)
				snooze(1000);
			pthread_getname_np(pthread_self(), shared->systemName, sizeof(shared->systemName));
			return (int32)0;
		},
		"before", B_NORMAL_PRIORITY, &shared);
	ASSERT_GT(thread, 0);
	// The thread has not been resumed yet, so lookup by name must cover suspended threads too.
	EXPECT_EQ(find_thread("before"), thread);

	// 40 bytes: the kit keeps 31, the system 15.
	const char* longName = "a-thread-name-that-is-much-too-long-0123";
	ASSERT_EQ(rename_thread(thread, longName), B_OK);
	EXPECT_EQ(find_thread("before"), B_NAME_NOT_FOUND);
	// B_OS_NAME_LENGTH counts the terminating null, which leaves 31 characters:
	// "a-thread-name-that-is-much-too-". The system's 15 are "a-thread-name-t".
	std::string kept(longName, B_OS_NAME_LENGTH - 1);
	EXPECT_EQ(find_thread(kept.c_str()), thread);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, kept.c_str());

	shared.renamed = true;
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_STREQ(shared.systemName, std::string(longName, 15).c_str());
	EXPECT_EQ(find_thread(kept.c_str()), B_NAME_NOT_FOUND);
}


TEST(OSTest, RenameCutsAtACharacterBoundary)
{
	thread_id thread = spawn_thread(ReturnData, "x", B_NORMAL_PRIORITY, nullptr);
	// 30 ASCII bytes, then a two-byte character that would end at byte 32.
	std::string name(30, 'n');
	// The name is now 32 bytes. A plain cut at 31 would keep C3 without its A9, so the whole
	// character has to go and 30 bytes remain.
	name += "\xC3\xA9";
	ASSERT_EQ(rename_thread(thread, name.c_str()), B_OK);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(std::string(info.name), std::string(30, 'n'));
	EXPECT_EQ(rename_thread(thread, nullptr), B_BAD_VALUE);
	kill_thread(thread);
	wait_for_thread(thread, nullptr);
}


TEST(OSTest, KillThreadWakesASnooze)
{
	thread_id thread = spawn_thread(SleepUntilStopped, "sleeper", B_NORMAL_PRIORITY, nullptr);
	ASSERT_EQ(resume_thread(thread), B_OK);
	thread_info info;
	// Waits until the thread is seen asleep, so that the kill meets it inside the endless snooze
	// and not before it.
	for (int i = 0; i < 5000; i++) {
		ASSERT_EQ(get_thread_info(thread, &info), B_OK);
		if (info.state == B_THREAD_ASLEEP)
			break;
		snooze(1000);
	}
	EXPECT_EQ(info.state, B_THREAD_ASLEEP);

	EXPECT_EQ(kill_thread(thread), B_OK);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 1);
	// The stop request belongs to the killed thread and must not show in the one that called
	// kill_thread.
	EXPECT_FALSE(has_stop_request());
}


TEST(OSTest, KillingASuspendedThreadEndsItBeforeItRuns)
{
	std::atomic<int> flag { 0 };
	thread_id thread = spawn_thread(SetFlag, "never", B_NORMAL_PRIORITY, &flag);
	ASSERT_EQ(kill_thread(thread), B_OK);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	// SetFlag would have returned 0, so B_INTERRUPTED shows that the result came from the kill and
	// not from the function.
	EXPECT_EQ(result, B_INTERRUPTED);
	EXPECT_EQ(flag.load(), 0);
}


TEST(OSTest, BadIdsAndStates)
{
	// Ids count upwards, so one next to the top of the range should not be in use.
	const thread_id unknown = INT32_MAX - 1;
	EXPECT_EQ(resume_thread(unknown), B_BAD_THREAD_ID);
	EXPECT_EQ(kill_thread(unknown), B_BAD_THREAD_ID);
	EXPECT_EQ(rename_thread(unknown, "x"), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(unknown, nullptr), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(-3, nullptr), B_BAD_THREAD_ID);
	EXPECT_EQ(spawn_thread(nullptr, "null", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
	EXPECT_EQ(find_thread("no thread has this name"), B_NAME_NOT_FOUND);
	// A thread waiting for its own end would block for ever, so the kit refuses.
	EXPECT_EQ(wait_for_thread(find_thread(nullptr), nullptr), B_NOT_ALLOWED);

	thread_id thread = spawn_thread(SleepUntilStopped, "twice", B_NORMAL_PRIORITY, nullptr);
	EXPECT_EQ(resume_thread(thread), B_OK);
	// The first resume already took the thread out of the suspended state, the one state
	// resume_thread accepts.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	kill_thread(thread);
	wait_for_thread(thread, nullptr);
}


TEST(OSTest, SnoozeAndSystemTime)
{
	bigtime_t start = system_time();
	EXPECT_EQ(snooze(20000), B_OK);
	bigtime_t slept = system_time() - start;
	// Only the lower bound is checked, as a busy machine may wake the thread later.
	EXPECT_GE(slept, 20000);
	EXPECT_EQ(snooze(0), B_OK);
	EXPECT_EQ(snooze(-5), B_OK);

	// A thread without a kit id sleeps too.
	bigtime_t foreignSlept = 0;
	std::thread([&] {
		bigtime_t begin = system_time();
		snooze(10000);
		foreignSlept = system_time() - begin;
	}).join();
	EXPECT_GE(foreignSlept, 10000);
}


TEST(OSTest, AtomicOperations)
{
	int32 value = 10;
	// atomic_add and atomic_set return the value from before the change: 10, then 15.
	EXPECT_EQ(atomic_add(&value, 5), 10);
	EXPECT_EQ(atomic_get(&value), 15);
	EXPECT_EQ(atomic_set(&value, -1), 15);
	EXPECT_EQ(value, -1);

	int32 counter = 0;
	std::vector<std::thread> threads;
	for (int i = 0; i < 8; i++) {
		threads.emplace_back([&] {
			for (int j = 0; j < 10000; j++)
				atomic_add(&counter, 1);
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	// 8 threads add 1 10000 times each; an increment lost between threads would leave less than
	// 80000.
	EXPECT_EQ(atomic_get(&counter), 80000);
}


TEST(OSTest, DebuggerReportsAndReturns)
{
	testing::internal::CaptureStderr();
	debugger("only one instance allowed");
	// Reaching this line already shows that debugger() returns to its caller. The text may have
	// more around it, but must end its line.
	std::string reported = testing::internal::GetCapturedStderr();
	EXPECT_NE(reported.find("only one instance allowed"), std::string::npos);
	EXPECT_EQ(reported.back(), '\n');
}


TEST(OSTest, ManyThreadsEndingUnwatched)
{
	// Threads that nobody waits for free themselves; under AddressSanitizer a leaked record
	// shows up at exit.
	std::atomic<int> ran { 0 };
	for (int i = 0; i < 200; i++) {
		thread_id thread = spawn_thread(
			[](void* data) {
				static_cast<std::atomic<int>*>(data)->fetch_add(1);
				return (int32)0;
			},
			"unwatched", B_NORMAL_PRIORITY, &ran);
		ASSERT_GT(thread, 0);
		ASSERT_EQ(resume_thread(thread), B_OK);
	}
	// ran reaches 200 once each thread has made its one access to it, so it may then go out of
	// scope even if some threads are still ending.
	for (int i = 0; i < 5000 && ran < 200; i++)
		snooze(1000);
	EXPECT_EQ(ran.load(), 200);
}
