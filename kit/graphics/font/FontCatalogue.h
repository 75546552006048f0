#ifndef _FONT_CATALOGUE_H
#define _FONT_CATALOGUE_H

// Kit-private: the list of installed fonts behind the font services, read from fontconfig's
// cache. No font file is opened to build it.

#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <Font.h>

namespace BPrivate {

// One family-and-style of the catalogue. Immutable once built and owned by its snapshot: a
// std::shared_ptr to a record shares the ownership of the whole snapshot (see
// FontSnapshot::Share), so a record outlives a rebuild for as long as a font holds it.
//
// The names and the file point into fontconfig's cache (usually a mapped file), which the
// snapshot keeps loaded; only names that had to be cut are copied.
struct FontStyleInfo {
	const char* family { "" };	// at most B_FONT_FAMILY_LENGTH bytes, NUL-terminated
	const char* style { "" };	// at most B_FONT_STYLE_LENGTH bytes, NUL-terminated
	const char* file { "" };
	int32 index { 0 };	// FreeType face index; a named instance of a variable font in bits 16...
	font_file_format format { B_OTHER_FONT_FORMAT };
	uint32 flags { 0 };	// B_IS_FIXED, B_HAS_TUNED_FONT
	uint16 face { B_REGULAR_FACE };
	// The bytes of family and style (one more than their limit while they await their cut).
	uint8 familyLength { 0 };
	uint8 styleLength { 0 };
	int32 slant { 0 };
	double weight { 0 };
	double width { 0 };
	uint32 code { 0 };	// (family index << 16) | style index in its catalogue
	uint32 generation { 0 };	// the catalogue it belongs to
	// fontconfig's character set of the face (an FcCharSet*), null when fontconfig has none.
	// Part of fontconfig's cache, so holding it costs no memory.
	const void* charset { nullptr };
};

struct FontFamilyInfo {
	const char* name { "" };
	uint32 flags { 0 };
	// Its styles, in order: a range of the snapshot's records.
	std::span<const FontStyleInfo> styles;
};

// One complete build of the catalogue.
class FontSnapshot : public std::enable_shared_from_this<FontSnapshot> {
public:
	FontSnapshot() = default;
	~FontSnapshot();
	FontSnapshot(const FontSnapshot&) = delete;
	FontSnapshot& operator=(const FontSnapshot&) = delete;

	uint32 generation { 0 };
	std::vector<FontFamilyInfo> families;

	// Exact names first, then ignoring case; -1 when not found.
	int32 FindFamily(const char* name) const;
	std::shared_ptr<const FontStyleInfo> Find(const char* family, const char* style) const;
	std::shared_ptr<const FontStyleInfo> At(uint32 code) const;
	std::shared_ptr<const FontStyleInfo> FindFile(const char* file, int32 index) const;
	int32 CountStyles() const { return static_cast<int32>(fStyles.size()); }

	// A record of this snapshot, sharing the snapshot's ownership. The snapshot must be held
	// by a std::shared_ptr.
	std::shared_ptr<const FontStyleInfo> Share(const FontStyleInfo& record) const;

	// The fontconfig configuration (FcConfig*) whose cache holds the names; referenced.
	void* Config() const { return fConfig; }

private:
	friend std::shared_ptr<FontSnapshot> build_font_snapshot(void* config, int slices);

	void* fConfig { nullptr };
	std::vector<FontStyleInfo> fStyles;	// family by family, each family's styles in order
	std::deque<std::string> fCutNames;	// names too long for the limits, cut; never moved
	std::unordered_map<std::string_view, int32> fExact;
};

class FontCatalogue {
public:
	static FontCatalogue& Default();

	// The current build; made on first use. Never null.
	std::shared_ptr<const FontSnapshot> Snapshot();
	uint32 Generation() const { return fGeneration.load(std::memory_order_acquire); }

	// See update_font_families.
	bool Update(bool takeChangeIn);

	// fontconfig's best match for a pattern such as "sans-serif:bold", as a record of the
	// current catalogue; null when the catalogue is empty.
	std::shared_ptr<const FontStyleInfo> Match(const char* pattern);

	// The plain font's pattern. A match weighs every installed font (3 to 5 ms with 10,000),
	// so the first build starts matching it on a thread of its own as soon as fontconfig has
	// loaded, while the catalogue is sorted; Match then takes that result for this pattern.
	static const char kPlainFontPattern[];

	// Number of catalogue builds so far (tests).
	int32 CountBuilds() const { return fBuilds.load(); }

private:
	FontCatalogue() = default;
	~FontCatalogue() = delete;

	void _LoadLocked();
	std::string _StampLocked() const;

	std::mutex fLock;
	void* fConfig { nullptr };	// FcConfig*, owned
	std::string fStamp;	// what the font folders and configuration files looked like
	std::shared_ptr<const FontSnapshot> fSnapshot;
	std::atomic<uint32> fGeneration { 0 };
	std::atomic<int32> fBuilds { 0 };
	// The plain font matched ahead, for the catalogue of generation fAheadGeneration only:
	// the file and face index fontconfig chose.
	struct FileMatch {
		std::string file;
		int index { 0 };
	};
	std::shared_future<FileMatch> fAhead;
	uint32 fAheadGeneration { 0 };
};

// Builds a catalogue from a fontconfig configuration (an FcConfig*, which the snapshot
// references) without making it current; the benchmarks time it on different font sets.
// The fonts are read in `slices` parallel parts; 0 chooses by the font count and the cores.
std::shared_ptr<FontSnapshot> build_font_snapshot(void* config, int slices = 0);

// Cuts a UTF-8 name to at most maxBytes bytes at a character boundary.
std::string cut_utf8(const char* name, size_t maxBytes);

}

#endif
