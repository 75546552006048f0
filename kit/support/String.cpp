/*
 * Holds a byte string as a malloc'd buffer plus a length, where an empty string may have no buffer
 * at all. Setting, inserting and removing text come down to _Splice, which replaces one range of
 * bytes with another. Appending a repeated character, formatting and direct buffer access manage
 * the memory themselves. Most editing calls return the string itself and do not report a lack of
 * memory. LockBuffer and UnlockBuffer work as a pair: the first opens the buffer for writing, and
 * the second settles the length again.
 */
#include <String.h>

#include <cctype>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Every change goes through _Splice, which builds the result in a new buffer when the inserted
// bytes come from the string itself (s.Append(s.String()), s.Insert(s.String() + 2, 0)), so that
// no operation reads from memory it has just reallocated.

namespace {

// Counts bytes up to the first NUL but looks at no more than maxLength, so a source limited that
// way needs no terminator. Null counts as empty.
int32
LengthOf(const char* string, int32 maxLength)
{
	if (string == nullptr || maxLength <= 0)
		return 0;
	return (int32)strnlen(string, (size_t)maxLength);
}

}	// namespace


BString::BString() = default;


BString::BString(const char* string)
{
	SetTo(string);
}


BString::BString(const char* string, int32 maxLength)
{
	SetTo(string, maxLength);
}


BString::BString(const BString& other)
{
	SetTo(other.fPrivateData, other.fLength);
}


// Takes the buffer over and leaves the source empty, so that the two destructors do not free the
// same memory.
BString::BString(BString&& other) noexcept
	:
	fPrivateData(other.fPrivateData),
	fLength(other.fLength)
{
	other.fPrivateData = nullptr;
	other.fLength = 0;
}


BString::~BString()
{
	free(fPrivateData);
}


// Counts UTF-8 characters by skipping continuation bytes, which have the bit form 10xxxxxx. The
// two bytes C3 A9 count as one character.
int32
BString::CountChars() const
{
	int32 count = 0;
	for (int32 i = 0; i < fLength; i++) {
		if (((uint8)fPrivateData[i] & 0xC0) != 0x80)
			count++;
	}
	return count;
}


// Resizes the buffer to length bytes plus a terminator, without changing fLength. On failure the
// old buffer stays valid.
bool
BString::_Allocate(int32 length)
{
	if (length < 0)
		return false;
	char* data = (char*)realloc(fPrivateData, (size_t)length + 1);
	if (data == nullptr)
		return false;
	fPrivateData = data;
	fPrivateData[length] = '\0';
	return true;
}


// Replaces removeLength bytes at from with insertLength bytes of insert. The caller must pass a
// range that lies inside the string. Replacing 1 byte at offset 2 of "abcdef" with "XY" gives a
// length of 7, moves the 3-byte tail from offset 3 to 4, and ends as "abXYdef".
bool
BString::_Splice(int32 from, int32 removeLength, const char* insert, int32 insertLength)
{
	int64 newLength = (int64)fLength - removeLength + insertLength;
	if (newLength > INT32_MAX - 1)
		return false;

	// The addresses are compared as integers, because ordering pointers into unrelated buffers has
	// no specified result. The terminator's address counts as inside too.
	uintptr_t start = (uintptr_t)fPrivateData;
	bool aliased = insert != nullptr && fPrivateData != nullptr && (uintptr_t)insert >= start
		&& (uintptr_t)insert <= start + fLength;
	int32 tail = fLength - from - removeLength;
	if (aliased) {
		char* data = (char*)malloc((size_t)newLength + 1);
		if (data == nullptr)
			return false;
		memcpy(data, fPrivateData, from);
		memcpy(data + from, insert, insertLength);
		memcpy(data + from + insertLength, fPrivateData + from + removeLength, tail);
		data[newLength] = '\0';
		free(fPrivateData);
		fPrivateData = data;
		fLength = (int32)newLength;
		return true;
	}

	// Growing has to come before the tail moves up, and shrinking after it has moved down;
	// otherwise the tail would lie outside the buffer.
	if (newLength > fLength && !_Allocate((int32)newLength))
		return false;
	if (tail > 0)
		memmove(fPrivateData + from + insertLength, fPrivateData + from + removeLength, tail);
	if (insertLength > 0)
		memcpy(fPrivateData + from, insert, insertLength);
	bool shrunk = newLength < fLength;
	fLength = (int32)newLength;
	if (shrunk)
		_Allocate(fLength);	// give back what the shorter string no longer needs
	else if (fPrivateData != nullptr)
		fPrivateData[fLength] = '\0';
	return true;
}


BString&
BString::operator=(const BString& other)
{
	if (this != &other)
		SetTo(other.fPrivateData, other.fLength);
	return *this;
}


BString&
BString::operator=(BString&& other) noexcept
{
	if (this != &other) {
		free(fPrivateData);
		fPrivateData = other.fPrivateData;
		fLength = other.fLength;
		other.fPrivateData = nullptr;
		other.fLength = 0;
	}
	return *this;
}


BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}


BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}


BString&
BString::SetTo(const char* string)
{
	return SetTo(string, INT32_MAX);
}


BString&
BString::SetTo(const char* string, int32 maxLength)
{
	_Splice(0, fLength, string, LengthOf(string, maxLength));
	return *this;
}


// Empties the string first, so a count of 0 or less leaves it empty.
BString&
BString::SetTo(char c, int32 count)
{
	Truncate(0);
	return Append(c, count);
}


// Moves the contents over without copying bytes and leaves from empty. Adopting itself changes
// nothing.
BString&
BString::Adopt(BString& from)
{
	if (&from != this)
		*this = static_cast<BString&&>(from);
	return *this;
}


BString&
BString::operator+=(const BString& string)
{
	return Append(string);
}


BString&
BString::operator+=(const char* string)
{
	return Append(string);
}


BString&
BString::operator+=(char c)
{
	return Append(c, 1);
}


BString&
BString::Append(const BString& string)
{
	return Append(string.fPrivateData, string.fLength);
}


BString&
BString::Append(const char* string)
{
	return Append(string, INT32_MAX);
}


BString&
BString::Append(const char* string, int32 length)
{
	_Splice(fLength, 0, string, LengthOf(string, length));
	return *this;
}


// The fill byte cannot come from the string's own memory as a pointer could, so the buffer is
// resized directly. A count that is not positive, or a total that is too long, changes nothing.
BString&
BString::Append(char c, int32 count)
{
	if (count <= 0 || (int64)fLength + count > INT32_MAX - 1)
		return *this;
	if (_Allocate(fLength + count)) {
		memset(fPrivateData + fLength, c, count);
		fLength += count;
		fPrivateData[fLength] = '\0';
	}
	return *this;
}


BString&
BString::Prepend(const char* string)
{
	return Insert(string, 0);
}


// A position equal to the length appends; one outside the string is ignored.
BString&
BString::Insert(const char* string, int32 position)
{
	if (position < 0 || position > fLength)
		return *this;
	_Splice(position, 0, string, LengthOf(string, INT32_MAX));
	return *this;
}


// Can only shorten: a negative length counts as 0, and one beyond the end has no effect.
BString&
BString::Truncate(int32 newLength)
{
	if (newLength < 0)
		newLength = 0;
	if (newLength < fLength)
		_Splice(newLength, fLength - newLength, nullptr, 0);
	return *this;
}


BString&
BString::Remove(int32 from, int32 length)
{
	if (from < 0 || from >= fLength || length <= 0)
		return *this;
	if (length > fLength - from)
		length = fLength - from;
	_Splice(from, length, nullptr, 0);
	return *this;
}


BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	// Works from a temporary copy, so that source and target are different objects.
	if (&into == this) {
		BString copy(*this);
		return copy.CopyInto(into, fromOffset, length);
	}
	if (fromOffset < 0 || fromOffset > fLength || length < 0) {
		into.Truncate(0);
		return into;
	}
	if (length > fLength - fromOffset)
		length = fLength - fromOffset;
	return into.SetTo(String() + fromOffset, length);
}


// Converts byte by byte through the C library and its current locale. The cast matters because
// tolower is undefined for negative values other than EOF.
BString&
BString::ToLower()
{
	for (int32 i = 0; i < fLength; i++)
		fPrivateData[i] = (char)tolower((unsigned char)fPrivateData[i]);
	return *this;
}


BString&
BString::ToUpper()
{
	for (int32 i = 0; i < fLength; i++)
		fPrivateData[i] = (char)toupper((unsigned char)fPrivateData[i]);
	return *this;
}


BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis)
{
	if (replaceThis == nullptr || *replaceThis == '\0' || fLength == 0)
		return *this;
	if (withThis == nullptr)
		withThis = "";

	// Matches are taken from left to right without overlap, and inserted text is not searched
	// again: replacing "aa" with "b" in "aaa" gives "ba". The result is built apart, so both
	// arguments may point into this string.
	int32 findLength = (int32)strlen(replaceThis);
	BString result;
	int32 start = 0;
	for (int32 found = FindFirst(replaceThis); found >= 0;
			found = FindFirst(replaceThis, start)) {
		result.Append(String() + start, found - start);
		result.Append(withThis);
		start = found + findLength;
	}
	// Each match moves start forward by at least one byte, so 0 means that nothing was found.
	if (start == 0)
		return *this;
	result.Append(String() + start, fLength - start);
	return Adopt(result);
}


BString&
BString::SetToFormat(const char* format, ...)
{
	if (format == nullptr)
		return Truncate(0);

	va_list args;
	va_start(args, format);
	va_list copy;
	va_copy(copy, args);
	// The first pass only measures. It uses a copy of the arguments because a va_list cannot be
	// reused once vsnprintf has consumed it.
	int length = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);

	if (length >= 0) {
		char* data = (char*)malloc((size_t)length + 1);
		if (data != nullptr) {
			// The old buffer is freed only after formatting, so arguments may point into this
			// string. If measuring or allocating fails, the old contents stay.
			vsnprintf(data, (size_t)length + 1, format, args);
			free(fPrivateData);
			fPrivateData = data;
			fLength = length;
		}
	}
	va_end(args);
	return *this;
}


// An offset equal to the length is allowed, and an empty search string matches right at the
// offset. B_ERROR is -1, so callers can test for a result below 0.
int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	if (string == nullptr || fromOffset < 0 || fromOffset > fLength)
		return B_ERROR;
	const char* found = strstr(String() + fromOffset, string);
	return found != nullptr ? (int32)(found - String()) : B_ERROR;
}


int32
BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0 || fromOffset >= fLength)
		return B_ERROR;
	const void* found = memchr(fPrivateData + fromOffset, c, fLength - fromOffset);
	return found != nullptr ? (int32)((const char*)found - fPrivateData) : B_ERROR;
}


int32
BString::FindLast(const char* string) const
{
	if (string == nullptr)
		return B_ERROR;
	int32 length = (int32)strlen(string);
	// A search string longer than this one makes the start negative and skips the loop. An empty
	// one matches at once, at fLength.
	for (int32 i = fLength - length; i >= 0; i--) {
		if (memcmp(String() + i, string, length) == 0)
			return i;
	}
	return B_ERROR;
}


int32
BString::FindLast(char c) const
{
	for (int32 i = fLength - 1; i >= 0; i--) {
		if (fPrivateData[i] == c)
			return i;
	}
	return B_ERROR;
}


int
BString::Compare(const BString& other) const
{
	return strcmp(String(), other.String());
}


int
BString::Compare(const char* other) const
{
	return strcmp(String(), other != nullptr ? other : "");
}


// Compares at most length bytes; a length of 0 or less counts as equal.
int
BString::Compare(const char* other, int32 length) const
{
	if (length <= 0)
		return 0;
	return strncmp(String(), other != nullptr ? other : "", (size_t)length);
}


int
BString::ICompare(const BString& other) const
{
	return strcasecmp(String(), other.String());
}


int
BString::ICompare(const char* other) const
{
	return strcasecmp(String(), other != nullptr ? other : "");
}


char
BString::ByteAt(int32 index) const
{
	if (index < 0 || index >= fLength)
		return '\0';
	return fPrivateData[index];
}


// Gives the caller room for maxLength bytes plus a terminator, and never less than the current
// text. Returns null when memory runs out. The pointer holds until the buffer is next resized or
// replaced, and UnlockBuffer must follow to set the new length.
char*
BString::LockBuffer(int32 maxLength)
{
	if (maxLength < fLength)
		maxLength = fLength;
	if (!_Allocate(maxLength))
		return nullptr;
	// The bytes past the old end are the caller's to fill; keep them defined.
	memset(fPrivateData + fLength, 0, (size_t)maxLength - fLength + 1);
	// Remembered so that UnlockBuffer knows how far the caller was allowed to write.
	fCapacity = maxLength;
	return fPrivateData;
}


BString&
BString::UnlockBuffer(int32 length)
{
	if (fPrivateData == nullptr)
		return *this;
	int32 capacity = fCapacity > 0 ? fCapacity : fLength;
	// A negative or too large length means the text is measured up to its first NUL, within the
	// capacity. After LockBuffer(10) and writing "abc", a length of -1 gives 3.
	if (length < 0 || length > capacity)
		length = (int32)strnlen(fPrivateData, (size_t)capacity);
	fLength = length;
	fCapacity = 0;
	// Gives back the unused room and puts the terminator at the new end.
	_Allocate(fLength);
	return *this;
}


// Appends to a copy of a, so neither operand changes.
BString
operator+(const BString& a, const BString& b)
{
	BString result(a);
	result.Append(b);
	return result;
}
