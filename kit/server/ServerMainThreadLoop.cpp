// The display server's part in BApplication::Run: the main thread runs the server's loop while
// the application's message loop runs in its own thread.

#include <DisplayServer.h>
#include <MainThreadLoop.h>

#include <mutex>

namespace BPrivate {

namespace {

class ServerMainThreadLoop : public MainThreadLoop {
public:
	void Run() override
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			if (fQuitEarly) {
				fQuitEarly = false;
				return;
			}
		}
		// The first window usually made the server already; otherwise it starts here, on the
		// main thread, which is where SDL wants it.
		DisplayServer::Default()->Run();
	}

	void Quit() override
	{
		DisplayServer* server = DisplayServer::DefaultIfExists();
		if (server != nullptr) {
			server->Quit();
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fQuitEarly = true;
	}

	void ActivateApplication() override
	{
		if (DisplayServer* server = DisplayServer::DefaultIfExists())
			server->BringAllToFront();
	}

	void Connect() override { DisplayServer::Default(); }

	void WaitUntilMade() override { DisplayServer::WaitForDefault(); }

	void RunPending() override
	{
		if (DisplayServer* server = DisplayServer::DefaultIfExists())
			server->RunPending();
	}

private:
	std::mutex fLock;
	bool fQuitEarly { false };
};

ServerMainThreadLoop sLoop;

}


void
InstallServerMainThreadLoop()
{
	SetMainThreadLoop(&sLoop);
}

}
