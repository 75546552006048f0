// Feeds arbitrary bytes to BMessage::Unflatten, from a buffer and from a stream. Whatever the
// bytes, both must agree; a refused input must leave the message empty; an accepted one must
// flatten back to exactly the bytes it was read from, and every item must be readable.

#include <DataIO.h>
#include <Message.h>
#include <TypeConstants.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void
Check(bool condition, const char* what)
{
	if (!condition) {
		fprintf(stderr, "MessageFuzzer: %s\n", what);
		abort();
	}
}


// Reads every item of every field, the way a program looking at a dropped message would.
void
Walk(const BMessage& message)
{
	int32 names = message.CountNames(B_ANY_TYPE);
	for (int32 i = 0; i < names; i++) {
		char* name;
		type_code type;
		int32 count;
		Check(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK, "GetInfo");
		Check(count > 0, "a field without items");
		for (int32 index = 0; index < count; index++) {
			const void* data;
			ssize_t size;
			Check(message.FindData(name, type, index, &data, &size) == B_OK, "FindData");
			if (type == B_STRING_TYPE) {
				const char* string;
				Check(message.FindString(name, index, &string) == B_OK, "FindString");
				Check(strnlen(string, size) < (size_t)size, "a string without its NUL");
			} else if (type == B_MESSAGE_TYPE) {
				BMessage inner;
				Check(message.FindMessage(name, index, &inner) == B_OK, "FindMessage");
				Walk(inner);
			} else if (type == B_RECT_TYPE) {
				BRect rect;
				message.FindRect(name, index, &rect);
			} else if (type == B_INT32_TYPE) {
				int32 value;
				message.FindInt32(name, index, &value);
			}
		}
	}
}

}	// namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	// PrintToStream writes to standard output; libFuzzer reports on standard error.
	if (freopen("/dev/null", "w", stdout) == nullptr)
		abort();
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage fromBuffer('old ');
	fromBuffer.AddInt32("old", 1);
	status_t status = fromBuffer.Unflatten((const char*)data, (ssize_t)size);

	BMemoryIO stream(data, size);
	BMessage fromStream('old ');
	fromStream.AddInt32("old", 1);
	status_t streamStatus = fromStream.Unflatten(&stream);
	Check(status == streamStatus, "buffer and stream disagree");

	if (status != B_OK) {
		Check(fromBuffer.what == 0 && fromBuffer.IsEmpty(), "a refused buffer left fields");
		Check(fromStream.what == 0 && fromStream.IsEmpty(), "a refused stream left fields");
		return 0;
	}

	ssize_t flatSize = fromBuffer.FlattenedSize();
	Check(flatSize > 0 && (size_t)flatSize <= size, "flattened size beyond the input");
	Check(stream.Position() == flatSize, "the stream was read beyond the message");
	std::vector<char> again(flatSize);
	Check(fromBuffer.Flatten(again.data(), flatSize) == B_OK, "Flatten");
	Check(memcmp(again.data(), data, flatSize) == 0, "the round trip changed the bytes");

	BMallocIO io;
	Check(fromStream.Flatten(&io) == B_OK, "Flatten to a stream");
	Check(io.BufferLength() == (size_t)flatSize
		&& memcmp(io.Buffer(), data, flatSize) == 0, "the stream round trip changed the bytes");

	BMessage copy(fromBuffer);
	Walk(copy);
	copy.PrintToStream();
	return 0;
}
