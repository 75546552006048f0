#ifndef _FONT_FACE_CACHE_H
#define _FONT_FACE_CACHE_H

// Kit-private: FreeType faces, opened on first use and kept in a bounded cache.
//
// One FT_Library serves the process. Opening and closing faces is serialised by the library's
// lock; each face has a lock of its own that is held while it is used (FreeType faces are not
// safe to use from two threads at once), so different faces work in parallel.
//
// Files are read through pread() instead of FreeType's memory map, so a font file truncated or
// rewritten while open gives read errors (the glyph is missing) instead of SIGBUS. FreeType asks
// for a few bytes at a time (an offset, then a glyph's outline), so each face keeps a few blocks
// of its file that it read last and serves such reads from them.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <SupportDefs.h>

namespace BPrivate {

class FontSnapshot;

class FontFace {
public:
	~FontFace();

	// Lock() before any other call; FT_Face is null when the file could not be opened as a
	// scalable font (the face then stays in the cache so the file is not tried again).
	std::mutex& Lock() { return fLock; }
	FT_Face Face() const { return fFace; }
	// Unique for every face ever opened: the glyph cache's key.
	uint64 Serial() const { return fSerial; }
	const std::string& File() const { return fFile; }
	int32 Index() const { return fIndex; }

	// The glyph for a code point, 0 when there is none (see BFont::GetHasGlyphs).
	uint32 GlyphFor(uint32 codePoint);
	// The unhinted advance of a glyph in font units; 0 for a glyph that does not load.
	int32 AdvanceUnits(uint32 glyph);
	// Pair kerning in font units, 0 without kerning.
	int32 KerningUnits(uint32 left, uint32 right);
	float UnitsPerEm() const { return fUnitsPerEm; }
	// Sets the character size in 26.6 pixels and the transform, when they differ from the
	// last; false when FreeType refuses the size.
	bool SetSize(FT_F26Dot6 size, const FT_Matrix* matrix);

	// Whether the file behind the face still looks the same as when it was opened.
	bool FileUnchanged() const;

	// A read of the file through the face's blocks: what FreeType's stream calls, with the
	// face's lock held (or while the face is being opened or closed).
	unsigned long _Read(unsigned long offset, unsigned char* buffer, unsigned long count);
	// How many blocks a face keeps, and their size; larger reads go straight to the file.
	static constexpr int kReadBlocks = 4;
	static constexpr unsigned long kReadBlockSize = 8192;

private:
	friend class FontFaceCache;
	FontFace() = default;

	struct ReadBlock {
		unsigned long offset { 0 };
		unsigned long length { 0 };	// 0: holds nothing
		uint64 used { 0 };
	};

	std::mutex fLock;
	FT_Face fFace { nullptr };
	// The library of a copy opened in a library of its own (OpenCopy), else null.
	FT_Library fOwnLibrary { nullptr };
	FT_StreamRec fStream {};
	ReadBlock fReadBlocks[kReadBlocks];
	// kReadBlocks blocks of kReadBlockSize bytes, allocated at the first read.
	std::unique_ptr<unsigned char[]> fReadData;
	uint64 fReads { 0 };
	int fDescriptor { -1 };
	uint64 fSerial { 0 };
	std::string fFile;
	int32 fIndex { 0 };
	// Identity of the file when it was opened.
	uint64 fDevice { 0 };
	uint64 fInode { 0 };
	int64 fSize { 0 };
	int64 fModified { 0 };

	float fUnitsPerEm { 1000 };
	bool fSymbolMap { false };
	FT_F26Dot6 fCurrentSize { -1 };
	FT_Matrix fCurrentMatrix { 0x10000, 0, 0, 0x10000 };
	bool fHasMatrix { false };
	std::unordered_map<uint32, int32> fAdvances;
};

class FontFaceCache {
public:
	// At most this many faces (open or failed) are kept; the least recently used go first.
	static constexpr size_t kMaxFaces = 64;

	static FontFaceCache& Default();

	// The face for a file and index, opened if needed. Never null; check Face().
	std::shared_ptr<FontFace> Acquire(std::string_view file, int32 index);

	// A second face of the same file and index, kept by the caller and not by the cache (nor
	// counted in CountOpens), for a thread that renders beside the face's own users. Its Face()
	// is null when the file could not be opened again or no longer is the file that face was
	// opened from. With a library of the caller's own (used by that thread alone) the copy is
	// opened and closed without the library's lock, so that it holds up nobody else's fonts.
	std::shared_ptr<FontFace> OpenCopy(const FontFace& face, FT_Library library = nullptr);

	// Closes the faces of files that are not in the snapshot or that changed on disk.
	void Retain(const FontSnapshot& snapshot);
	void Clear();

	// How many times a font file was opened (FT_Open_Face calls), and faces now kept.
	int64 CountOpens() const { return fOpens.load(); }
	size_t CountFaces();

	// The library's lock, for FreeType calls that touch the library.
	static std::mutex& LibraryLock();
	static FT_Library Library();

private:
	FontFaceCache() = default;
	std::shared_ptr<FontFace> _Open(std::string_view file, int32 index, bool counted = true,
		FT_Library library = nullptr);

	typedef std::list<std::pair<std::string, std::shared_ptr<FontFace>>> LruList;
	std::mutex fLock;
	LruList fLru;	// most recently used first
	std::unordered_map<std::string, LruList::iterator> fByKey;
	std::atomic<int64> fOpens { 0 };
};

}

#endif
