/*
 * Keeps one record per code point and learns in batches whether the target font has a glyph for
 * it. Build allocates a block of records and lists them in code order; PrepareRange asks the font
 * about a stretch and sets the flags, which CountGlyphs and PageHasGlyph then read. Build appends
 * to what is there and fresh records start unprobed, so Empty has to run before a rebuild for
 * another font.
 */
#include "CharList.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <UTF8.h>

namespace {

uint16
big_endian(uint16 value)
{
	// Placing the bytes by hand gives the same memory layout on any host: 0x20AC is stored as 20
	// AC.
	const uint8 bytes[2] = { static_cast<uint8>(value >> 8), static_cast<uint8>(value) };
	uint16 stored;
	memcpy(&stored, bytes, sizeof(stored));
	return stored;
}

}	// namespace


CharList::CharList(const BFont& font)
	:
	BList(kCount)
{
	SetTargetFont(font);
}


CharList::~CharList()
{
	// BList frees only its array of pointers, so the record blocks must be released here.
	Empty();
}


void
CharList::SetTargetFont(const BFont& font)
{
	fTargetFont = font;
	Build();
}


bool
CharList::Init(bool force)
{
	// Without force, the records are rebuilt only when the system's font list has changed; the
	// result tells whether they were.
	if (!force && !update_font_families(false))
		return false;
	Empty();
	Build();
	return true;
}


void
CharList::Empty()
{
	// Going from the end spares BList moving the remaining pointers down at each removal.
	for (int32 i = CountItems() - 1; i >= 0; i--)
		RemoveItem(i);
	// Each Build's records are one block, freed together once the list no longer holds them.
	for (cnode* block : fBlocks)
		delete[] block;
	fBlocks.clear();
}


void
CharList::Build()
{
	cnode* block = new(std::nothrow) cnode[kCount];
	if (block == nullptr)
		return;
	fBlocks.push_back(block);
	for (int32 i = 0; i < kCount; i++) {
		cnode* node = &block[i];
		node->code = big_endian(i == 0 ? 1 : static_cast<uint16>(i));
		node->flags = 0;
		AddChar(node);
	}
}


void
CharList::AddChar(cnode* node)
{
	AddItem(node);
}


cnode*
CharList::CharAt(unsigned short index) const
{
	return static_cast<cnode*>(ItemAt(index));
}


cnode*
CharList::FirstChar() const
{
	return static_cast<cnode*>(FirstItem());
}


cnode*
CharList::GetNext(cnode* node) const
{
	// The last index gives (65535 + 1) % 65536 = 0, and so does an unknown node, whose index is
	// -1.
	return CharAt(static_cast<unsigned short>((_IndexOf(node) + 1) % kCount));
}


int32
CharList::_IndexOf(const cnode* node) const
{
	// Records never move, so a record's index follows from its place in its block.
	if (node == nullptr)
		return -1;
	for (size_t b = 0; b < fBlocks.size(); b++) {
		// Build adds to fBlocks and to the list in the same order, so block number and offset
		// together give the list index.
		if (node >= fBlocks[b] && node < fBlocks[b] + kCount)
			return static_cast<int32>(b * kCount + (node - fBlocks[b]));
	}
	return -1;
}


uint16
CharList::CodeOf(const cnode* node)
{
	// Reading single bytes works in either host order and needs no alignment, which a packed
	// three-byte record does not offer.
	const uint8* bytes = reinterpret_cast<const uint8*>(&node->code);
	return static_cast<uint16>((bytes[0] << 8) | bytes[1]);
}


void
CharList::PrepareRange(unsigned short from, unsigned short count)
{
	bool allProbed = true;
	for (int32 i = 0; i < count; i++) {
		cnode* node = CharAt(static_cast<unsigned short>(from + i));
		if (node != nullptr && (node->flags & CNODE_PROBED) == 0) {
			allProbed = false;
			break;
		}
	}
	if (allProbed)
		return;

	uint16* source = new(std::nothrow) uint16[count];
	// A 16-bit unit takes at most three bytes in UTF-8; the extra one is for the NUL.
	char* text = new(std::nothrow) char[3 * count + 1];
	bool* answers = new(std::nothrow) bool[count];
	if (source == nullptr || text == nullptr || answers == nullptr) {
		// The records stay unprobed, so a later call tries again.
		delete[] source;
		delete[] text;
		delete[] answers;
		return;
	}

	// Records beyond the list take U+0001's place so each unit still makes one character.
	for (int32 i = 0; i < count; i++) {
		cnode* node = CharAt(static_cast<unsigned short>(from + i));
		source[i] = node != nullptr ? node->code : big_endian(1);
	}
	int32 sourceLength = 2 * count;
	int32 textLength = 3 * count;
	int32 state = 0;
	if (convert_to_utf8(B_UNICODE_CONVERSION, reinterpret_cast<const char*>(source),
			&sourceLength, text, &textLength, &state, B_SUBSTITUTE) != B_OK) {
		textLength = 0;
	}
	text[textLength] = '\0';

	fTargetFont.GetHasGlyphs(text, count, answers);
	for (int32 i = 0; i < count; i++) {
		cnode* node = CharAt(static_cast<unsigned short>(from + i));
		if (node == nullptr)
			continue;
		node->flags |= CNODE_PROBED;
		if (answers[i])
			node->flags |= CNODE_HAS_GLYPH;
	}

	delete[] source;
	delete[] text;
	delete[] answers;
}


int32
CharList::CountGlyphs(uint16 first, uint16 last)
{
	int32 count = 0;
	for (int32 page = first >> 8; page <= (last >> 8); page++) {
		PrepareRange(static_cast<unsigned short>(page << 8), 256);
		// Clips the page to the range: for 0x01F0 to 0x0210, page 1 counts from 0x01F0 to 0x01FF
		// and page 2 from 0x0200 to 0x0210.
		int32 from = std::max<int32>(page << 8, first);
		int32 to = std::min<int32>((page << 8) + 255, last);
		// The index is 32 bits wide so that it can pass 0xFFFF and end the loop; 16 bits would
		// wrap to 0.
		for (int32 index = std::max<int32>(from, 1); index <= to; index++) {
			if (index >= 0xD800 && index <= 0xDFFF)
				continue;
			const cnode* node = CharAt(static_cast<unsigned short>(index));
			count += node != nullptr && (node->flags & CNODE_HAS_GLYPH) != 0;
		}
	}
	return count;
}


// Stops at the first glyph found. Unlike CountGlyphs it skips neither index 0 nor the surrogates.
bool
CharList::PageHasGlyph(uint8 page)
{
	unsigned short start = static_cast<unsigned short>(page << 8);
	PrepareRange(start, 256);
	for (int32 i = 0; i < 256; i++) {
		const cnode* node = CharAt(static_cast<unsigned short>(start + i));
		if (node != nullptr && (node->flags & CNODE_HAS_GLYPH) != 0)
			return true;
	}
	return false;
}
