#ifndef _B_STRING_H
#define _B_STRING_H

#include <SupportDefs.h>

// A NUL-terminated byte string (UTF-8 by convention). Lengths and offsets count bytes.
// String() never returns null: an empty string gives "".
//
// A null C string counts as the empty string everywhere. Offsets outside the string make Insert
// and Remove do nothing and the Find operations return B_ERROR; lengths that reach past the end
// are cut at the end. Any operation may take its text from the string itself
// (s.Append(s.String() + 1)). When memory runs out, an operation leaves the string unchanged.
class BString {
public:
	BString();
	BString(const char* string);
	BString(const char* string, int32 maxLength);
	BString(const BString& other);
	BString(BString&& other) noexcept;
	~BString();

	const char* String() const { return fPrivateData ? fPrivateData : ""; }
	int32 Length() const { return fLength; }
	// UTF-8 characters: bytes that are not continuation bytes.
	int32 CountChars() const;
	bool IsEmpty() const { return fLength == 0; }

	BString& operator=(const BString& other);
	BString& operator=(BString&& other) noexcept;
	BString& operator=(const char* string);
	BString& operator=(char c);
	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	BString& SetTo(char c, int32 count);
	BString& Adopt(BString& from);

	BString& operator+=(const BString& string);
	BString& operator+=(const char* string);
	BString& operator+=(char c);
	BString& Append(const BString& string);
	BString& Append(const char* string);
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);
	BString& Prepend(const char* string);
	BString& Insert(const char* string, int32 position);
	BString& Truncate(int32 newLength);
	BString& Remove(int32 from, int32 length);
	BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
	// ASCII letters only; other bytes are left as they are.
	BString& ToLower();
	BString& ToUpper();
	// Replaces every non-overlapping occurrence, left to right; an empty pattern does nothing.
	BString& ReplaceAll(const char* replaceThis, const char* withThis);

	// Formats like printf, replacing the contents.
	BString& SetToFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

	int32 FindFirst(const char* string, int32 fromOffset = 0) const;
	int32 FindFirst(char c, int32 fromOffset = 0) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(char c) const;

	int Compare(const BString& other) const;
	int Compare(const char* other) const;
	int Compare(const char* other, int32 length) const;
	int ICompare(const BString& other) const;
	int ICompare(const char* other) const;

	bool operator==(const BString& other) const { return Compare(other) == 0; }
	bool operator!=(const BString& other) const { return Compare(other) != 0; }
	bool operator<(const BString& other) const { return Compare(other) < 0; }
	bool operator==(const char* other) const { return Compare(other) == 0; }
	bool operator!=(const char* other) const { return Compare(other) != 0; }

	// operator[] does not check the index; ByteAt gives 0 outside the string.
	char operator[](int32 index) const { return String()[index]; }
	char ByteAt(int32 index) const;

	// Direct access for in-place edits: LockBuffer(maxLength) gives a buffer of at least
	// maxLength + 1 bytes (the bytes past the current text are zero), or null when memory runs
	// out; UnlockBuffer(length) sets the length (-1, or a length beyond the locked buffer: up to
	// the first NUL).
	char* LockBuffer(int32 maxLength);
	BString& UnlockBuffer(int32 length = -1);

private:
	bool _Allocate(int32 length);
	// Replaces removeLength bytes at from with insertLength bytes of insert (which may point
	// into this string); false, and nothing changed, when memory runs out.
	bool _Splice(int32 from, int32 removeLength, const char* insert, int32 insertLength);

	char* fPrivateData { nullptr };
	int32 fLength { 0 };
	// Size of the buffer handed out by LockBuffer, 0 when it is not locked.
	int32 fCapacity { 0 };
};

BString operator+(const BString& a, const BString& b);

#endif
