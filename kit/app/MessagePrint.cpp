// PrintToStream: the message as readable text on standard output, one item a line, nested
// messages indented below their field:
//
//   BMessage('pref') {
//       fontsize = float 25
//       displaytext = string "Love is all around!"
//       mbgcolor = rgb_color(255, 255, 255, 0)
//       list[0] = int32 7
//       list[1] = int32 -2
//       blob = 'RAWT' 3 bytes: 01 02 ff
//   }
//
// A what code or type code of four printable characters shows as them in quotes, any other as a
// number. An item whose size does not fit its type shows as bytes.

#include <Message.h>

#include "MessageFields.h"
#include "MessageFormat.h"

#include <GraphicsDefs.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

using namespace BPrivate;

namespace {

// Bytes shown of a raw item before "...".
const uint32 kMaxBytesShown = 32;


void
Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));


void
Append(std::string& out, const char* format, ...)
{
	char buffer[256];
	va_list args;
	va_start(args, format);
	vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	out += buffer;
}


bool
IsPrintableCode(uint32 code)
{
	for (int shift = 24; shift >= 0; shift -= 8) {
		uint8 c = (code >> shift) & 0xff;
		if (c < 0x20 || c > 0x7e)
			return false;
	}
	return true;
}


void
AppendCode(std::string& out, uint32 code)
{
	if (IsPrintableCode(code)) {
		Append(out, "'%c%c%c%c'", (char)(code >> 24), (char)(code >> 16), (char)(code >> 8),
			(char)code);
	} else {
		Append(out, "%" PRIu32, code);
	}
}


void
AppendQuoted(std::string& out, const char* string, size_t length)
{
	out += '"';
	for (size_t i = 0; i < length; i++) {
		unsigned char c = string[i];
		if (c == '"' || c == '\\')
			Append(out, "\\%c", c);
		else if (c == '\n')
			out += "\\n";
		else if (c == '\t')
			out += "\\t";
		else if (c < 0x20 || c == 0x7f)
			Append(out, "\\x%02x", c);
		else
			out += (char)c;
	}
	out += '"';
}


template<typename T>
T
Value(const char* data)
{
	T value;
	memcpy(&value, data, sizeof(T));
	return value;
}


void AppendMessage(std::string& out, uint32 what, const MessageFields& fields, int indent);


// Appends the value of one item; false when its size does not fit its type.
bool
AppendValue(std::string& out, type_code type, const char* data, uint32 size, int indent)
{
	switch (type) {
		case B_BOOL_TYPE:
			if (size != 1)
				return false;
			out += data[0] != 0 ? "bool true" : "bool false";
			return true;
		case B_INT8_TYPE:
			if (size != 1)
				return false;
			Append(out, "int8 %d", Value<int8>(data));
			return true;
		case B_UINT8_TYPE:
			if (size != 1)
				return false;
			Append(out, "uint8 %u", Value<uint8>(data));
			return true;
		case B_INT16_TYPE:
			if (size != 2)
				return false;
			Append(out, "int16 %d", Value<int16>(data));
			return true;
		case B_UINT16_TYPE:
			if (size != 2)
				return false;
			Append(out, "uint16 %u", Value<uint16>(data));
			return true;
		case B_INT32_TYPE:
			if (size != 4)
				return false;
			Append(out, "int32 %" PRId32, Value<int32>(data));
			return true;
		case B_UINT32_TYPE:
			if (size != 4)
				return false;
			Append(out, "uint32 %" PRIu32, Value<uint32>(data));
			return true;
		case B_INT64_TYPE:
			if (size != 8)
				return false;
			Append(out, "int64 %" PRId64, Value<int64>(data));
			return true;
		case B_UINT64_TYPE:
			if (size != 8)
				return false;
			Append(out, "uint64 %" PRIu64, Value<uint64>(data));
			return true;
		case B_FLOAT_TYPE:
			if (size != 4)
				return false;
			Append(out, "float %g", Value<float>(data));
			return true;
		case B_DOUBLE_TYPE:
			if (size != 8)
				return false;
			Append(out, "double %g", Value<double>(data));
			return true;
		case B_STRING_TYPE:
			// Stored strings end with their NUL, which is not shown.
			out += "string ";
			AppendQuoted(out, data, size - 1);
			return true;
		case B_POINT_TYPE:
		{
			if (size != 8)
				return false;
			float p[2];
			memcpy(p, data, sizeof(p));
			Append(out, "BPoint(%g, %g)", p[0], p[1]);
			return true;
		}
		case B_RECT_TYPE:
		{
			if (size != 16)
				return false;
			float r[4];
			memcpy(r, data, sizeof(r));
			Append(out, "BRect(%g, %g, %g, %g)", r[0], r[1], r[2], r[3]);
			return true;
		}
		case B_RGB_COLOR_TYPE:
		{
			if (size != 4)
				return false;
			rgb_color c = Value<rgb_color>(data);
			Append(out, "rgb_color(%u, %u, %u, %u)", c.red, c.green, c.blue, c.alpha);
			return true;
		}
		case B_POINTER_TYPE:
			if (size != sizeof(void*))
				return false;
			Append(out, "pointer %p", Value<void*>(data));
			return true;
		case B_MESSENGER_TYPE:
			if (size != 8)
				return false;
			Append(out, "messenger(looper %" PRId32 ", handler %" PRId32 ")",
				Value<int32>(data), Value<int32>(data + 4));
			return true;
		case B_MESSAGE_TYPE:
		{
			// Stored message items were validated when they came in.
			MessageFields fields;
			uint32 what;
			size_t consumed;
			if (UnflattenMessage(data, size, &what, &fields, &consumed) != B_OK)
				return false;
			out += "message ";
			AppendMessage(out, what, fields, indent);
			return true;
		}
		default:
			return false;
	}
}


void
AppendBytes(std::string& out, type_code type, const char* data, uint32 size)
{
	AppendCode(out, type);
	Append(out, " %" PRIu32 " byte%s", size, size == 1 ? "" : "s");
	if (size > 0)
		out += ':';
	for (uint32 i = 0; i < size && i < kMaxBytesShown; i++)
		Append(out, " %02x", (unsigned char)data[i]);
	if (size > kMaxBytesShown)
		out += " ...";
}


void
AppendMessage(std::string& out, uint32 what, const MessageFields& fields, int indent)
{
	out += "BMessage(";
	AppendCode(out, what);
	out += ") {\n";
	for (const MessageField& field : fields.fields) {
		int32 count = field.CountItems();
		for (int32 i = 0; i < count; i++) {
			out.append((indent + 1) * 4, ' ');
			out += field.name;
			if (count > 1)
				Append(out, "[%" PRId32 "]", i);
			out += " = ";
			uint32 size;
			const char* data = field.ItemAt(i, &size);
			if (!AppendValue(out, field.type, data, size, indent + 1))
				AppendBytes(out, field.type, data, size);
			out += '\n';
		}
	}
	out.append(indent * 4, ' ');
	out += '}';
}

}	// namespace


void
BMessage::PrintToStream() const
{
	std::string out;
	AppendMessage(out, what, *fFields, 0);
	out += '\n';
	fwrite(out.data(), 1, out.size(), stdout);
	fflush(stdout);
}
