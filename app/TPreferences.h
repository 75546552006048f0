#ifndef T_PREFERENCES_H
#define T_PREFERENCES_H

#include <Message.h>
#include <Path.h>

// A message that fills itself from a settings file when it is made and writes itself back when
// it is destroyed. The file, in the common settings directory, holds one flattened message with
// the code 'pref'.
//
// The save replaces the file as a whole (BPrivate::ReplaceFileContents): a new file in the same
// folder is written, flushed to the disk and renamed over the old one, so that a crash or a
// power loss in the middle leaves the old settings or the new ones, never a damaged file, and a
// shorter message leaves no old tail behind it. The save does not depend on the load: a store
// whose file could not be read still writes its fields over it. A save that fails leaves the
// old file as it was and writes one line on standard error that names the file and the reason
// ("glyphra: cannot save the settings to PATH: REASON"), once for saves that fail alike.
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

	// Writes the file now, as the destructor does; B_NO_INIT without a settings directory.
	status_t Save() const;

	// Each replaces the item at index 0 of a field of that name and type, or adds a field when
	// there is none. A field of that name with another type (a key written by another version,
	// or damaged) is removed and the new field added at the end, so that the key takes the
	// value. The result is that of the replace or add.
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
	// A new field is fixed-size with room for one item; a fixed-size field of that type whose
	// items have another size is made anew with the new item.
	status_t SetData(const char* name, type_code type, const void* data, ssize_t numBytes);
	// Works on a field of the object's type code; B_BAD_VALUE for no object.
	status_t SetFlat(const char* name, const BFlattenable* object);

private:
	template<typename Replace, typename Add>
	status_t _Set(const char* name, type_code type, Replace replace, Add add);

	BPath path;
	status_t status { B_NO_INIT };
	// The failure of the last save, once it has been reported.
	mutable status_t reportedFailure { B_OK };
};

#endif
