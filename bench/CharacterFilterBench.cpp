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

// The tests' font maker, for a font set of thousands without installing thousands of fonts.
#include "../tests/support/FontMaker.cpp"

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
std::string
make_fonts()
{
	std::string folder = made_folder();
	std::filesystem::create_directories(folder + "/fonts");
	const char* styles[] = { "Regular", "Italic", "Bold", "Bold Italic", "Light" };
	for (int i = 0; i < kMadeFonts; i++) {
		FontMaker::Spec spec;
		char family[32];
		snprintf(family, sizeof(family), "Made %04d", i / 5);
		spec.family = family;
		spec.style = styles[i % 5];
		if (i % 2 == 0)
			spec.characters = { { 0x20, 0x7E }, { 0x20AC, 0x20AC } };
		std::vector<uint8> bytes = FontMaker::Make(spec);
		std::ofstream(folder + "/fonts/" + std::to_string(i) + ".ttf", std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	}
	std::ofstream(folder + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>"
		<< folder << "/fonts</dir><cachedir>" << folder << "/cache</cachedir></fontconfig>\n";
	return folder;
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

	std::string folder = make_fonts();
	setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);
	std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	std::string command = "'" + self + "' --made";
	int result = system(command.c_str());
	std::filesystem::remove_all(folder);
	return result == 0 ? 0 : 1;
}
