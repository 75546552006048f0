// The typed Add, Find, Replace and Has operations, all on top of the raw-data ones. Typed items
// are fixed-size and hold the value's bytes; a typed Find of an item whose size is not the type's
// (possible for data added raw or read from a file) gives B_BAD_DATA.

#include <Message.h>

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <String.h>

#include <cstring>

namespace {

// Copies a fixed-size item out of the message after checking its stored size against the type's.
// On every failure *value stays as it was, so each caller decides what a failed lookup reads as. T
// has to be trivially copyable, because only its bytes are copied.
template<typename T>
status_t
FindValue(const BMessage& message, const char* name, type_code type, int32 index, T* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = message.FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	// Checked before the copy: an 8-byte item asked for as int32 (8 against 4) stops here, and a
	// 2-byte one is never read past its end.
	if (size != (ssize_t)sizeof(T))
		return B_BAD_DATA;
	// A byte copy works wherever the item lies in the message's buffer; reading through a cast
	// pointer would need the data aligned for T.
	memcpy(value, data, sizeof(T));
	return B_OK;
}


// The member order is the stored layout. Reordering the members would keep the size, so old items
// would still be accepted but read with their sides swapped.
struct RectData {
	float left, top, right, bottom;
};

struct PointData {
	float x, y;
};

// A messenger travels as its two tokens.
struct MessengerData {
	// Only numbers are stored, so an item keeps neither the looper nor the handler alive.
	int32 looperToken;
	int32 handlerToken;
};

// These sizes go into the stored items and are compared again in FindValue. Padding or a changed
// member would make items of the old size fail with B_BAD_DATA, so a change has to stop the build
// here.
static_assert(sizeof(rgb_color) == 4);
static_assert(sizeof(RectData) == 16 && sizeof(PointData) == 8 && sizeof(MessengerData) == 8);


RectData
ToData(BRect rect)
{
	return { rect.left, rect.top, rect.right, rect.bottom };
}


PointData
ToData(BPoint point)
{
	return { point.x, point.y };
}


// A messenger without a target is not refused: its tokens are stored like any others, and
// FindMessenger gives back an equally unset messenger.
MessengerData
ToData(const BMessenger& messenger)
{
	return { messenger._LooperToken(), messenger._HandlerToken() };
}

}	// namespace


// Adding.

status_t
BMessage::AddRect(const char* name, BRect rect)
{
	RectData data = ToData(rect);
	return AddData(name, B_RECT_TYPE, &data, sizeof(data));
}


status_t
BMessage::AddPoint(const char* name, BPoint point)
{
	PointData data = ToData(point);
	return AddData(name, B_POINT_TYPE, &data, sizeof(data));
}


status_t
BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	// The NUL is stored too, since FindString hands out the stored bytes as a C string: "abc"
	// takes 4 bytes and "" takes 1. The false says that items under this name may differ in
	// length.
	return AddData(name, B_STRING_TYPE, string, (ssize_t)strlen(string) + 1, false);
}


// Goes through the C string form, so the length is measured up to the first NUL and not taken from
// the BString.
status_t
BMessage::AddString(const char* name, const BString& string)
{
	return AddString(name, string.String());
}


// The size comes from T, so each entry below must use a type as large as the one in the matching
// DEFINE_FIND line; otherwise values could be added but not found.
#define DEFINE_ADD(Name, T, typeCode) \
	status_t \
	BMessage::Add##Name(const char* name, T value) \
	{ \
		return AddData(name, typeCode, &value, sizeof(value)); \
	}

// The Pointer entry stores the address itself, not what it points to, and the message takes no
// ownership of the target.
DEFINE_ADD(Int8, int8, B_INT8_TYPE)
DEFINE_ADD(UInt8, uint8, B_UINT8_TYPE)
DEFINE_ADD(Int16, int16, B_INT16_TYPE)
DEFINE_ADD(UInt16, uint16, B_UINT16_TYPE)
DEFINE_ADD(Int32, int32, B_INT32_TYPE)
DEFINE_ADD(UInt32, uint32, B_UINT32_TYPE)
DEFINE_ADD(Int64, int64, B_INT64_TYPE)
DEFINE_ADD(UInt64, uint64, B_UINT64_TYPE)
DEFINE_ADD(Float, float, B_FLOAT_TYPE)
DEFINE_ADD(Double, double, B_DOUBLE_TYPE)
DEFINE_ADD(Color, rgb_color, B_RGB_COLOR_TYPE)
DEFINE_ADD(Pointer, const void*, B_POINTER_TYPE)

#undef DEFINE_ADD


status_t
BMessage::AddBool(const char* name, bool value)
{
	// Stored as one byte of 0 or 1 whatever the size of bool, because FindBool looks for exactly
	// one uint8.
	uint8 data = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &data, sizeof(data));
}


status_t
BMessage::AddMessenger(const char* name, BMessenger messenger)
{
	MessengerData data = ToData(messenger);
	return AddData(name, B_MESSENGER_TYPE, &data, sizeof(data));
}


// Finding.

status_t
BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, 0, rect);
}


// Writes *rect on failure as well, unlike the string, bool and messenger forms, so a value put
// there beforehand as a default is lost.
status_t
BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	if (rect == nullptr)
		return B_BAD_VALUE;
	// Left unset on failure; the choice below reads it only when the status is B_OK.
	RectData data;
	status_t status = FindValue(*this, name, B_RECT_TYPE, index, &data);
	// Callers rely on a missing rectangle reading as the invalid one.
	*rect = status == B_OK ? BRect(data.left, data.top, data.right, data.bottom) : BRect();
	return status;
}


status_t
BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, 0, point);
}


// As with FindRect, a failed lookup overwrites *point, here with a default BPoint.
status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	if (point == nullptr)
		return B_BAD_VALUE;
	PointData data;
	status_t status = FindValue(*this, name, B_POINT_TYPE, index, &data);
	*point = status == B_OK ? BPoint(data.x, data.y) : BPoint();
	return status;
}


// Drops the status: a missing item, a wrong type and a wrong size all come back as the BRect()
// that the three-argument form stores on failure.
BRect
BMessage::FindRect(const char* name, int32 index) const
{
	BRect rect;
	FindRect(name, index, &rect);
	return rect;
}


// A missing point cannot be told here from a stored one equal to BPoint(); callers that care need
// the form with a status.
BPoint
BMessage::FindPoint(const char* name, int32 index) const
{
	BPoint point;
	FindPoint(name, index, &point);
	return point;
}


status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}


// Hands out a pointer into the message's own data, not a copy. It must not be freed, and it is
// good only while the message lives and is not changed. On failure *string keeps its old value.
status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	// String items are checked for their NUL when they are added or read from a flat buffer.
	status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
	if (status == B_OK)
		*string = (const char*)data;
	return status;
}


status_t
BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}


// Copies the text, so the result outlives the message. When the lookup fails the BString keeps its
// former content.
status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const char* value;
	status_t status = FindString(name, index, &value);
	if (status == B_OK)
		string->SetTo(value);
	return status;
}


// The type of the value pointer picks FindValue's T and with it the required size. A failed lookup
// leaves the caller's variable alone, so a default can be set first: with count = 5 and no such
// item, FindInt32 returns an error and count is still 5.
#define DEFINE_FIND(Name, T, typeCode) \
	status_t \
	BMessage::Find##Name(const char* name, T* value) const \
	{ \
		return FindValue(*this, name, typeCode, 0, value); \
	} \
	status_t \
	BMessage::Find##Name(const char* name, int32 index, T* value) const \
	{ \
		return FindValue(*this, name, typeCode, index, value); \
	}

// The entries differ only in type code and C++ type. A Pointer comes back as the bare address that
// was added, with no check that its target still exists.
DEFINE_FIND(Int8, int8, B_INT8_TYPE)
DEFINE_FIND(UInt8, uint8, B_UINT8_TYPE)
DEFINE_FIND(Int16, int16, B_INT16_TYPE)
DEFINE_FIND(UInt16, uint16, B_UINT16_TYPE)
DEFINE_FIND(Int32, int32, B_INT32_TYPE)
DEFINE_FIND(UInt32, uint32, B_UINT32_TYPE)
DEFINE_FIND(Int64, int64, B_INT64_TYPE)
DEFINE_FIND(UInt64, uint64, B_UINT64_TYPE)
DEFINE_FIND(Float, float, B_FLOAT_TYPE)
DEFINE_FIND(Double, double, B_DOUBLE_TYPE)
DEFINE_FIND(Color, rgb_color, B_RGB_COLOR_TYPE)
DEFINE_FIND(Pointer, void*, B_POINTER_TYPE)

#undef DEFINE_FIND


status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}


status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	// Read as a byte: a flat buffer may hold any value there, and any but 0 is true.
	uint8 data;
	// Passing a uint8 makes the required size 1, in step with AddBool and ReplaceBool.
	status_t status = FindValue(*this, name, B_BOOL_TYPE, index, &data);
	if (status == B_OK)
		*value = data != 0;
	return status;
}


status_t
BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
	return FindMessenger(name, 0, messenger);
}


// B_OK means only that two tokens were stored. Whether they still name a live target is not
// checked here, so the result may be a messenger whose IsValid() is false.
status_t
BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	if (messenger == nullptr)
		return B_BAD_VALUE;
	MessengerData data;
	status_t status = FindValue(*this, name, B_MESSENGER_TYPE, index, &data);
	if (status == B_OK)
		messenger->_SetTo(data.looperToken, data.handlerToken);
	return status;
}


// Replacing.

status_t
BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}


// Writes the same 16-byte form as AddRect, which is what lets FindRect read a replaced item.
status_t
BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	RectData data = ToData(rect);
	return ReplaceData(name, B_RECT_TYPE, index, &data, sizeof(data));
}


status_t
BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}


status_t
BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	PointData data = ToData(point);
	return ReplaceData(name, B_POINT_TYPE, index, &data, sizeof(data));
}


status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}


// The new text may be longer or shorter than the old: its own length with the NUL is passed, so
// "ok" gives 3 bytes.
status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return ReplaceData(name, B_STRING_TYPE, index, string, (ssize_t)strlen(string) + 1);
}


status_t
BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string.String());
}


status_t
BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return ReplaceString(name, index, string.String());
}


// The form without an index replaces item 0. ReplaceData takes the type before the index; both are
// integers, so a swap would compile.
#define DEFINE_REPLACE(Name, T, typeCode) \
	status_t \
	BMessage::Replace##Name(const char* name, T value) \
	{ \
		return ReplaceData(name, typeCode, 0, &value, sizeof(value)); \
	} \
	status_t \
	BMessage::Replace##Name(const char* name, int32 index, T value) \
	{ \
		return ReplaceData(name, typeCode, index, &value, sizeof(value)); \
	}

DEFINE_REPLACE(Int8, int8, B_INT8_TYPE)
DEFINE_REPLACE(Int16, int16, B_INT16_TYPE)
DEFINE_REPLACE(Int32, int32, B_INT32_TYPE)
DEFINE_REPLACE(UInt32, uint32, B_UINT32_TYPE)
DEFINE_REPLACE(Int64, int64, B_INT64_TYPE)
DEFINE_REPLACE(Float, float, B_FLOAT_TYPE)
DEFINE_REPLACE(Double, double, B_DOUBLE_TYPE)
DEFINE_REPLACE(Color, rgb_color, B_RGB_COLOR_TYPE)
DEFINE_REPLACE(Pointer, const void*, B_POINTER_TYPE)

#undef DEFINE_REPLACE


status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}


status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	// Converted to one byte as in AddBool; an item of another size would make FindBool fail.
	uint8 data = value ? 1 : 0;
	return ReplaceData(name, B_BOOL_TYPE, index, &data, sizeof(data));
}


status_t
BMessage::ReplaceMessenger(const char* name, BMessenger messenger)
{
	return ReplaceMessenger(name, 0, messenger);
}


// Stores the tokens that the messenger has now; retargeting the caller's messenger later does not
// change the item.
status_t
BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
	MessengerData data = ToData(messenger);
	return ReplaceData(name, B_MESSENGER_TYPE, index, &data, sizeof(data));
}


// Testing.

#define DEFINE_HAS(Name, typeCode) \
	bool \
	BMessage::Has##Name(const char* name, int32 index) const \
	{ \
		return HasData(name, typeCode, index); \
	}

// HasData gets a type and an index but no size, so a true answer does not promise success: a typed
// Find of the same item can still give B_BAD_DATA.
DEFINE_HAS(Rect, B_RECT_TYPE)
DEFINE_HAS(Point, B_POINT_TYPE)
DEFINE_HAS(String, B_STRING_TYPE)
DEFINE_HAS(Int8, B_INT8_TYPE)
DEFINE_HAS(Int16, B_INT16_TYPE)
DEFINE_HAS(Int32, B_INT32_TYPE)
DEFINE_HAS(Int64, B_INT64_TYPE)
DEFINE_HAS(Bool, B_BOOL_TYPE)
DEFINE_HAS(Float, B_FLOAT_TYPE)
DEFINE_HAS(Double, B_DOUBLE_TYPE)
DEFINE_HAS(Color, B_RGB_COLOR_TYPE)
DEFINE_HAS(Pointer, B_POINTER_TYPE)
DEFINE_HAS(Messenger, B_MESSENGER_TYPE)

#undef DEFINE_HAS
