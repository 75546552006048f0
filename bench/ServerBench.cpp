// The display server: presenting a full 601 x 436 window and a small part of it, through the
// headless backend and (when DISPLAY is set) through SDL to the X server, and composing the
// headless screen. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <SDLBackend.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace BPrivate;

namespace {

constexpr int32 kWidth = 601;
constexpr int32 kHeight = 436;


server_window_id
OpenWindow(DisplayServer* server)
{
	ServerWindowSpec spec;
	spec.frame = BRect(50, 50, 50 + kWidth - 1, 50 + kHeight - 1);
	server_window_id id = server->CreateWindow(spec);
	server->ShowWindow(id);
	return id;
}


// Presents the whole buffer or a 20 x 20 square of it, then waits for the backend to have it.
void
PresentLoop(benchmark::State& state, DisplayServer* server, server_window_id id)
{
	std::vector<uint32> pixels(size_t(kWidth) * kHeight, 0xff336699);
	BRect rect = state.range(0) != 0 ? BRect(0, 0, kWidth - 1, kHeight - 1)
		: BRect(100, 100, 119, 119);
	uint32 shade = 0;
	for (auto _ : state) {
		pixels[size_t(rect.top) * kWidth + size_t(rect.left)] = 0xff000000 | shade++;
		server->Present(id, pixels.data(), kWidth * 4, kWidth, kHeight, &rect, 1);
		server->Sync();
	}
	state.SetLabel(state.range(0) != 0 ? "full window" : "20 x 20");
}


void
BM_HeadlessPresent(benchmark::State& state)
{
	DisplayServer server(std::make_unique<HeadlessBackend>());
	server_window_id id = OpenWindow(&server);
	PresentLoop(state, &server, id);
}
BENCHMARK(BM_HeadlessPresent)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);


// SDL wants its loop on the thread that started it: that thread owns the server here.
void
BM_SDLPresent(benchmark::State& state)
{
	if (getenv("DISPLAY") == nullptr) {
		state.SkipWithError("DISPLAY is not set");
		return;
	}
	std::mutex lock;
	std::condition_variable ready;
	DisplayServer* server = nullptr;
	bool failed = false;
	std::thread loop([&] {
		DisplayServer sdl(CreateSDLBackend());
		{
			std::lock_guard<std::mutex> guard(lock);
			if (sdl.InitCheck() == B_OK)
				server = &sdl;
			else
				failed = true;
		}
		ready.notify_one();
		if (!failed)
			sdl.Run();
	});
	{
		std::unique_lock<std::mutex> guard(lock);
		ready.wait(guard, [&] { return server != nullptr || failed; });
	}
	if (failed) {
		loop.join();
		state.SkipWithError("SDL did not start");
		return;
	}
	server_window_id id = OpenWindow(server);
	server->Sync();
	PresentLoop(state, server, id);
	server->DeleteWindow(id);
	server->Sync();
	server->Quit();
	loop.join();
}
BENCHMARK(BM_SDLPresent)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);


void
BM_HeadlessScreenshot(benchmark::State& state)
{
	DisplayServer server(std::make_unique<HeadlessBackend>());
	for (int i = 0; i < 3; i++) {
		ServerWindowSpec spec;
		spec.frame = BRect(100 * i, 80 * i, 100 * i + 599, 80 * i + 435);
		server.ShowWindow(server.CreateWindow(spec));
	}
	for (auto _ : state)
		benchmark::DoNotOptimize(server.Screenshot());
}
BENCHMARK(BM_HeadlessScreenshot)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
