// The list window's filter by character (Ctrl+Shift+F in a detail window): the catalogue's
// fonts that have a glyph for a code point, by fontconfig's character sets. Over the machine's
// fonts, then (in a child process, since the font set is chosen once per process) over 10,000
// made fonts, half of them with the euro sign. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "CharacterFilter.h"
#include "FontList.h"
#include "ShownFonts.h"

#include "MadeFonts.h"

namespace {

const int kMadeFonts = 10000;

FontList* sCatalogue = nullptr;

// Filtering the whole catalogue for one character, as the list window does on the request.
void
BM_FilterByCharacter(benchmark::State& state)
{
	uint16 code = uint16(state.range(0));
	ShownFonts shown;
	shown.Update(sCatalogue);
	for (auto _ : state) {
		shown.SetFilter(std::make_unique<CharacterFilter>(code));
		benchmark::DoNotOptimize(shown.CountShown());
	}
	char label[64];
	snprintf(label, sizeof(label), "U+%04X: %d of %d fonts", unsigned(code),
		int(shown.CountShown()), int(shown.CountAll()));
	state.SetLabel(label);
}
BENCHMARK(BM_FilterByCharacter)->Arg(0x0041)->Arg(0x20AC)->Arg(0x4E00)
	->Unit(benchmark::kMillisecond);

std::string
made_folder()
{
	return std::filesystem::temp_directory_path().string() + "/glyphra-bench-chars-"
		+ std::to_string(getpid());
}

// kMadeFonts small fonts (2,000 families of five styles); the even ones have the euro sign.
// The path of their fontconfig configuration.
std::string
make_fonts()
{
	return WriteMadeFonts(made_folder(), kMadeFonts, [](int i, FontMaker::Spec& font) {
		if (i % 2 == 0)
			font.characters = { { 0x20, 0x7E }, { 0x20AC, 0x20AC } };
	});
}

int
run(int argc, char** argv, const char* set)
{
	auto start = std::chrono::steady_clock::now();
	sCatalogue = new FontList();
	double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
		.count();
	printf("%s: %d fonts in the catalogue (loaded in %.0f ms)\n", set,
		int(sCatalogue->CountFonts()), seconds * 1000);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

}	// namespace

int
main(int argc, char** argv)
{
	if (argc > 1 && strcmp(argv[argc - 1], "--made") == 0)
		return run(argc - 1, argv, "10,000 made fonts");

	pid_t child = fork();
	if (child == 0) {
		// The machine's fonts (or the FONTCONFIG_FILE given).
		return run(argc, argv, "the machine's fonts");
	}
	int status = 0;
	waitpid(child, &status, 0);

	std::string config = make_fonts();
	setenv("FONTCONFIG_FILE", config.c_str(), 1);
	std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	std::string command = "'" + self + "' --made";
	int result = system(command.c_str());
	std::filesystem::remove_all(made_folder());
	return result == 0 ? 0 : 1;
}
