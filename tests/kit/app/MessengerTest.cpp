/*
 * Checks how a BMessenger resolves its target, what it reports once that target is gone, and how
 * answers come back to the sender. Most tests start a heap-allocated looper, send to it from the
 * test thread and observe the outcome through an inbox, a gate or the reply message. The hooks run
 * in the looper's thread, so results are read after a reply, a wait or a join has ordered the two
 * threads. The first and last tests never run their loopers, since resolving and locking a target
 * needs no message loop.
 */
#include <Messenger.h>

#include <Looper.h>

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace apptest;


TEST(MessengerTest, TargetsAreCheckedWhenTheMessengerIsMade)
{
	BLooper looper("one");
	BLooper other("two");
	BHandler inLooper;
	BHandler loose;
	looper.AddHandler(&inLooper);

	struct Case {
		const char* what;
		const BHandler* handler;
		const BLooper* looper;
		status_t status;
	} cases[] = {
		{ "nothing", nullptr, nullptr, B_BAD_VALUE },
		{ "handler in no looper", &loose, nullptr, B_BAD_HANDLER },
		{ "handler of another looper", &inLooper, &other, B_MISMATCHED_VALUES },
		{ "handler and its looper", &inLooper, &looper, B_OK },
		{ "handler alone", &inLooper, nullptr, B_OK },
		{ "looper's preferred handler", nullptr, &looper, B_OK },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		// B_ERROR is not an expected value in the table, so a constructor that leaves the status
		// unwritten fails the case.
		status_t status = B_ERROR;
		BMessenger messenger(test.handler, test.looper, &status);
		EXPECT_EQ(status, test.status);
		EXPECT_EQ(messenger.IsValid(), test.status == B_OK);
		BLooper* targetLooper = nullptr;
		BHandler* target = messenger.Target(&targetLooper);
		// For the preferred handler the expected target is null although the messenger is valid;
		// only the looper pointer tells that case from a failed one.
		EXPECT_EQ(target, test.status == B_OK ? test.handler : nullptr);
		EXPECT_EQ(targetLooper, test.status == B_OK ? &looper : nullptr);
	}
	EXPECT_EQ(BMessenger(&inLooper), BMessenger(&inLooper, &looper));
	// Both reach the same looper, but naming a handler and leaving the choice to the looper are
	// different targets.
	EXPECT_NE(BMessenger(&inLooper), BMessenger(nullptr, &looper));
	EXPECT_EQ(BMessenger().SendMessage('none'), B_BAD_PORT_ID);
	looper.RemoveHandler(&inLooper);
}


TEST(MessengerTest, SendingToALooperThatQuitFailsAndTouchesNothing)
{
	Deletion deletion;
	RecordingHandler* handler = nullptr;
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox, &deletion);
	handler = new RecordingHandler(&inbox);
	looper->AddHandler(handler);
	looper->Run();
	BMessenger toLooper(nullptr, looper);
	BMessenger toHandler(handler);
	ASSERT_TRUE(toHandler.IsValid());

	QuitLooper(looper);
	ASSERT_TRUE(deletion.done.Wait());

	for (const BMessenger& messenger : { toLooper, toHandler }) {
		EXPECT_FALSE(messenger.IsValid());
		EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
		BMessage reply;
		BMessage request('ask ');
		EXPECT_EQ(messenger.SendMessage(&request, &reply), B_BAD_PORT_ID);
		// A non-null start value shows that Target() itself clears the pointer when it fails.
		BLooper* targetLooper = reinterpret_cast<BLooper*>(1);
		EXPECT_EQ(messenger.Target(&targetLooper), nullptr);
		EXPECT_EQ(targetLooper, nullptr);
		EXPECT_FALSE(messenger.LockTarget());
	}
	// The handler outlives its looper and belongs to none now.
	EXPECT_EQ(handler->Looper(), nullptr);
	delete handler;
	// Looper and handler share this inbox, so a zero count covers both messengers.
	EXPECT_EQ(inbox.Count(), 0u);
}


TEST(MessengerTest, SendingToAHandlerThatIsGoneFails)
{
	Inbox looperInbox;
	Inbox handlerInbox;
	TestLooper* looper = new TestLooper(&looperInbox);
	RecordingHandler* handler = new RecordingHandler(&handlerInbox);
	looper->AddHandler(handler);
	looper->Run();
	BMessenger messenger(handler);

	// The looper is running and still has the handler, so its lock must be held while the handler
	// is destroyed and leaves it.
	ASSERT_TRUE(looper->Lock());
	delete handler;
	looper->Unlock();

	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('late'), B_BAD_HANDLER);
	// The looper itself is fine and got nothing.
	ASSERT_EQ(looper->PostMessage('live'), B_OK);
	ASSERT_TRUE(looperInbox.WaitForCount(1));
	// 'live' was sent after 'late', so its arrival with nothing before it shows that 'late' was
	// not queued for the looper.
	EXPECT_EQ(looperInbox.Codes(), std::vector<uint32>({ 'live' }));
	EXPECT_EQ(handlerInbox.Count(), 0u);
	QuitLooper(looper);
}


TEST(MessengerTest, SynchronousSendGetsTheTargetsAnswer)
{
	// What the target does with the message, and what the waiting sender gets back.
	std::thread later;
	// handle runs in the looper's thread. The send returns B_OK in each case, even when nobody
	// answers; the outcome is in the reply's code.
	struct Case {
		const char* what;
		std::function<void(BLooper*, BMessage*)> handle;
		uint32 replyCode;
	} cases[] = {
		{ "replies", [](BLooper*, BMessage* message) {
			BMessage reply('rply');
			reply.AddInt32("echo", message->GetInt32("value", 0));
			EXPECT_TRUE(message->IsSourceWaiting());
			EXPECT_EQ(message->SendReply(&reply), B_OK);
			EXPECT_FALSE(message->IsSourceWaiting());
			EXPECT_EQ(message->SendReply('more'), B_DUPLICATE_REPLY);
		}, 'rply' },
		{ "drops it", [](BLooper*, BMessage*) {}, B_NO_REPLY },
		{ "detaches it and answers after the dispatch", [&](BLooper* looper, BMessage*) {
			// Detaching hands ownership to the caller, so the message survives the end of the
			// dispatch and the thread has to delete it.
			BMessage* message = looper->DetachCurrentMessage();
			later = std::thread([message] {
				snooze(20000);
				message->SendReply('late');
				delete message;
			});
		}, 'late' },
		{ "detaches it and deletes it after the dispatch", [&](BLooper* looper, BMessage*) {
			BMessage* message = looper->DetachCurrentMessage();
			later = std::thread([message] {
				snooze(20000);
				// Deleting an unanswered message releases the waiting sender with B_NO_REPLY.
				delete message;
			});
		}, B_NO_REPLY },
		{ "passes it to the end of the chain", [](BLooper* looper, BMessage* message) {
			// The qualified call skips overrides and runs the base class's handling, which answers
			// that the message was not understood.
			looper->BLooper::MessageReceived(message);
		}, B_MESSAGE_NOT_UNDERSTOOD },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		TestLooper* looper = new TestLooper();
		looper->onMessage = [&](BMessage* message) { test.handle(looper, message); };
		looper->Run();

		BMessage request('ask ');
		request.AddInt32("value", 7);
		BMessage reply;
		EXPECT_EQ(BMessenger(nullptr, looper).SendMessage(&request, &reply), B_OK);
		EXPECT_EQ(reply.what, test.replyCode);
		EXPECT_TRUE(reply.IsReply() || reply.what == B_NO_REPLY);
		if (test.replyCode == 'rply') {
			// The 7 put into the request as "value" was copied by the handler into "echo", so it
			// has made the trip both ways.
			EXPECT_EQ(reply.GetInt32("echo", 0), 7);
			ASSERT_NE(reply.Previous(), nullptr);
			EXPECT_EQ(reply.Previous()->what, (uint32)'ask ');
		}
		// Taking the lock also orders the dispatch's start of the thread before the join.
		QuitLooper(looper);
		// Two cases assign to the same thread object, and assigning to one that is still joinable
		// would terminate the program.
		if (later.joinable())
			later.join();
	}
}


TEST(MessengerTest, QuitRequestAnswersWithTheDecision)
{
	Deletion deletion;
	TestLooper* looper = new TestLooper(nullptr, &deletion);
	looper->Run();
	BMessage reply;
	ASSERT_EQ(BMessenger(nullptr, looper).SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
	EXPECT_EQ(reply.what, (uint32)B_REPLY);
	EXPECT_TRUE(reply.GetBool("result", false));
	// No QuitLooper() here: the accepted request itself ends the looper.
	EXPECT_TRUE(deletion.done.Wait());
}


TEST(MessengerTest, SynchronousSendTimesOutAndRefusesTheTargetsOwnThread)
{
	Gate release;
	status_t toSelf = B_OK;
	TestLooper* looper = new TestLooper();
	looper->onMessage = [&](BMessage* message) {
		// 'self' makes the looper send to itself; other codes block it until the gate opens.
		if (message->what == 'self') {
			BMessage reply;
			toSelf = BMessenger(nullptr, looper).SendMessage('loop', &reply);
		} else {
			release.Wait();
		}
	};
	looper->Run();

	BMessage request('slow');
	BMessage reply;
	// Delivery may take forever, but the reply only 20000 microseconds (20 ms), which runs out
	// while the handler is held at the gate.
	EXPECT_EQ(BMessenger(nullptr, looper).SendMessage(&request, &reply, B_INFINITE_TIMEOUT,
		20000), B_TIMED_OUT);
	release.Open();

	BMessage self('self');
	ASSERT_EQ(BMessenger(nullptr, looper).SendMessage(&self, &reply), B_OK);
	// toSelf is set during the dispatch that the send above waited for, so it can be read here
	// without a lock.
	EXPECT_EQ(toSelf, B_MESSAGE_TO_SELF);
	QuitLooper(looper);
}


TEST(MessengerTest, MessagesLeftInAQuittingLooperAnswerNoReply)
{
	TestLooper* looper = new TestLooper();
	Gate busy;
	Gate finish;
	looper->onMessage = [&](BMessage* message) {
		busy.Open();
		finish.Wait();
		looper->Quit();
	};
	looper->Run();
	looper->PostMessage('busy');
	ASSERT_TRUE(busy.Wait());

	BMessage reply;
	status_t status = B_ERROR;
	// The synchronous send blocks until the looper quits, so it needs a thread of its own while
	// this one opens the gate.
	std::thread sender([&] {
		BMessage request('wait');
		status = BMessenger(nullptr, looper).SendMessage(&request, &reply);
	});
	// The looper is busy, so the request stays in the queue until the looper quits.
	while (looper->MessageQueue()->CountMessages() == 0)
		snooze(1000);
	// Opened earlier, the looper could be gone before the request arrived, and the send would fail
	// instead of getting B_NO_REPLY.
	finish.Open();
	sender.join();
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(reply.what, (uint32)B_NO_REPLY);
}


TEST(MessengerTest, RepliesGoToTheReplyHandler)
{
	Inbox replies;
	BLooper* answering = new TestLooper();
	TestLooper* asking = new TestLooper();
	RecordingHandler* replyHandler = new RecordingHandler(&replies);
	asking->AddHandler(replyHandler);
	static_cast<TestLooper*>(answering)->onMessage = [](BMessage* message) {
		EXPECT_TRUE(message->WasDelivered());
		// With a reply handler the send is asynchronous: nobody waits, yet the return address is
		// valid.
		EXPECT_FALSE(message->IsSourceWaiting());
		EXPECT_TRUE(message->ReturnAddress().IsValid());
		BMessage reply('ansr');
		message->SendReply(&reply);
	};
	answering->Run();
	asking->Run();

	BMessage question('qstn');
	// A message that was not delivered has no sender to answer.
	EXPECT_EQ(question.SendReply('nope'), B_BAD_REPLY);
	EXPECT_FALSE(question.ReturnAddress().IsValid());
	ASSERT_EQ(BMessenger(nullptr, answering).SendMessage(&question, replyHandler), B_OK);
	ASSERT_TRUE(replies.WaitForCount(1));
	BMessage answer = replies.Messages()[0];
	EXPECT_EQ(answer.what, (uint32)'ansr');
	EXPECT_TRUE(answer.IsReply());
	ASSERT_NE(answer.Previous(), nullptr);
	EXPECT_EQ(answer.Previous()->what, (uint32)'qstn');

	QuitLooper(answering);
	QuitLooper(asking);
	// The handler is still the test's to delete after its looper has quit.
	delete replyHandler;
}


TEST(MessengerTest, LockTargetLocksTheTargetsLooper)
{
	BLooper looper("target");
	BHandler handler;
	looper.AddHandler(&handler);
	BMessenger messenger(&handler);
	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper.IsLocked());
	// A looper's lock can be taken again by the thread holding it, so another thread must try in
	// order to time out, here after 10 ms.
	std::thread([&] { EXPECT_EQ(messenger.LockTargetWithTimeout(10000), B_TIMED_OUT); }).join();
	looper.Unlock();
	looper.RemoveHandler(&handler);
}
