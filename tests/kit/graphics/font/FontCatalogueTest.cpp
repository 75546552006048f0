// The font services' catalogue on the tests' font set (tests/fonts.conf).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include <fontconfig/fontconfig.h>

#include <Font.h>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include "FontFixtures.h"
#include "FontMaker.h"

using BPrivate::FontFaceCache;

namespace {

const bool kPrivateFolder = (FontFixtures::UsePrivateFontFolder(), true);

BFont
font_of(const char* family, const char* style, float size = 12)
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle(family, style), B_OK) << family << " " << style;
	font.SetSize(size);
	return font;
}

// The distinct (family, style) pairs of scalable fonts, asked of fontconfig directly.
std::set<std::string>
fontconfig_pairs()
{
	FcConfig* config = FcInitLoadConfigAndFonts();
	FcPattern* pattern = FcPatternCreate();
	FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_SCALABLE, nullptr);
	FcFontSet* set = FcFontList(config, pattern, objects);
	std::set<std::string> pairs;
	for (int i = 0; i < set->nfont; i++) {
		FcBool scalable = FcFalse;
		FcChar8* family;
		FcChar8* style;
		FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
		if (scalable && FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
			&& FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
			pairs.insert(std::string(reinterpret_cast<char*>(family)) + "/"
				+ reinterpret_cast<char*>(style));
		}
	}
	FcFontSetDestroy(set);
	FcObjectSetDestroy(objects);
	FcPatternDestroy(pattern);
	FcConfigDestroy(config);
	return pairs;
}

std::vector<std::string>
catalogue_styles(const char* family)
{
	std::vector<std::string> styles;
	font_family name;
	strcpy(name, family);
	for (int32 i = 0; i < count_font_styles(name); i++) {
		font_style style;
		EXPECT_EQ(get_font_style(name, i, &style), B_OK);
		styles.push_back(style);
	}
	return styles;
}

}	// namespace


TEST(FontCatalogueTest, ListsEveryScalablePairOfFontconfigOnce)
{
	std::set<std::string> expected = fontconfig_pairs();
	std::vector<std::string> listed;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		ASSERT_EQ(get_font_family(f, &family), B_OK);
		for (std::string& style : catalogue_styles(family))
			listed.push_back(std::string(family) + "/" + style);
	}
	EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
	// Duplicates are kept once: URW Gothic is installed both as Type 1 and as OpenType.
	EXPECT_EQ(listed.size(), expected.size());
	// 44 files in the set: 4 URW Gothic styles come twice.
	EXPECT_EQ(listed.size(), 40u);
	EXPECT_EQ(font_of("URW Gothic", "Book").FileFormat(), B_OPENTYPE_CFF_FONT);
}


TEST(FontCatalogueTest, MachineFontsAreNotListed)
{
	// Installed on most machines but not part of the test set.
	for (const char* family : { "DejaVu Sans Condensed", "Noto Sans Mono", "Droid Sans Fallback",
			"P052", "Nimbus Sans Narrow" }) {
		font_family name;
		strcpy(name, family);
		EXPECT_EQ(count_font_styles(name), -1) << family;
	}
}


TEST(FontCatalogueTest, FamiliesSortIgnoringCaseAndStylesByWeightWidthSlant)
{
	for (int32 f = 1; f < count_font_families(); f++) {
		font_family previous, current;
		get_font_family(f - 1, &previous);
		get_font_family(f, &current);
		EXPECT_LT(strcasecmp(previous, current), 0) << previous << " / " << current;
	}

	struct Case {
		const char* family;
		std::vector<std::string> styles;
	} cases[] = {
		{ "DejaVu Sans", { "Book", "Bold" } },
		{ "Nimbus Sans", { "Regular", "Italic", "Bold", "Bold Italic" } },
		{ "Liberation Mono", { "Regular", "Italic", "Bold", "Bold Italic" } },
		{ "URW Gothic", { "Book", "Book Oblique", "Demi", "Demi Oblique" } },
	};
	for (const Case& c : cases)
		EXPECT_EQ(catalogue_styles(c.family), c.styles) << c.family;
}


TEST(FontCatalogueTest, StyleAndFamilyFlags)
{
	struct Case {
		const char* family;
		bool fixed;
	} cases[] = {
		{ "DejaVu Sans", false },
		{ "DejaVu Sans Mono", true },
		{ "Liberation Mono", true },
		{ "Nimbus Mono PS", true },
		{ "Nimbus Sans", false },
		{ "C059", false },
	};
	for (const Case& c : cases) {
		font_family family;
		strcpy(family, c.family);
		uint32 familyFlags = 0xFFFF;
		bool found = false;
		for (int32 f = 0; f < count_font_families(); f++) {
			font_family name;
			get_font_family(f, &name, &familyFlags);
			if (strcmp(name, c.family) == 0) {
				found = true;
				break;
			}
		}
		ASSERT_TRUE(found) << c.family;
		EXPECT_EQ((familyFlags & B_IS_FIXED) != 0, c.fixed) << c.family;
		// No font of the set carries bitmap strikes.
		EXPECT_EQ(familyFlags & B_HAS_TUNED_FONT, 0u) << c.family;
		font_style style;
		uint32 styleFlags = 0;
		ASSERT_EQ(get_font_style(family, 0, &style, &styleFlags), B_OK);
		EXPECT_EQ((styleFlags & B_IS_FIXED) != 0, c.fixed) << c.family;
	}
}


TEST(FontCatalogueTest, BadIndexesAndNames)
{
	font_family family;
	font_style style;
	EXPECT_EQ(get_font_family(-1, &family), B_BAD_VALUE);
	EXPECT_EQ(get_font_family(count_font_families(), &family), B_BAD_VALUE);
	strcpy(family, "DejaVu Sans");
	EXPECT_EQ(get_font_style(family, 2, &style), B_BAD_VALUE);
	EXPECT_EQ(get_font_style(family, -1, &style), B_BAD_VALUE);
	strcpy(family, "No Such Family");
	EXPECT_EQ(count_font_styles(family), -1);
	EXPECT_NE(get_font_style(family, 0, &style), B_OK);
}


TEST(FontCatalogueTest, BuildingTheListOpensNoFontFile)
{
	int64 opens = FontFaceCache::Default().CountOpens();
	// Everything a catalogue build asks for each font.
	BFont font;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		uint32 flags;
		get_font_family(f, &family, &flags);
		for (int32 s = 0; s < count_font_styles(family); s++) {
			font_style style;
			get_font_style(family, s, &style, &flags);
			ASSERT_EQ(font.SetFamilyAndStyle(family, style), B_OK);
			font.FamilyAndStyle();
			font.FileFormat();
			font.IsFixed();
			font.Face();
			font.Encoding();
		}
	}
	EXPECT_EQ(FontFaceCache::Default().CountOpens(), opens);

	// Measuring does open the file, once.
	BFont measured = font_of("Nimbus Sans", "Bold");
	EXPECT_GT(measured.StringWidth("x"), 0);
	EXPECT_GT(measured.StringWidth("y"), 0);
	EXPECT_EQ(FontFaceCache::Default().CountOpens(), opens + 1);
}


TEST(FontCatalogueTest, NamesAreCutAtCharacterBoundaries)
{
	auto repeat = [](const char* piece, int count) {
		std::string out;
		for (int i = 0; i < count; i++)
			out += piece;
		return out;
	};
	struct Case {
		std::string name;
		size_t limit;
		size_t bytes;	// kept
	} cases[] = {
		{ std::string(63, 'a'), 63, 63 },
		{ std::string(70, 'a'), 63, 63 },
		{ repeat("\xC3\xA9", 40), 63, 62 },	// é: the 32nd would need bytes 63 and 64
		{ repeat("\xE2\x82\xAC", 30), 63, 63 },	// €: 21 fit exactly
		{ repeat("\xE2\x82\xAC", 30), 62, 60 },
		{ "a" + repeat("\xF0\x9F\x98\x80", 20), 63, 61 },	// 4-byte characters
		{ "", 63, 0 },
	};
	for (const Case& c : cases) {
		std::string cut = BPrivate::cut_utf8(c.name.c_str(), c.limit);
		EXPECT_EQ(cut, c.name.substr(0, c.bytes));
	}
}


// A snapshot's names, files and character sets are those of fontconfig's cache, which
// fontconfig unmaps when the last configuration that uses it goes: the snapshot keeps its
// configuration. Here the configuration is the only one that maps this cache.
TEST(FontCatalogueTest, ASnapshotOutlivesTheConfigurationItWasBuiltFrom)
{
	std::string folder = (std::filesystem::path(FontFixtures::FontFolder()).parent_path()
		/ ("glyphra-snapshot-" + std::to_string(getpid()))).string();
	std::filesystem::create_directories(folder + "/fonts");
	FontMaker::Spec spec;
	spec.family = "Glyphra Snapshot";
	spec.style = "Oblique";
	spec.characters = { { 0x20, 0x20 }, { 0x5D0, 0x5EA } };
	std::vector<uint8> bytes = FontMaker::Make(spec);
	std::ofstream(folder + "/fonts/snapshot.ttf", std::ios::binary)
		.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	std::ofstream(folder + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>"
		<< folder << "/fonts</dir><cachedir>" << folder << "/cache</cachedir></fontconfig>\n";

	auto load = [&folder] {
		FcConfig* config = FcConfigCreate();
		EXPECT_TRUE(FcConfigParseAndLoad(config,
			reinterpret_cast<const FcChar8*>((folder + "/fonts.conf").c_str()), FcTrue));
		EXPECT_TRUE(FcConfigBuildFonts(config));
		return config;
	};
	// The first load scans the folder and writes the cache; the second maps the cache file.
	FcConfigDestroy(load());
	FcConfig* config = load();
	std::shared_ptr<BPrivate::FontSnapshot> snapshot = BPrivate::build_font_snapshot(config);
	FcConfigDestroy(config);

	ASSERT_EQ(snapshot->families.size(), 1u);
	EXPECT_STREQ(snapshot->families[0].name, "Glyphra Snapshot");
	std::shared_ptr<const BPrivate::FontStyleInfo> record = snapshot->Find("glyphra snapshot",
		"oblique");
	ASSERT_NE(record, nullptr);
	EXPECT_STREQ(record->style, "Oblique");
	EXPECT_EQ(std::string(record->file), folder + "/fonts/snapshot.ttf");
	ASSERT_NE(record->charset, nullptr);
	const FcCharSet* charset = static_cast<const FcCharSet*>(record->charset);
	EXPECT_TRUE(FcCharSetHasChar(charset, 0x5D0));
	EXPECT_FALSE(FcCharSetHasChar(charset, 'a'));

	// A record shares the snapshot: it stays readable when the snapshot itself is let go.
	snapshot.reset();
	EXPECT_STREQ(record->family, "Glyphra Snapshot");
	record.reset();
	std::filesystem::remove_all(folder);
}


// The plain font is matched on a thread of its own while the first catalogue is built; the
// record it resolves to is fontconfig's own answer, as for any other pattern.
TEST(FontCatalogueTest, ThePlainFontMatchedAheadIsFontconfigsMatch)
{
	BPrivate::FontCatalogue& catalogue = BPrivate::FontCatalogue::Default();
	for (const char* name : { BPrivate::FontCatalogue::kPlainFontPattern, "sans-serif:bold",
			"monospace" }) {
		SCOPED_TRACE(name);
		std::shared_ptr<const BPrivate::FontStyleInfo> record = catalogue.Match(name);
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(std::string(record->file), FontFixtures::MatchedFile(name));
	}
	font_family family;
	font_style style;
	be_plain_font->GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "DejaVu Sans");
	EXPECT_STREQ(style, "Book");
}


// Thousands of fonts are read in parallel slices; however the set is cut (down to one font a
// slice), the catalogue is the one a single reader makes, cut names included.
TEST(FontCatalogueTest, ReadingTheFontsInSlicesGivesTheSameCatalogue)
{
	FontMaker::Spec spec;
	spec.family = std::string(70, 'L') + " Sliced";
	spec.style = std::string(40, 'S');
	FontFixtures::WriteFont("sliced.ttf", FontMaker::Make(spec));
	FcConfig* config = FcInitLoadConfigAndFonts();
	auto describe = [config](int slices) {
		std::shared_ptr<BPrivate::FontSnapshot> snapshot = BPrivate::build_font_snapshot(config,
			slices);
		std::vector<std::string> lines;
		for (const BPrivate::FontFamilyInfo& family : snapshot->families) {
			lines.push_back(std::string(family.name) + " " + std::to_string(family.flags));
			for (const BPrivate::FontStyleInfo& style : family.styles) {
				lines.push_back(std::string("  ") + style.style + " " + style.file + " "
					+ std::to_string(style.index) + " " + std::to_string(style.code) + " "
					+ std::to_string(style.face) + " " + std::to_string(style.flags) + " "
					+ std::to_string(style.weight));
			}
		}
		return lines;
	};
	std::vector<std::string> single = describe(1);
	ASSERT_GT(single.size(), 40u);
	// The long family name is cut to the limit.
	EXPECT_NE(std::find_if(single.begin(), single.end(), [](const std::string& line) {
		return line.rfind(std::string(63, 'L') + " ", 0) == 0;
	}), single.end());
	for (int slices : { 2, 3, 7, 1000 }) {
		SCOPED_TRACE(slices);
		EXPECT_EQ(describe(slices), single);
	}
	FcConfigDestroy(config);
	FontFixtures::RemoveFont("sliced.ttf");
}
