/*
 * Stores typed, named fields, each holding one or more items of the same type, and finds, replaces
 * and removes them by name and index. Additions and replacements check their arguments, validate
 * or flatten the item, and end in the helpers AddItem and ReplaceItem, which keep to the size
 * limits and turn failed allocations into B_NO_MEMORY. Nested messages and flattenable objects are
 * first flattened into a buffer and then stored as plain bytes. Delivery data is kept apart from
 * the fields and made only when it is needed.
 */
#include <Message.h>

#include "MessageFields.h"
#include "MessageFormat.h"
#include "MessagePrivate.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using namespace BPrivate;

namespace {

// A hint to reserve room for more items is followed up to this many items.
const int32 kMaxReservedItems = 64;
// Above this many bytes nothing is reserved in advance. A hint of 1000 items of 4 bytes is cut to
// 64 and reserves 256 bytes; for items of 2000 bytes the same hint comes to 128000, so the data
// just grows as needed.
const size_t kMaxReservedBytes = 64 * 1024;


// An empty name is valid; only null and names that are too long are turned down.
bool
ValidName(const char* name)
{
	return name != nullptr && strlen(name) <= kMaxFieldNameLength;
}


// Adds an item that has been validated already; depth is a message item's nesting depth.
status_t
AddItem(MessageFields& fields, const char* name, type_code type, const void* data, size_t size,
	bool fixedSize, int32 count, uint32 depth)
{
	// For a field that exists, fixedSize and count are ignored: the first item decided whether the
	// size is fixed, and later items must match it.
	MessageField* field = fields.Find(name);
	if (field != nullptr) {
		if (field->type != type)
			return B_BAD_TYPE;
		if (field->fixedSize && size != field->itemSize)
			return B_BAD_VALUE;
		// Sizes are kept in 32 bits, so the field's data as a whole must fit, not just the new
		// item.
		if (field->CountItems() == INT32_MAX || field->data.size() + size > UINT32_MAX)
			return B_NO_MEMORY;
		try {
			field->AddItem(data, (uint32)size);
		} catch (const std::bad_alloc&) {
			return B_NO_MEMORY;
		}
		field->depth = std::max(field->depth, depth);
		return B_OK;
	}

	// A fixed-size field of empty items could not say how many it holds.
	if (fixedSize && size == 0)
		return B_BAD_VALUE;
	if (size > UINT32_MAX)
		return B_NO_MEMORY;
	try {
		MessageField& added = fields.Add(name, type, fixedSize, (uint32)size);
		try {
			size_t reserved = (size_t)std::clamp(count, (int32)1, kMaxReservedItems) * size;
			if (reserved <= kMaxReservedBytes)
				added.data.reserve(reserved);
			added.AddItem(data, (uint32)size);
		} catch (const std::bad_alloc&) {
			// The field was added but its first item was not. Take it out again, so that a failed
			// call leaves no empty field behind.
			fields.Remove((int32)fields.fields.size() - 1);
			return B_NO_MEMORY;
		}
		added.depth = depth;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}


status_t
ReplaceItem(MessageFields& fields, const char* name, type_code type, int32 index,
	const void* data, size_t size, uint32 depth)
{
	MessageField* field = fields.Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->CountItems())
		return B_BAD_INDEX;
	if (field->fixedSize && size != field->itemSize)
		return B_BAD_VALUE;
	uint32 oldSize;
	field->ItemAt(index, &oldSize);
	// The old item's bytes make room for the new ones: 100 bytes of data with a 10-byte item
	// replaced by 25 bytes come to 115.
	if (field->data.size() - oldSize + size > UINT32_MAX)
		return B_NO_MEMORY;
	try {
		field->ReplaceItem(index, data, (uint32)size);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	// The depth is only raised here: with a field depth of 3 and a new item of depth 1 it stays 3.
	field->depth = std::max(field->depth, depth);
	return B_OK;
}


// Flattens a message to be stored as an item of another.
status_t
FlattenItem(const BMessage* message, const MessageFields& fields, std::vector<char>* buffer,
	uint32* depth)
{
	*depth = fields.Depth();
	// Storing the message puts it one level further down, so one that has reached the limit cannot
	// become an item.
	if (*depth >= kMaxDepth)
		return B_BAD_VALUE;
	size_t size = FlattenedMessageSize(fields);
	if (size > kMaxFlattenedSize)
		return B_BUFFER_OVERFLOW;
	try {
		buffer->resize(size);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	FlattenMessage(message->what, fields, buffer->data());
	return B_OK;
}


status_t
FlattenObject(const BFlattenable* object, std::vector<char>* buffer)
{
	ssize_t size = object->FlattenedSize();
	// A negative size is the object's error code and goes to the caller as it is.
	if (size < 0)
		return (status_t)size;
	try {
		// One byte more so that even an empty object has a buffer to point at.
		buffer->resize((size_t)size + 1);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	// Dropping the extra byte keeps the memory, so data() stays non-null while size() is the true
	// size. AddData and ReplaceData refuse a null pointer, even for an empty item.
	buffer->pop_back();
	return object->Flatten(buffer->data(), size);
}

}	// namespace


BMessage::BMessage()
	:
	fFields(std::make_unique<MessageFields>())
{
}


BMessage::BMessage(uint32 what)
	:
	what(what),
	fFields(std::make_unique<MessageFields>())
{
}


BMessage::BMessage(const BMessage& other)
	:
	what(other.what),
	fFields(std::make_unique<MessageFields>(*other.fFields))
{
	// The copy carries the delivery data too; a message without any stays without.
	if (other.fDelivery)
		fDelivery = std::make_unique<Delivery>(*other.fDelivery);
}


BMessage::~BMessage() = default;


BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	// Copy everything first, so that a failed allocation leaves this message as it was.
	auto fields = std::make_unique<MessageFields>(*other.fFields);
	std::unique_ptr<Delivery> delivery;
	if (other.fDelivery)
		delivery = std::make_unique<Delivery>(*other.fDelivery);
	what = other.what;
	fFields = std::move(fields);
	fDelivery = std::move(delivery);
	return *this;
}


// The index counts only fields of the requested type. With int32 "a", string "b" and int32 "c",
// asking for int32 at index 1 finds "c", and index 2 gives B_BAD_INDEX. If no field matches, the
// answer is B_BAD_TYPE, also for an empty message and B_ANY_TYPE.
status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
	int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32 matching = 0;
	for (MessageField& field : fFields->fields) {
		if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
			continue;
		if (matching++ < index)
			continue;
		// This points into the field itself: the caller must not free it or use it once the field
		// is gone.
		if (nameFound != nullptr)
			*nameFound = field.name.data();
		if (typeFound != nullptr)
			*typeFound = field.type;
		if (countFound != nullptr)
			*countFound = field.CountItems();
		return B_OK;
	}
	return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const MessageField* field = fFields->Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = field->CountItems();
	return B_OK;
}


status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	const MessageField* field = fFields->Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (fixedSize != nullptr)
		*fixedSize = field->fixedSize;
	return B_OK;
}


int32
BMessage::CountNames(type_code type) const
{
	if (type == B_ANY_TYPE)
		return (int32)fFields->fields.size();
	return (int32)std::count_if(fFields->fields.begin(), fFields->fields.end(),
		[type](const MessageField& field) { return field.type == type; });
}


bool
BMessage::IsEmpty() const
{
	return fFields->fields.empty();
}


bool
BMessage::IsSystem() const
{
	// A system code is an underscore in the top byte followed by three capital letters: '_ABC'
	// passes, '_AB1' does not.
	if ((what >> 24) != '_')
		return false;
	for (int shift = 16; shift >= 0; shift -= 8) {
		char c = (char)((what >> shift) & 0xff);
		if (c < 'A' || c > 'Z')
			return false;
	}
	return true;
}


status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	int32 index = fFields->IndexOf(name);
	if (index < 0)
		return B_NAME_NOT_FOUND;
	fFields->Remove(index);
	return B_OK;
}


status_t
BMessage::RemoveData(const char* name, int32 index)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	int32 fieldIndex = fFields->IndexOf(name);
	if (fieldIndex < 0)
		return B_NAME_NOT_FOUND;
	MessageField& field = fFields->fields[fieldIndex];
	if (index < 0 || index >= field.CountItems())
		return B_BAD_INDEX;
	// Removing the last item removes the field, so no field is left without items and a later
	// AddData may use the name with another type.
	if (field.CountItems() == 1)
		fFields->Remove(fieldIndex);
	else
		field.RemoveItem(index);
	return B_OK;
}


status_t
BMessage::MakeEmpty()
{
	// Only the fields go; what and the delivery data stay.
	fFields->Clear();
	return B_OK;
}


status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32 count)
{
	if (!ValidName(name) || data == nullptr || numBytes < 0)
		return B_BAD_VALUE;
	// B_ANY_TYPE is the wildcard of the lookups, so it cannot be the type of a stored field.
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	uint32 depth;
	// The bytes come from the caller, so they are checked against their type before they are
	// stored; this also yields the depth that AddItem records.
	status_t status = ValidateItem(type, data, (size_t)numBytes, &depth);
	if (status != B_OK)
		return status;
	return AddItem(*fFields, name, type, data, (size_t)numBytes, isFixedSize, count, depth);
}


status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (name == nullptr || data == nullptr)
		return B_BAD_VALUE;
	const MessageField* field = fFields->Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	uint32 size;
	const char* item = field->ItemAt(index, &size);
	// The item is not copied out: the caller gets a pointer into the message's own data, which is
	// good only until the field is changed or removed.
	if (item == nullptr)
		return B_BAD_INDEX;
	*data = item;
	if (numBytes != nullptr)
		*numBytes = (ssize_t)size;
	return B_OK;
}


status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}


status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}


status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (name == nullptr || data == nullptr || numBytes < 0)
		return B_BAD_VALUE;
	// Find the field's faults before validating the new item, which may be expensive.
	const MessageField* field = fFields->Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	uint32 depth;
	status_t status = ValidateItem(type, data, (size_t)numBytes, &depth);
	if (status != B_OK)
		return status;
	// ReplaceItem looks the field up again and also checks the index and the fixed item size.
	return ReplaceItem(*fFields, name, type, index, data, (size_t)numBytes, depth);
}


bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const void* data;
	return FindData(name, type, index, &data, nullptr) == B_OK;
}


status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (!ValidName(name) || message == nullptr)
		return B_BAD_VALUE;
	std::vector<char> buffer;
	uint32 depth;
	// The buffer is complete before this message's fields are touched, so a message can even be
	// added to itself. Bytes that were flattened here skip ValidateItem and go straight to
	// AddItem.
	status_t status = FlattenItem(message, *message->fFields, &buffer, &depth);
	if (status != B_OK)
		return status;
	return AddItem(*fFields, name, B_MESSAGE_TYPE, buffer.data(), buffer.size(), false, 1,
		depth);
}


status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}


status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// Unflatten parses into a new set of fields before it lets go of the old ones, so this
	// works even when message is this message.
	return message->Unflatten((const char*)data, size);
}


status_t
BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}


status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (name == nullptr || message == nullptr)
		return B_BAD_VALUE;
	std::vector<char> buffer;
	uint32 depth;
	// As in AddMessage, flattening first lets a message replace an item of its own with itself.
	status_t status = FlattenItem(message, *message->fFields, &buffer, &depth);
	if (status != B_OK)
		return status;
	return ReplaceItem(*fFields, name, B_MESSAGE_TYPE, index, buffer.data(), buffer.size(),
		depth);
}


bool
BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, B_MESSAGE_TYPE, index);
}


status_t
BMessage::AddFlat(const char* name, const BFlattenable* object, int32 count)
{
	if (object == nullptr)
		return B_BAD_VALUE;
	std::vector<char> buffer;
	status_t status = FlattenObject(object, &buffer);
	if (status != B_OK)
		return status;
	// The object chooses its type code and bytes, so they take the validated way through AddData,
	// which also checks the name.
	return AddData(name, object->TypeCode(), buffer.data(), (ssize_t)buffer.size(),
		object->IsFixedSize(), count);
}


status_t
BMessage::FindFlat(const char* name, BFlattenable* object) const
{
	return FindFlat(name, 0, object);
}


status_t
BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
	if (name == nullptr || object == nullptr)
		return B_BAD_VALUE;
	const MessageField* field = fFields->Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// The object decides which types it can read, so the field's type need not equal its
	// TypeCode(). That is why this does not go through FindData, which wants an exact match.
	if (!object->AllowsTypeCode(field->type))
		return B_BAD_TYPE;
	uint32 size;
	const char* item = field->ItemAt(index, &size);
	if (item == nullptr)
		return B_BAD_INDEX;
	return object->Unflatten(field->type, item, (ssize_t)size);
}


status_t
BMessage::ReplaceFlat(const char* name, const BFlattenable* object)
{
	return ReplaceFlat(name, 0, object);
}


status_t
BMessage::ReplaceFlat(const char* name, int32 index, const BFlattenable* object)
{
	if (object == nullptr)
		return B_BAD_VALUE;
	std::vector<char> buffer;
	status_t status = FlattenObject(object, &buffer);
	if (status != B_OK)
		return status;
	// Unlike FindFlat this needs the exact type: ReplaceData gives B_BAD_TYPE when TypeCode()
	// differs from the field's type, even if the object could read the field.
	return ReplaceData(name, object->TypeCode(), index, buffer.data(), (ssize_t)buffer.size());
}


bool
BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
	return HasFlat(name, 0, object);
}


bool
BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
	// This compares with TypeCode() and does not ask AllowsTypeCode(), so it can say false where
	// FindFlat would still read the item.
	return object != nullptr && HasData(name, object->TypeCode(), index);
}


bool
BMessage::GetBool(const char* name, bool defaultValue) const
{
	bool value;
	// The value is read only when the lookup succeeded; after any failure, be it a missing name or
	// another type, the caller gets the default. The other Get methods work the same way.
	return FindBool(name, &value) == B_OK ? value : defaultValue;
}


int32
BMessage::GetInt32(const char* name, int32 defaultValue) const
{
	int32 value;
	return FindInt32(name, &value) == B_OK ? value : defaultValue;
}


float
BMessage::GetFloat(const char* name, float defaultValue) const
{
	float value;
	return FindFloat(name, &value) == B_OK ? value : defaultValue;
}


const char*
BMessage::GetString(const char* name, const char* defaultValue) const
{
	const char* value;
	return FindString(name, &value) == B_OK ? value : defaultValue;
}


BMessage::Delivery&
BMessage::_Delivery()
{
	// Made on first use, so a message that only holds data does not pay for it.
	if (!fDelivery)
		fDelivery = std::make_unique<Delivery>();
	return *fDelivery;
}


const BMessage::Delivery&
BMessage::_Delivery() const
{
	// A const message cannot create its delivery data, so those without any share this one default
	// object, which callers can only read.
	static const Delivery kUndelivered;
	return fDelivery ? *fDelivery : kUndelivered;
}
