#ifndef _TEST_CLIPBOARD_TEXT_H
#define _TEST_CLIPBOARD_TEXT_H

// Plain text in and out of a locked clipboard, for the clipboard tests and their peer program.

#include <Clipboard.h>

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

}

#endif
