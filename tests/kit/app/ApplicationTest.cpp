/*
 * Checks an application's life from construction to deletion, first within the test process and
 * then between processes. The in-process tests run a subclass that logs each hook into an inbox,
 * let lambdas steer it from the loop, and compare the logged codes once Run has returned. Quit
 * ends the loop but leaves the object, so each of those tests deletes its own application before
 * the next one is created. The process tests start a helper program, follow it through the lines
 * it prints and its exit status, and also talk to its launch socket directly.
 */
#include <Application.h>

#include <MainThreadLoop.h>
#include <SingleLaunch.h>

#include "AppTestSupport.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>

using namespace apptest;

namespace {

const char* kSignature = "application/x-vnd.glyphra-test";

// An application that records the hooks it sees and does what the test asks.
class TestApplication : public BApplication {
public:
	// The inbox is borrowed and has to outlive the application; the tests declare it first and
	// delete the application before it leaves scope.
	TestApplication(Inbox* inbox)
		:
		BApplication(kSignature),
		fInbox(inbox)
	{
	}

	void ReadyToRun() override
	{
		fInbox->Add(BMessage(B_READY_TO_RUN));
		if (onReady)
			onReady();
	}

	// The message is recorded before the lambda runs, so a message whose lambda quits the
	// application still shows up in the inbox.
	void MessageReceived(BMessage* message) override
	{
		fInbox->Add(*message);
		if (onMessage)
			onMessage(message);
	}

	// The request is logged whatever the answer, so a refused quit leaves a B_QUIT_REQUESTED code
	// too. Without a lambda the application agrees to quit.
	bool QuitRequested() override
	{
		fInbox->Add(BMessage(B_QUIT_REQUESTED));
		return onQuitRequested ? onQuitRequested() : true;
	}

	std::function<void()> onReady;
	std::function<void(BMessage*)> onMessage;
	std::function<bool()> onQuitRequested;

private:
	Inbox* fInbox;
};


class ApplicationTest : public testing::Test {
protected:
	// Several test programs create applications at once: none of them may find another.
	void SetUp() override { BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH); }
	void TearDown() override { BPrivate::SetLaunchFlags(B_SINGLE_LAUNCH); }
};

}


TEST_F(ApplicationTest, RunDispatchesFromItsOwnThreadUntilQuit)
{
	Inbox inbox;
	TestApplication* application = new TestApplication(&inbox);
	ASSERT_EQ(application->InitCheck(), B_OK);
	EXPECT_EQ(be_app, application);
	EXPECT_STREQ(application->Signature(), kSignature);
	ASSERT_TRUE(be_app_messenger.IsValid());

	// Posted before Run, dispatched after ReadyToRun.
	ASSERT_EQ(be_app_messenger.SendMessage('erly'), B_OK);
	thread_id loopThread = -1;
	// 'erly' makes the loop post 'last', and 'last' makes it quit, which gives the codes ready,
	// 'erly', 'last'. The captured locals are read only after Run has returned.
	application->onMessage = [&](BMessage* message) {
		loopThread = find_thread(nullptr);
		if (message->what == 'erly')
			be_app->PostMessage('last');
		else
			be_app->Quit();
	};
	thread_id thread = application->Run();
	EXPECT_GT(thread, 0);
	EXPECT_EQ(loopThread, thread);
	// Run blocks its caller while another thread dispatches, and it returns the id of that thread.
	EXPECT_NE(thread, find_thread(nullptr));
	EXPECT_EQ(inbox.Codes(), std::vector<uint32>({ B_READY_TO_RUN, 'erly', 'last' }));

	// The loop is over: the application takes no more messages but is still there.
	EXPECT_FALSE(be_app_messenger.IsValid());
	EXPECT_EQ(be_app_messenger.SendMessage('late'), B_BAD_PORT_ID);
	EXPECT_EQ(application->PostMessage('late'), B_BAD_PORT_ID);
	// The lock still works after the loop has ended, although the port no longer accepts messages.
	EXPECT_TRUE(application->Lock());
	application->Unlock();
	delete application;
	EXPECT_EQ(be_app, nullptr);
}


TEST_F(ApplicationTest, QuitFromAnotherThreadEndsRunAndGivesTheLockBack)
{
	Inbox inbox;
	TestApplication* application = new TestApplication(&inbox);
	std::thread quitter;
	bool heldAfterQuit = false;
	application->onReady = [&] {
		// The quitting thread takes the lock itself, and IsLocked answers for the calling thread,
		// so a true value here means Quit returned with the lock still held by this thread.
		quitter = std::thread([&] {
			ASSERT_TRUE(be_app->Lock());
			be_app->Quit();
			heldAfterQuit = be_app->IsLocked();
			be_app->Unlock();
		});
	};
	EXPECT_GT(application->Run(), 0);
	// The thread still uses be_app after Quit, so it has to be joined before the application is
	// deleted and before heldAfterQuit is read.
	quitter.join();
	EXPECT_TRUE(heldAfterQuit);
	delete application;
}


TEST_F(ApplicationTest, QuitRequestQuitsOnlyWhenQuitRequestedAgrees)
{
	Inbox inbox;
	TestApplication* application = new TestApplication(&inbox);
	int asked = 0;
	// The first request makes asked 1 and is refused, so 'midl' is still dispatched; the second
	// makes it 2 and is granted, so 'nevr' stays undelivered.
	application->onQuitRequested = [&] { return ++asked == 2; };
	application->onReady = [] {
		be_app->PostMessage(B_QUIT_REQUESTED);
		be_app->PostMessage('midl');
		be_app->PostMessage(B_QUIT_REQUESTED);
		be_app->PostMessage('nevr');
	};
	application->Run();
	EXPECT_EQ(inbox.Codes(), std::vector<uint32>({ B_READY_TO_RUN, B_QUIT_REQUESTED, 'midl',
		B_QUIT_REQUESTED }));
	delete application;
}


TEST_F(ApplicationTest, QuitBeforeRunMakesRunReturnAtOnce)
{
	Inbox inbox;
	TestApplication* application = new TestApplication(&inbox);
	application->Quit();
	EXPECT_GT(application->Run(), 0);
	// Not even ReadyToRun may be called when the quit came first.
	EXPECT_EQ(inbox.Count(), 0u);
	delete application;
}


TEST_F(ApplicationTest, PulsesCallPulseAtTheRateSet)
{
	struct PulsingApplication : TestApplication {
		using TestApplication::TestApplication;
		void Pulse() override
		{
			// Quitting inside the third pulse has to stop the loop before a fourth, hence the
			// exact count of 3 below.
			if (++pulses == 3)
				Quit();
		}
		int pulses = 0;
	};
	Inbox inbox;
	PulsingApplication* application = new PulsingApplication(&inbox);
	EXPECT_EQ(application->PulseRate(), 0);
	// The rate is in microseconds, so 2000 means a pulse every 2 milliseconds.
	application->SetPulseRate(2000);
	EXPECT_EQ(application->PulseRate(), 2000);
	application->Run();
	EXPECT_EQ(application->pulses, 3);
	// Pulses go to Pulse(), not to MessageReceived.
	EXPECT_EQ(inbox.Codes(), std::vector<uint32>({ B_READY_TO_RUN }));
	delete application;
}


TEST_F(ApplicationTest, MainThreadLoopRunsInTheCallingThreadUntilTheLoopEnds)
{
	// Stands in for a toolkit loop that must own the main thread: Run blocks on the gate until
	// Quit opens it. Should Quit never come, the gate gives up after kPatience and the thread
	// checks fail instead of the test hanging.
	struct RecordingLoop : BPrivate::MainThreadLoop {
		void Run() override
		{
			runThread = find_thread(nullptr);
			stopped.Wait();
		}
		void Quit() override
		{
			quitThread = find_thread(nullptr);
			stopped.Open();
		}
		void ActivateApplication() override { activated++; }

		Gate stopped;
		thread_id runThread = -1;
		// Atomic because these two are written from the application's loop thread, while runThread
		// is written in the test's own thread.
		std::atomic<thread_id> quitThread { -1 };
		std::atomic<int> activated { 0 };
	} loop;
	BPrivate::SetMainThreadLoop(&loop);

	Inbox inbox;
	TestApplication* application = new TestApplication(&inbox);
	application->onReady = [] {
		// What the single launch guard sends when a second start asks for this instance.
		BMessage activation(B_APP_ACTIVATED);
		activation.AddBool("active", true);
		activation.AddBool("be:second_launch", true);
		be_app->PostMessage(&activation);
		// Posted after the activation, so the activation is dispatched before the loop ends.
		be_app->PostMessage(B_QUIT_REQUESTED);
	};
	thread_id thread = application->Run();
	// Cleared before the local loop object goes out of scope, so no later application can reach a
	// dead pointer.
	BPrivate::SetMainThreadLoop(nullptr);

	EXPECT_EQ(loop.runThread, find_thread(nullptr));
	EXPECT_EQ(loop.quitThread.load(), thread);
	EXPECT_EQ(loop.activated.load(), 1);
	delete application;
}


TEST_F(ApplicationTest, BadSignaturesAndASecondApplicationAreRefused)
{
	// A null and an empty signature, a wrong supertype, an empty subtype and a missing slash.
	for (const char* signature : { (const char*)nullptr, "", "text/plain", "application/",
			"application" }) {
		SCOPED_TRACE(signature != nullptr ? signature : "(null)");
		// Starts as B_OK so that the check proves the constructor wrote the error.
		status_t status = B_OK;
		BApplication application(signature, &status);
		EXPECT_EQ(status, B_BAD_VALUE);
		EXPECT_EQ(application.InitCheck(), B_BAD_VALUE);
		EXPECT_EQ(be_app, nullptr);
		EXPECT_EQ(application.Run(), B_BAD_VALUE);
	}

	// Mixed case is accepted in a signature. The second application is refused while this one
	// exists, and be_app keeps pointing at the first.
	BApplication first("application/X-Vnd.Glyphra-Test");
	ASSERT_EQ(first.InitCheck(), B_OK);
	status_t status = B_OK;
	BApplication second(kSignature, &status);
	EXPECT_EQ(status, B_NOT_ALLOWED);
	EXPECT_EQ(be_app, &first);
}


// The tests below start the helper program (helpers/AppHelper.cpp) as separate processes, each
// with a private runtime folder for its single launch socket.

namespace {

const char* kHelperSignature = "application/x-vnd.glyphra-test.helper";
constexpr auto kLine = std::chrono::milliseconds(20000);

class ApplicationProcessTest : public testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X characters in place, so this has to be a writable array and not a
		// string literal.
		char pattern[] = "/tmp/glyphra-apptest-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fRuntime = pattern;
	}

	void TearDown() override { std::filesystem::remove_all(fRuntime); }

	// An empty environment selects the test's private runtime folder; a caller that passes entries
	// replaces that default altogether. The returned pointer belongs to fChildren and stays valid
	// as the vector grows, because only the unique_ptrs move.
	ChildProcess* Start(const char* signature = kHelperSignature,
		const std::vector<std::string>& environment = {})
	{
		std::vector<std::string> variables = environment;
		if (variables.empty())
			variables.push_back("XDG_RUNTIME_DIR=" + fRuntime);
		fChildren.emplace_back(std::make_unique<ChildProcess>(APP_TEST_HELPER,
			std::vector<std::string>({ signature }), variables));
		return fChildren.back().get();
	}

	// Waiting for this line keeps a test from sending a signal or a second start before the helper
	// has announced itself.
	static void ExpectReady(ChildProcess* child)
	{
		ASSERT_TRUE(child->Started());
		std::string line;
		ASSERT_TRUE(child->ReadLine(&line, kLine));
		ASSERT_EQ(line, "ready");
	}

	std::string fRuntime;
	std::vector<std::unique_ptr<ChildProcess>> fChildren;
};

// Connects to the launch socket of the helper, sends the bytes and gives what came back.
std::string
Converse(const std::string& path, const std::string& request)
{
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// The zeroed address and the size less one keep the path terminated.
	strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
	std::string answer;
	if (connect(fd, (sockaddr*)&address, sizeof(address)) == 0
		&& write(fd, request.data(), request.size()) == (ssize_t)request.size()) {
		char buffer[64];
		ssize_t count;
		// Reads until the other side closes the connection. The result is also empty when
		// connecting or writing fails.
		while ((count = read(fd, buffer, sizeof(buffer))) > 0)
			answer.append(buffer, count);
	}
	close(fd);
	return answer;
}

}


TEST_F(ApplicationProcessTest, SignalsEndTheApplicationAsAQuitRequest)
{
	for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
		SCOPED_TRACE(strsignal(signal));
		ChildProcess* child = Start();
		ExpectReady(child);
		ASSERT_EQ(kill(child->Pid(), signal), 0);
		EXPECT_EQ(child->ReadRest(kLine), std::vector<std::string>({ "quit requested",
			"destroyed" }));
		// Waiting for the exit also frees the launch socket for the next round, which uses the
		// same signature and folder.
		EXPECT_EQ(child->Wait(kLine), 0);
	}
}


// Started under nohup, the application keeps running when the terminal goes: a second start
// still finds it (and the helper quits when it is activated).
TEST_F(ApplicationProcessTest, AnIgnoredHangUpStaysIgnored)
{
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	struct sigaction old;
	// An ignored signal stays ignored across exec, so the child inherits this setting. The test's
	// own setting is put back right after the start.
	sigaction(SIGHUP, &ignore, &old);
	ChildProcess* child = Start();
	sigaction(SIGHUP, &old, nullptr);
	ExpectReady(child);
	ASSERT_EQ(kill(child->Pid(), SIGHUP), 0);

	ChildProcess* second = Start();
	EXPECT_EQ(second->Wait(kLine), 0);
	// No "quit requested" line may appear: the end came from the activation, not from the signal.
	EXPECT_EQ(child->ReadRest(kLine), std::vector<std::string>({ "activated", "destroyed" }));
	EXPECT_EQ(child->Wait(kLine), 0);
}


TEST_F(ApplicationProcessTest, ASecondStartActivatesTheFirstAndExitsZero)
{
	// With a runtime folder, and without one (a private folder under /tmp), where a signature
	// of this test run's own keeps real instances out of the way.
	std::string ownSignature = std::string(kHelperSignature) + "-" + std::to_string(getpid());
	struct Case {
		const char* what;
		std::string signature;
		std::vector<std::string> environment;
	} cases[] = {
		{ "runtime folder", kHelperSignature, {} },
		{ "no runtime folder", ownSignature, { "XDG_RUNTIME_DIR" } },
	};
	// The empty list gets the fixture's folder from Start, while the bare variable name removes
	// XDG_RUNTIME_DIR from the child's environment.
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		ChildProcess* first = Start(test.signature.c_str(), test.environment);
		ExpectReady(first);

		ChildProcess* second = Start(test.signature.c_str(), test.environment);
		EXPECT_EQ(second->Wait(kLine), 0);
		// The second process prints nothing, not even "ready", since it hands over to the first
		// before its own loop starts.
		EXPECT_EQ(second->ReadRest(kLine), std::vector<std::string>());

		EXPECT_EQ(first->ReadRest(kLine), std::vector<std::string>({ "activated",
			"destroyed" }));
		EXPECT_EQ(first->Wait(kLine), 0);
	}
}


TEST_F(ApplicationProcessTest, StaleSocketsAndForeignRequestsAreIgnored)
{
	// What a crashed instance leaves behind: a socket file that nobody listens on.
	std::string path = fRuntime + "/application_x-vnd.glyphra-test.helper.launch";
	{
		int fd = socket(AF_UNIX, SOCK_STREAM, 0);
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
		// Binding creates the socket file and closing the descriptor does not remove it; as listen
		// was never called, a connection to it is refused.
		ASSERT_EQ(bind(fd, (sockaddr*)&address, sizeof(address)), 0);
		close(fd);
		ASSERT_TRUE(std::filesystem::exists(path));
	}

	ChildProcess* child = Start();
	ExpectReady(child);

	// Anything but the exact request line is dropped without an answer or an activation.
	for (const char* request : { "hello\n", "activate 2\n", "activate 1", "activate 1 and more\n" })
		EXPECT_EQ(Converse(path, request), "") << request;
	// The exact request is answered, which also shows that the path used for the refused ones
	// reaches the helper.
	EXPECT_EQ(Converse(path, BPrivate::LaunchGuard::kRequest), BPrivate::LaunchGuard::kAnswer);

	// A single "activated" line proves that none of the four malformed requests counted as one.
	EXPECT_EQ(child->ReadRest(kLine), std::vector<std::string>({ "activated", "destroyed" }));
	EXPECT_EQ(child->Wait(kLine), 0);
	EXPECT_FALSE(std::filesystem::exists(path));
}
