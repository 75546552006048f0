#ifndef FLAT_MESSAGE_H
#define FLAT_MESSAGE_H

// Builds flattened messages byte by byte, independently of BMessage, so that tests can write
// exactly the (good or broken) bytes they mean. The layout is the one documented in
// kit/app/MessageFormat.h.

#include <SupportDefs.h>

#include <cstring>
#include <string>
#include <vector>

namespace flat {

// Byte offsets in the header.
enum { kVersionOffset = 4, kWhatOffset = 8, kCountOffset = 12, kSizeOffset = 16 };
const size_t kHeaderSize = 20;

inline void
Put8(std::string& out, uint8 value)
{
	out += (char)value;
}

inline void
Put16(std::string& out, uint16 value)
{
	out += (char)(value & 0xff);
	out += (char)(value >> 8);
}

inline void
Put32(std::string& out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out += (char)((value >> (8 * i)) & 0xff);
}

inline void
Patch32(std::string& bytes, size_t offset, uint32 value)
{
	std::string patch;
	Put32(patch, value);
	bytes.replace(offset, 4, patch);
}

inline std::string
Bytes(const void* data, size_t size)
{
	return std::string((const char*)data, size);
}

// A field whose name is given byte for byte (NUL included), for broken names.
inline std::string
RawField(const std::string& nameBytes, type_code type, uint8 flags, uint32 count,
	const std::string& sizesAndData)
{
	std::string out;
	Put16(out, (uint16)nameBytes.size());
	out += nameBytes;
	Put32(out, type);
	Put8(out, flags);
	Put32(out, count);
	out += sizesAndData;
	return out;
}

inline std::string
FixedField(const std::string& name, type_code type, const std::vector<std::string>& items)
{
	std::string rest;
	Put32(rest, items.empty() ? 0 : (uint32)items[0].size());
	for (const std::string& item : items)
		rest += item;
	return RawField(name + '\0', type, 1, (uint32)items.size(), rest);
}

inline std::string
VariableField(const std::string& name, type_code type, const std::vector<std::string>& items)
{
	std::string rest;
	for (const std::string& item : items)
		Put32(rest, (uint32)item.size());
	for (const std::string& item : items)
		rest += item;
	return RawField(name + '\0', type, 0, (uint32)items.size(), rest);
}

// A whole message with a correct header around the given fields.
inline std::string
Message(uint32 what, const std::vector<std::string>& fields)
{
	std::string body;
	for (const std::string& field : fields)
		body += field;
	std::string out = "GMsg";
	Put32(out, 1);
	Put32(out, what);
	Put32(out, (uint32)fields.size());
	Put32(out, (uint32)(kHeaderSize + body.size()));
	return out + body;
}

template<typename T>
std::string
Value(T value)
{
	return Bytes(&value, sizeof(value));
}

}	// namespace flat

#endif
