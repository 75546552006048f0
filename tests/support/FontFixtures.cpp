/*
 * Makes, alters and removes font files for tests, and asks fontconfig which file it would choose.
 * The private folder is handed on through XDG_DATA_HOME: UsePrivateFontFolder sets it, and
 * FontFolder reads it back for writing and removing. Renamed and Damaged work on byte vectors in
 * memory and leave their input alone, so they can be chained before WriteFont.
 */
#include "FontFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

namespace FontFixtures {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* const kNimbusSans = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const char* const kC059 = "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf";

namespace {

// Set from static initialisers of other files, so it must not depend on this file's own.
std::string&
data_home()
{
	// Never deleted, so the exit handler can still read the path whatever the order of static
	// destruction.
	static std::string* home = new std::string;
	return *home;
}

void
remove_data_home()
{
	std::error_code ignored;
	if (!data_home().empty())
		std::filesystem::remove_all(data_home(), ignored);
}

uint32
read32(const Bytes& bytes, size_t offset)
{
	// Big-endian, as sfnt files are. The caller must make sure that four bytes exist at the
	// offset.
	return (uint32(bytes[offset]) << 24) | (uint32(bytes[offset + 1]) << 16)
		| (uint32(bytes[offset + 2]) << 8) | bytes[offset + 3];
}

// Calls f(tag, offset, length) for each table of an sfnt font.
template<typename F>
void
for_each_table(const Bytes& font, F&& f)
{
	if (font.size() < 12)
		return;
	uint32 count = (uint32(font[4]) << 8) | font[5];
	// A directory entry is read only if all its 16 bytes are there; the first needs a font of 28
	// bytes.
	for (uint32 i = 0; i < count && 12 + 16 * (i + 1) <= font.size(); i++) {
		size_t entry = 12 + 16 * i;
		std::string tag(reinterpret_cast<const char*>(&font[entry]), 4);
		uint32 offset = read32(font, entry + 8);
		uint32 length = read32(font, entry + 12);
		// The length is compared with what is left after the offset, since a 32-bit sum could
		// wrap: 0xFFFFFFF0 + 0x20 gives 0x10.
		if (offset <= font.size() && length <= font.size() - offset)
			f(tag, offset, length);
	}
}

void
fill_noise(Bytes& bytes, size_t from, size_t length, uint32 seed)
{
	uint32 state = seed;
	for (size_t i = from; i < from + length && i < bytes.size(); i++) {
		// A linear congruential generator, so the same seed gives the same noise in every run. The
		// top byte is taken because the low bits repeat after short periods.
		state = state * 1664525u + 1013904223u;
		bytes[i] = static_cast<uint8>(state >> 24);
	}
}

void
replace_all(Bytes& bytes, const Bytes& from, const Bytes& to)
{
	if (from.empty() || bytes.size() < from.size())
		return;
	for (size_t i = 0; i + from.size() <= bytes.size(); i++) {
		// Only the length of `from` is checked against the buffer, so `to` must be equally long.
		// That also keeps the table offsets valid.
		if (memcmp(&bytes[i], from.data(), from.size()) == 0)
			memcpy(&bytes[i], to.data(), to.size());
	}
}

Bytes
utf16be(const char* text)
{
	Bytes out;
	for (const char* p = text; *p != '\0'; p++) {
		// A zero high byte is right for ASCII only: "A" becomes 00 41.
		out.push_back(0);
		out.push_back(static_cast<uint8>(*p));
	}
	return out;
}

}	// namespace


void
UsePrivateFontFolder()
{
	const char* build = getenv("GLYPHRA_BUILD_DIR");
	std::string base = build != nullptr ? build : std::filesystem::temp_directory_path().string();
	std::string& home = data_home();
	home = base + "/test-data/fonts-" + std::to_string(getpid());
	std::error_code ignored;
	// Process ids are used again, so a folder left by an earlier process may have this name.
	std::filesystem::remove_all(home, ignored);
	std::filesystem::create_directories(home + "/glyphra-test-fonts");
	setenv("XDG_DATA_HOME", home.c_str(), 1);
	atexit(remove_data_home);
}


std::string
FontFolder()
{
	const char* home = getenv("XDG_DATA_HOME");
	std::string folder = std::string(home != nullptr ? home : "/tmp") + "/glyphra-test-fonts";
	std::error_code ignored;
	std::filesystem::create_directories(folder, ignored);
	return folder;
}


Bytes
ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	// A file that cannot be opened gives an empty vector, not an error.
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


std::string
WriteFont(const std::string& name, const Bytes& bytes)
{
	std::string path = FontFolder() + "/" + name;
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	return path;
}


void
RemoveFont(const std::string& name)
{
	std::error_code ignored;
	std::filesystem::remove(FontFolder() + "/" + name, ignored);
}


Bytes
Renamed(const Bytes& font, const char* from, const char* to)
{
	Bytes out = font;
	Bytes fromBytes(from, from + strlen(from));
	Bytes toBytes(to, to + strlen(to));
	replace_all(out, fromBytes, toBytes);
	replace_all(out, utf16be(from), utf16be(to));
	return out;
}


Bytes
Damaged(const Bytes& font, Damage damage)
{
	Bytes out = font;
	switch (damage) {
		case kEmpty:
			out.clear();
			break;
		case kTruncated:
			out.resize(font.size() / 3);
			break;
		case kRandomBytes:
			fill_noise(out, 0, out.size(), 12345);
			break;
		case kGarbageTables:
			// The directory is read from the untouched input while the noise goes into the copy.
			// Seeding with the offset gives tables at different places different noise.
			for_each_table(font, [&](const std::string&, uint32 offset, uint32 length) {
				fill_noise(out, offset, length, offset);
			});
			break;
		case kGarbageGlyphs:
			for_each_table(font, [&](const std::string& tag, uint32 offset, uint32 length) {
				// The names and the character map stay intact, so the font can still be listed
				// under its family.
				if (tag == "glyf" || tag == "hmtx" || tag == "kern" || tag == "GPOS")
					fill_noise(out, offset, length, offset);
			});
			break;
	}
	return out;
}


std::string
MatchedFile(const char* request, void* configPointer)
{
	FcConfig* config = configPointer != nullptr ? static_cast<FcConfig*>(configPointer)
		: FcInitLoadConfigAndFonts();
	FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
	// The configuration's rules and then the defaults must be applied to the pattern before
	// FcFontMatch.
	FcConfigSubstitute(config, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(config, pattern, &result);
	FcChar8* file = nullptr;
	std::string found;
	// The string belongs to the match, so it is copied before the match is destroyed.
	if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
		found = reinterpret_cast<const char*>(file);
	if (match != nullptr)
		FcPatternDestroy(match);
	FcPatternDestroy(pattern);
	// A configuration passed in stays the caller's; only one loaded here is released.
	if (configPointer == nullptr)
		FcConfigDestroy(config);
	return found;
}

}	// namespace FontFixtures
