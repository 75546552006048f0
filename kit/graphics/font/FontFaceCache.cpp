/*
 * Opens font files as FreeType faces and keeps the recently used ones in a list ordered by last
 * use, with a map from file and face index into it. Acquire looks there first and otherwise goes
 * through _Open, which gives FreeType a stream whose reads end in FontFace::_Read and its block
 * buffers. Faces of the shared library are opened and closed under LibraryLock, those on a
 * caller's own library without it. A file that cannot be opened still yields a FontFace, with a
 * null FT_Face and metrics of 0. Retain weeds the list against a catalogue snapshot.
 */
#include "FontFaceCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include FT_ADVANCES_H

#include "FontCatalogue.h"
#include "GlyphCache.h"

namespace BPrivate {

namespace {

std::atomic<uint64> sNextSerial { 1 };

// The index comes first, so the first colon always ends it, even if the path holds colons: face 2
// of /a:b.ttc gives "2:/a:b.ttc".
std::string
key_of(std::string_view file, int32 index)
{
	std::string key = std::to_string(index);
	key += ':';
	key += file;
	return key;
}

// Returns fewer bytes than asked only at the end of the file or on an error. pread leaves the
// descriptor's own position alone.
unsigned long
read_file(int descriptor, unsigned long offset, unsigned char* buffer, unsigned long count)
{
	unsigned long done = 0;
	while (done < count) {
		ssize_t got = pread(descriptor, buffer + done, count - done, offset + done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		done += got;
	}
	return done;
}


unsigned long
read_stream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
	// A count of 0 is a seek: FreeType wants 0 for success.
	if (count == 0)
		return offset <= stream->size ? 0 : 1;
	// _Open stored the FontFace in the stream's pathname field, which FreeType leaves to the
	// stream's maker.
	return static_cast<FontFace*>(stream->pathname.pointer)->_Read(offset, buffer, count);
}

void
close_stream(FT_Stream)
{
	// The descriptor belongs to the FontFace, which closes it after FT_Done_Face.
}

}	// namespace


// #pragma mark - FontFace


FontFace::~FontFace()
{
	// The face goes before the descriptor, since its stream reads through it. For a face of the
	// shared library this takes LibraryLock, which is not recursive, so the last reference must
	// not be dropped while holding that lock.
	if (fFace != nullptr && fOwnLibrary != nullptr) {
		FT_Done_Face(fFace);
	} else if (fFace != nullptr) {
		std::lock_guard<std::mutex> lock(FontFaceCache::LibraryLock());
		FT_Done_Face(fFace);
	}
	if (fDescriptor >= 0)
		close(fDescriptor);
	GlyphCache::Default().DropFace(fSerial);
}


// Serves small reads from a few buffered blocks and passes larger ones straight to the file.
// Without memory for the buffers it reads directly too. A short count means the file ended or
// failed.
unsigned long
FontFace::_Read(unsigned long offset, unsigned char* buffer, unsigned long count)
{
	if (count > kReadBlockSize)
		return read_file(fDescriptor, offset, buffer, count);
	if (fReadData == nullptr) {
		fReadData.reset(new(std::nothrow) unsigned char[kReadBlocks * kReadBlockSize]);
		if (fReadData == nullptr)
			return read_file(fDescriptor, offset, buffer, count);
	}
	unsigned long done = 0;
	// A request may span blocks: with one covering 1000 to 1499, a read of 100 bytes at 1450 takes
	// 50 from it, then looks for offset 1500.
	while (done < count) {
		unsigned long at = offset + done;
		int found = -1;
		int oldest = 0;
		for (int i = 0; i < kReadBlocks; i++) {
			const ReadBlock& block = fReadBlocks[i];
			if (block.length > 0 && at >= block.offset && at < block.offset + block.length) {
				found = i;
				break;
			}
			if (block.used < fReadBlocks[oldest].used)
				oldest = i;
		}
		if (found < 0) {
			// The least recently used block takes the file from here on.
			ReadBlock& block = fReadBlocks[oldest];
			block.offset = at;
			block.length = read_file(fDescriptor, at, &fReadData[oldest * kReadBlockSize],
				kReadBlockSize);
			// A block left with length 0 is ignored by the search above, so a failed read is never
			// taken for data.
			if (block.length == 0)
				break;
			found = oldest;
		}
		ReadBlock& block = fReadBlocks[found];
		block.used = ++fReads;
		unsigned long available = block.offset + block.length - at;
		unsigned long part = std::min(available, count - done);
		memcpy(buffer + done, &fReadData[found * kReadBlockSize + (at - block.offset)], part);
		done += part;
	}
	return done;
}


uint32
FontFace::GlyphFor(uint32 codePoint)
{
	if (fFace == nullptr)
		return 0;
	// Glyph 0 means the font lacks the character. With a symbol map, 0x41 is then tried as 0xF041.
	uint32 glyph = FT_Get_Char_Index(fFace, codePoint);
	// Symbol fonts put their characters at U+F000 ... U+F0FF in the symbol map.
	if (glyph == 0 && fSymbolMap && codePoint < 0x100)
		glyph = FT_Get_Char_Index(fFace, 0xF000 | codePoint);
	return glyph;
}


// In font units, because of FT_LOAD_NO_SCALE, so the cached value holds for every size. Failures
// are cached as 0 as well.
int32
FontFace::AdvanceUnits(uint32 glyph)
{
	if (fFace == nullptr)
		return 0;
	auto found = fAdvances.find(glyph);
	if (found != fAdvances.end())
		return found->second;
	FT_Fixed advance = 0;
	// Advances are taken untransformed: a shear or rotation set for drawing must not turn them.
	if (FT_Get_Advance(fFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP
			| FT_LOAD_IGNORE_TRANSFORM,
			&advance) != 0) {
		advance = 0;
	}
	// Damaged fonts can report absurd advances; keep them within what a layout can add up.
	if (advance < 0 || advance > 0x7FFF * 16)
		advance = 0;
	// Bounds the cache by starting over; values dropped here are simply asked for again.
	if (fAdvances.size() >= 65536)
		fAdvances.clear();
	fAdvances.emplace(glyph, static_cast<int32>(advance));
	return static_cast<int32>(advance);
}


// Font units, like AdvanceUnits, so the two can be added before scaling. Pairs with the missing
// glyph 0, and values out of range, give 0.
int32
FontFace::KerningUnits(uint32 left, uint32 right)
{
	if (fFace == nullptr || !FT_HAS_KERNING(fFace) || left == 0 || right == 0)
		return 0;
	FT_Vector kerning;
	if (FT_Get_Kerning(fFace, left, right, FT_KERNING_UNSCALED, &kerning) != 0)
		return 0;
	if (kerning.x < -0x7FFF || kerning.x > 0x7FFF)
		return 0;
	return static_cast<int32>(kerning.x);
}


// The size is in 26.6 fixed point; at 72 dpi a point is a pixel, so 12 pixels are 768. Size and
// transform stay set on the face between calls, and FreeType is called only for what differs.
bool
FontFace::SetSize(FT_F26Dot6 size, const FT_Matrix* matrix)
{
	if (fFace == nullptr)
		return false;
	if (size != fCurrentSize) {
		if (FT_Set_Char_Size(fFace, 0, size, 72, 72) != 0) {
			// After a failure the face's size is unknown; -1 makes the next call with a real size
			// set it again.
			fCurrentSize = -1;
			return false;
		}
		fCurrentSize = size;
	}
	bool hasMatrix = matrix != nullptr;
	if (hasMatrix != fHasMatrix || (hasMatrix && (matrix->xx != fCurrentMatrix.xx
			|| matrix->xy != fCurrentMatrix.xy || matrix->yx != fCurrentMatrix.yx
			|| matrix->yy != fCurrentMatrix.yy))) {
		// FreeType copies the matrix, and null restores the identity.
		FT_Set_Transform(fFace, const_cast<FT_Matrix*>(matrix), nullptr);
		fHasMatrix = hasMatrix;
		if (hasMatrix)
			fCurrentMatrix = *matrix;
	}
	return true;
}


// Looks at the path again and compares with what _Open recorded from the descriptor. A file
// replaced by renaming shows another inode, one edited in place another size or time.
bool
FontFace::FileUnchanged() const
{
	struct stat info;
	if (stat(fFile.c_str(), &info) != 0)
		return false;
	return static_cast<uint64>(info.st_dev) == fDevice
		&& static_cast<uint64>(info.st_ino) == fInode && info.st_size == fSize
		&& info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec == fModified;
}


// #pragma mark - FontFaceCache


FontFaceCache&
FontFaceCache::Default()
{
	static FontFaceCache* cache = new FontFaceCache;
	return *cache;
}


std::mutex&
FontFaceCache::LibraryLock()
{
	// Never destroyed, so faces released while the process exits can still lock it.
	static std::mutex* lock = new std::mutex;
	return *lock;
}


FT_Library
FontFaceCache::Library()
{
	// Made once; if that fails, it stays null and each later open on the shared library fails.
	static FT_Library library = [] {
		FT_Library made = nullptr;
		if (FT_Init_FreeType(&made) != 0)
			made = nullptr;
		return made;
	}();
	return library;
}


// Never returns null. A failed open is cached like any other face, so the file is not tried again
// until Retain, Clear or eviction removes the entry.
std::shared_ptr<FontFace>
FontFaceCache::Acquire(std::string_view file, int32 index)
{
	std::string key = key_of(file, index);
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fByKey.find(key);
		if (found != fByKey.end()) {
			// Splicing moves the node without invalidating iterators, so the one in fByKey stays
			// good.
			fLru.splice(fLru.begin(), fLru, found->second);
			return found->second->second;
		}
	}

	// Open outside the cache's lock: a slow file does not hold up other fonts.
	std::shared_ptr<FontFace> face = _Open(file, index);

	std::vector<std::shared_ptr<FontFace>> evicted;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fByKey.find(key);
		if (found != fByKey.end()) {
			// Another thread opened it meanwhile; keep one.
			fLru.splice(fLru.begin(), fLru, found->second);
			evicted.push_back(face);
			face = found->second->second;
		} else {
			fLru.emplace_front(key, face);
			fByKey[key] = fLru.begin();
			while (fLru.size() > kMaxFaces) {
				evicted.push_back(fLru.back().second);
				// The key lives in the list node, so the map entry has to go before pop_back.
				fByKey.erase(fLru.back().first);
				fLru.pop_back();
			}
		}
	}
	// evicted faces close here, outside the lock, unless someone still uses them.
	return face;
}


// Opens the same file afresh, outside the cache. If the file at that path has since changed, the
// copy comes back with a null face. A library passed in must outlive the copy, whose destructor
// still uses it.
std::shared_ptr<FontFace>
FontFaceCache::OpenCopy(const FontFace& face, FT_Library library)
{
	std::shared_ptr<FontFace> copy = _Open(face.fFile, face.fIndex, false, library);
	if (copy->fFace != nullptr && (copy->fDevice != face.fDevice || copy->fInode != face.fInode
			|| copy->fSize != face.fSize || copy->fModified != face.fModified)) {
		std::unique_lock<std::mutex> lock(LibraryLock(), std::defer_lock);
		if (library == nullptr)
			lock.lock();
		FT_Done_Face(copy->fFace);
		// Keeps the destructor from releasing the face a second time.
		copy->fFace = nullptr;
	}
	return copy;
}


std::shared_ptr<FontFace>
FontFaceCache::_Open(std::string_view file, int32 index, bool counted, FT_Library own)
{
	std::shared_ptr<FontFace> face(new FontFace);
	face->fSerial = sNextSerial.fetch_add(1);
	face->fFile = file;
	face->fIndex = index;

	// Not blocking: a FIFO in the font's place would wait for a writer; only a regular file
	// passes the test below, and reads from one are the same either way.
	int descriptor = open(face->fFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if (descriptor < 0)
		return face;
	face->fDescriptor = descriptor;
	struct stat info;
	if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
		return face;
	face->fDevice = info.st_dev;
	face->fInode = info.st_ino;
	face->fSize = info.st_size;
	face->fModified = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;

	// FreeType keeps using this record for the life of the face, so it sits in the FontFace and
	// not on the stack.
	FT_StreamRec& stream = face->fStream;
	stream.base = nullptr;
	stream.size = static_cast<unsigned long>(info.st_size);
	stream.pos = 0;
	stream.descriptor.value = descriptor;
	stream.pathname.pointer = face.get();
	stream.read = read_stream;
	stream.close = close_stream;

	FT_Open_Args args {};
	args.flags = FT_OPEN_STREAM;
	args.stream = &stream;

	FT_Face ftFace = nullptr;
	{
		std::unique_lock<std::mutex> lock(LibraryLock(), std::defer_lock);
		if (own == nullptr)
			lock.lock();
		FT_Library library = own != nullptr ? own : Library();
		if (counted)
			fOpens.fetch_add(1);
		if (library == nullptr || FT_Open_Face(library, &args, index, &ftFace) != 0)
			ftFace = nullptr;
		// Bitmap-only fonts are refused, as are those with an em of 0 units, which could not be
		// scaled.
		if (ftFace != nullptr && (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0)) {
			FT_Done_Face(ftFace);
			ftFace = nullptr;
		}
		// A Type 1 font keeps its kerning in the metrics file beside it.
		if (ftFace != nullptr && !FT_IS_SFNT(ftFace)) {
			std::string metrics = std::string(file.substr(0, file.rfind('.'))) + ".afm";
			struct stat metricsInfo;
			// For /f/a.pfb this is /f/a.afm. Only a regular file is attached, as opening a FIFO
			// could block with LibraryLock held. The font stays usable if attaching fails.
			if (stat(metrics.c_str(), &metricsInfo) == 0 && S_ISREG(metricsInfo.st_mode)
				&& access(metrics.c_str(), R_OK) == 0)
				FT_Attach_File(ftFace, metrics.c_str());
		}
	}
	if (ftFace == nullptr)
		return face;

	// Unicode is preferred, then the symbol map, for which GlyphFor has its second lookup, then
	// whatever map comes first.
	if (ftFace->charmap == nullptr || ftFace->charmap->encoding != FT_ENCODING_UNICODE) {
		if (FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) != 0) {
			if (FT_Select_Charmap(ftFace, FT_ENCODING_MS_SYMBOL) == 0)
				face->fSymbolMap = true;
			else if (ftFace->num_charmaps > 0)
				FT_Set_Charmap(ftFace, ftFace->charmaps[0]);
		}
	}
	face->fUnitsPerEm = ftFace->units_per_EM;
	face->fFace = ftFace;
	face->fOwnLibrary = own;
	return face;
}


void
FontFaceCache::Retain(const FontSnapshot& snapshot)
{
	std::vector<std::shared_ptr<FontFace>> dropped;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto it = fLru.begin(); it != fLru.end();) {
			const std::shared_ptr<FontFace>& face = it->second;
			// Failed opens are dropped too, so the next Acquire tries them again. Dropped faces
			// stay valid for those who still hold them.
			bool keep = face->Face() != nullptr && snapshot.FindFile(face->File().c_str(), face->Index())
				&& face->FileUnchanged();
			if (keep) {
				++it;
				continue;
			}
			dropped.push_back(face);
			fByKey.erase(it->first);
			it = fLru.erase(it);
		}
	}
}


void
FontFaceCache::Clear()
{
	// Declared before the lock, so it is destroyed after the unlock and the faces close without
	// holding up the cache.
	std::vector<std::shared_ptr<FontFace>> dropped;
	std::lock_guard<std::mutex> lock(fLock);
	for (auto& entry : fLru)
		dropped.push_back(entry.second);
	fLru.clear();
	fByKey.clear();
}


size_t
FontFaceCache::CountFaces()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fLru.size();
}

}	// namespace BPrivate
