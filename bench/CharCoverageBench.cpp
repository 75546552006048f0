// What a detail window learns of a font's coverage: the glyph count of the whole plane (asked
// once per font, when the info panel takes the font) and of a block. Prints figures; asserts
// nothing.

#include <benchmark/benchmark.h>

#include <CharList.h>
#include <Font.h>

namespace {

// A new font's whole plane: every page asked about once, then counted.
void
BM_CountPlaneOfNewFont(benchmark::State& state)
{
	BFont font(be_plain_font);
	int32 glyphs = 0;
	for (auto _ : state) {
		CharList list(font);
		glyphs = list.CountGlyphs(0, 0xFFFF);
		benchmark::DoNotOptimize(glyphs);
	}
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	state.SetLabel(std::string(family) + " " + style + ": " + std::to_string(glyphs) + " glyphs");
}
BENCHMARK(BM_CountPlaneOfNewFont)->Unit(benchmark::kMillisecond);

// A selection move within CJK Unified Ideographs (81 pages) once the pages are known.
void
BM_CountLargeBlockKnown(benchmark::State& state)
{
	CharList list(*be_plain_font);
	list.CountGlyphs(0, 0xFFFF);
	for (auto _ : state)
		benchmark::DoNotOptimize(list.CountGlyphs(0x4E00, 0x9FFF));
}
BENCHMARK(BM_CountLargeBlockKnown)->Unit(benchmark::kMicrosecond);

}	// namespace

BENCHMARK_MAIN();
