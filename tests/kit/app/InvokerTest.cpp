/*
 * Drives BInvoker against live loopers and checks which message is sent, where it goes and which
 * error comes back when it can't be sent. Loopers run in their own threads, so a test invokes,
 * waits on an Inbox until the expected number of messages has arrived and only then looks at what
 * was recorded. Running loopers are ended through QuitLooper, while handlers stay with the test,
 * which deletes them once their looper is gone.
 */
#include <Invoker.h>

#include <Looper.h>

#include "AppTestSupport.h"

#include <gtest/gtest.h>

using namespace apptest;


TEST(InvokerTest, InvokeSendsACopyOfTheModelOrOfTheMessageGiven)
{
	Inbox inbox;
	TestLooper* looper = new TestLooper(&inbox);
	looper->Run();

	BInvoker invoker;
	EXPECT_EQ(invoker.Command(), 0u);
	// Having nothing to send is reported ahead of having no target: B_BAD_VALUE here,
	// B_BAD_PORT_ID as soon as a model is set.
	EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);

	BMessage* model = new BMessage('modl');
	model->AddInt32("value", 1);
	// The invoker owns the model from here on. The test keeps the pointer to change the model
	// later but must not delete it.
	invoker.SetMessage(model);
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
	invoker.SetTarget(looper);

	EXPECT_EQ(invoker.Invoke(), B_OK);
	// The receiver's copy is its own: the model stays as it was.
	model->ReplaceInt32("value", 2);
	EXPECT_EQ(invoker.Invoke(), B_OK);
	BMessage other('othr');
	EXPECT_EQ(invoker.Invoke(&other), B_OK);
	ASSERT_TRUE(inbox.WaitForCount(3));

	std::vector<BMessage> received = inbox.Messages();
	EXPECT_EQ(received[0].GetInt32("value", 0), 1);
	EXPECT_EQ(received[1].GetInt32("value", 0), 2);
	EXPECT_EQ(received[2].what, (uint32)'othr');
	EXPECT_EQ(invoker.Message(), model);
	EXPECT_EQ(invoker.Command(), (uint32)'modl');
	QuitLooper(looper);
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
}


TEST(InvokerTest, TargetsByHandlerLooperOrMessenger)
{
	Inbox looperInbox;
	Inbox handlerInbox;
	TestLooper* looper = new TestLooper(&looperInbox);
	BLooper other("other");
	RecordingHandler* handler = new RecordingHandler(&handlerInbox);
	looper->Run();

	BInvoker invoker(new BMessage('invk'), nullptr);
	// A handler alone is followed into whatever looper it joins.
	EXPECT_EQ(invoker.SetTarget(handler), B_OK);
	// SetTarget accepted the handler, but without a looper there is no port to send to yet.
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(handler);
	looper->Unlock();
	BLooper* targetLooper = nullptr;
	EXPECT_EQ(invoker.Target(&targetLooper), handler);
	EXPECT_EQ(targetLooper, looper);
	EXPECT_EQ(invoker.Invoke(), B_OK);
	ASSERT_TRUE(handlerInbox.WaitForCount(1));

	// The handler belongs to looper, not to other. The failed call also drops the earlier target
	// instead of keeping it.
	EXPECT_EQ(invoker.SetTarget(handler, &other), B_MISMATCHED_VALUES);
	EXPECT_FALSE(invoker.Messenger().IsValid());

	EXPECT_EQ(invoker.SetTarget(nullptr, looper), B_OK);
	EXPECT_EQ(invoker.Target(&targetLooper), nullptr);
	EXPECT_EQ(targetLooper, looper);
	EXPECT_EQ(invoker.Invoke(), B_OK);
	ASSERT_TRUE(looperInbox.WaitForCount(1));

	EXPECT_EQ(invoker.SetTarget(BMessenger(handler)), B_OK);
	EXPECT_EQ(invoker.Messenger(), BMessenger(handler));
	EXPECT_EQ(invoker.Invoke(), B_OK);
	ASSERT_TRUE(handlerInbox.WaitForCount(2));

	// A handler that left its looper is no target any more.
	ASSERT_TRUE(looper->Lock());
	looper->RemoveHandler(handler);
	looper->Unlock();
	// The target still names the looper, whose port exists, so only the handler is missing.
	// Setting the handler again, now without a looper, turns the error into B_BAD_PORT_ID.
	EXPECT_EQ(invoker.Invoke(), B_BAD_HANDLER);
	invoker.SetTarget(handler);
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);

	EXPECT_EQ(invoker.SetTarget(nullptr, nullptr), B_OK);
	EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
	QuitLooper(looper);
	delete handler;
}


namespace {

// Records the kind of invocation that Invoke sees, as a control does when it adds its fields.
class KindInvoker : public BInvoker {
public:
	status_t Invoke(BMessage* message) override
	{
		// InvokeKind has to be asked during the call, before the base class sends, because it
		// describes the invocation in progress.
		kind = InvokeKind(&notifying);
		return BInvoker::Invoke(message);
	}

	uint32 kind { 0 };
	// Starts as true so that a plain Invoke has to clear it for the test to pass.
	bool notifying { true };
};

}


TEST(InvokerTest, RepliesGoToTheReplyHandlerAndNotifyKindsShow)
{
	Inbox replies;
	TestLooper* target = new TestLooper();
	target->onMessage = [](BMessage* message) { message->SendReply('ansr'); };
	TestLooper* source = new TestLooper();
	RecordingHandler* replyHandler = new RecordingHandler(&replies);
	source->AddHandler(replyHandler);
	target->Run();
	source->Run();

	KindInvoker invoker;
	invoker.SetMessage(new BMessage('ask '));
	invoker.SetTarget(target);
	invoker.SetHandlerForReply(replyHandler);
	EXPECT_EQ(invoker.HandlerForReply(), replyHandler);

	// A null message means the model. The override has no default argument, so null is written
	// out.
	EXPECT_EQ(invoker.Invoke(nullptr), B_OK);
	EXPECT_EQ(invoker.kind, (uint32)B_CONTROL_INVOKED);
	EXPECT_FALSE(invoker.notifying);
	// InvokeNotify reaches the overridden Invoke, which is how the kind given here gets recorded.
	EXPECT_EQ(invoker.InvokeNotify(nullptr, B_CONTROL_MODIFIED), B_OK);
	EXPECT_EQ(invoker.kind, (uint32)B_CONTROL_MODIFIED);
	EXPECT_TRUE(invoker.notifying);

	ASSERT_TRUE(replies.WaitForCount(2));
	EXPECT_EQ(replies.Codes(), std::vector<uint32>({ 'ansr', 'ansr' }));
	QuitLooper(target);
	QuitLooper(source);
	delete replyHandler;
}
