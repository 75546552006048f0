// The compiled Unicode table: name look-ups and finding characters by name, keystroke by
// keystroke. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <CharacterSearch.h>
#include <UnicodeTable.h>

namespace {

// Every code point's name once: what showing the names of all pages costs.
void
BM_NameOfEveryCodePoint(benchmark::State& state)
{
	BString name;
	for (auto _ : state) {
		for (uint32 code = 0; code <= 0xFFFF; code++)
			benchmark::DoNotOptimize(UnicodeTable::GetName(uint16(code), &name));
	}
	state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_NameOfEveryCodePoint)->Unit(benchmark::kMillisecond);

// One search per keystroke of a query typed into the field, over the whole plane's names.
void
BM_SearchPerKeystroke(benchmark::State& state, const char* query)
{
	CharacterSearch::Find("warm up");	// the name text is made on the first search
	std::string typed(query);
	for (auto _ : state) {
		for (size_t length = 1; length <= typed.size(); length++)
			benchmark::DoNotOptimize(CharacterSearch::Find(typed.substr(0, length).c_str()));
	}
	state.SetItemsProcessed(state.iterations() * typed.size());
}
BENCHMARK_CAPTURE(BM_SearchPerKeystroke, euro_sign, "euro sign")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchPerKeystroke, latin_small_letter, "latin small letter")
	->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchPerKeystroke, ideograph, "ideograph")->Unit(benchmark::kMicrosecond);

}

int
main(int argc, char** argv)
{
	// The first search makes the name text: a one-time cost, measured on its own.
	auto start = std::chrono::steady_clock::now();
	size_t found = CharacterSearch::Find("e").size();
	double first = std::chrono::duration<double, std::milli>(
		std::chrono::steady_clock::now() - start).count();
	std::printf("first search (makes the name text): %.2f ms, %zu matches for \"e\"\n", first,
		found);

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
