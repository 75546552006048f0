#include "MessageFormat.h"

#include "MessageFields.h"

#include <Message.h>
#include <TypeConstants.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little,
	"the flattened message format stores values as they lie in memory");

namespace BPrivate {

namespace {

const char kMagic[4] = { 'G', 'M', 's', 'g' };
const uint8 kFixedSizeFlag = 0x01;
// The smallest field: name length, the empty name's NUL, type, flags, count, and one item size
// (of a fixed-size field, or of a variable-size field's one empty item).
const size_t kMinFieldSize = 2 + 1 + 4 + 1 + 4 + 4;
// Streams are read in pieces of this size, so that what is allocated follows what arrives.
const size_t kReadChunk = 64 * 1024;


void
Put16(char*& p, uint16 value)
{
	memcpy(p, &value, 2);
	p += 2;
}


void
Put32(char*& p, uint32 value)
{
	memcpy(p, &value, 4);
	p += 4;
}


void
PutBytes(char*& p, const void* data, size_t size)
{
	if (size > 0)
		memcpy(p, data, size);
	p += size;
}


// Bounds-checked reading from a byte range. Every read fails once the range ends.
class Reader {
public:
	Reader(const char* data, size_t size) : fData(data), fSize(size) {}

	size_t Remaining() const { return fSize - fPosition; }

	bool Get8(uint8* value) { return _Get(value, 1); }
	bool Get16(uint16* value) { return _Get(value, 2); }
	bool Get32(uint32* value) { return _Get(value, 4); }

	// Points at the next size bytes and skips them.
	bool Take(size_t size, const char** data)
	{
		if (size > Remaining())
			return false;
		*data = fData + fPosition;
		fPosition += size;
		return true;
	}

private:
	bool _Get(void* value, size_t size)
	{
		const char* data;
		if (!Take(size, &data))
			return false;
		memcpy(value, data, size);
		return true;
	}

	const char* fData;
	size_t fSize;
	size_t fPosition { 0 };
};


status_t ParseMessage(const char* buffer, size_t size, uint32 level, uint32* what,
	MessageFields* fields, size_t* consumed, uint32* depth);


// Validates one item of a message at the given level; itemDepth gets a message item's depth.
status_t
CheckItem(type_code type, const char* data, size_t size, uint32 level, uint32* itemDepth)
{
	*itemDepth = 0;
	if (type == B_STRING_TYPE) {
		if (size == 0 || data[size - 1] != '\0')
			return B_BAD_DATA;
	} else if (type == B_MESSAGE_TYPE) {
		uint32 what;
		size_t consumed;
		status_t status = ParseMessage(data, size, level + 1, &what, nullptr, &consumed,
			itemDepth);
		if (status != B_OK)
			return status;
		if (consumed != size)
			return B_BAD_DATA;
	}
	return B_OK;
}


// Parses one message at the given nesting level (1 for the outermost). With fields null it
// only validates, copying nothing, which keeps nested messages from being copied once per level.
status_t
ParseMessage(const char* buffer, size_t size, uint32 level, uint32* what,
	MessageFields* fields, size_t* consumed, uint32* depth)
{
	if (level > kMaxDepth)
		return B_BAD_DATA;

	uint32 totalSize;
	status_t status = ReadMessageHeader(buffer, size, &totalSize);
	if (status != B_OK)
		return status;
	if (totalSize > size)
		return B_BAD_DATA;

	uint32 fieldCount;
	memcpy(what, buffer + 8, 4);
	memcpy(&fieldCount, buffer + 12, 4);
	Reader reader(buffer + kMessageHeaderSize, totalSize - kMessageHeaderSize);
	if (fieldCount > reader.Remaining() / kMinFieldSize)
		return B_BAD_DATA;

	// Names seen while validating, to find duplicates; they point into the buffer.
	std::vector<std::string_view> names;
	if (fields != nullptr)
		fields->fields.reserve(fieldCount);
	else
		names.reserve(fieldCount);

	uint32 deepest = 0;
	for (uint32 i = 0; i < fieldCount; i++) {
		uint16 nameLength;
		const char* name;
		type_code type;
		uint8 flags;
		uint32 count;
		if (!reader.Get16(&nameLength) || nameLength == 0
			|| nameLength > kMaxFieldNameLength + 1
			|| !reader.Take(nameLength, &name)
			|| memchr(name, '\0', nameLength) != name + nameLength - 1
			|| !reader.Get32(&type) || !reader.Get8(&flags)
			|| (flags & ~kFixedSizeFlag) != 0 || !reader.Get32(&count) || count == 0
			|| count > (uint32)INT32_MAX || type == B_ANY_TYPE) {
			return B_BAD_DATA;
		}
		bool fixedSize = (flags & kFixedSizeFlag) != 0;

		uint32 itemSize = 0;
		const char* sizes = nullptr;
		uint64 dataSize;
		if (fixedSize) {
			if (!reader.Get32(&itemSize) || itemSize == 0)
				return B_BAD_DATA;
			dataSize = (uint64)count * itemSize;
		} else {
			if ((uint64)count * 4 > reader.Remaining())
				return B_BAD_DATA;
			reader.Take((size_t)count * 4, &sizes);
			dataSize = 0;
			for (uint32 item = 0; item < count; item++) {
				uint32 length;
				memcpy(&length, sizes + (size_t)item * 4, 4);
				dataSize += length;
			}
		}
		const char* data;
		if (dataSize > reader.Remaining() || !reader.Take((size_t)dataSize, &data))
			return B_BAD_DATA;

		uint32 fieldDepth = 0;
		if (type == B_STRING_TYPE || type == B_MESSAGE_TYPE) {
			size_t offset = 0;
			for (uint32 item = 0; item < count; item++) {
				uint32 length = itemSize;
				if (!fixedSize)
					memcpy(&length, sizes + (size_t)item * 4, 4);
				uint32 itemDepth;
				status = CheckItem(type, data + offset, length, level, &itemDepth);
				if (status != B_OK)
					return status;
				fieldDepth = std::max(fieldDepth, itemDepth);
				offset += length;
			}
		}
		if (type == B_MESSAGE_TYPE)
			deepest = std::max(deepest, fieldDepth);

		if (fields == nullptr) {
			names.emplace_back(name, nameLength - 1);
			continue;
		}
		if (fields->Find(name) != nullptr)
			return B_BAD_DATA;
		MessageField& field = fields->Add(name, type, fixedSize, itemSize);
		field.depth = fieldDepth;
		field.data.assign(data, data + dataSize);
		if (!fixedSize) {
			field.ends.resize(count);
			uint32 end = 0;
			for (uint32 item = 0; item < count; item++) {
				uint32 length;
				memcpy(&length, sizes + (size_t)item * 4, 4);
				end += length;
				field.ends[item] = end;
			}
		}
	}
	if (reader.Remaining() != 0)
		return B_BAD_DATA;

	if (fields == nullptr) {
		std::sort(names.begin(), names.end());
		if (std::adjacent_find(names.begin(), names.end()) != names.end())
			return B_BAD_DATA;
	}
	*consumed = totalSize;
	*depth = deepest + 1;
	return B_OK;
}


// Loops until all bytes are read; a stream that ends early is a truncated message.
status_t
ReadFully(BDataIO* stream, char* buffer, size_t size)
{
	while (size > 0) {
		ssize_t bytes = stream->Read(buffer, size);
		if (bytes < 0)
			return (status_t)bytes;
		if (bytes == 0)
			return B_BAD_DATA;
		buffer += bytes;
		size -= bytes;
	}
	return B_OK;
}

}	// namespace


status_t
ReadMessageHeader(const char* header, size_t size, uint32* totalSize)
{
	if (size < kMessageHeaderSize || memcmp(header, kMagic, 4) != 0)
		return B_BAD_DATA;
	uint32 version;
	memcpy(&version, header + 4, 4);
	if (version != kMessageFormatVersion)
		return B_NOT_SUPPORTED;
	memcpy(totalSize, header + 16, 4);
	if (*totalSize < kMessageHeaderSize || *totalSize > kMaxFlattenedSize)
		return B_BAD_DATA;
	return B_OK;
}


size_t
FlattenedMessageSize(const MessageFields& fields)
{
	size_t size = kMessageHeaderSize;
	for (const MessageField& field : fields.fields) {
		size += 2 + field.name.size() + 1 + 4 + 1 + 4;
		size += field.fixedSize ? 4 : field.ends.size() * 4;
		size += field.data.size();
	}
	return size;
}


void
FlattenMessage(uint32 what, const MessageFields& fields, char* buffer)
{
	char* p = buffer;
	PutBytes(p, kMagic, 4);
	Put32(p, kMessageFormatVersion);
	Put32(p, what);
	Put32(p, (uint32)fields.fields.size());
	Put32(p, (uint32)FlattenedMessageSize(fields));
	for (const MessageField& field : fields.fields) {
		Put16(p, (uint16)(field.name.size() + 1));
		PutBytes(p, field.name.c_str(), field.name.size() + 1);
		Put32(p, field.type);
		*p++ = field.fixedSize ? kFixedSizeFlag : 0;
		Put32(p, (uint32)field.CountItems());
		if (field.fixedSize) {
			Put32(p, field.itemSize);
		} else {
			uint32 start = 0;
			for (uint32 end : field.ends) {
				Put32(p, end - start);
				start = end;
			}
		}
		PutBytes(p, field.data.data(), field.data.size());
	}
}


status_t
UnflattenMessage(const char* buffer, size_t size, uint32* what, MessageFields* fields,
	size_t* consumed)
{
	uint32 depth;
	try {
		return ParseMessage(buffer, size, 1, what, fields, consumed, &depth);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}


status_t
ValidateItem(type_code type, const void* data, size_t size, uint32* itemDepth)
{
	// An item stored now sits at least one level below the outermost message.
	try {
		status_t status = CheckItem(type, (const char*)data, size, 1, itemDepth);
		// Flattened data that is no message is a caller's mistake here, not damaged input.
		return status == B_BAD_DATA ? B_BAD_VALUE : status;
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
}

}	// namespace BPrivate


using namespace BPrivate;


ssize_t
BMessage::FlattenedSize() const
{
	return (ssize_t)FlattenedMessageSize(*fFields);
}


status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	size_t needed = FlattenedMessageSize(*fFields);
	if (needed > kMaxFlattenedSize)
		return B_BUFFER_OVERFLOW;
	if ((size_t)size < needed)
		return B_BAD_VALUE;
	FlattenMessage(what, *fFields, buffer);
	return B_OK;
}


status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	size_t needed = FlattenedMessageSize(*fFields);
	if (needed > kMaxFlattenedSize)
		return B_BUFFER_OVERFLOW;

	std::vector<char> buffer;
	try {
		buffer.resize(needed);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	FlattenMessage(what, *fFields, buffer.data());

	size_t written = 0;
	while (written < needed) {
		ssize_t bytes = stream->Write(buffer.data() + written, needed - written);
		if (bytes < 0)
			return (status_t)bytes;
		if (bytes == 0)
			return B_IO_ERROR;
		written += bytes;
	}
	if (size != nullptr)
		*size = (ssize_t)written;
	return B_OK;
}


status_t
BMessage::Unflatten(const char* flatBuffer)
{
	// The caller vouches that the buffer holds a whole message, so its header says how much
	// may be read.
	if (flatBuffer == nullptr) {
		MakeEmpty();
		what = 0;
		return B_BAD_VALUE;
	}
	uint32 totalSize;
	status_t status = ReadMessageHeader(flatBuffer, kMessageHeaderSize, &totalSize);
	if (status != B_OK) {
		MakeEmpty();
		what = 0;
		return status;
	}
	return Unflatten(flatBuffer, totalSize);
}


status_t
BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
	status_t status = B_BAD_VALUE;
	if (flatBuffer != nullptr && size >= 0) {
		MessageFields fields;
		uint32 newWhat;
		size_t consumed;
		status = UnflattenMessage(flatBuffer, (size_t)size, &newWhat, &fields, &consumed);
		if (status == B_OK) {
			*fFields = std::move(fields);
			what = newWhat;
			return B_OK;
		}
	}
	MakeEmpty();
	what = 0;
	return status;
}


status_t
BMessage::Unflatten(BDataIO* stream)
{
	status_t status = B_BAD_VALUE;
	if (stream != nullptr) {
		std::vector<char> buffer;
		try {
			buffer.resize(kMessageHeaderSize);
			status = ReadFully(stream, buffer.data(), kMessageHeaderSize);
			uint32 totalSize = 0;
			if (status == B_OK)
				status = ReadMessageHeader(buffer.data(), kMessageHeaderSize, &totalSize);
			// Grow the buffer only as the bytes come, and stop at the message's end: whatever
			// follows in the stream is not ours.
			while (status == B_OK && buffer.size() < totalSize) {
				size_t have = buffer.size();
				size_t piece = std::min(kReadChunk, totalSize - have);
				buffer.resize(have + piece);
				status = ReadFully(stream, buffer.data() + have, piece);
			}
		} catch (const std::bad_alloc&) {
			status = B_NO_MEMORY;
		}
		if (status == B_OK)
			return Unflatten(buffer.data(), (ssize_t)buffer.size());
	}
	MakeEmpty();
	what = 0;
	return status;
}
