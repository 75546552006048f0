// Loading fontconfig's configuration for the font services: it must be the configuration that
// fontconfig's own FcInitLoadConfigAndFonts gives, with the same fonts, folders, cache folders
// and matches, also where fontconfig falls back (no cache folder named, a file that is not a
// configuration, no file at all).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "FontConfigLoad.h"
#include "FontFixtures.h"

namespace {

const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

std::vector<std::string>
Strings(FcStrList* list)
{
	std::vector<std::string> strings;
	if (list == nullptr)
		return strings;
	while (FcChar8* string = FcStrListNext(list))
		strings.push_back(reinterpret_cast<const char*>(string));
	FcStrListDone(list);
	std::sort(strings.begin(), strings.end());
	return strings;
}


// What a configuration amounts to: its font files, font folders, cache folders, and the files
// it matches for a few requests.
std::vector<std::string>
Describe(FcConfig* config)
{
	std::vector<std::string> lines;
	if (config == nullptr) {
		lines.push_back("no configuration");
		return lines;
	}
	std::vector<std::string> files;
	if (FcFontSet* set = FcConfigGetFonts(config, FcSetSystem)) {
		for (int i = 0; i < set->nfont; i++) {
			FcChar8* file;
			if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
				files.push_back(std::string("font ") + reinterpret_cast<const char*>(file));
		}
	}
	std::sort(files.begin(), files.end());
	lines.insert(lines.end(), files.begin(), files.end());
	for (const std::string& folder : Strings(FcConfigGetFontDirs(config)))
		lines.push_back("folder " + folder);
	for (const std::string& folder : Strings(FcConfigGetCacheDirs(config)))
		lines.push_back("cache " + folder);
	for (const char* request : { "sans-serif", "serif:bold", "monospace:italic" }) {
		lines.push_back(std::string("match ") + request + " "
			+ FontFixtures::MatchedFile(request, config));
	}
	return lines;
}

}	// namespace


TEST(FontConfigLoadTest, GivesFontconfigsOwnConfigurationAlsoWhereItFallsBack)
{
	const std::string tests = getenv("FONTCONFIG_FILE") != nullptr ? getenv("FONTCONFIG_FILE")
		: "";
	ASSERT_FALSE(tests.empty());
	std::filesystem::path folder = std::filesystem::path(FontFixtures::FontFolder()).parent_path()
		/ "configurations";
	std::filesystem::create_directories(folder / "fonts");
	std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
		folder / "fonts" / "Sans.ttf", std::filesystem::copy_options::overwrite_existing);

	struct Case {
		const char* name;
		const char* file;
		const char* contents;	// written to `file` unless null
	} cases[] = {
		{ "the tests' configuration", nullptr, nullptr },
		{ "no cache folder named", "no-cache.conf",
			"<?xml version=\"1.0\"?>\n<fontconfig><dir>@FONTS@</dir></fontconfig>\n" },
		{ "not a configuration", "garbage.conf", "\x01\x02 this is not XML <<<" },
		{ "no such file", "missing.conf", nullptr },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::string file = tests;
		if (c.file != nullptr) {
			file = (folder / c.file).string();
			if (c.contents != nullptr) {
				std::string contents = c.contents;
				if (size_t at = contents.find("@FONTS@"); at != std::string::npos)
					contents.replace(at, 7, (folder / "fonts").string());
				std::ofstream(file) << contents;
			}
		}
		setenv("FONTCONFIG_FILE", file.c_str(), 1);
		FcConfig* expected = FcInitLoadConfigAndFonts();
		FcConfig* loaded = BPrivate::LoadFontConfig();
		EXPECT_EQ(Describe(loaded), Describe(expected));
		if (loaded != nullptr)
			FcConfigDestroy(loaded);
		if (expected != nullptr)
			FcConfigDestroy(expected);
	}
	setenv("FONTCONFIG_FILE", tests.c_str(), 1);
}
