#include "FontCatalogue.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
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
compare_ignoring_case(const char* a, const char* b)
{
	int result = strcasecmp(a, b);
	if (result != 0)
		return result;
	return strcmp(a, b);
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
	int file = strcmp(a.file, b.file);
	if (file != 0)
		return file < 0;
	return a.index < b.index;
}

// A name as the catalogue keeps it: fontconfig's own string when it fits, else a copy cut to
// the limit, kept in `cut`.
const char*
fitted(const char* name, size_t maxBytes, std::deque<std::string>& cut)
{
	if (strnlen(name, maxBytes + 1) <= maxBytes)
		return name;
	cut.push_back(cut_utf8(name, maxBytes));
	return cut.back().c_str();
}

// The record of a pattern of fontconfig's cache; false for patterns the catalogue leaves out.
// Its names are fontconfig's own, also where they are too long: fit_names cuts them.
bool
record_of(FcPattern* pattern, FontStyleInfo& record)
{
	FcBool scalable;
	if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
		return false;
	// A variable font's own pattern stands for the whole design space; its named instances
	// come as patterns of their own and are the styles we list.
	if (bool_of(pattern, FC_VARIABLE, false))
		return false;

	FcChar8* file = nullptr;
	if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
		return false;
	const char* family = english_value(pattern, FC_FAMILY, FC_FAMILYLANG);
	const char* style = english_value(pattern, FC_STYLE, FC_STYLELANG);
	if (family == nullptr || family[0] == '\0')
		return false;

	record.family = family;
	record.style = style != nullptr && style[0] != '\0' ? style : "Regular";
	record.familyLength = uint8(strnlen(record.family, B_FONT_FAMILY_LENGTH + 1));
	record.styleLength = uint8(strnlen(record.style, B_FONT_STYLE_LENGTH + 1));
	record.file = reinterpret_cast<const char*>(file);
	int index = 0;
	FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
	record.index = index;

	FcChar8* format = nullptr;
	FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format);
	record.format = format_of(reinterpret_cast<const char*>(format));

	int spacing = FC_PROPORTIONAL;
	FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing);
	record.flags = 0;
	if (spacing == FC_MONO || spacing == FC_CHARCELL)
		record.flags |= B_IS_FIXED;
	double pixelSize;
	if (FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixelSize) == FcResultMatch
		|| bool_of(pattern, FC_COLOR, false)) {
		record.flags |= B_HAS_TUNED_FONT;
	}

	record.weight = number_of(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
	record.width = number_of(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
	record.slant = static_cast<int32>(number_of(pattern, FC_SLANT, FC_SLANT_ROMAN));
	uint16 face = 0;
	if (record.weight >= FC_WEIGHT_DEMIBOLD)
		face |= B_BOLD_FACE;
	if (record.slant != FC_SLANT_ROMAN)
		face |= B_ITALIC_FACE;
	record.face = face != 0 ? face : static_cast<uint16>(B_REGULAR_FACE);

	FcCharSet* charset = nullptr;
	record.charset = FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch
		? charset : nullptr;
	return true;
}

void
fit_names(FontStyleInfo& record, std::deque<std::string>& cut)
{
	if (record.familyLength > B_FONT_FAMILY_LENGTH) {
		record.family = fitted(record.family, B_FONT_FAMILY_LENGTH, cut);
		record.familyLength = uint8(strlen(record.family));
	}
	if (record.styleLength > B_FONT_STYLE_LENGTH) {
		record.style = fitted(record.style, B_FONT_STYLE_LENGTH, cut);
		record.styleLength = uint8(strlen(record.style));
	}
}

// The records of a font set, in its order. Reading a pattern of fontconfig's cache follows a
// chain of offsets for each property, mostly to memory that no cache holds yet at start-up:
// with thousands of fonts the set is read in parallel slices, whose waits on memory overlap
// (10,000 fonts: about 10 ms on one thread).
void
read_records(FcFontSet* set, std::vector<FontStyleInfo>& found, int slices)
{
	const int kSliceFonts = 2000;
	int count = set->nfont;
	if (slices <= 0) {
		slices = std::min<int>({ 4, std::max(1, count / kSliceFonts),
			std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1) });
	}
	slices = std::max(1, std::min(slices, std::max(count, 1)));
	size_t first = found.size();
	found.resize(first + count);
	FontStyleInfo* records = found.data() + first;
	std::vector<char> kept(count, 0);
	auto read = [&](int slice) {
		int begin = int(int64_t(count) * slice / slices);
		int end = int(int64_t(count) * (slice + 1) / slices);
		for (int i = begin; i < end; i++)
			kept[i] = record_of(set->fonts[i], records[i]);
	};
	std::vector<std::thread> helpers;
	for (int slice = 1; slice < slices; slice++) {
		try {
			helpers.emplace_back(read, slice);
		} catch (const std::system_error&) {
			// No thread to spare: this one reads that slice too.
			read(slice);
		}
	}
	read(0);
	for (std::thread& helper : helpers)
		helper.join();
	// The fonts left out go, the others keep their order.
	size_t next = first;
	for (int i = 0; i < count; i++) {
		if (kept[i])
			found[next++] = records[i];
	}
	found.resize(next);
}

// An order of style names that puts equal names together, shorter names first: only equal
// names are wanted next to each other (their order is made afterwards), and names of other
// lengths are told apart without reading them.
int
compare_style_names(const FontStyleInfo& a, const FontStyleInfo& b)
{
	if (a.styleLength != b.styleLength)
		return a.styleLength < b.styleLength ? -1 : 1;
	return memcmp(a.style, b.style, a.styleLength);
}

bool
style_before(const FontStyleInfo& a, const FontStyleInfo& b)
{
	if (a.weight != b.weight)
		return a.weight < b.weight;
	if (a.width != b.width)
		return a.width < b.width;
	if (a.slant != b.slant)
		return a.slant < b.slant;
	return compare_ignoring_case(a.style, b.style) < 0;
}

}	// namespace


// Reads the fonts straight from the configuration's sets (fontconfig's cache, which the
// snapshot keeps), without asking fontconfig for a copy of them: one record per family and
// style, of duplicates the preferred file; families sorted by name ignoring case, the styles
// of each by weight, width and slant.
std::shared_ptr<FontSnapshot>
build_font_snapshot(void* configPointer, int slices)
{
	FcConfig* config = static_cast<FcConfig*>(configPointer);
	auto snapshot = std::make_shared<FontSnapshot>();
	snapshot->generation = sNextGeneration.fetch_add(1);
	if (config == nullptr)
		return snapshot;
	snapshot->fConfig = FcConfigReference(config);

	std::vector<FontStyleInfo> found;
	for (FcSetName which : { FcSetSystem, FcSetApplication }) {
		FcFontSet* set = FcConfigGetFonts(config, which);
		if (set == nullptr)
			continue;
		read_records(set, found, slices);
	}
	for (FontStyleInfo& record : found)
		fit_names(record, snapshot->fCutNames);

	// Group by exact family name, then order the families ignoring case.
	std::unordered_map<std::string_view, uint32> familyOf;
	std::vector<const char*> names;
	std::vector<uint32> familyOfRecord(found.size());
	for (size_t i = 0; i < found.size(); i++) {
		auto [entry, added] = familyOf.try_emplace(
			std::string_view(found[i].family, found[i].familyLength), uint32(names.size()));
		if (added)
			names.push_back(found[i].family);
		familyOfRecord[i] = entry->second;
	}
	std::vector<uint32> familyOrder(names.size());
	for (size_t f = 0; f < familyOrder.size(); f++)
		familyOrder[f] = uint32(f);
	std::sort(familyOrder.begin(), familyOrder.end(), [&names](uint32 a, uint32 b) {
		return compare_ignoring_case(names[a], names[b]) < 0;
	});
	std::vector<uint32> rank(names.size());
	for (size_t r = 0; r < familyOrder.size(); r++)
		rank[familyOrder[r]] = uint32(r);

	// The records family by family (a counting sort on the families' ranks).
	std::vector<uint32> start(names.size() + 1, 0);
	for (uint32 family : familyOfRecord)
		start[rank[family] + 1]++;
	for (size_t r = 1; r < start.size(); r++)
		start[r] += start[r - 1];
	std::vector<uint32> byFamily(found.size());
	{
		std::vector<uint32> next(start.begin(), start.end() - 1);
		for (size_t i = 0; i < found.size(); i++)
			byFamily[next[rank[familyOfRecord[i]]]++] = uint32(i);
	}

	auto& styles = snapshot->fStyles;
	styles.reserve(found.size());
	std::vector<std::pair<size_t, size_t>> ranges;	// each family's records in `styles`
	for (size_t r = 0; r < names.size() && ranges.size() < 0xFFFF; r++) {
		auto first = byFamily.begin() + start[r];
		auto last = byFamily.begin() + start[r + 1];
		// Of records with the same style name the preferred one stays.
		std::sort(first, last, [&found](uint32 a, uint32 b) {
			int style = compare_style_names(found[a], found[b]);
			return style != 0 ? style < 0 : preferred(found[a], found[b]);
		});
		last = std::unique(first, last, [&found](uint32 a, uint32 b) {
			return compare_style_names(found[a], found[b]) == 0;
		});
		std::sort(first, last,
			[&found](uint32 a, uint32 b) { return style_before(found[a], found[b]); });
		size_t begin = styles.size();
		for (auto it = first; it != last; ++it)
			styles.push_back(found[*it]);
		ranges.emplace_back(begin, styles.size());
	}

	snapshot->families.reserve(ranges.size());
	for (const auto& [begin, end] : ranges) {
		FontFamilyInfo family;
		family.name = styles[begin].family;
		bool allFixed = true;
		for (size_t i = begin; i < end; i++) {
			if ((styles[i].flags & B_IS_FIXED) == 0)
				allFixed = false;
			if ((styles[i].flags & B_HAS_TUNED_FONT) != 0)
				family.flags |= B_HAS_TUNED_FONT;
		}
		if (allFixed)
			family.flags |= B_IS_FIXED;
		// Codes keep 16 bits for the style index.
		size_t count = std::min<size_t>(end - begin, 0xFFFF);
		uint32 familyIndex = snapshot->families.size();
		for (size_t s = 0; s < count; s++) {
			styles[begin + s].code = (familyIndex << 16) | static_cast<uint32>(s);
			styles[begin + s].generation = snapshot->generation;
		}
		family.styles = std::span<const FontStyleInfo>(styles.data() + begin, count);
		snapshot->fExact.emplace(std::string_view(family.name, styles[begin].familyLength),
			int32(familyIndex));
		snapshot->families.push_back(family);
	}
	return snapshot;
}


namespace {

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


FontSnapshot::~FontSnapshot()
{
	if (fConfig != nullptr)
		FcConfigDestroy(static_cast<FcConfig*>(fConfig));
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::Share(const FontStyleInfo& record) const
{
	return std::shared_ptr<const FontStyleInfo>(shared_from_this(), &record);
}


int32
FontSnapshot::FindFamily(const char* name) const
{
	if (name == nullptr)
		return -1;
	auto exact = fExact.find(name);
	if (exact != fExact.end())
		return exact->second;
	// The families are in order ignoring case, so names that differ only in case are
	// neighbours: the first of them.
	auto found = std::lower_bound(families.begin(), families.end(), name,
		[](const FontFamilyInfo& family, const char* key) {
			return strcasecmp(family.name, key) < 0;
		});
	if (found == families.end() || strcasecmp(found->name, name) != 0)
		return -1;
	return static_cast<int32>(found - families.begin());
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::Find(const char* family, const char* style) const
{
	int32 index = FindFamily(family);
	if (index < 0 || style == nullptr)
		return nullptr;
	const FontFamilyInfo& info = families[index];
	for (const FontStyleInfo& record : info.styles) {
		if (strcmp(record.style, style) == 0)
			return Share(record);
	}
	for (const FontStyleInfo& record : info.styles) {
		if (strcasecmp(record.style, style) == 0)
			return Share(record);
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
	return Share(families[family].styles[style]);
}


std::shared_ptr<const FontStyleInfo>
FontSnapshot::FindFile(const char* file, int32 index) const
{
	if (file == nullptr || file[0] == '\0')
		return nullptr;
	for (const FontStyleInfo& record : fStyles) {
		if (record.index == index && strcmp(record.file, file) == 0)
			return Share(record);
	}
	return nullptr;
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


namespace {

// The file and face index of fontconfig's best match for a pattern.
template<typename FileMatch>
FileMatch
match_file(FcConfig* config, const char* name)
{
	FileMatch found;
	FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
	if (config != nullptr && pattern != nullptr) {
		FcConfigSubstitute(config, pattern, FcMatchPattern);
		FcDefaultSubstitute(pattern);
		FcResult result;
		FcPattern* match = FcFontMatch(config, pattern, &result);
		FcChar8* path = nullptr;
		if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
			found.file = reinterpret_cast<const char*>(path);
			FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
		}
		if (match != nullptr)
			FcPatternDestroy(match);
	}
	if (pattern != nullptr)
		FcPatternDestroy(pattern);
	return found;
}

}	// namespace


const char FontCatalogue::kPlainFontPattern[] = "sans-serif";


void
FontCatalogue::_LoadLocked()
{
	FcConfig* config = LoadFontConfig();
	FcConfig* old = static_cast<FcConfig*>(fConfig);
	fConfig = config;
	bool matchAhead = !fAhead.valid() && config != nullptr;
	if (matchAhead) {
		// The thread holds its own reference to the configuration.
		FcConfigReference(config);
		try {
			// A thread of its own, let go: nobody may ever ask for the plain font.
			std::promise<FileMatch> promise;
			fAhead = promise.get_future().share();
			std::thread([config, promise = std::move(promise)]() mutable {
				promise.set_value(match_file<FileMatch>(config, kPlainFontPattern));
				FcConfigDestroy(config);
			}).detach();
		} catch (const std::system_error&) {
			fAhead = std::shared_future<FileMatch>();
			// No thread to spare: Match matches it when asked.
			FcConfigDestroy(config);
			matchAhead = false;
		}
	}
	fStamp = _StampLocked();
	fSnapshot = build_font_snapshot(config);
	if (matchAhead)
		fAheadGeneration = fSnapshot->generation;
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
	// The snapshot holds its configuration, so matching needs no lock: other threads use the
	// catalogue meanwhile, and a rebuild does not pull the configuration away.
	std::shared_ptr<const FontSnapshot> snapshot = Snapshot();
	std::shared_future<FileMatch> ahead;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (name != nullptr && strcmp(name, kPlainFontPattern) == 0 && fAhead.valid()
			&& snapshot->generation == fAheadGeneration) {
			ahead = fAhead;
		}
	}
	FileMatch found = ahead.valid() ? ahead.get()
		: match_file<FileMatch>(static_cast<FcConfig*>(snapshot->Config()), name);
	const std::string& file = found.file;
	int index = found.index;

	if (std::shared_ptr<const FontStyleInfo> record = snapshot->FindFile(file.c_str(), index))
		return record;
	// The match was left out of the catalogue (not scalable, or a duplicate): take the first
	// family's regular style instead.
	if (snapshot->families.empty())
		return nullptr;
	for (const FontStyleInfo& record : snapshot->families[0].styles) {
		if (record.face == B_REGULAR_FACE)
			return snapshot->Share(record);
	}
	return snapshot->Share(snapshot->families[0].styles[0]);
}


}	// namespace BPrivate
