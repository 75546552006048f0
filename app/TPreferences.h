#ifndef T_PREFERENCES_H
#define T_PREFERENCES_H

#include <Message.h>
#include <Path.h>

// A message that fills itself from a settings file when it is made and writes itself back when
// it is destroyed. The file, in the common settings directory, holds one flattened message with
// the code 'pref'.
//
// The save opens the file without truncating it and writes the message from its start, so a
// shorter message leaves the old file's tail behind it; the load reads one message and never
// looks at what follows. The save does not depend on the load: a store whose file could not be
// read still writes its fields over it.
class TPreferences : public BMessage {
public:
	// The file name is taken relative to the common settings directory.
	TPreferences(const char* filename);
	TPreferences(const TPreferences&) = delete;
	TPreferences& operator=(const TPreferences&) = delete;
	~TPreferences() override;

	// B_OK, or the error of the first step of the load that failed (finding the directory,
	// opening the file, reading the message).
	status_t InitCheck() const { return status; }

	// Each replaces the item at index 0 of a field of that name and type, or adds a field when
	// there is none; a field of that name with another type stays and the add fails with
	// B_BAD_TYPE. The result is that of the replace or add.
	status_t SetBool(const char* name, bool value);
	status_t SetInt8(const char* name, int8 value);
	status_t SetInt16(const char* name, int16 value);
	status_t SetInt32(const char* name, int32 value);
	status_t SetInt64(const char* name, int64 value);
	status_t SetFloat(const char* name, float value);
	status_t SetDouble(const char* name, double value);
	status_t SetString(const char* name, const char* string);
	status_t SetPoint(const char* name, BPoint point);
	status_t SetRect(const char* name, BRect rect);
	status_t SetMessage(const char* name, const BMessage* message);
	// A new field is fixed-size with room for one item.
	status_t SetData(const char* name, type_code type, const void* data, ssize_t numBytes);
	// Tests for a field of the object's type code.
	status_t SetFlat(const char* name, const BFlattenable* object);

private:
	BPath path;
	status_t status { B_NO_INIT };
};

#endif
