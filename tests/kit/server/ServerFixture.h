#ifndef SERVER_FIXTURE_H
#define SERVER_FIXTURE_H

// A display server of its own on the headless backend for each test, and windows whose client
// keeps every message the server posts.

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <ServerWindowClient.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace servertest {

using namespace BPrivate;

class RecordingClient : public ServerWindowClient {
public:
	void ServerPost(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.emplace_back(message);
	}

	// Copies of the messages received so far with the given code (0: all), oldest first.
	std::vector<BMessage> Messages(uint32 what = 0) const
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<BMessage> result;
		for (const auto& message : fMessages) {
			if (what == 0 || message->what == what)
				result.push_back(*message);
		}
		return result;
	}

	void Clear()
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.clear();
	}

private:
	mutable std::mutex fLock;
	std::vector<std::unique_ptr<BMessage>> fMessages;
};


class ServerTest : public testing::Test {
protected:
	void SetUp() override
	{
		server = std::make_unique<DisplayServer>(std::make_unique<HeadlessBackend>());
		ASSERT_EQ(server->InitCheck(), B_OK);
		headless = HeadlessBackend::Of(server.get());
		ASSERT_NE(headless, nullptr);
	}

	void TearDown() override
	{
		server.reset();
	}

	struct Window {
		server_window_id id;
		RecordingClient* client;
	};

	// A window with the given frame, shown unless asked otherwise.
	Window Open(BRect frame, window_feel feel = B_NORMAL_WINDOW_FEEL, uint32 flags = 0,
		window_look look = B_TITLED_WINDOW_LOOK, bool show = true)
	{
		clients.push_back(std::make_unique<RecordingClient>());
		ServerWindowSpec spec;
		spec.client = clients.back().get();
		spec.frame = frame;
		spec.feel = feel;
		spec.flags = flags;
		spec.look = look;
		server_window_id id = server->CreateWindow(spec);
		if (show)
			server->ShowWindow(id);
		server->Sync();
		clients.back()->Clear();
		return Window { id, clients.back().get() };
	}

	// Fills a window with one colour and presents all of it.
	void Fill(server_window_id id, uint32 color)
	{
		BRect frame = server->WindowFrame(id);
		int32 width = int32(frame.Width()) + 1;
		int32 height = int32(frame.Height()) + 1;
		std::vector<uint32> pixels(size_t(width) * height, color);
		BRect all(0, 0, width - 1, height - 1);
		ASSERT_EQ(server->Present(id, pixels.data(), width * 4, width, height, &all, 1), B_OK);
	}

	void Sync() { server->Sync(); }

	std::vector<std::unique_ptr<RecordingClient>> clients;
	std::unique_ptr<DisplayServer> server;
	HeadlessBackend* headless { nullptr };
};

}

#endif
