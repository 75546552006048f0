#ifndef _MESSAGE_FORMAT_H
#define _MESSAGE_FORMAT_H

#include <DataIO.h>
#include <SupportDefs.h>

// The flattened form of a BMessage, version 1. Every number is little-endian; the kit only builds
// for little-endian hosts, so item data is also the values' bytes as they lie in memory.
//
//   header, 20 bytes:
//     4  magic: the bytes 'G' 'M' 's' 'g'
//     4  uint32 version, 1
//     4  uint32 what
//     4  uint32 field count
//     4  uint32 total size: the whole flattened message, header included
//   then each field, in the message's order:
//     2  uint16 name length n, the NUL included (1 ... 256)
//     n  the name; its last byte is NUL and it holds no other NUL
//     4  uint32 type code
//     1  uint8 flags: bit 0 set for a fixed-size field; the other bits are 0
//     4  uint32 item count c (at least 1)
//     a fixed-size field:    4  uint32 item size s (at least 1), then c * s bytes of items
//     a variable-size field: c * 4  uint32 size of each item, then the items back to back
//
// A reader accepts exactly this: the field count and the total size must match what the fields
// take, names must be unique, a string item (B_STRING_TYPE) must end with a NUL, and a message
// item (B_MESSAGE_TYPE) must itself be a valid flattened message, nested at most kMaxDepth deep.
// So a message that unflattens flattens back to the same bytes. Anything else is B_BAD_DATA;
// a version other than 1 is B_NOT_SUPPORTED.
//
// Bounds: a flattened message is at most kMaxFlattenedSize bytes. Readers allocate no more than
// the bytes they were given (a stream is read in chunks, so a short stream that claims a huge
// size fails once it ends), and they never read a stream beyond the message's total size.

class BMessage;

namespace BPrivate {

struct MessageFields;

static const size_t kMessageHeaderSize = 20;
static const uint32 kMessageFormatVersion = 1;
static const size_t kMaxFlattenedSize = 64 * 1024 * 1024;
// Levels of messages inside messages, the outermost counted.
static const uint32 kMaxDepth = 16;

// Size of the flattened form; may exceed kMaxFlattenedSize, which Flatten refuses.
size_t FlattenedMessageSize(const MessageFields& fields);
// Writes exactly FlattenedMessageSize(fields) bytes.
void FlattenMessage(uint32 what, const MessageFields& fields, char* buffer);

// Reads one message from the start of the buffer; size is what the buffer holds (trailing bytes
// are allowed). On success fills what, fields and the bytes the message took. On failure the
// outputs hold something valid but meaningless; callers parse into a scratch object.
status_t UnflattenMessage(const char* buffer, size_t size, uint32* what, MessageFields* fields,
	size_t* consumed);

// Checks that an item of the given type may be stored in a message: a string ends with a NUL,
// a message is one whole flattened message that can sit in another (its depth is below
// kMaxDepth). itemDepth gets the depth of a message item, 0 for other types.
status_t ValidateItem(type_code type, const void* data, size_t size, uint32* itemDepth);

// Reads the header of a flattened message and gives its total size, checked against the bounds.
status_t ReadMessageHeader(const char* header, size_t size, uint32* totalSize);

}	// namespace BPrivate

#endif
