#include "TPreferences.h"

#include <File.h>
#include <FileReplace.h>
#include <FindDirectory.h>

#include <cstdio>
#include <cstring>
#include <vector>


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
	// A save that was killed half-way left its temporary file in the folder; it goes now.
	BPrivate::RemoveStaleReplacements(path.Path());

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
	Save();
}


status_t
TPreferences::Save() const
{
	if (path.InitCheck() != B_OK)
		return B_NO_INIT;
	ssize_t size = FlattenedSize();
	if (size < 0)
		return status_t(size);
	std::vector<char> bytes(size);
	status_t status = Flatten(bytes.data(), size);
	if (status == B_OK) {
		// The old file stays whole until the new one has replaced it.
		status = BPrivate::ReplaceFileContents(path.Path(), bytes.data(), bytes.size());
	}
	// A failure is said on standard error, with the file and the reason, so that lost settings
	// do not go unnoticed; once, not again at each save that fails the same way.
	if (status != B_OK && status != reportedFailure)
		fprintf(stderr, "glyphra: cannot save the settings to %s: %s\n", path.Path(),
			strerror(status));
	reportedFailure = status;
	return status;
}


template<typename Replace, typename Add>
status_t
TPreferences::_Set(const char* name, type_code type, Replace replace, Add add)
{
	type_code stored;
	if (GetInfo(name, &stored) != B_OK)
		return add();
	if (stored == type)
		return replace();
	// A field of that name that holds another type gives way to the new value: otherwise the
	// key would keep a value that nobody reads, and never take a new one.
	RemoveName(name);
	return add();
}


status_t
TPreferences::SetBool(const char* name, bool value)
{
	return _Set(name, B_BOOL_TYPE, [&] { return ReplaceBool(name, value); },
		[&] { return AddBool(name, value); });
}


status_t
TPreferences::SetInt8(const char* name, int8 value)
{
	return _Set(name, B_INT8_TYPE, [&] { return ReplaceInt8(name, value); },
		[&] { return AddInt8(name, value); });
}


status_t
TPreferences::SetInt16(const char* name, int16 value)
{
	return _Set(name, B_INT16_TYPE, [&] { return ReplaceInt16(name, value); },
		[&] { return AddInt16(name, value); });
}


status_t
TPreferences::SetInt32(const char* name, int32 value)
{
	return _Set(name, B_INT32_TYPE, [&] { return ReplaceInt32(name, value); },
		[&] { return AddInt32(name, value); });
}


status_t
TPreferences::SetInt64(const char* name, int64 value)
{
	return _Set(name, B_INT64_TYPE, [&] { return ReplaceInt64(name, value); },
		[&] { return AddInt64(name, value); });
}


status_t
TPreferences::SetFloat(const char* name, float value)
{
	return _Set(name, B_FLOAT_TYPE, [&] { return ReplaceFloat(name, value); },
		[&] { return AddFloat(name, value); });
}


status_t
TPreferences::SetDouble(const char* name, double value)
{
	return _Set(name, B_DOUBLE_TYPE, [&] { return ReplaceDouble(name, value); },
		[&] { return AddDouble(name, value); });
}


status_t
TPreferences::SetString(const char* name, const char* string)
{
	return _Set(name, B_STRING_TYPE, [&] { return ReplaceString(name, string); },
		[&] { return AddString(name, string); });
}


status_t
TPreferences::SetPoint(const char* name, BPoint point)
{
	return _Set(name, B_POINT_TYPE, [&] { return ReplacePoint(name, point); },
		[&] { return AddPoint(name, point); });
}


status_t
TPreferences::SetRect(const char* name, BRect rect)
{
	return _Set(name, B_RECT_TYPE, [&] { return ReplaceRect(name, rect); },
		[&] { return AddRect(name, rect); });
}


status_t
TPreferences::SetMessage(const char* name, const BMessage* message)
{
	return _Set(name, B_MESSAGE_TYPE, [&] { return ReplaceMessage(name, message); },
		[&] { return AddMessage(name, message); });
}


status_t
TPreferences::SetData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	auto add = [&] { return AddData(name, type, data, numBytes, true, 1); };
	auto replace = [&] {
		status_t status = ReplaceData(name, type, data, numBytes);
		// A fixed-size field whose items have another size (a colour of three bytes) cannot
		// take the item: the field is made anew.
		const void* old;
		ssize_t oldSize;
		bool fixedSize = false;
		type_code stored;
		if (status == B_BAD_VALUE && data != nullptr && numBytes > 0
			&& FindData(name, type, &old, &oldSize) == B_OK && oldSize != numBytes
			&& GetInfo(name, &stored, &fixedSize) == B_OK && fixedSize) {
			RemoveName(name);
			return add();
		}
		return status;
	};
	return _Set(name, type, replace, add);
}


status_t
TPreferences::SetFlat(const char* name, const BFlattenable* object)
{
	if (object == nullptr)
		return B_BAD_VALUE;
	return _Set(name, object->TypeCode(), [&] { return ReplaceFlat(name, object); },
		[&] { return AddFlat(name, object, 1); });
}
