// How fast the character grid of a detail window draws its pages, for a Latin font (DejaVu
// Sans) and a large CJK font (Noto Sans CJK JP): the first page of a new grid, a page turn to a
// page never drawn nor rendered ahead (its glyphs probed and rendered anew), a page turn after
// the page showed long enough for the grid to render its neighbours ahead, a turn between
// pages drawn before, and holding Page Down through all 256 pages (the slowest frame), once
// as fast as frames can follow each other and once at a keyboard's repeat rate (30 a second). The grid has the size it
// has in a new detail window (411 x 364 pixels) and runs in a window on the headless backend;
// a frame is the grid's update in the window's pixels and the hand-over to the display server.
//
//	CharSetViewBench [benchmark options]

#include "CharList.h"
#include "CharSetView.h"
#include "Commands.h"

#include <Application.h>
#include <DisplayServer.h>
#include <FontFaceCache.h>
#include <GlyphCache.h>
#include <SingleLaunch.h>
#include <TestHarness.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Face {
	const char* family;
	const char* style;
};

const Face kFaces[] = {
	{ "DejaVu Sans", "Book" },
	{ "Noto Sans CJK JP", "Regular" },
};

// The grid's frame in a new 600 x 400 detail window: below the 37-pixel page bar, right of the
// 190-pixel info panel.
const BRect kGridFrame(190, 37, 600, 400);

BPrivate::TestHarness* sHarness = nullptr;
BPrivate::DisplayServer* sServer = nullptr;
BWindow* sWindow = nullptr;
CharSetView* sGrids[2] = {};


CharSetView*
MakeGrid(const Face& face)
{
	CharSetView* grid = new CharSetView(kGridFrame, face.family, face.style,
		new BMessage(M_CHAR_CHANGED));
	grid->SetBGColor(make_color(255, 255, 255));
	grid->SetTextColor(make_color(0, 0, 0));
	grid->SetSelectColor(make_color(152, 203, 255));
	grid->SetStrokeColor(make_color(0, 0, 0));
	grid->SetPadding(5);
	grid->SetDrawMode(true);
	return grid;
}


// Shows one grid (the other hidden), so that an update draws only it.
CharSetView*
Use(int which)
{
	sWindow->Lock();
	for (int i = 0; i < 2; i++) {
		if (i == which && sGrids[i]->IsHidden())
			sGrids[i]->Show();
		else if (i != which && !sGrids[i]->IsHidden())
			sGrids[i]->Hide();
	}
	sWindow->UpdateIfNeeded();
	sWindow->Unlock();
	return sGrids[which];
}


// Forgets every glyph rendered and every page probed or rendered ahead, so the next page is
// drawn anew; the face stays open, as it is in a window that shows the font.
void
ForgetPages(CharSetView* grid)
{
	BPrivate::GlyphCache::Default().Clear();
	grid->SetFamilyAndStyle(grid->Family(), grid->Style());
}


// One frame: the selection moves by delta and the grid draws.
void
Frame(CharSetView* grid, short delta)
{
	grid->MoveCharPos(delta);
	sWindow->UpdateIfNeeded();
	sServer->Sync();
}


void
BM_FirstPage(benchmark::State& state)
{
	const Face& face = kFaces[state.range(0)];
	bool coldFace = state.range(1) != 0;
	state.SetLabel(std::string(face.family) + (coldFace ? ", font file not open" : ""));
	Use(state.range(0))->Hide();
	for (auto _ : state) {
		state.PauseTiming();
		BPrivate::GlyphCache::Default().Clear();
		if (coldFace)
			BPrivate::FontFaceCache::Default().Clear();
		sWindow->Lock();
		state.ResumeTiming();

		CharSetView* grid = MakeGrid(face);
		sWindow->AddChild(grid);
		grid->SetCharPos(0x40);
		sWindow->UpdateIfNeeded();
		sServer->Sync();

		state.PauseTiming();
		grid->RemoveSelf();
		delete grid;
		sWindow->Unlock();
		state.ResumeTiming();
	}
	sWindow->Lock();
	sGrids[state.range(0)]->Show();
	sWindow->Unlock();
}
BENCHMARK(BM_FirstPage)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);


// A page turn (Page Down) onto `page`: never drawn nor rendered ahead, or after the page before
// it showed while the window had nothing else to do, so that the grid rendered its neighbours
// ahead.
void
BM_PageTurn(benchmark::State& state, bool renderedAhead)
{
	const Face& face = kFaces[state.range(0)];
	int page = int(state.range(1));
	char label[80];
	snprintf(label, sizeof(label), "%s, to U+%04X", face.family, page * 256);
	state.SetLabel(label);
	CharSetView* grid = Use(state.range(0));
	for (auto _ : state) {
		state.PauseTiming();
		sWindow->Lock();
		grid->SetValue((page - 1) * 256 + 0x41);
		ForgetPages(grid);
		if (renderedAhead) {
			grid->Invalidate();
			sWindow->Unlock();
			sHarness->WaitForIdle();
			sWindow->Lock();
		}
		state.ResumeTiming();

		Frame(grid, 256);

		state.PauseTiming();
		sWindow->Unlock();
		state.ResumeTiming();
	}
}
BENCHMARK_CAPTURE(BM_PageTurn, ToNewPage, false)
	->ArgsProduct({ { 0, 1 }, { 0x01, 0x04, 0x30, 0x4E, 0x4F, 0x7F, 0xAC } })
	->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageTurn, AfterRenderingAhead, true)
	->ArgsProduct({ { 0, 1 }, { 0x01, 0x4E, 0x7F, 0xAC } })
	->Unit(benchmark::kMillisecond);


// Page Down and Page Up between two pages drawn before.
void
BM_PageTurnToPageDrawnBefore(benchmark::State& state)
{
	const Face& face = kFaces[state.range(0)];
	state.SetLabel(std::string(face.family) + ", U+4E00 and U+4F00");
	CharSetView* grid = Use(state.range(0));
	sWindow->Lock();
	grid->SetCharPos(0x4E41);
	Frame(grid, 256);
	Frame(grid, -256);
	short delta = 256;
	for (auto _ : state) {
		Frame(grid, delta);
		delta = short(-delta);
	}
	sWindow->Unlock();
}
BENCHMARK(BM_PageTurnToPageDrawnBefore)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);


// A move within a page (Right): two boxes drawn.
void
BM_MoveWithinPage(benchmark::State& state)
{
	const Face& face = kFaces[state.range(0)];
	state.SetLabel(face.family);
	CharSetView* grid = Use(state.range(0));
	sWindow->Lock();
	grid->SetCharPos(0x4E40);
	sWindow->UpdateIfNeeded();
	short delta = 1;
	for (auto _ : state) {
		Frame(grid, delta);
		delta = short(-delta);
	}
	sWindow->Unlock();
}
BENCHMARK(BM_MoveWithinPage)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);


// Page Down held through all 256 pages from U+0040, every page new: the counters give the
// slowest frame and the mean. With an interval, the window runs its messages between frames
// for that long, as between a keyboard's repeats; without, frames follow each other at once.
void
BM_HoldPageDownThroughAllPages(benchmark::State& state)
{
	const Face& face = kFaces[state.range(0)];
	bigtime_t interval = state.range(1) * 1000;
	state.SetLabel(std::string(face.family) + (interval > 0 ? ", 33 ms apart" : ", at once"));
	CharSetView* grid = Use(state.range(0));
	double slowest = 0;
	double total = 0;
	int slowestPage = 0;
	int64 frames = 0;
	for (auto _ : state) {
		state.PauseTiming();
		sWindow->Lock();
		grid->SetValue(0xFF40);
		ForgetPages(grid);
		state.ResumeTiming();
		for (int page = 0; page < 256; page++) {
			auto start = std::chrono::steady_clock::now();
			Frame(grid, 256);
			double ms = std::chrono::duration<double, std::milli>(
				std::chrono::steady_clock::now() - start).count();
			total += ms;
			frames++;
			if (ms > slowest) {
				slowest = ms;
				slowestPage = page;
			}
			if (interval > 0) {
				sWindow->Unlock();
				snooze(interval);
				sWindow->Lock();
			}
		}
		state.PauseTiming();
		sWindow->Unlock();
		state.ResumeTiming();
	}
	state.counters["slowest_ms"] = slowest;
	state.counters["slowest_page"] = slowestPage;
	state.counters["mean_ms"] = total / double(frames);
}
BENCHMARK(BM_HoldPageDownThroughAllPages)->ArgsProduct({ { 0, 1 }, { 0, 33 } })->Iterations(2)
	->Unit(benchmark::kMillisecond)->UseRealTime();


// The memory a grid holds beyond the view: its character list (records and list storage).
void
PrintGridMemory()
{
	size_t records = sizeof(cnode) * CharList::kCount;
	size_t items = sizeof(void*) * CharList::kCount;
	printf("character list per grid: %zu KiB of records + %zu KiB of list storage\n",
		records / 1024, items / 1024);
}

}	// namespace


int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	// An empty FONTCONFIG_FILE (as make bench passes it) means the machine's configuration.
	if (const char* file = getenv("FONTCONFIG_FILE"); file != nullptr && file[0] == '\0')
		unsetenv("FONTCONFIG_FILE");
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BPrivate::TestHarness harness;
	if (harness.InitCheck() != B_OK) {
		fprintf(stderr, "CharSetViewBench: no headless display server\n");
		return 1;
	}
	harness.Start(new BApplication("application/x-vnd.glyphra-charset-bench"));
	sServer = harness.Server();
	sHarness = &harness;

	for (const Face& face : kFaces) {
		BFont font;
		if (font.SetFamilyAndStyle(face.family, face.style) != B_OK) {
			fprintf(stderr, "CharSetViewBench: %s %s is not installed (fonts-noto-cjk has the "
				"CJK font)\n", face.family, face.style);
			harness.Stop();
			return 1;
		}
		printf("font: %s %s, %s\n", face.family, face.style, font.FilePath());
	}
	PrintGridMemory();

	sWindow = new BWindow(BRect(50, 50, 649, 449), "bench", B_TITLED_WINDOW, 0);
	for (int i = 0; i < 2; i++) {
		sGrids[i] = MakeGrid(kFaces[i]);
		sWindow->AddChild(sGrids[i]);
	}
	sWindow->Show();
	harness.WaitForIdle();
	sWindow->Lock();
	BRect bounds = sGrids[0]->Bounds();
	sWindow->Unlock();
	printf("grid: %.0f x %.0f pixels, padding 5\n", bounds.Width() + 1, bounds.Height() + 1);

	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	harness.Stop();
	return 0;
}
