#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <DataIO.h>
#include <Flattenable.h>
#include <OS.h>
#include <Point.h>
#include <Rect.h>
#include <TypeConstants.h>

#include <memory>

class BMessenger;
class BString;
class BHandler;
class BLooper;

namespace BPrivate {
struct MessageFields;
}

// A command code and a set of named, typed fields; each field holds one or more items of one
// type. Fields keep the order in which they were first added, through flattening too. Items are
// copied in; Find gives pointers into the message that stay valid until that field is changed or
// the message is emptied or destroyed. Looking a field up costs the same for a message of dozens
// of fields as for one of a few (a hash index takes over beyond a handful).
//
// Status codes: B_NAME_NOT_FOUND for a field that does not exist, B_BAD_TYPE for a field of
// another type, B_BAD_INDEX for an index past the last item (or negative), B_BAD_VALUE for a null
// name, data or output, a name longer than 255 bytes, or an item whose size differs from a
// fixed-size field's, B_NO_MEMORY when allocating fails. A failed operation changes nothing.
//
// Items: a fixed-size field's items all have the size of its first, which cannot be 0. Typed
// Add operations make fixed-size fields (strings and messages excepted, whose items vary), and
// typed Finds give B_BAD_DATA for an item whose size is not their type's (data added raw or read
// from a file may be so). A B_STRING_TYPE item must end with its NUL and a B_MESSAGE_TYPE item
// must be a flattened message, whether added raw or read from a flat buffer (B_BAD_VALUE on add);
// so FindString never reads past an item. Messages nest at most 16 deep, the outermost counted
// (B_BAD_VALUE from AddMessage beyond). B_ANY_TYPE matches any field in FindData, HasData,
// GetInfo and CountNames, and cannot be the type of a field.
//
// The flattened form (Flatten, Unflatten) is the kit's own: little-endian, versioned and length
// checked (see MessageFormat.h). Unflatten never reads past the buffer (nor a stream past the
// message's end), allocates in proportion to the bytes it was given, not to the sizes they claim,
// and on any error leaves the message empty (what = 0, no fields).
//
// Delivery information (the target handler, the drop point, the reply target) is kept apart from
// the fields, copied with the message and not flattened.
class BMessage {
public:
	uint32 what { 0 };

	BMessage();
	BMessage(uint32 what);
	BMessage(const BMessage& other);
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);

	// Fields.
	// The index-th field of the type, counting only fields of that type (B_ANY_TYPE: all);
	// nameFound points into the message and stays valid until a field is added or removed.
	// B_BAD_TYPE when no field has the type, B_BAD_INDEX when fewer than index + 1 do. Any
	// output may be null.
	status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
		int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	// Fields of the given type (B_ANY_TYPE: all fields).
	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	// True for a what of '_' followed by three capital letters, the kit's own codes.
	bool IsSystem() const;
	bool IsReply() const;
	// Writes the message as text to standard output: the what (as four characters in quotes
	// when they are printable, else as a number), then each item on a line of its own as
	// name[index] = type value, nested messages indented.
	void PrintToStream() const;

	// RemoveData removes one item; removing a field's last item removes the field.
	status_t RemoveName(const char* name);
	status_t RemoveData(const char* name, int32 index = 0);
	status_t MakeEmpty();

	// Delivery.
	bool WasDelivered() const;
	bool IsSourceWaiting() const;
	bool IsSourceRemote() const { return false; }
	BMessenger ReturnAddress() const;
	const BMessage* Previous() const;
	bool WasDropped() const;
	// The drop point in screen coordinates; (0, 0) for a message that was not dropped.
	BPoint DropPoint(BPoint* offset = nullptr) const;

	// Replies go to the message's return address; a message sent without a reply target goes to
	// be_app.
	status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
	status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr, bigtime_t timeout
		= B_INFINITE_TIMEOUT);
	status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout
		= B_INFINITE_TIMEOUT);

	// Flattening. Flatten gives B_BAD_VALUE for a buffer shorter than FlattenedSize() and
	// B_BUFFER_OVERFLOW for a message larger than the format's 64 MiB. Unflatten(const char*)
	// trusts the buffer to hold the whole message its header announces; the sized form and the
	// stream form check everything. Unflatten(BDataIO*) reads exactly one message.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	status_t Unflatten(const char* flatBuffer);
	status_t Unflatten(const char* flatBuffer, ssize_t size);
	status_t Unflatten(BDataIO* stream);

	// Adding. A field is created by the first add; later adds append items and must agree in type.
	// count is a hint of how many items the new field will hold.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);
	status_t AddRect(const char* name, BRect rect);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddInt8(const char* name, int8 value);
	status_t AddUInt8(const char* name, uint8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt64(const char* name, uint64 value);
	status_t AddBool(const char* name, bool value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddColor(const char* name, struct rgb_color color);
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddMessenger(const char* name, BMessenger messenger);
	status_t AddMessage(const char* name, const BMessage* message);
	status_t AddFlat(const char* name, const BFlattenable* object, int32 count = 1);

	// Finding. The value out-parameters are left untouched on error, except where noted.
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, const void** data,
		ssize_t* numBytes) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	// The value itself: (0, 0, -1, -1) and (0, 0) when the item is missing or of another type.
	BRect FindRect(const char* name, int32 index = 0) const;
	BPoint FindPoint(const char* name, int32 index = 0) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindUInt8(const char* name, uint8* value) const;
	status_t FindUInt8(const char* name, int32 index, uint8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindUInt64(const char* name, uint64* value) const;
	status_t FindUInt64(const char* name, int32 index, uint64* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindColor(const char* name, struct rgb_color* color) const;
	status_t FindColor(const char* name, int32 index, struct rgb_color* color) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindMessenger(const char* name, BMessenger* messenger) const;
	status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindFlat(const char* name, BFlattenable* object) const;
	status_t FindFlat(const char* name, int32 index, BFlattenable* object) const;

	// Replacing the item at an index of an existing field of the same type.
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceString(const char* name, const BString& string);
	status_t ReplaceString(const char* name, int32 index, const BString& string);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceUInt32(const char* name, uint32 value);
	status_t ReplaceUInt32(const char* name, int32 index, uint32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceColor(const char* name, struct rgb_color color);
	status_t ReplaceColor(const char* name, int32 index, struct rgb_color color);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceMessenger(const char* name, BMessenger messenger);
	status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
	status_t ReplaceFlat(const char* name, const BFlattenable* object);
	status_t ReplaceFlat(const char* name, int32 index, const BFlattenable* object);

	// True when the field exists with that type and has an item at the index.
	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasColor(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;
	bool HasMessenger(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	bool HasFlat(const char* name, const BFlattenable* object) const;
	bool HasFlat(const char* name, int32 index, const BFlattenable* object) const;

	// Convenience getters with a default for a missing or mistyped field.
	bool GetBool(const char* name, bool defaultValue = false) const;
	int32 GetInt32(const char* name, int32 defaultValue) const;
	float GetFloat(const char* name, float defaultValue) const;
	const char* GetString(const char* name, const char* defaultValue = nullptr) const;

	// Kit internals: delivery information, set by loopers, messengers and the display server.
	struct Delivery;
	Delivery& _Delivery();
	const Delivery& _Delivery() const;

private:
	// Always allocated; see MessageFields.h.
	std::unique_ptr<BPrivate::MessageFields> fFields;
	// Created on the first non-const _Delivery(); a message without one reads as undelivered.
	std::unique_ptr<Delivery> fDelivery;
};

#endif
