// What a detail window learns of a font's coverage: the glyph count of the whole plane (asked
// once per font, when the info panel takes the font) and of a block, with the info panel's
// bit set (GlyphCoverage) beside the grid's character list. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <CharList.h>
#include <Font.h>
#include <GlyphCoverage.h>

namespace {

// A new font's whole plane: every page asked about once, then counted.
template<typename Coverage>
void
BM_CountPlaneOfNewFont(benchmark::State& state)
{
	BFont font(be_plain_font);
	int32 glyphs = 0;
	for (auto _ : state) {
		Coverage list(font);
		glyphs = list.CountGlyphs(0, 0xFFFF);
		benchmark::DoNotOptimize(glyphs);
	}
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	state.SetLabel(std::string(family) + " " + style + ": " + std::to_string(glyphs) + " glyphs");
}
BENCHMARK(BM_CountPlaneOfNewFont<GlyphCoverage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountPlaneOfNewFont<CharList>)->Unit(benchmark::kMillisecond);

// A selection move within CJK Unified Ideographs (81 pages) once the pages are known.
template<typename Coverage>
void
BM_CountLargeBlockKnown(benchmark::State& state)
{
	Coverage list(*be_plain_font);
	list.CountGlyphs(0, 0xFFFF);
	for (auto _ : state)
		benchmark::DoNotOptimize(list.CountGlyphs(0x4E00, 0x9FFF));
}
BENCHMARK(BM_CountLargeBlockKnown<GlyphCoverage>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLargeBlockKnown<CharList>)->Unit(benchmark::kMicrosecond);

}	// namespace

BENCHMARK_MAIN();
