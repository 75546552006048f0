#ifndef CHAR_LIST_H
#define CHAR_LIST_H

#include <vector>

#include <Font.h>
#include <List.h>

// One character record: a code point of the Basic Multilingual Plane and what is known of the
// target font's glyph for it. Three bytes, packed: a list holds 65,536 of them.
struct __attribute__((packed)) cnode {
	uint16 code;	// big-endian, as 16-bit Unicode is handed to convert_to_utf8
	uint8 flags;
};
static_assert(sizeof(cnode) == 3);

enum {
	CNODE_PROBED = 0x01,	// the font has been asked about this record
	CNODE_HAS_GLYPH = 0x02,	// the font has a glyph for it
};

// The 65,536 code points U+0000 ... U+FFFF (index 0 holds U+0001, so that a text made of
// records never holds a NUL), with their glyph flags learnt lazily, a range at a time. The
// records are allocated in one block and never move.
class CharList : public BList {
public:
	CharList(const BFont& font);
	~CharList() override;

	// Copies the font and builds the records; call on an empty list only.
	void SetTargetFont(const BFont& font);
	bool Init(bool force);
	void Empty();
	void Build();
	void AddChar(cnode* node);

	cnode* CharAt(unsigned short index) const;
	cnode* FirstChar() const;
	// The record after node, wrapping from the last to the first; a node not in the list
	// yields the first.
	cnode* GetNext(cnode* node) const;

	// Makes sure the glyph flags of count records from index from on (modulo 65,536) are known,
	// asking the font about all of them in one call unless every one is probed already.
	void PrepareRange(unsigned short from, unsigned short count);

	// How many code points from first to last (inclusive) the font has a glyph for, probing
	// the pages of the range that are not yet known. Index 0 (which stands for U+0001) and the
	// surrogates (which are no characters and are asked about as the substitute byte) never
	// count.
	int32 CountGlyphs(uint16 first, uint16 last);
	// Whether any record of the page of 256 holds a glyph, as the grid's boxes show them
	// (probing the page when it is not yet known).
	bool PageHasGlyph(uint8 page);

	// Host-order code point of a record.
	static uint16 CodeOf(const cnode* node);

	static constexpr int32 kCount = 65536;

private:
	int32 _IndexOf(const cnode* node) const;

	BFont fTargetFont;
	std::vector<cnode*> fBlocks;	// each Build allocates its 65,536 records in one block
};

#endif
