#ifndef _FLATTENABLE_H
#define _FLATTENABLE_H

#include <SupportDefs.h>

// An object that can write itself into a flat buffer and read itself back. TypeCode() names the
// flat form; message fields holding it carry that type code.
class BFlattenable {
public:
	virtual ~BFlattenable() = default;

	virtual bool IsFixedSize() const = 0;
	virtual type_code TypeCode() const = 0;
	virtual ssize_t FlattenedSize() const = 0;
	// Writes FlattenedSize() bytes; B_BAD_VALUE when numBytes is too small.
	virtual status_t Flatten(void* buffer, ssize_t numBytes) const = 0;
	// True when the object can be read back from data of this type code.
	virtual bool AllowsTypeCode(type_code code) const { return code == TypeCode(); }
	// Reads the object back; B_BAD_TYPE for a type it does not allow, B_BAD_VALUE for bad data.
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t numBytes) = 0;
};

#endif
