/*
 * Exercises BLooper with real threads: order and routing of messages, nested and timed locking,
 * handler membership, quitting, and the hooks for an emptied queue and for pulses. Hooks are set
 * before Run starts the looper's thread; a Gate, Inbox or Deletion then tells the test that
 * something has happened on that side. What a hook wrote is read after such a signal, after a join
 * or under the looper's lock. Quit is called with the lock held and ends in the looper's deletion,
 * so the pointer must not be used as an object afterwards, while loopers that are never run can
 * live on the stack.
 */
#include <Looper.h>

#include <LooperLock.h>
#include <Messenger.h>
#include <TokenSpace.h>

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace apptest;


TEST(LooperTest, MessagesFromSeveralThreadsArriveInOrderPerSender)
{
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox);
	ASSERT_GT(looper->Run(), 0);

	// Half the senders post, half go through a messenger: both paths share the queue.
	constexpr int kSenders = 6;
	// Six senders with 400 messages each make 2400 messages in one queue.
	constexpr int kEach = 400;
	std::vector<std::thread> senders;
	for (int sender = 0; sender < kSenders; sender++) {
		senders.emplace_back([=] {
			BMessenger messenger(nullptr, looper);
			for (int i = 0; i < kEach; i++) {
				BMessage message('seq ');
				message.AddInt32("sender", sender);
				message.AddInt32("index", i);
				status_t status = sender % 2 == 0 ? looper->PostMessage(&message)
					: messenger.SendMessage(&message);
				// A failed assertion returns from this lambda only, ending one sender. The
				// messages it leaves out then make the wait for the full count fail.
				ASSERT_EQ(status, B_OK);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();

	ASSERT_TRUE(inbox.WaitForCount(kSenders * kEach));
	// A missing entry starts at 0, so each sender's first index must be 0 and the following ones
	// rise by one. How the senders interleave is left open.
	std::map<int32, int32> next;
	for (const BMessage& message : inbox.Messages()) {
		int32 sender = message.GetInt32("sender", -1);
		ASSERT_EQ(message.GetInt32("index", -1), next[sender]) << "sender " << sender;
		next[sender]++;
	}
	EXPECT_EQ(next.size(), (size_t)kSenders);
	QuitLooper(looper);
}


TEST(LooperTest, DispatchHoldsTheLockAndShowsTheCurrentMessage)
{
	TestLooper* looper = new TestLooper();
	// Filled in the looper's thread during dispatch. The defaults are values that fail the checks,
	// so a hook that does not run can't pass.
	struct Seen {
		bool locked = false;
		int32 locks = 0;
		thread_id holder = -1;
		bool current = false;
		int32 value = 0;
	} seen;
	Gate handled;
	looper->onMessage = [&](BMessage* message) {
		seen.locked = looper->IsLocked();
		seen.locks = looper->CountLocks();
		seen.holder = looper->LockingThread();
		seen.current = looper->CurrentMessage() == message;
		seen.value = looper->CurrentMessage()->GetInt32("value", 0);
		// Opened last, so that the fields of seen are written before the test thread goes on.
		handled.Open();
	};
	thread_id thread = looper->Run();
	ASSERT_GT(thread, 0);
	EXPECT_EQ(looper->Thread(), thread);
	EXPECT_EQ(BLooper::LooperForThread(thread), looper);

	BMessage message('curr');
	message.AddInt32("value", 42);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	ASSERT_TRUE(handled.Wait());

	// The gate opens while the message is still being dispatched. Taking the lock waits for that
	// dispatch to end; without it the check for no current message would race with the looper.
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(seen.locked);
	// One lock is the dispatch's own; the hook did not add any.
	EXPECT_EQ(seen.locks, 1);
	EXPECT_EQ(seen.holder, thread);
	EXPECT_TRUE(seen.current);
	EXPECT_EQ(seen.value, 42);
	// Between messages there is none.
	EXPECT_EQ(looper->CurrentMessage(), nullptr);
	looper->Quit();
}


TEST(LooperTest, LocksNestAndTimeOutForOtherThreads)
{
	BLooper looper("lock test");
	thread_id self = find_thread(nullptr);

	// A looper that was not run starts unlocked, and -1 stands for no holder.
	EXPECT_FALSE(looper.IsLocked());
	EXPECT_EQ(looper.LockingThread(), -1);
	// A timeout of 0 still succeeds on a free lock. This is the first of the three nested locks
	// counted below.
	EXPECT_EQ(looper.LockWithTimeout(0), B_OK);
	ASSERT_TRUE(looper.Lock());
	ASSERT_TRUE(looper.Lock());
	EXPECT_TRUE(looper.IsLocked());
	EXPECT_EQ(looper.CountLocks(), 3);
	EXPECT_EQ(looper.LockingThread(), self);

	// The attempt needs a second thread because the holder can lock again at will. IsLocked
	// answers for the calling thread, so it is false there even while this thread holds the lock.
	// A lock that was obtained is given back at once, and the join comes before the results are
	// read.
	auto tryFromOtherThread = [&](bigtime_t timeout) {
		status_t status = B_ERROR;
		bool lockedThere = true;
		std::thread other([&] {
			lockedThere = looper.IsLocked();
			status = looper.LockWithTimeout(timeout);
			if (status == B_OK)
				looper.Unlock();
		});
		other.join();
		EXPECT_FALSE(lockedThere);
		return status;
	};
	EXPECT_EQ(tryFromOtherThread(0), B_TIMED_OUT);
	// 30000 microseconds, so this attempt really waits 30 ms, unlike the one before it.
	EXPECT_EQ(tryFromOtherThread(30000), B_TIMED_OUT);

	// An unlock by a thread that does not hold the lock changes nothing.
	std::thread([&] { looper.Unlock(); }).join();
	EXPECT_EQ(looper.CountLocks(), 3);

	looper.Unlock();
	looper.Unlock();
	// Two of three locks are released; the remaining one still keeps other threads out.
	EXPECT_EQ(tryFromOtherThread(0), B_TIMED_OUT);
	looper.Unlock();
	EXPECT_FALSE(looper.IsLocked());
	EXPECT_EQ(tryFromOtherThread(0), B_OK);
}


TEST(LooperTest, LockWaitsForTheHolderToLetGo)
{
	BLooper looper("handover");
	// The gates fix the order: the holder has the lock before the test tries, and it lets go only
	// after the test has told it to.
	Gate locked;
	Gate release;
	std::thread holder([&] {
		looper.Lock();
		locked.Open();
		release.Wait();
		snooze(20000);
		looper.Unlock();
	});
	ASSERT_TRUE(locked.Wait());
	release.Open();
	// Waits through the holder's last 20 ms instead of timing out.
	EXPECT_EQ(looper.LockWithTimeout(20000000), B_OK);
	EXPECT_EQ(looper.LockingThread(), find_thread(nullptr));
	looper.Unlock();
	holder.join();
}


TEST(LooperTest, QuitFromInsideDeletesTheLooperInItsOwnThread)
{
	// Declared before the looper and outliving it, since the looper's destruction is reported
	// here.
	Deletion deletion;
	TestLooper* looper = new TestLooper(nullptr, &deletion);
	// Dispatch already holds the lock that Quit needs, so the hook can call it directly.
	looper->onMessage = [&](BMessage*) { looper->Quit(); };
	thread_id thread = looper->Run();
	// Made while the looper exists. Afterwards the messenger can still be asked about its target,
	// which the looper pointer can't.
	BMessenger messenger(nullptr, looper);
	ASSERT_TRUE(messenger.IsValid());

	ASSERT_EQ(looper->PostMessage('quit'), B_OK);
	ASSERT_TRUE(deletion.done.Wait());
	EXPECT_EQ(deletion.thread.load(), thread);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
	// The thread outlasts the looper object it deleted, so its end is waited for separately.
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
}


TEST(LooperTest, QuitFromOutsideReturnsOnceTheLooperIsGone)
{
	// The looper is busy when another thread asks for its lock to quit it. That thread gets the
	// lock before the message queued behind, which is then never dispatched.
	Deletion deletion;
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox, &deletion);
	Gate busy;
	Gate finish;
	looper->onMessage = [&](BMessage* message) {
		inbox.Add(*message);
		if (message->what == 'busy') {
			busy.Open();
			finish.Wait();
		}
	};
	thread_id thread = looper->Run();
	// The shared pointer keeps the lock object alive after the looper is deleted and lets the test
	// count the threads waiting on it.
	std::shared_ptr<BPrivate::LooperLock> lock = BPrivate::TokenSpace::LockOf(looper);
	looper->PostMessage('busy');
	ASSERT_TRUE(busy.Wait());
	// Queued while the looper is still inside the hook for 'busy', so it can't be dispatched
	// before finish opens.
	looper->PostMessage('next');

	bool goneWhenQuitReturned = false;
	std::thread quitter([&] {
		ASSERT_TRUE(looper->Lock());
		looper->Quit();
		// The deletion is already recorded when Quit returns, and it names the looper's thread: a
		// quit from outside leaves the deleting to that thread and waits for it.
		goneWhenQuitReturned = deletion.thread.load() == thread;
	});
	// Finish may open only once the quitter is queued for the lock. Otherwise the looper could go
	// on to 'next' before anyone asks to quit.
	while (lock->CountWaiters() == 0)
		snooze(1000);
	finish.Open();
	quitter.join();

	EXPECT_TRUE(goneWhenQuitReturned);
	EXPECT_EQ(inbox.Codes(), std::vector<uint32>({ 'busy' }));
}


TEST(LooperTest, QuitRequestedDecidesWhetherAQuitRequestQuits)
{
	for (bool agree : { false, true }) {
		SCOPED_TRACE(agree ? "agrees" : "refuses");
		Deletion deletion;
		Inbox inbox;
		TestLooper* looper = new TestLooper(&inbox, &deletion);
		looper->onQuitRequested = [agree] { return agree; };
		looper->Run();
		// Through a messenger: once the looper agrees, it may be gone before the second send.
		BMessenger messenger(nullptr, looper);
		ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
		// The status is ignored because it depends on timing: an agreeing looper may still take
		// the message into its queue or may already be gone.
		messenger.SendMessage('aftr');
		if (agree) {
			ASSERT_TRUE(deletion.done.Wait());
			// Had 'aftr' been queued in time, it would still not be dispatched after the agreed
			// quit.
			EXPECT_EQ(inbox.Count(), 0u);
		} else {
			// B_QUIT_REQUESTED does not reach MessageReceived, the next message does.
			ASSERT_TRUE(inbox.WaitForCount(1));
			EXPECT_EQ(inbox.Codes(), std::vector<uint32>({ 'aftr' }));
			QuitLooper(looper);
		}
	}
}


TEST(LooperTest, QuitOnALooperThatNeverRanDeletesIt)
{
	Deletion deletion;
	TestLooper* looper = new TestLooper(nullptr, &deletion);
	// Without a running thread the message stays in the queue and must not hinder the deletion.
	looper->PostMessage('wait');
	looper->Lock();
	looper->Quit();
	// There is no looper thread to do the deleting, so it happens in the caller's thread and is
	// finished when Quit returns. That is why no wait is needed.
	EXPECT_EQ(deletion.thread.load(), find_thread(nullptr));
}


TEST(LooperTest, LockOnALooperThatIsGoneFails)
{
	// A thread that waits for the lock while the looper quits wakes up with an error, and the
	// registry that Lock consults no longer knows the looper's address.
	Deletion deletion;
	TestLooper* looper = new TestLooper(nullptr, &deletion);
	std::shared_ptr<BPrivate::LooperLock> lock = BPrivate::TokenSpace::LockOf(looper);
	Gate inside;
	looper->onMessage = [&](BMessage*) {
		inside.Open();
		// Quits only when the other thread is already blocked on the lock. A quit before that
		// would test a lock on a dead looper instead of an interrupted wait.
		while (lock->CountWaiters() == 0)
			snooze(1000);
		looper->Quit();
	};
	looper->Run();
	looper->PostMessage('quit');
	ASSERT_TRUE(inside.Wait());

	status_t waited = B_OK;
	// The looper is held inside its hook until this thread waits, so the pointer is still valid
	// when the call starts. Even an infinite timeout has to end with the looper.
	std::thread waiter([&] { waited = looper->LockWithTimeout(B_INFINITE_TIMEOUT); });
	waiter.join();
	ASSERT_TRUE(deletion.done.Wait());
	EXPECT_EQ(waited, B_BAD_VALUE);
	// The address serves only as a key for the lookup; the object behind it has been deleted.
	EXPECT_EQ(BPrivate::TokenSpace::LockOf(looper), nullptr);
}


TEST(LooperTest, PostMessageGoesToTheHandlerAsked)
{
	Inbox looperInbox;
	Inbox handlerInbox;
	Inbox preferredInbox;
	TestLooper* looper = new TestLooper(&looperInbox);
	RecordingHandler* handler = new RecordingHandler(&handlerInbox);
	RecordingHandler* preferred = new RecordingHandler(&preferredInbox);
	// Not run in this test; it exists to own a handler that the first looper must refuse.
	BLooper other("other");
	RecordingHandler* foreign = new RecordingHandler(&handlerInbox);
	RecordingHandler loose(&handlerInbox);
	looper->AddHandler(handler);
	looper->AddHandler(preferred);
	other.AddHandler(foreign);
	looper->Run();

	BMessage message('post');
	// A handler of another looper and one with no looper give the same error, and it comes from
	// the post itself rather than from dispatch.
	EXPECT_EQ(looper->PostMessage(&message, foreign), B_MISMATCHED_VALUES);
	EXPECT_EQ(looper->PostMessage(&message, &loose), B_MISMATCHED_VALUES);
	EXPECT_EQ(looper->PostMessage((BMessage*)nullptr), B_BAD_VALUE);

	EXPECT_EQ(looper->PostMessage('none'), B_OK);
	EXPECT_EQ(looper->PostMessage('hand', handler), B_OK);
	EXPECT_EQ(looper->PostMessage('self', looper), B_OK);
	// With no preferred handler set yet, 'none' falls to the looper itself. Together with 'self'
	// that makes two messages here and one for the handler.
	ASSERT_TRUE(looperInbox.WaitForCount(2));
	ASSERT_TRUE(handlerInbox.WaitForCount(1));

	// The preferred handler is chosen when the message is dispatched, not when it is posted.
	ASSERT_TRUE(looper->Lock());
	// Posted under the lock, so it can't be dispatched before the preferred handler is set on the
	// next line.
	looper->PostMessage('pref');
	looper->SetPreferredHandler(preferred);
	looper->Unlock();
	ASSERT_TRUE(preferredInbox.WaitForCount(1));

	// A handler that leaves the looper between posting and dispatch gets nothing; the queue's
	// order shows when that message has been dealt with.
	ASSERT_TRUE(looper->Lock());
	looper->PostMessage('gone', handler);
	looper->RemoveHandler(handler);
	looper->Unlock();
	// Names no handler, so it goes to the preferred one, behind 'gone' in the queue. Its arrival
	// as the second message there ends the wait.
	looper->PostMessage('flsh');
	ASSERT_TRUE(preferredInbox.WaitForCount(2));

	EXPECT_EQ(looperInbox.Codes(), std::vector<uint32>({ 'none', 'self' }));
	EXPECT_EQ(handlerInbox.Codes(), std::vector<uint32>({ 'hand' }));
	EXPECT_EQ(preferredInbox.Codes(), std::vector<uint32>({ 'pref', 'flsh' }));
	QuitLooper(looper);
	delete handler;
	delete preferred;
	// Taken out of its looper before it is deleted, since the other looper lives on to the end of
	// the test.
	other.RemoveHandler(foreign);
	delete foreign;
}


TEST(LooperTest, HandlersJoinOneLooperAndLeaveItCleanly)
{
	BLooper looper("owner");
	BLooper other("other");
	BHandler first("first");
	BHandler second("second");

	// A looper is its own first handler, so the count starts at 1 and later additions begin at
	// index 1.
	ASSERT_EQ(looper.CountHandlers(), 1);
	EXPECT_EQ(looper.HandlerAt(0), &looper);
	EXPECT_EQ(looper.Looper(), &looper);

	looper.AddHandler(&first);
	looper.AddHandler(&second);
	// A handler that already has a looper is not moved: first stays where it is and the other
	// looper's count remains 1.
	other.AddHandler(&first);
	EXPECT_EQ(first.Looper(), &looper);
	EXPECT_EQ(other.CountHandlers(), 1);
	EXPECT_EQ(looper.CountHandlers(), 3);
	EXPECT_EQ(looper.IndexOf(&second), 2);
	EXPECT_EQ(looper.HandlerAt(3), nullptr);
	// Joining a looper makes that looper the next handler by default.
	EXPECT_EQ(first.NextHandler(), &looper);

	// A chain first -> second -> looper; a link to another looper's handler is refused.
	first.SetNextHandler(&second);
	first.SetNextHandler(&other);
	EXPECT_EQ(first.NextHandler(), &second);
	// A loop is refused too.
	looper.SetNextHandler(&first);
	EXPECT_EQ(looper.NextHandler(), nullptr);

	looper.SetPreferredHandler(&second);
	// The looper can't be removed from itself, nor a handler from a looper it isn't in.
	EXPECT_FALSE(looper.RemoveHandler(&looper));
	EXPECT_FALSE(other.RemoveHandler(&second));
	// Removal has to undo every tie: the handler's own looper and next handler, the link from
	// first, which falls back to the looper, and the role of preferred handler.
	EXPECT_TRUE(looper.RemoveHandler(&second));
	EXPECT_FALSE(looper.RemoveHandler(&second));
	EXPECT_EQ(second.Looper(), nullptr);
	EXPECT_EQ(second.NextHandler(), nullptr);
	EXPECT_EQ(first.NextHandler(), &looper);
	EXPECT_EQ(looper.PreferredHandler(), nullptr);

	// Only a handler of this looper can be preferred, so the call has no effect.
	looper.SetPreferredHandler(&second);
	EXPECT_EQ(looper.PreferredHandler(), nullptr);
	other.AddHandler(&second);
	EXPECT_EQ(second.Looper(), &other);
	other.RemoveHandler(&second);

	// A handler deleted while in a looper leaves it.
	BHandler* doomed = new BHandler("doomed");
	looper.AddHandler(doomed);
	delete doomed;
	// The looper itself and first are left.
	EXPECT_EQ(looper.CountHandlers(), 2);
	looper.RemoveHandler(&first);
}


TEST(LooperTest, LockLooperFollowsTheHandlersLooper)
{
	BLooper looper("owner");
	BHandler handler;
	EXPECT_FALSE(handler.LockLooper());
	// Having no looper is an error of its own and not a timeout, even with a timeout of 0.
	EXPECT_EQ(handler.LockLooperWithTimeout(0), B_BAD_VALUE);

	looper.AddHandler(&handler);
	ASSERT_TRUE(handler.LockLooper());
	EXPECT_TRUE(looper.IsLocked());
	// Another thread waits 10 ms for the looper's lock, which shows that the handler's lock is the
	// looper's.
	std::thread([&] { EXPECT_EQ(handler.LockLooperWithTimeout(10000), B_TIMED_OUT); }).join();
	handler.UnlockLooper();
	EXPECT_FALSE(looper.IsLocked());
	looper.RemoveHandler(&handler);
}


TEST(LooperTest, QueueEmptiedRunsWhenABurstIsDoneAndAfterWakeUp)
{
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox);
	// Guards seenAt while the test waits for calls, because that wait does not hold the looper's
	// lock.
	std::mutex mutex;
	std::vector<size_t> seenAt;
	std::condition_variable called;
	looper->onQueueEmptied = [&] {
		EXPECT_TRUE(looper->IsLocked());
		std::lock_guard<std::mutex> guard(mutex);
		// Notes how many messages had arrived at each call, so an early call in the middle of the
		// burst would show up as a number below 10.
		seenAt.push_back(inbox.Count());
		called.notify_all();
	};
	auto waitForCalls = [&](size_t count) {
		std::unique_lock<std::mutex> guard(mutex);
		// The predicate is checked under the mutex, so a call made before the wait begins is not
		// missed. The result is false when the time runs out.
		return called.wait_for(guard, kPatience, [&] { return seenAt.size() >= count; });
	};
	looper->Run();

	// Ten messages queued while the looper is held make one burst and one call.
	ASSERT_TRUE(looper->Lock());
	for (int i = 0; i < 10; i++)
		looper->PostMessage('brst');
	looper->Unlock();
	ASSERT_TRUE(waitForCalls(1));

	looper->WakeUp();
	ASSERT_TRUE(waitForCalls(2));

	// Holding the looper's lock keeps the hook from running, so seenAt can be read here without
	// the mutex.
	ASSERT_TRUE(looper->Lock());
	// The wake-up brought no message, so the second call sees 10 again.
	EXPECT_EQ(seenAt, std::vector<size_t>({ 10, 10 }));
	looper->Quit();
}


TEST(LooperTest, PulseRatePostsPulsesToTheLooper)
{
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox);
	looper->Run();
	// The rate is in microseconds, one pulse every 5 ms; 0 switches pulses off.
	looper->SetPulseRate(5000);
	ASSERT_TRUE(inbox.WaitForCount(3));
	looper->SetPulseRate(0);
	ASSERT_TRUE(looper->Lock());
	// The number of pulses depends on timing, so only their code is checked.
	for (uint32 code : inbox.Codes())
		EXPECT_EQ(code, (uint32)B_PULSE);
	looper->Quit();
}
