// Feeds arbitrary bytes to what a drop on a window reads: a flattened message holding a font
// record, read back with FindMessageFont, and the font record itself. Neither may crash, and a
// record that is accepted must flatten back to a record that is accepted again.

#include <Font.h>
#include <Message.h>

#include <FFont.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void
Check(bool condition, const char* what)
{
	if (!condition) {
		fprintf(stderr, "DropFuzzer: %s\n", what);
		abort();
	}
}

}	// namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	// FFont::Test and PrintToStream write to standard output; libFuzzer reports on standard
	// error.
	if (freopen("/dev/null", "w", stdout) == nullptr)
		abort();
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The bytes as a font record.
	FFont record;
	if (record.Unflatten(B_FONT_TYPE, data, (ssize_t)size) == B_OK) {
		std::vector<char> flat(record.FlattenedSize());
		Check(record.Flatten(flat.data(), flat.size()) == B_OK, "Flatten of an accepted record");
		FFont again;
		Check(again.Unflatten(B_FONT_TYPE, flat.data(), flat.size()) == B_OK,
			"an accepted record does not read back");
		BFont font;
		record.UpdateTo(&font);
		font.StringWidth("Love is all around!");
	}

	// The bytes as a dropped message with a font field.
	BMessage drop;
	if (drop.Unflatten((const char*)data, (ssize_t)size) == B_OK) {
		FFont dropped;
		BFont plain;
		FindMessageFont(&drop, "font", 0, &dropped);
		FindMessageFont(&drop, "font", 0, &plain);
		const void* text;
		ssize_t length;
		drop.FindData("text/plain", B_MIME_TYPE, &text, &length);
	}
	return 0;
}
