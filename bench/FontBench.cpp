// Font services: catalogue builds, glyph tests and measuring. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <Font.h>
#include <FontRenderer.h>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include "GlyphCache.h"

#include "MadeFonts.h"

namespace {

std::string
test_config_path()
{
	if (const char* data = getenv("GLYPHRA_TEST_DATA"))
		return std::string(data) + "/fonts.conf";
	std::string source = __FILE__;
	return source.substr(0, source.rfind('/')) + "/../tests/fonts.conf";
}

const int kMadeFonts = 3000;

std::string
made_folder()
{
	return std::filesystem::temp_directory_path().string() + "/glyphra-bench-fonts-"
		+ std::to_string(getpid());
}

void
remove_made_fonts()
{
	std::error_code ignored;
	std::filesystem::remove_all(made_folder(), ignored);
}

// kMadeFonts small fonts (600 families of five styles) in a folder of their own, with a
// configuration that lists only them. The first load scans every file into fontconfig's cache;
// its time is printed once.
FcConfig*
made_config()
{
	static bool made = false;
	std::string folder = made_folder();
	if (!made) {
		WriteMadeFonts(folder, kMadeFonts);
		atexit(remove_made_fonts);
	}
	FcConfig* config = FcConfigCreate();
	FcConfigParseAndLoad(config,
		reinterpret_cast<const FcChar8*>((folder + "/fonts.conf").c_str()), FcTrue);
	auto start = std::chrono::steady_clock::now();
	FcConfigBuildFonts(config);
	if (!made) {
		double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count();
		printf("fontconfig's first scan of %d made fonts: %.0f ms\n", kMadeFonts,
			seconds * 1000);
		made = true;
	}
	return config;
}

const char*
set_name(int64_t set)
{
	switch (set) {
		case 0: return "machine";
		case 1: return "test set";
		default: return "3000 made fonts";
	}
}

// The machine's configuration (FONTCONFIG_FILE, else the system's), the tests' font set or the
// made fonts.
FcConfig*
load_config(int64_t set)
{
	if (set == 0)
		return FcInitLoadConfigAndFonts();
	if (set == 2)
		return made_config();
	FcConfig* config = FcConfigCreate();
	FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(test_config_path().c_str()),
		FcTrue);
	FcConfigBuildFonts(config);
	return config;
}

// Listing and sorting the fonts of a loaded configuration (what a rebuild does after
// fontconfig has read its cache).
void
CatalogueBuild(benchmark::State& state)
{
	FcConfig* config = load_config(state.range(0));
	int64_t fonts = 0;
	for (auto _ : state) {
		auto snapshot = BPrivate::build_font_snapshot(config);
		fonts = snapshot->CountStyles();
		benchmark::DoNotOptimize(snapshot);
	}
	state.counters["fonts"] = fonts;
	state.SetLabel(set_name(state.range(0)));
	FcConfigDestroy(config);
}
BENCHMARK(CatalogueBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same from scratch: fontconfig reads its configuration and caches, then the list.
void
CatalogueBuildWithConfig(benchmark::State& state)
{
	int64_t fonts = 0;
	for (auto _ : state) {
		FcConfig* config = load_config(state.range(0));
		auto snapshot = BPrivate::build_font_snapshot(config);
		fonts = snapshot->CountStyles();
		FcConfigDestroy(config);
	}
	state.counters["fonts"] = fonts;
	state.SetLabel(set_name(state.range(0)));
}
BENCHMARK(CatalogueBuildWithConfig)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

std::string
page_text(uint32 page)
{
	std::string text;
	for (uint32 code = page << 8; code < ((page + 1) << 8); code++) {
		uint32 cp = code == 0 ? 1 : code;
		if (cp < 0x80) {
			text += static_cast<char>(cp);
		} else if (cp < 0x800) {
			text += static_cast<char>(0xC0 | (cp >> 6));
			text += static_cast<char>(0x80 | (cp & 0x3F));
		} else {
			text += static_cast<char>(0xE0 | (cp >> 12));
			text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
			text += static_cast<char>(0x80 | (cp & 0x3F));
		}
	}
	return text;
}

// One page of the character grid; cold: the face is opened for each page.
void
HasGlyphsPage(benchmark::State& state)
{
	bool cold = state.range(0) == 1;
	BFont font(be_plain_font);
	std::string text = page_text(0x01);
	bool answers[256];
	for (auto _ : state) {
		if (cold) {
			state.PauseTiming();
			BPrivate::FontFaceCache::Default().Clear();
			state.ResumeTiming();
		}
		font.GetHasGlyphs(text.c_str(), 256, answers);
		benchmark::DoNotOptimize(answers);
	}
	state.SetLabel(cold ? "cold face" : "warm face");
}
BENCHMARK(HasGlyphsPage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void
StringWidth(benchmark::State& state)
{
	BFont font(be_plain_font);
	font.SetSize(25);
	font.SetSpacing(static_cast<uint8>(state.range(0)));
	float width = 0;
	for (auto _ : state) {
		width = font.StringWidth("Love is all around!");
		benchmark::DoNotOptimize(width);
	}
	state.SetLabel(state.range(0) == B_CHAR_SPACING ? "char spacing" : "string spacing");
}
BENCHMARK(StringWidth)->Arg(B_CHAR_SPACING)->Arg(B_STRING_SPACING);

// Drawing's share: laying out and fetching the cached glyphs of the sample text.
void
RenderStringWarm(benchmark::State& state)
{
	BFont font(be_plain_font);
	font.SetSize(25);
	int32 glyphs = 0;
	for (auto _ : state) {
		BPrivate::RenderString(font, "Love is all around!", -1, 10, 30,
			[&glyphs](const BPrivate::GlyphBitmap&, int32, int32) { glyphs++; });
	}
	benchmark::DoNotOptimize(glyphs);
}
BENCHMARK(RenderStringWarm);

}	// namespace

BENCHMARK_MAIN();
