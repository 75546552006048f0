#ifndef MADE_FONTS_H
#define MADE_FONTS_H

// A font set of thousands for the benchmarks, made at run time with the tests' font maker
// instead of installing thousands of fonts.

#include "../tests/support/FontMaker.cpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Writes `count` small fonts into folder/fonts (families "Made 0000", "Made 0001", ... of five
// styles each; `adjust`, when given, may change each font's description, by its number) and a
// fontconfig configuration, folder/fonts.conf, that lists only them, with a cache folder of its
// own. The path of the configuration.
inline std::string
WriteMadeFonts(const std::string& folder, int count,
	const std::function<void(int, FontMaker::Spec&)>& adjust = nullptr)
{
	std::filesystem::create_directories(folder + "/fonts");
	const char* styles[] = { "Regular", "Italic", "Bold", "Bold Italic", "Light" };
	for (int i = 0; i < count; i++) {
		FontMaker::Spec spec;
		char family[32];
		snprintf(family, sizeof(family), "Made %04d", i / 5);
		spec.family = family;
		spec.style = styles[i % 5];
		if (adjust)
			adjust(i, spec);
		std::vector<uint8> bytes = FontMaker::Make(spec);
		std::ofstream(folder + "/fonts/" + std::to_string(i) + ".ttf", std::ios::binary)
			.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	}
	std::string config = folder + "/fonts.conf";
	std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder
		<< "/fonts</dir><cachedir>" << folder << "/cache</cachedir></fontconfig>\n";
	return config;
}

#endif
