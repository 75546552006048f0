#ifndef _MESSAGE_FIELDS_H
#define _MESSAGE_FIELDS_H

#include <SupportDefs.h>

#include <string>
#include <vector>

// The storage behind BMessage: fields in insertion order, each holding its items back to back in
// one buffer. Kit internal; only Message*.cpp include it.

namespace BPrivate {

// Longest field name in bytes, without its NUL.
static const size_t kMaxFieldNameLength = 255;

struct MessageField {
	std::string name;
	uint32 hash { 0 };
	type_code type { 0 };
	bool fixedSize { false };
	// Size of every item of a fixed-size field; unused otherwise.
	uint32 itemSize { 0 };
	// For message fields: the nesting depth of the deepest item (a message without message
	// fields has depth 1). Never lowered when items go, which keeps it an upper bound.
	uint32 depth { 0 };
	// The items back to back. A fixed-size field's item i starts at i * itemSize; a variable-size
	// field's item i ends at ends[i] and starts where item i - 1 ends. Fixed-size items thus keep
	// the alignment of their size (up to the allocator's); variable-size items are unaligned.
	std::vector<char> data;
	std::vector<uint32> ends;

	int32 CountItems() const;
	// Null for an index out of range.
	const char* ItemAt(int32 index, uint32* size) const;

	// These throw std::bad_alloc when memory runs out, leaving the field as it was. The caller
	// checks index and size.
	void AddItem(const void* item, uint32 size);
	void ReplaceItem(int32 index, const void* item, uint32 size);
	void RemoveItem(int32 index);

private:
	// Offset of an item in data.
	size_t _Start(int32 index) const;
};

// Fields in insertion order with a hash index by name once there are more than a few: a linear
// scan beats hashing for the handful of fields most messages carry.
struct MessageFields {
	std::vector<MessageField> fields;

	// Null when there is no field of that name.
	MessageField* Find(const char* name);
	const MessageField* Find(const char* name) const;
	int32 IndexOf(const char* name) const;

	// Appends a new, empty field; the name must not be in use. Throws std::bad_alloc, changing
	// nothing.
	MessageField& Add(const char* name, type_code type, bool fixedSize, uint32 itemSize);
	void Remove(int32 index);
	void Clear();

	// 1 + the depth of the deepest message field.
	uint32 Depth() const;

private:
	void _Rebuild();
	void _Insert(int32 index);

	// Open addressing: field indices, -1 for an empty slot. Empty while the fields are few.
	std::vector<int32> fSlots;
};

uint32 HashName(const char* name);

}	// namespace BPrivate

#endif
