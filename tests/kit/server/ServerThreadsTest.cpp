// Many windows made, changed and closed from several threads while input flows: run under
// AddressSanitizer and ThreadSanitizer, this shows no crash, leak or race.

#include "ServerFixture.h"

#include <Keys.h>

#include <atomic>
#include <thread>

using namespace servertest;

TEST_F(ServerTest, WindowsComeAndGoFromManyThreadsWhileInputFlows)
{
	std::atomic<bool> stop { false };
	std::thread input([&] {
		for (int i = 0; !stop; i++) {
			headless->MovePointer(BPoint(50 + (i * 37) % 900, 50 + (i * 53) % 650));
			if (i % 3 == 0)
				headless->Click(BPoint(50 + (i * 41) % 900, 50 + (i * 29) % 650));
			if (i % 5 == 0)
				headless->TypeKey(B_A_KEY + i % 9);
			if (i % 7 == 0)
				headless->TurnWheel(0, 1);
			std::this_thread::yield();
		}
	});

	const int kThreads = 8;
	const int kRounds = 40;
	std::vector<std::thread> workers;
	for (int t = 0; t < kThreads; t++) {
		workers.emplace_back([&, t] {
			std::vector<uint32> pixels(64 * 48, 0xff102030 + t);
			for (int round = 0; round < kRounds; round++) {
				// Each window has its own client, deleted right after the window: a message
				// posted to it later would touch freed memory.
				auto client = std::make_unique<RecordingClient>();
				ServerWindowSpec spec;
				spec.client = client.get();
				spec.frame = BRect(0, 0, 63, 47);
				spec.frame.OffsetBy((t * 120 + round * 7) % 900, (round * 13) % 700);
				spec.feel = round % 4 == 0 ? B_FLOATING_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL;
				server_window_id id = server->CreateWindow(spec);
				server->ShowWindow(id);
				BRect all(0, 0, 63, 47);
				server->Present(id, pixels.data(), 64 * 4, 64, 48, &all, 1);
				server->MoveWindow(id, BPoint(round * 3, t * 50));
				server->ResizeWindow(id, 40 + round, 30);
				server->SetPulseRate(id, round % 2 ? 1000 : 0);
				server->SetTitle(id, "window");
				server->ActivateWindow(id);
				if (round % 5 == 0) {
					DragImage image;
					server->StartDrag(id, BMessage('DRAG'), image);
				}
				server->Screenshot();
				server->HideWindow(id);
				server->DeleteWindow(id);
			}
		});
	}
	for (std::thread& worker : workers)
		worker.join();
	stop = true;
	input.join();
	Sync();
	EXPECT_TRUE(server->StackingOrder().empty());
	EXPECT_EQ(headless->CountWindows(), 0);
	EXPECT_EQ(server->ActiveWindow(), B_NO_SERVER_WINDOW);
}
