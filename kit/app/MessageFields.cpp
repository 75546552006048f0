#include "MessageFields.h"

#include <TypeConstants.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace BPrivate {

namespace {

// Up to this many fields a lookup compares names one by one.
const size_t kLinearLimit = 8;

}	// namespace


uint32
HashName(const char* name)
{
	// FNV-1a.
	uint32 hash = 2166136261u;
	for (const unsigned char* p = (const unsigned char*)name; *p != '\0'; p++) {
		hash ^= *p;
		hash *= 16777619u;
	}
	return hash;
}


int32
MessageField::CountItems() const
{
	if (fixedSize)
		return itemSize == 0 ? 0 : (int32)(data.size() / itemSize);
	return (int32)ends.size();
}


size_t
MessageField::_Start(int32 index) const
{
	if (fixedSize)
		return (size_t)index * itemSize;
	return index == 0 ? 0 : ends[index - 1];
}


const char*
MessageField::ItemAt(int32 index, uint32* size) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	// A field whose items are all empty holds no bytes, and an empty vector's data() may be
	// null; its items still exist.
	static const char kNoBytes[1] = { 0 };
	const char* base = data.empty() ? kNoBytes : data.data();
	size_t start = _Start(index);
	*size = fixedSize ? itemSize : (uint32)(ends[index] - start);
	return base + start;
}


void
MessageField::AddItem(const void* item, uint32 size)
{
	if (!fixedSize)
		ends.reserve(ends.size() + 1);
	size_t oldSize = data.size();
	// The item may be one of this field's own (adding what FindData gave), and growing the
	// buffer moves it.
	uintptr_t source = (uintptr_t)item;
	uintptr_t start = (uintptr_t)data.data();
	bool inside = size > 0 && source >= start && source < start + oldSize;
	size_t sourceOffset = inside ? source - start : 0;
	data.resize(oldSize + size);
	if (inside)
		memmove(data.data() + oldSize, data.data() + sourceOffset, size);
	else if (size > 0)
		memcpy(data.data() + oldSize, item, size);
	if (!fixedSize)
		ends.push_back((uint32)data.size());
}


void
MessageField::ReplaceItem(int32 index, const void* item, uint32 size)
{
	// Offsets, not pointers: an empty buffer has no address to count from.
	size_t offset = _Start(index);
	uint32 oldSize;
	ItemAt(index, &oldSize);
	if (size == oldSize) {
		// The item may point into this very field (replacing an item by itself), so move.
		if (size > 0)
			memmove(data.data() + offset, item, size);
		return;
	}

	// Build the new buffer first so that a failed allocation changes nothing and an item that
	// points into the old buffer is still readable while it is copied.
	std::vector<char> newData(data.size() - oldSize + size);
	size_t tail = data.size() - offset - oldSize;
	if (offset > 0)
		memcpy(newData.data(), data.data(), offset);
	if (size > 0)
		memcpy(newData.data() + offset, item, size);
	if (tail > 0)
		memcpy(newData.data() + offset + size, data.data() + offset + oldSize, tail);
	data.swap(newData);
	int64 delta = (int64)size - (int64)oldSize;
	for (size_t i = index; i < ends.size(); i++)
		ends[i] = (uint32)((int64)ends[i] + delta);
}


void
MessageField::RemoveItem(int32 index)
{
	size_t offset = _Start(index);
	uint32 size;
	ItemAt(index, &size);
	data.erase(data.begin() + offset, data.begin() + offset + size);
	if (!fixedSize) {
		ends.erase(ends.begin() + index);
		for (size_t i = index; i < ends.size(); i++)
			ends[i] -= size;
	}
}


int32
MessageFields::IndexOf(const char* name) const
{
	if (fSlots.empty()) {
		for (size_t i = 0; i < fields.size(); i++) {
			if (strcmp(fields[i].name.c_str(), name) == 0)
				return (int32)i;
		}
		return -1;
	}

	uint32 hash = HashName(name);
	size_t mask = fSlots.size() - 1;
	for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
		int32 index = fSlots[slot];
		if (index < 0)
			return -1;
		const MessageField& field = fields[index];
		if (field.hash == hash && strcmp(field.name.c_str(), name) == 0)
			return index;
	}
}


MessageField*
MessageFields::Find(const char* name)
{
	int32 index = IndexOf(name);
	return index < 0 ? nullptr : &fields[index];
}


const MessageField*
MessageFields::Find(const char* name) const
{
	int32 index = IndexOf(name);
	return index < 0 ? nullptr : &fields[index];
}


MessageField&
MessageFields::Add(const char* name, type_code type, bool fixedSize, uint32 itemSize)
{
	MessageField field;
	field.name = name;
	field.hash = HashName(name);
	field.type = type;
	field.fixedSize = fixedSize;
	field.itemSize = fixedSize ? itemSize : 0;
	// Most messages have a few fields; growing one at a time would move them again and again.
	if (fields.capacity() == 0)
		fields.reserve(kLinearLimit);
	fields.push_back(std::move(field));

	if (fields.size() > kLinearLimit) {
		// Keep the table at most half full.
		if (fSlots.size() < fields.size() * 2)
			_Rebuild();
		else
			_Insert((int32)fields.size() - 1);
	}
	return fields.back();
}


void
MessageFields::Remove(int32 index)
{
	fields.erase(fields.begin() + index);
	// Every later field moved down by one; renumbering the table costs as much as rebuilding it.
	if (fields.size() > kLinearLimit)
		_Rebuild();
	else
		fSlots.clear();
}


void
MessageFields::Clear()
{
	fields.clear();
	fSlots.clear();
}


uint32
MessageFields::Depth() const
{
	uint32 deepest = 0;
	for (const MessageField& field : fields) {
		if (field.type == B_MESSAGE_TYPE && field.depth > deepest)
			deepest = field.depth;
	}
	return deepest + 1;
}


void
MessageFields::_Rebuild()
{
	size_t size = 16;
	while (size < fields.size() * 4)
		size *= 2;
	try {
		std::vector<int32> slots(size, -1);
		fSlots.swap(slots);
	} catch (const std::bad_alloc&) {
		// Without a table every lookup scans the names, which is slower but still right.
		fSlots.clear();
		return;
	}
	for (size_t i = 0; i < fields.size(); i++)
		_Insert((int32)i);
}


void
MessageFields::_Insert(int32 index)
{
	size_t mask = fSlots.size() - 1;
	size_t slot = fields[index].hash & mask;
	while (fSlots[slot] >= 0)
		slot = (slot + 1) & mask;
	fSlots[slot] = index;
}

}	// namespace BPrivate
