#ifndef _GLYPH_CACHE_H
#define _GLYPH_CACHE_H

// Kit-private: rendered glyphs shared by every thread that draws text.
//
// Bounds: at most kMaxBytes of coverage and kMaxGlyphs glyphs; the least recently used go
// first. A glyph bigger than kMaxGlyphBytes is handed out but not kept. Entries are shared
// pointers, so a glyph evicted while a painter draws it stays alive until the painter is done.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <SupportDefs.h>

namespace BPrivate {

struct GlyphKey {
	uint64 face { 0 };	// FontFace::Serial()
	uint32 glyph { 0 };
	int32 size { 0 };	// 26.6 pixels
	int32 matrix[4] { 0x10000, 0, 0, 0x10000 };	// 16.16 shear and rotation
	uint32 mode { 0 };	// 1: 1-bit coverage

	bool operator==(const GlyphKey& other) const;
};

struct GlyphKeyHash {
	size_t operator()(const GlyphKey& key) const;
};

struct CachedGlyph {
	int32 left { 0 };
	int32 top { 0 };
	int32 width { 0 };
	int32 height { 0 };
	std::unique_ptr<uint8[]> coverage;	// width * height bytes, rows without padding
};

class GlyphCache {
public:
	static constexpr size_t kMaxBytes = 16 * 1024 * 1024;
	static constexpr size_t kMaxGlyphs = 32768;
	static constexpr size_t kMaxGlyphBytes = 1024 * 1024;

	static GlyphCache& Default();

	std::shared_ptr<const CachedGlyph> Find(const GlyphKey& key);
	// Whether the glyph is kept, counting neither a hit nor a miss and leaving its place in
	// the order of use as it is.
	bool Contains(const GlyphKey& key);
	void Insert(const GlyphKey& key, const std::shared_ptr<const CachedGlyph>& glyph);
	// Forgets every glyph of a face that was closed.
	void DropFace(uint64 face);
	void Clear();

	size_t CountGlyphs();
	size_t CountBytes();
	int64 CountHits() const { return fHits.load(); }
	int64 CountMisses() const { return fMisses.load(); }

private:
	GlyphCache() = default;

	struct Entry {
		GlyphKey key;
		std::shared_ptr<const CachedGlyph> glyph;
		size_t bytes;
	};
	typedef std::list<Entry> EntryList;

	void _Remove(EntryList::iterator entry);

	std::mutex fLock;
	EntryList fLru;	// most recently used first
	std::unordered_map<GlyphKey, EntryList::iterator, GlyphKeyHash> fByKey;
	size_t fBytes { 0 };
	std::atomic<int64> fHits { 0 };
	std::atomic<int64> fMisses { 0 };
};

}

#endif
