#include "FontCatalogue.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>
#include <sys/stat.h>

#include <fontconfig/fontconfig.h>

#include "FontConfigLoad.h"
#include "FontFaceCache.h"

namespace BPrivate {

namespace {

// Every build gets a number of its own, so that a record tells whether it is current.
std::atomic<uint32> sNextGeneration { 1 };

int
compare_ignoring_case(const std::string& a, const std::string& b)
{
	int result = strcasecmp(a.c_str(), b.c_str());
	if (result != 0)
		return result;
	return a.compare(b);
}

// The value of a multi-valued name (family, style) that is marked English, else the first.
const char*
english_value(FcPattern* pattern, const char* object, const char* langObject)
{
	FcChar8* first = nullptr;
	for (int i = 0; ; i++) {
		FcChar8* value = nullptr;
		if (FcPatternGetString(pattern, object, i, &value) != FcResultMatch)
			break;
		if (i == 0)
			first = value;
		FcChar8* lang = nullptr;
		if (FcPatternGetString(pattern, langObject, i, &lang) == FcResultMatch
			&& strcmp(reinterpret_cast<const char*>(lang), "en") == 0) {
			return reinterpret_cast<const char*>(value);
		}
	}
	return reinterpret_cast<const char*>(first);
}

double
number_of(FcPattern* pattern, const char* object, double fallback)
{
	double value;
	if (FcPatternGetDouble(pattern, object, 0, &value) == FcResultMatch)
		return value;
	int integer;
	if (FcPatternGetInteger(pattern, object, 0, &integer) == FcResultMatch)
		return integer;
	// Variable fonts give ranges; their named instances carry plain values.
	FcRange* range;
	if (FcPatternGetRange(pattern, object, 0, &range) == FcResultMatch) {
		double begin, end;
		if (FcRangeGetDouble(range, &begin, &end))
			return begin;
	}
	return fallback;
}

bool
bool_of(FcPattern* pattern, const char* object, bool fallback)
{
	FcBool value;
	if (FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch)
		return value != FcFalse;
	return fallback;
}

font_file_format
format_of(const char* name)
{
	if (name == nullptr)
		return B_OTHER_FONT_FORMAT;
	if (strcmp(name, "TrueType") == 0)
		return B_TRUETYPE_WINDOWS;
	if (strcmp(name, "Type 1") == 0)
		return B_POSTSCRIPT_TYPE1_WINDOWS;
	if (strcmp(name, "CFF") == 0)
		return B_OPENTYPE_CFF_FONT;
	return B_OTHER_FONT_FORMAT;
}

// Which of two files with the same family and style stays: OpenType (TrueType or CFF
// outlines) before Type 1 before anything else, then the first file name.
int
format_rank(font_file_format format)
{
	switch (format) {
		case B_TRUETYPE_WINDOWS:
		case B_OPENTYPE_CFF_FONT:
			return 0;
		case B_POSTSCRIPT_TYPE1_WINDOWS:
			return 1;
		default:
			return 2;
	}
}

bool
preferred(const FontStyleInfo& a, const FontStyleInfo& b)
{
	int rankA = format_rank(a.format);
	int rankB = format_rank(b.format);
	if (rankA != rankB)
		return rankA < rankB;
	if (a.file != b.file)
		return a.file < b.file;
	return a.index < b.index;
}

std::unique_ptr<FontStyleInfo>
record_of(FcPattern* pattern)
{
	FcBool scalable;
	if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
		return nullptr;
	// A variable font's own pattern stands for the whole design space; its named instances
	// come as patterns of their own and are the styles we list.
	if (bool_of(pattern, FC_VARIABLE, false))
		return nullptr;

	FcChar8* file = nullptr;
	if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
		return nullptr;
	const char* family = english_value(pattern, FC_FAMILY, FC_FAMILYLANG);
	const char* style = english_value(pattern, FC_STYLE, FC_STYLELANG);
	if (family == nullptr || family[0] == '\0')
		return nullptr;

	auto record = std::make_unique<FontStyleInfo>();
	record->family = cut_utf8(family, B_FONT_FAMILY_LENGTH);
	record->style = cut_utf8(style != nullptr && style[0] != '\0' ? style : "Regular",
		B_FONT_STYLE_LENGTH);
	record->file = reinterpret_cast<const char*>(file);
	int index = 0;
	FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
	record->index = index;

	FcChar8* format = nullptr;
	FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format);
	record->format = format_of(reinterpret_cast<const char*>(format));

	int spacing = FC_PROPORTIONAL;
	FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing);
	if (spacing == FC_MONO || spacing == FC_CHARCELL)
		record->flags |= B_IS_FIXED;
	double pixelSize;
	if (FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixelSize) == FcResultMatch
		|| bool_of(pattern, FC_COLOR, false)) {
		record->flags |= B_HAS_TUNED_FONT;
	}

	record->weight = number_of(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
	record->width = number_of(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
	record->slant = static_cast<int32>(number_of(pattern, FC_SLANT, FC_SLANT_ROMAN));
	uint16 face = 0;
	if (record->weight >= FC_WEIGHT_DEMIBOLD)
		face |= B_BOLD_FACE;
	if (record->slant != FC_SLANT_ROMAN)
		face |= B_ITALIC_FACE;
	record->face = face != 0 ? face : static_cast<uint16>(B_REGULAR_FACE);

	FcCharSet* charset = nullptr;
	if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch
		&& charset != nullptr) {
		record->charset = std::shared_ptr<const void>(FcCharSetCopy(charset),
			[](const void* set) { FcCharSetDestroy(static_cast<FcCharSet*>(const_cast<void*>(set))); });
	}
	return record;
}

bool
style_before(const std::shared_ptr<const FontStyleInfo>& a,
	const std::shared_ptr<const FontStyleInfo>& b)
{
	if (a->weight != b->weight)
		return a->weight < b->weight;
	if (a->width != b->width)
		return a->width < b->width;
	if (a->slant != b->slant)
		return a->slant < b->slant;
	return compare_ignoring_case(a->style, b->style) < 0;
}

std::shared_ptr<FontSnapshot>
build_snapshot(FcConfig* config)
{
	auto snapshot = std::make_shared<FontSnapshot>();
	snapshot->generation = sNextGeneration.fetch_add(1);
	if (config == nullptr)
		return snapshot;

	FcPattern* pattern = FcPatternCreate();
	FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
		FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_SPACING, FC_SCALABLE, FC_WEIGHT, FC_WIDTH,
		FC_SLANT, FC_VARIABLE, FC_PIXEL_SIZE, FC_COLOR, FC_CHARSET, nullptr);
	FcFontSet* set = FcFontList(config, pattern, objects);
	FcObjectSetDestroy(objects);
	FcPatternDestroy(pattern);
	if (set == nullptr)
		return snapshot;

	// One record per family and style; of duplicates the preferred file stays.
	std::map<std::pair<std::string, std::string>, std::unique_ptr<FontStyleInfo>> unique;
	for (int i = 0; i < set->nfont; i++) {
		std::unique_ptr<FontStyleInfo> record = record_of(set->fonts[i]);
		if (!record)
			continue;
		auto key = std::make_pair(record->family, record->style);
		auto found = unique.find(key);
		if (found == unique.end())
			unique.emplace(key, std::move(record));
		else if (preferred(*record, *found->second))
			found->second = std::move(record);
	}
	FcFontSetDestroy(set);

	// The map holds families in byte order; group them, then sort by name ignoring case.
	std::map<std::string, std::vector<std::unique_ptr<FontStyleInfo>>> byFamily;
	for (auto& [key, record] : unique)
		byFamily[key.first].push_back(std::move(record));

	std::vector<std::string> names;
	for (auto& [name, styles] : byFamily)
		names.push_back(name);
	std::sort(names.begin(), names.end(),
		[](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });

	for (const std::string& name : names) {
		FontFamilyInfo family;
		family.name = name;
		std::vector<std::shared_ptr<FontStyleInfo>> styles;
		for (auto& record : byFamily[name])
			styles.push_back(std::move(record));
		std::sort(styles.begin(), styles.end(), style_before);

		uint32 familyIndex = snapshot->families.size();
		bool allFixed = true;
		for (size_t s = 0; s < styles.size(); s++) {
			styles[s]->code = (familyIndex << 16) | static_cast<uint32>(s);
			styles[s]->generation = snapshot->generation;
			if ((styles[s]->flags & B_IS_FIXED) == 0)
				allFixed = false;
			if ((styles[s]->flags & B_HAS_TUNED_FONT) != 0)
				family.flags |= B_HAS_TUNED_FONT;
			family.styles.push_back(styles[s]);
		}
		if (allFixed)
			family.flags |= B_IS_FIXED;
		// Codes keep 16 bits for the style index.
		if (family.styles.size() > 0xFFFF)
			family.styles.resize(0xFFFF);
		snapshot->families.push_back(std::move(family));
		if (snapshot->families.size() >= 0xFFFF)
			break;
	}
	snapshot->Index();
	return snapshot;
}

void
stamp_path(std::string& stamp, const char* path)
{
	struct stat info;
	stamp += path;
	if (stat(path, &info) == 0) {
		char buffer[96];
		snprintf(buffer, sizeof(buffer), "|%lld.%ld|%llu|%llu\n",
			static_cast<long long>(info.st_mtim.tv_sec), static_cast<long>(info.st_mtim.tv_nsec),
			static_cast<unsigned long long>(info.st_ino),
			static_cast<unsigned long long>(info.st_size));
		stamp += buffer;
	} else
		stamp += "|-\n";
}

void
stamp_list(std::string& stamp, FcStrList* list)
{
	if (list == nullptr)
		return;
	std::vector<std::string> paths;
	while (FcChar8* path = FcStrListNext(list))
		paths.emplace_back(reinterpret_cast<const char*>(path));
	FcStrListDone(list);
	std::sort(paths.begin(), paths.end());
	for (const std::string& path : paths)
		stamp_path(stamp, path.c_str());
}

}	// namespace


std::shared_ptr<FontSnapshot>
build_font_snapshot(void* config)
{
	return build_snapshot(static_cast<FcConfig*>(config));
}


std::string
cut_utf8(const char* name, size_t maxBytes)
{
	size_t length = strlen(name);
	if (length <= maxBytes)
		return std::string(name, length);
	size_t end = maxBytes;
	// Step back over continuation bytes so the cut falls before a character's first byte.
	while (end > 0 && (static_cast<uint8>(name[end]) & 0xC0) == 0x80)
		end--;
	return std::string(name, end);
}


// #pragma mark - FontSnapshot


void
FontSnapshot::Index()
{
	for (size_t i = 0; i < families.size(); i++) {
		fExact.emplace(families[i].name, static_cast<int32>(i));
		std::string lower = families[i].name;
		for (char& c : lower)
			c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
		fFolded.emplace(lower, static_cast<int32>(i));
	}
}


int32
FontSnapshot::FindFamily(const char* name) const
{
	if (name == nullptr)
		return -1;
	auto exact = fExact.find(name);
	if (exact != fExact.end())
		return exact->second;
	std::string lower = name;
	for (char& c : lower)
		c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
	auto folded = fFolded.find(lower);
	return folded != fFolded.end() ? folded->second : -1;
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::Find(const char* family, const char* style) const
{
	int32 index = FindFamily(family);
	if (index < 0 || style == nullptr)
		return nullptr;
	const FontFamilyInfo& info = families[index];
	for (const auto& record : info.styles) {
		if (record->style == style)
			return record;
	}
	for (const auto& record : info.styles) {
		if (strcasecmp(record->style.c_str(), style) == 0)
			return record;
	}
	return nullptr;
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::At(uint32 code) const
{
	uint32 family = code >> 16;
	uint32 style = code & 0xFFFF;
	if (family >= families.size() || style >= families[family].styles.size())
		return nullptr;
	return families[family].styles[style];
}


int32
FontSnapshot::CountStyles() const
{
	int32 count = 0;
	for (const FontFamilyInfo& family : families)
		count += family.styles.size();
	return count;
}


// #pragma mark - FontCatalogue


FontCatalogue&
FontCatalogue::Default()
{
	// Never destroyed: fonts may still be used while static objects are torn down.
	static FontCatalogue* catalogue = new FontCatalogue;
	return *catalogue;
}


std::shared_ptr<const FontSnapshot>
FontCatalogue::Snapshot()
{
	std::lock_guard<std::mutex> lock(fLock);
	if (!fSnapshot)
		_LoadLocked();
	return fSnapshot;
}


void
FontCatalogue::_LoadLocked()
{
	FcConfig* config = LoadFontConfig();
	FcConfig* old = static_cast<FcConfig*>(fConfig);
	fConfig = config;
	fStamp = _StampLocked();
	fSnapshot = build_snapshot(config);
	fGeneration.store(fSnapshot->generation, std::memory_order_release);
	fBuilds.fetch_add(1);
	if (old != nullptr)
		FcConfigDestroy(old);
}


std::string
FontCatalogue::_StampLocked() const
{
	FcConfig* config = static_cast<FcConfig*>(fConfig);
	std::string stamp;
	if (config == nullptr)
		return stamp;
	stamp_list(stamp, FcConfigGetConfigFiles(config));
	stamp_list(stamp, FcConfigGetConfigDirs(config));
	stamp_list(stamp, FcConfigGetFontDirs(config));
	return stamp;
}


bool
FontCatalogue::Update(bool takeChangeIn)
{
	std::shared_ptr<const FontSnapshot> snapshot;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (!fSnapshot) {
			_LoadLocked();
			return false;
		}
		if (_StampLocked() == fStamp)
			return false;
		if (!takeChangeIn)
			return true;
		_LoadLocked();
		snapshot = fSnapshot;
	}
	// Outside the lock: closing faces takes the face cache's own locks.
	FontFaceCache::Default().Retain(*snapshot);
	return true;
}


std::shared_ptr<const FontStyleInfo>
FontCatalogue::Match(const char* name)
{
	std::shared_ptr<const FontSnapshot> snapshot = Snapshot();
	std::string file;
	int index = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		FcConfig* config = static_cast<FcConfig*>(fConfig);
		FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
		if (config != nullptr && pattern != nullptr) {
			FcConfigSubstitute(config, pattern, FcMatchPattern);
			FcDefaultSubstitute(pattern);
			FcResult result;
			FcPattern* match = FcFontMatch(config, pattern, &result);
			FcChar8* path = nullptr;
			if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
				file = reinterpret_cast<const char*>(path);
				FcPatternGetInteger(match, FC_INDEX, 0, &index);
			}
			if (match != nullptr)
				FcPatternDestroy(match);
		}
		if (pattern != nullptr)
			FcPatternDestroy(pattern);
	}

	if (std::shared_ptr<const FontStyleInfo> record = snapshot->FindFile(file, index))
		return record;
	// The match was left out of the catalogue (not scalable, or a duplicate): take the first
	// family's regular style instead.
	if (snapshot->families.empty())
		return nullptr;
	for (const auto& record : snapshot->families[0].styles) {
		if (record->face == B_REGULAR_FACE)
			return record;
	}
	return snapshot->families[0].styles[0];
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::FindFile(const std::string& file, int32 index) const
{
	if (file.empty())
		return nullptr;
	for (const FontFamilyInfo& family : families) {
		for (const auto& record : family.styles) {
			if (record->index == index && record->file == file)
				return record;
		}
	}
	return nullptr;
}

}	// namespace BPrivate
