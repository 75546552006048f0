// BFont's truncation: shortening text to a width with an ellipsis.

#include <Font.h>

#include <cstring>
#include <string>
#include <vector>

#include <String.h>

#include "FontLayout.h"

using namespace BPrivate;

namespace {

const char* const kEllipsis = "\xE2\x80\xA6";

// The byte offsets at which characters start, plus the end.
std::vector<size_t>
character_starts(const char* text, size_t length)
{
	std::vector<size_t> starts;
	const char* p = text;
	const char* end = text + length;
	uint32 codePoint;
	starts.push_back(0);
	while (next_utf8(p, end, codePoint))
		starts.push_back(p - text);
	return starts;
}

// Keeps `kept` of the n characters: the first `kept` for the end mode, the last for the
// beginning, the first ceil(kept / 2) and last floor(kept / 2) for the middle.
std::string
shortened(const std::string& text, const std::vector<size_t>& starts, uint32 mode, size_t kept)
{
	size_t count = starts.size() - 1;
	size_t front;
	switch (mode) {
		case B_TRUNCATE_BEGINNING:
			front = 0;
			break;
		case B_TRUNCATE_MIDDLE:
		case B_TRUNCATE_SMART:
			front = (kept + 1) / 2;
			break;
		default:
			front = kept;
			break;
	}
	size_t back = kept - front;
	return text.substr(0, starts[front]) + kEllipsis
		+ text.substr(starts[count - back], std::string::npos);
}

std::string
truncated(const BFont& font, const char* source, uint32 mode, float width)
{
	std::string text = source != nullptr ? source : "";
	if (font.StringWidth(text.c_str()) <= width)
		return text;
	std::vector<size_t> starts = character_starts(text.c_str(), text.size());
	text.resize(starts.back());
	size_t count = starts.size() - 1;

	// The widest cut that fits. Widths grow with the characters kept, except for kerning at
	// the joins, so search, then make sure of the answer.
	size_t low = 0;
	size_t high = count > 0 ? count - 1 : 0;
	if (font.StringWidth(shortened(text, starts, mode, 0).c_str()) > width)
		return std::string();
	while (low < high) {
		size_t middle = (low + high + 1) / 2;
		if (font.StringWidth(shortened(text, starts, mode, middle).c_str()) <= width)
			low = middle;
		else
			high = middle - 1;
	}
	return shortened(text, starts, mode, low);
}

}	// namespace


void
BFont::GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
	float width, char* resultArray[]) const
{
	if (stringArray == nullptr || resultArray == nullptr)
		return;
	for (int32 i = 0; i < numStrings; i++) {
		if (resultArray[i] == nullptr)
			continue;
		std::string result = truncated(*this, stringArray[i], mode, width);
		// The result never outgrows its source by more than two bytes: the three-byte
		// ellipsis replaces at least one character.
		memcpy(resultArray[i], result.c_str(), result.size() + 1);
	}
}


void
BFont::GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
	float width, BString resultArray[]) const
{
	if (stringArray == nullptr || resultArray == nullptr)
		return;
	for (int32 i = 0; i < numStrings; i++)
		resultArray[i] = truncated(*this, stringArray[i], mode, width).c_str();
}


void
BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	if (inOut == nullptr)
		return;
	*inOut = truncated(*this, inOut->String(), mode, width).c_str();
}
