// BTextView layout costs: laying out a long word-wrapped text, and what one typed character
// costs in a text of that size (the view lays all of it out again after each edit).

#include <TextView.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string
Prose(int32 bytes)
{
	const char* words[] = { "glyph ", "font ", "Καλημέρα ", "kerning ", "漢字 ", "baseline ",
		"ascent\n" };
	std::string text;
	for (int32 i = 0; int32(text.size()) < bytes; i++)
		text += words[i % 7];
	return text;
}


void
SetWrappedText(benchmark::State& state)
{
	std::string text = Prose(int32(state.range(0)));
	BTextView view(BRect(0, 0, 399, 299), "text", BRect(2, 2, 397, 297), B_FOLLOW_NONE,
		B_WILL_DRAW);
	for (auto _ : state) {
		view.SetText(text.c_str());
		benchmark::DoNotOptimize(view.CountLines());
	}
	state.SetBytesProcessed(int64(state.iterations()) * int64(text.size()));
	state.counters["lines"] = view.CountLines();
}
BENCHMARK(SetWrappedText)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 17)
	->Unit(benchmark::kMicrosecond);


void
InsertOneCharacter(benchmark::State& state)
{
	std::string text = Prose(int32(state.range(0)));
	BTextView view(BRect(0, 0, 399, 299), "text", BRect(2, 2, 397, 297), B_FOLLOW_NONE,
		B_WILL_DRAW);
	view.SetText(text.c_str());
	int32 middle = view.TextLength() / 2;
	for (auto _ : state) {
		view.Insert(middle, "x", 1);
		view.Delete(middle, middle + 1);
	}
	state.SetItemsProcessed(int64(state.iterations()) * 2);
}
BENCHMARK(InsertOneCharacter)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 17)
	->Unit(benchmark::kMicrosecond);

}

int
main(int argc, char** argv)
{
	// The tests' font set (unless FONTCONFIG_FILE names another), so that the figures do not
	// depend on the machine's fonts.
	std::string source = __FILE__;
	std::string config = source.substr(0, source.rfind('/')) + "/../tests/fonts.conf";
	setenv("FONTCONFIG_FILE", config.c_str(), 0);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	return 0;
}
