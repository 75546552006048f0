// A server made with ConnectLater takes windows from other threads while its backend still
// connects (the program's list window is made and drawn so while SDL starts): that work only
// queues, the backend hears of nothing before Init(), and once Connect() has run the loop's
// first pass hands it everything in order.

#include "ServerFixture.h"

#include <HeadlessBackend.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace servertest;

namespace {

// The headless backend as a backend that needs the main thread and connects slowly: Init()
// waits until the test lets it go. Every call is written down, with whether Init() was over.
class SlowBackend : public HeadlessBackend {
public:
	explicit SlowBackend(std::shared_future<void> release)
		:
		HeadlessBackend(BRect(0, 0, 799, 599), 2.0f),
		fRelease(release)
	{
	}

	status_t Prepare(DisplayServer* server) override
	{
		_Note("Prepare");
		return B_OK;
	}

	status_t Init(DisplayServer* server) override
	{
		fRelease.wait();
		_Note("Init");
		status_t status = HeadlessBackend::Init(server);
		std::lock_guard<std::mutex> lock(fLock);
		fConnected = true;
		return status;
	}

	bool NeedsMainThread() const override { return true; }

	void Wake() override
	{
		_Note("Wake");
		HeadlessBackend::Wake();
	}

	status_t CreateWindow(const BackendWindow& window) override
	{
		_Note("CreateWindow");
		return HeadlessBackend::CreateWindow(window);
	}

	void ShowWindow(server_window_id id) override { _Note("ShowWindow"); }

	void PresentWindow(server_window_id id, const BRect* rects, int32 count) override
	{
		_Note("PresentWindow");
		HeadlessBackend::PresentWindow(id, rects, count);
	}

	// The calls so far, each as "name" or, before Init() was over, "early name".
	std::vector<std::string> Calls() const
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fCalls;
	}

private:
	void _Note(const char* name)
	{
		std::lock_guard<std::mutex> lock(fLock);
		bool early = !fConnected && strcmp(name, "Prepare") != 0 && strcmp(name, "Init") != 0;
		fCalls.push_back(early ? std::string("early ") + name : std::string(name));
	}

	std::shared_future<void> fRelease;
	mutable std::mutex fLock;
	std::vector<std::string> fCalls;
	bool fConnected { false };
};

}


TEST(ServerConnectLaterTest, WindowsMadeWhileTheBackendConnectsReachItAfterwardsInOrder)
{
	std::promise<void> release;
	auto backend = std::make_unique<SlowBackend>(release.get_future().share());
	SlowBackend* slow = backend.get();
	DisplayServer server(std::move(backend), DisplayServer::ConnectLater());
	// The scale and the screen come from Prepare().
	EXPECT_EQ(server.Scale(), 2.0f);
	EXPECT_EQ(server.ScreenFrame(), BRect(0, 0, 399, 299));

	RecordingClient client;
	server_window_id id = B_NO_SERVER_WINDOW;
	std::thread early([&] {
		ServerWindowSpec spec;
		spec.client = &client;
		spec.frame = BRect(10, 20, 109, 69);
		spec.title = "early";
		id = server.CreateWindow(spec);
		server.ShowWindow(id);
		std::vector<uint32> pixels(200 * 100, 0xff3366cc);
		BRect all(0, 0, 99, 49);
		server.Present(id, pixels.data(), 200 * 4, 200, 100, &all, 1);
	});
	// None of it waits for the connection.
	early.join();
	EXPECT_EQ(slow->Calls(), std::vector<std::string> { "Prepare" });

	std::thread connecting([&] { EXPECT_EQ(server.Connect(), B_OK); });
	release.set_value();
	connecting.join();
	EXPECT_EQ(server.InitCheck(), B_OK);
	server.RunPending();

	std::vector<std::string> calls = slow->Calls();
	std::vector<std::string> expected { "Prepare", "Init", "CreateWindow", "ShowWindow",
		"PresentWindow" };
	// Wakes may come between the others once the backend is connected, never before.
	std::vector<std::string> withoutWakes;
	for (const std::string& call : calls) {
		EXPECT_EQ(call.rfind("early ", 0), std::string::npos) << call;
		if (call != "Wake")
			withoutWakes.push_back(call);
	}
	EXPECT_EQ(withoutWakes, expected);
	EXPECT_EQ(slow->CountWindows(), 1);
	EXPECT_EQ(server.Screenshot().At(2 * 10 + 1, 2 * 20 + 1) & 0xffffff, 0x3366ccu);
}
