// The painter on a window-sized buffer: the content area of the default list window
// (601 x 436), the 30 boxes of its grid (3 columns of 10 rows), and a sample string per box in
// 30 different fonts, with warm and with cold glyph and face caches.

#include <Bitmap.h>
#include <Font.h>
#include <FontFaceCache.h>
#include <GlyphCache.h>
#include <InterfaceDefs.h>
#include <Painter.h>

#include <benchmark/benchmark.h>

#include <vector>

using BPrivate::Painter;

namespace {

const int32 kWidth = 601;
const int32 kHeight = 436;

// The painter is given the address of pixels, so pixels is declared first: it is constructed
// before the painter and destroyed after it.
struct Window {
	BPrivate::PixelImage pixels;
	Painter painter;

	Window()
	{
		pixels.SetSize(kWidth, kHeight, 0xffffffff);
		painter.SetTarget(&pixels);
	}
};

BRect
Box(int32 index)
{
	// The edges of a BRect are themselves pixels, hence the minus 1: columns are 600 / 3 = 200
	// wide and rows 435 / 10 = 43.5 high. Neighbouring boxes share an edge.
	float colWidth = (kWidth - 1) / 3.0f;
	float rowHeight = (kHeight - 1) / 10.0f;
	// Boxes are numbered down each column: index 14 is column 1, row 4, which gives the rectangle
	// (200, 174, 400, 217.5).
	int32 col = index / 10, row = index % 10;
	return BRect(col * colWidth, row * rowHeight, (col + 1) * colWidth, (row + 1) * rowHeight);
}

// Up to 30 fonts, one style per family first, then more styles.
std::vector<BFont>
SampleFonts()
{
	std::vector<BFont> fonts;
	int32 families = count_font_families();
	// The pass number is also the style index, so pass 1 takes the second style of each family
	// that has one. The result can hold fewer than 30 fonts, or none, when the catalogue is small.
	for (int32 pass = 0; pass < 4 && (int32)fonts.size() < 30; pass++) {
		for (int32 i = 0; i < families && (int32)fonts.size() < 30; i++) {
			font_family family;
			font_style style;
			if (get_font_family(i, &family) != B_OK || count_font_styles(family) <= pass
				|| get_font_style(family, pass, &style) != B_OK)
				continue;
			BFont font;
			if (font.SetFamilyAndStyle(family, style) != B_OK)
				continue;
			font.SetSize(25);
			fonts.push_back(font);
		}
	}
	return fonts;
}

// Draws outlines only when fonts is null or empty. With fewer than 30 fonts they repeat: with 12,
// box 12 uses font 0 again.
void
DrawBoxes(Window& window, const std::vector<BFont>* fonts)
{
	Painter& painter = window.painter;
	for (int32 i = 0; i < 30; i++) {
		BRect box = Box(i);
		// Set again for each box, because the outline and text of the previous box left the high
		// colour black.
		painter.SetDrawingMode(B_OP_COPY);
		painter.SetHighColor(make_color(255, 255, 255));
		painter.SetLowColor(make_color(255, 255, 255));
		painter.FillRect(box);
		painter.SetHighColor(make_color(0, 0, 0));
		painter.StrokeRect(box);
		if (fonts != nullptr && !fonts->empty()) {
			const BFont& font = (*fonts)[i % fonts->size()];
			painter.DrawString(font, "The quick brown fox", -1,
				BPoint(box.left + 10, box.top + 30));
			painter.DrawString(*be_plain_font, "Family Style", -1,
				BPoint(box.left + 10, box.top + 40));
		}
	}
}

void
BM_FillWindow(benchmark::State& state)
{
	Window window;
	window.painter.SetDrawingMode((drawing_mode)state.range(0));
	// Only the alpha mode gets a half-transparent colour, so that it has real blending to do; the
	// other modes get an opaque one.
	window.painter.SetHighColor(make_color(216, 216, 216, state.range(0) == B_OP_ALPHA ? 128 : 255));
	for (auto _ : state) {
		window.painter.FillRect(BRect(0, 0, kWidth - 1, kHeight - 1));
		// Makes the compiler treat the pixels as read, so that it cannot drop the drawing.
		benchmark::ClobberMemory();
	}
	// The iteration count is 64 bits wide and comes first, so the whole product is computed in 64
	// bits. Items are pixels, 262036 for each pass.
	state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillWindow)->Arg(B_OP_COPY)->Arg(B_OP_ALPHA)->Arg(B_OP_INVERT)
	->ArgName("mode");

void
BM_FillWindowMixedPattern(benchmark::State& state)
{
	Window window;
	for (auto _ : state) {
		window.painter.FillRect(BRect(0, 0, kWidth - 1, kHeight - 1), B_MIXED_COLORS);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillWindowMixedPattern);

void
BM_BoxOutlines(benchmark::State& state)
{
	Window window;
	for (auto _ : state) {
		DrawBoxes(window, nullptr);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_BoxOutlines);

void
BM_BoxesWithText(benchmark::State& state)
{
	bool cold = state.range(0) != 0;
	std::vector<BFont> fonts = SampleFonts();
	state.counters["fonts"] = (double)fonts.size();
	Window window;
	// Fills the caches before the timing starts, so that the first pass of the warm run is warm
	// too.
	DrawBoxes(window, &fonts);
	for (auto _ : state) {
		if (cold) {
			// Emptying the caches is kept out of the figure; only the drawing that fills them
			// again is timed.
			state.PauseTiming();
			BPrivate::GlyphCache::Default().Clear();
			BPrivate::FontFaceCache::Default().Clear();
			state.ResumeTiming();
		}
		DrawBoxes(window, &fonts);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_BoxesWithText)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

void
BM_Lines(benchmark::State& state)
{
	Window window;
	window.painter.SetPenSize((float)state.range(0));
	for (auto _ : state) {
		for (int32 i = 0; i < 100; i++)
			window.painter.StrokeLine(BPoint(0, i * 4.3f), BPoint(kWidth - 1, kHeight - 1 - i * 4.3f));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(3)->ArgName("pen");

void
BM_Ellipses(benchmark::State& state)
{
	Window window;
	for (auto _ : state) {
		window.painter.FillEllipse(BRect(10, 10, 400, 300));
		window.painter.StrokeEllipse(BRect(10, 10, 400, 300));
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_Ellipses);

void
BM_DrawBitmap(benchmark::State& state)
{
	Window window;
	BBitmap icon(BRect(0, 0, 31, 31), B_RGBA32);
	uint32* bits = static_cast<uint32*>(icon.Bits());
	// The product grows to 0x040709FD at i = 1023 and so reaches the top byte, which runs from
	// 0x80 to 0x84. The icon is about half transparent throughout, which gives the alpha mode
	// something to blend.
	for (int32 i = 0; i < 32 * 32; i++)
		bits[i] = 0x80000000u | (uint32)i * 0x010203u;
	bool scaled = state.range(1) != 0;
	window.painter.SetDrawingMode((drawing_mode)state.range(0));
	for (auto _ : state) {
		if (scaled) {
			window.painter.DrawBitmap(icon.Image(), icon.Bounds(), BRect(0, 0, kWidth - 1, kHeight - 1),
				B_FILTER_BITMAP_BILINEAR);
		} else {
			// Ten rows of ten icons, at steps of 50.5 and 40: icon 37 goes to (353.5, 120). Every
			// other column starts at a fractional x.
			for (int32 i = 0; i < 100; i++)
				window.painter.DrawBitmap(icon.Image(), BPoint((i % 10) * 50.5f, (i / 10) * 40));
		}
		benchmark::ClobberMemory();
	}
}
BENCHMARK(BM_DrawBitmap)->Args({ B_OP_COPY, 0 })->Args({ B_OP_ALPHA, 0 })->Args({ B_OP_OVER, 0 })
	->Args({ B_OP_COPY, 1 })->Args({ B_OP_ALPHA, 1 })->ArgNames({ "mode", "scaledToWindow" });

}

BENCHMARK_MAIN();
