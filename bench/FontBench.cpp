// Font services: catalogue builds, glyph tests and measuring. Prints figures; asserts nothing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <fontconfig/fontconfig.h>

#include <Font.h>
#include <FontRenderer.h>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include "GlyphCache.h"

namespace {

std::string
test_config_path()
{
	if (const char* data = getenv("GLYPHRA_TEST_DATA"))
		return std::string(data) + "/fonts.conf";
	std::string source = __FILE__;
	return source.substr(0, source.rfind('/')) + "/../tests/fonts.conf";
}

// The machine's configuration (FONTCONFIG_FILE, else the system's) or the tests' font set.
FcConfig*
load_config(bool testSet)
{
	if (!testSet)
		return FcInitLoadConfigAndFonts();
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
	FcConfig* config = load_config(state.range(0) == 1);
	int64_t fonts = 0;
	for (auto _ : state) {
		auto snapshot = BPrivate::build_font_snapshot(config);
		fonts = snapshot->CountStyles();
		benchmark::DoNotOptimize(snapshot);
	}
	state.counters["fonts"] = fonts;
	state.SetLabel(state.range(0) == 1 ? "test set" : "machine");
	FcConfigDestroy(config);
}
BENCHMARK(CatalogueBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same from scratch: fontconfig reads its configuration and caches, then the list.
void
CatalogueBuildWithConfig(benchmark::State& state)
{
	int64_t fonts = 0;
	for (auto _ : state) {
		FcConfig* config = load_config(state.range(0) == 1);
		auto snapshot = BPrivate::build_font_snapshot(config);
		fonts = snapshot->CountStyles();
		FcConfigDestroy(config);
	}
	state.counters["fonts"] = fonts;
	state.SetLabel(state.range(0) == 1 ? "test set" : "machine");
}
BENCHMARK(CatalogueBuildWithConfig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
