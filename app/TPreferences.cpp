#include "TPreferences.h"

#include <File.h>
#include <FindDirectory.h>


TPreferences::TPreferences(const char* filename)
	:
	BMessage('pref')
{
	status = find_directory(B_COMMON_SETTINGS_DIRECTORY, &path, false, nullptr);
	if (status != B_OK)
		return;
	status = path.Append(filename, false);
	if (status != B_OK)
		return;

	BFile file;
	status = file.SetTo(path.Path(), B_READ_ONLY);
	if (status != B_OK)
		return;
	status = Unflatten(&file);
	// A failed read empties the message, code included; the store stays the 'pref' message, so
	// that its next save writes a proper settings file.
	what = 'pref';
}


TPreferences::~TPreferences()
{
	if (path.InitCheck() != B_OK)
		return;
	// Not B_ERASE_FILE: the old file's length stays when the new message is shorter.
	BFile file;
	if (file.SetTo(path.Path(), B_WRITE_ONLY | B_CREATE_FILE) != B_OK)
		return;
	Flatten(&file, nullptr);
}


status_t
TPreferences::SetBool(const char* name, bool value)
{
	if (HasBool(name))
		return ReplaceBool(name, value);
	return AddBool(name, value);
}


status_t
TPreferences::SetInt8(const char* name, int8 value)
{
	if (HasInt8(name))
		return ReplaceInt8(name, value);
	return AddInt8(name, value);
}


status_t
TPreferences::SetInt16(const char* name, int16 value)
{
	if (HasInt16(name))
		return ReplaceInt16(name, value);
	return AddInt16(name, value);
}


status_t
TPreferences::SetInt32(const char* name, int32 value)
{
	if (HasInt32(name))
		return ReplaceInt32(name, value);
	return AddInt32(name, value);
}


status_t
TPreferences::SetInt64(const char* name, int64 value)
{
	if (HasInt64(name))
		return ReplaceInt64(name, value);
	return AddInt64(name, value);
}


status_t
TPreferences::SetFloat(const char* name, float value)
{
	if (HasFloat(name))
		return ReplaceFloat(name, value);
	return AddFloat(name, value);
}


status_t
TPreferences::SetDouble(const char* name, double value)
{
	if (HasDouble(name))
		return ReplaceDouble(name, value);
	return AddDouble(name, value);
}


status_t
TPreferences::SetString(const char* name, const char* string)
{
	if (HasString(name))
		return ReplaceString(name, string);
	return AddString(name, string);
}


status_t
TPreferences::SetPoint(const char* name, BPoint point)
{
	if (HasPoint(name))
		return ReplacePoint(name, point);
	return AddPoint(name, point);
}


status_t
TPreferences::SetRect(const char* name, BRect rect)
{
	if (HasRect(name))
		return ReplaceRect(name, rect);
	return AddRect(name, rect);
}


status_t
TPreferences::SetMessage(const char* name, const BMessage* message)
{
	if (HasMessage(name))
		return ReplaceMessage(name, message);
	return AddMessage(name, message);
}


status_t
TPreferences::SetData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	if (HasData(name, type))
		return ReplaceData(name, type, data, numBytes);
	return AddData(name, type, data, numBytes, true, 1);
}


status_t
TPreferences::SetFlat(const char* name, const BFlattenable* object)
{
	if (HasFlat(name, object))
		return ReplaceFlat(name, object);
	return AddFlat(name, object, 1);
}
