/*
 * Keeps rendered glyphs in a list ordered by use, with a hash map from key to list position; one
 * lock guards both and the byte total. Find moves a hit to the front, while Insert adds there and
 * evicts from the back until both limits hold.
 */
#include "GlyphCache.h"

#include <cstring>
#include <vector>

namespace BPrivate {

bool
GlyphKey::operator==(const GlyphKey& other) const
{
	return face == other.face && glyph == other.glyph && size == other.size
		&& mode == other.mode && memcmp(matrix, other.matrix, sizeof(matrix)) == 0;
}


size_t
GlyphKeyHash::operator()(const GlyphKey& key) const
{
	// Covers the same fields as operator==, so equal keys hash alike.
	uint64 hash = key.face * 0x9E3779B97F4A7C15ULL;
	auto mix = [&hash](uint64 value) {
		hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
	};
	mix(key.glyph);
	mix(static_cast<uint32>(key.size));
	for (int32 value : key.matrix)
		mix(static_cast<uint32>(value));
	mix(key.mode);
	return static_cast<size_t>(hash);
}


GlyphCache&
GlyphCache::Default()
{
	// Never destroyed, so threads still drawing at exit can use it.
	static GlyphCache* cache = new GlyphCache;
	return *cache;
}


std::shared_ptr<const CachedGlyph>
GlyphCache::Find(const GlyphKey& key)
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fByKey.find(key);
	if (found == fByKey.end()) {
		fMisses.fetch_add(1, std::memory_order_relaxed);
		return nullptr;
	}
	fHits.fetch_add(1, std::memory_order_relaxed);
	// Splicing relinks the node without moving it, so the iterator in fByKey stays valid.
	fLru.splice(fLru.begin(), fLru, found->second);
	return found->second->glyph;
}


bool
GlyphCache::Contains(const GlyphKey& key)
{
	std::lock_guard<std::mutex> lock(fLock);
	return fByKey.find(key) != fByKey.end();
}


void
GlyphCache::Insert(const GlyphKey& key, const std::shared_ptr<const CachedGlyph>& glyph)
{
	// Glyphs freed by eviction die after the lock is released.
	std::vector<std::shared_ptr<const CachedGlyph>> evicted;
	// Bookkeeping counts too: a 20 x 20 glyph costs 400 bytes plus both structs.
	size_t bytes = sizeof(Entry) + sizeof(CachedGlyph)
		+ static_cast<size_t>(glyph->width) * glyph->height;
	if (bytes > kMaxGlyphBytes)
		return;

	std::lock_guard<std::mutex> lock(fLock);
	auto found = fByKey.find(key);
	// Two threads may render the same missing glyph; the later one replaces the earlier, so its
	// bytes are not counted twice.
	if (found != fByKey.end()) {
		evicted.push_back(found->second->glyph);
		_Remove(found->second);
	}
	fLru.push_front(Entry { key, glyph, bytes });
	fByKey[key] = fLru.begin();
	fBytes += bytes;
	while (!fLru.empty() && (fBytes > kMaxBytes || fLru.size() > kMaxGlyphs)) {
		evicted.push_back(fLru.back().glyph);
		_Remove(std::prev(fLru.end()));
	}
}


// Call with fLock held. The map entry goes first because the key is read from the list node.
void
GlyphCache::_Remove(EntryList::iterator entry)
{
	fBytes -= entry->bytes;
	fByKey.erase(entry->key);
	fLru.erase(entry);
}


void
GlyphCache::DropFace(uint64 face)
{
	std::vector<std::shared_ptr<const CachedGlyph>> dropped;
	std::lock_guard<std::mutex> lock(fLock);
	for (auto it = fLru.begin(); it != fLru.end();) {
		// Taken beforehand, as _Remove invalidates it.
		auto next = std::next(it);
		if (it->key.face == face) {
			dropped.push_back(it->glyph);
			_Remove(it);
		}
		it = next;
	}
}


// The hit and miss counts are kept.
void
GlyphCache::Clear()
{
	std::vector<std::shared_ptr<const CachedGlyph>> dropped;
	std::lock_guard<std::mutex> lock(fLock);
	for (auto& entry : fLru)
		dropped.push_back(entry.glyph);
	fLru.clear();
	fByKey.clear();
	fBytes = 0;
}


size_t
GlyphCache::CountGlyphs()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fLru.size();
}


size_t
GlyphCache::CountBytes()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fBytes;
}

}	// namespace BPrivate
