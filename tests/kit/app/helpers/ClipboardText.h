#ifndef _TEST_CLIPBOARD_TEXT_H
#define _TEST_CLIPBOARD_TEXT_H

// Plain text in and out of a locked clipboard, for the clipboard tests and their peer program.

#include <Clipboard.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace cliptest {

// The clipboard's "text/plain" text, or "<none>".
inline std::string
TextIn(BClipboard& clipboard)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
		return "<none>";
	return std::string(static_cast<const char*>(data), size_t(size));
}


inline void
PutText(BClipboard& clipboard, const char* text)
{
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text, ssize_t(strlen(text)));
}


// A text of `length` bytes: the unit again and again, each time with its place (so that a
// piece lost, doubled or out of order changes it), cut to the length.
inline std::string
LongText(size_t length, const std::string& unit)
{
	std::string text;
	text.reserve(length + unit.size() + 16);
	for (size_t i = 0; text.size() < length; i++)
		text += unit + std::to_string(i) + " ";
	text.resize(length);
	return text;
}


// A text's length and a hash of its bytes (FNV-1a), to compare long texts in one short line.
inline std::string
Summary(const std::string& text)
{
	uint64_t hash = 14695981039346656037ull;
	for (unsigned char c : text)
		hash = (hash ^ c) * 1099511628211ull;
	return std::to_string(text.size()) + " " + std::to_string(hash);
}

}

#endif
