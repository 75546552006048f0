// How long a window of the size of the font list (601 x 436) takes to draw 30 boxes, each with
// a sample text in a different font and a label in the plain font, with the font caches empty
// (every face opened and every glyph rendered anew) and warm; and how long presenting the whole
// window takes. Runs on the headless backend through the test harness, or with --sdl on the
// display (DISPLAY must be set; Xvfb will do). --scale=S runs the headless display at scale S
// (a HiDPI screen: S x S device pixels for each of the window's pixels); on the display the
// scale comes from the environment (GLYPHRA_SCALE).

#include <Application.h>
#include <DeviceScale.h>
#include <DisplayServer.h>
#include <FontFaceCache.h>
#include <GlyphCache.h>
#include <MultiBoxView.h>
#include <SingleLaunch.h>
#include <TestHarness.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

namespace {

struct Face {
	std::string family;
	std::string style;
};

// Thirty fonts of the catalogue, one style of each family first, then further styles.
std::vector<Face>
ThirtyFaces()
{
	std::vector<Face> faces;
	int32 families = count_font_families();
	for (int32 pass = 0; pass < 8 && faces.size() < 30; pass++) {
		for (int32 i = 0; i < families && faces.size() < 30; i++) {
			font_family family;
			if (get_font_family(i, &family) != B_OK)
				continue;
			font_style style;
			if (get_font_style(family, pass, &style) == B_OK)
				faces.push_back({ family, style });
		}
	}
	return faces;
}


class SampleGrid : public MultiBoxView {
public:
	SampleGrid(BRect frame, std::vector<Face> faces)
		: MultiBoxView(frame, 3, 43), fFaces(std::move(faces)) {}

	void DrawContentBox(long index) override
	{
		BRect box;
		GetRectAt(index, &box);
		SetDrawingMode(B_OP_COPY);
		SetHighColor(255, 255, 255);
		SetLowColor(255, 255, 255);
		FillRect(box);
		SetHighColor(0, 0, 0);
		StrokeRect(box);
		if (fFaces.empty())
			return;
		const Face& face = fFaces[size_t(index) % fFaces.size()];
		BFont sample;
		sample.SetFamilyAndStyle(face.family.c_str(), face.style.c_str());
		sample.SetSize(18);
		SetFont(&sample);
		DrawString("The quick brown fox", BPoint(box.left + 10, box.top + 22));
		SetFont(be_plain_font);
		std::string label = face.family + " " + face.style;
		DrawString(label.c_str(), BPoint(box.left + 10, box.top + 38));
	}

private:
	std::vector<Face> fFaces;
};


BPrivate::DisplayServer* sServer = nullptr;
BWindow* sWindow = nullptr;
SampleGrid* sGrid = nullptr;


void
DrawAll()
{
	sWindow->Lock();
	sGrid->Invalidate();
	sWindow->UpdateIfNeeded();
	sWindow->Unlock();
}


void
BM_DrawWindowColdCaches(benchmark::State& state)
{
	for (auto _ : state) {
		state.PauseTiming();
		BPrivate::GlyphCache::Default().Clear();
		BPrivate::FontFaceCache::Default().Clear();
		state.ResumeTiming();
		DrawAll();
	}
}
BENCHMARK(BM_DrawWindowColdCaches)->Unit(benchmark::kMillisecond);


void
BM_DrawWindowWarmCaches(benchmark::State& state)
{
	DrawAll();
	for (auto _ : state)
		DrawAll();
}
BENCHMARK(BM_DrawWindowWarmCaches)->Unit(benchmark::kMillisecond);


void
BM_PresentFullWindow(benchmark::State& state)
{
	BPrivate::DisplayServer* server = sServer;
	// The window's buffer holds device pixels.
	int32 width = BPrivate::device_coord(601, server->Scale());
	int32 height = BPrivate::device_coord(436, server->Scale());
	std::vector<uint32> pixels(size_t(width) * height, 0xff336699);
	BRect all(0, 0, width - 1, height - 1);
	for (auto _ : state) {
		server->Present(sWindow->_ServerID(), pixels.data(), width * 4, width, height, &all, 1);
		// Until the backend has shown it.
		server->Sync();
	}
}
BENCHMARK(BM_PresentFullWindow)->Unit(benchmark::kMicrosecond);



void
OpenWindow()
{
	std::vector<Face> faces = ThirtyFaces();
	printf("fonts in the grid: %zu different\n", faces.size());
	sWindow = new BWindow(BRect(50, 50, 650, 485), "bench", B_TITLED_WINDOW, 0);
	sGrid = new SampleGrid(sWindow->Bounds(), faces);
	sWindow->AddChild(sGrid);
	sWindow->Show();
}


// On a real display (--sdl): the main thread runs the display server's loop, so the
// benchmarks run in a thread of their own; presenting then includes SDL's copy to the screen.
int
RunOnDisplay()
{
	if (BPrivate::DisplayServer::UseBackend("sdl") != B_OK)
		return 1;
	BApplication* application = new BApplication("application/x-vnd.glyphra-window-bench");
	sServer = BPrivate::DisplayServer::Default();
	OpenWindow();
	std::thread benchmarks([] {
		// The window draws once when its thread first runs out of messages.
		while (sWindow->Lock() && (sWindow->NeedsUpdate() || !sWindow->IsActive())) {
			sWindow->Unlock();
			snooze(10000);
		}
		sWindow->Unlock();
		benchmark::RunSpecifiedBenchmarks();
		sWindow->Lock();
		sWindow->Quit();
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	application->Run();
	benchmarks.join();
	delete application;
	return 0;
}

}


int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	if (argc > 1 && strcmp(argv[1], "--sdl") == 0) {
		int status = RunOnDisplay();
		benchmark::Shutdown();
		return status;
	}

	float scale = 1;
	for (int i = 1; i < argc; i++) {
		if (strncmp(argv[i], "--scale=", 8) == 0)
			scale = strtof(argv[i] + 8, nullptr);
	}
	printf("scale: %g\n", scale);
	BPrivate::TestHarness harness(scale);
	if (harness.InitCheck() != B_OK) {
		fprintf(stderr, "WindowDrawBench: no headless display server\n");
		return 1;
	}
	harness.Start(new BApplication("application/x-vnd.glyphra-window-bench"));
	sServer = harness.Server();
	OpenWindow();
	harness.WaitForIdle();
	printf("boxes: %.0f x %.0f\n", sGrid->GetNumCols(), sGrid->GetNumRows());

	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	harness.Stop();
	return 0;
}
