/*
 * Tests BLocker, a lock its owner may take repeatedly, and BAutolock, which holds it for a scope.
 * State is checked from the owning thread and from a second one, because some answers depend on
 * who asks. Helper threads write their results into locals of the test, which are read after the
 * join unless they are atomic.
 */
#include <Locker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(LockerTest, NestingIsCountedPerOwner)
{
	BLocker locker("nest");
	EXPECT_EQ(locker.LockingThread(), -1);
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);

	ASSERT_TRUE(locker.Lock());
	// A timeout of 0 tries without waiting. It succeeds here because the caller already owns the
	// lock, and it adds a level like any other lock call.
	ASSERT_EQ(locker.LockWithTimeout(0), B_OK);
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), 3);
	EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
	EXPECT_TRUE(locker.IsLocked());

	locker.Unlock();
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), -1);
}


TEST(LockerTest, AnotherThreadTimesOutWhileTheLockIsHeld)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	thread_id owner = find_thread(nullptr);

	status_t tried = B_ERROR;
	status_t timed = B_ERROR;
	bigtime_t waited = 0;
	bool sawOwner = false;
	bool isLockedThere = true;
	std::thread other([&] {
		sawOwner = locker.LockingThread() == owner;
		// IsLocked() asks whether the calling thread holds the lock, so it is false here although
		// the lock is taken.
		isLockedThere = locker.IsLocked();
		tried = locker.LockWithTimeout(0);
		bigtime_t start = system_time();
		// Timeouts are in microseconds, so this waits 50 ms.
		timed = locker.LockWithTimeout(50000);
		waited = system_time() - start;
	});
	other.join();

	EXPECT_TRUE(sawOwner);
	EXPECT_FALSE(isLockedThere);
	EXPECT_EQ(tried, B_TIMED_OUT);
	EXPECT_EQ(timed, B_TIMED_OUT);
	EXPECT_GE(waited, 50000);
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
}


TEST(LockerTest, WaiterGetsTheLockWhenTheOwnerLetsGo)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	std::atomic<bool> acquired { false };
	std::thread other([&] {
		if (locker.LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK) {
			acquired = true;
			locker.Unlock();
		}
	});
	// Gives the other thread 20 ms to reach its wait. If it starts later, the test still passes
	// but does not exercise the waiting.
	snooze(20000);
	EXPECT_FALSE(acquired);
	locker.Unlock();
	other.join();
	EXPECT_TRUE(acquired);
	EXPECT_EQ(locker.CountLocks(), 0);
}


TEST(LockerTest, UnlockByAThreadThatDoesNotHoldTheLockIsIgnored)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	// Refused unlocks are reported on stderr, which is captured to check the wording.
	testing::internal::CaptureStderr();
	std::thread([&] { locker.Unlock(); }).join();
	locker.Unlock();
	locker.Unlock();	// one more than it locked
	std::string reported = testing::internal::GetCapturedStderr();
	EXPECT_NE(reported.find("does not hold the lock"), std::string::npos);
	EXPECT_EQ(locker.CountLocks(), 0);
	// Locking again shows that the extra unlocks did not push the count below zero.
	EXPECT_TRUE(locker.Lock());
	locker.Unlock();
}


TEST(LockerTest, AutolockReleasesAtTheEndOfItsScope)
{
	BLocker locker;
	{
		BAutolock lock(locker);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
	}
	EXPECT_EQ(locker.CountLocks(), 0);

	BAutolock none((BLocker*)nullptr);
	EXPECT_FALSE(none.IsLocked());
}


TEST(LockerTest, ExcludesOtherThreads)
{
	// A plain counter changed only under the lock: any overlap loses increments (and is a data
	// race that ThreadSanitizer reports).
	BLocker locker;
	int counter = 0;
	constexpr int kThreads = 8;
	constexpr int kRounds = 5000;
	std::thread threads[kThreads];
	for (std::thread& thread : threads) {
		thread = std::thread([&] {
			for (int i = 0; i < kRounds; i++) {
				BAutolock lock(locker);
				// Each round takes the lock twice, and the two destructors release it twice, so
				// other threads get in only between rounds. The total is 8 * 5000 = 40000.
				BAutolock nested(locker);
				counter++;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, kThreads * kRounds);
}
