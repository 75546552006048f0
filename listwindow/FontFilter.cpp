#include "FontFilter.h"

#include "FontList.h"

#include <cstdio>
#include <cstring>


BString
FontFilter::CountText(int32 shown, int32 total) const
{
	BString text;
	text.SetToFormat("%s of %s fonts", FormatCount(shown).String(), FormatCount(total).String());
	return text;
}


BString
FontFilter::FormatCount(int32 count)
{
	char digits[16];
	snprintf(digits, sizeof(digits), "%ld", static_cast<long>(count < 0 ? -count : count));
	BString text(count < 0 ? "-" : "");
	size_t length = strlen(digits);
	for (size_t i = 0; i < length; i++) {
		if (i > 0 && (length - i) % 3 == 0)
			text += ',';
		text += digits[i];
	}
	return text;
}


namespace {

// The small letter of a capital code point of the ranges folded, or the code point itself.
// Each pair keeps its UTF-8 length (both in 0x80 ... 0x7FF or both ASCII).
uint32
small_letter(uint32 code)
{
	if (code >= 'A' && code <= 'Z')
		return code + 0x20;
	if (code < 0xC0)
		return code;
	if (code <= 0xDE && code != 0xD7)	// Latin-1 capitals
		return code + 0x20;
	if (code >= 0x100 && code <= 0x137 && (code & 1) == 0)	// Latin Extended-A, in pairs
		return code + 1;
	if (code >= 0x139 && code <= 0x148 && (code & 1) == 1)
		return code + 1;
	if (code >= 0x14A && code <= 0x177 && (code & 1) == 0)
		return code + 1;
	if (code >= 0x391 && code <= 0x3AB && code != 0x3A2)	// Greek capitals
		return code + 0x20;
	if (code >= 0x400 && code <= 0x40F)	// Cyrillic
		return code + 0x50;
	if (code >= 0x410 && code <= 0x42F)
		return code + 0x20;
	return code;
}

bool
is_word_character(uint8 byte)
{
	// Bytes of non-ASCII characters count as letters: names rarely break words with them.
	return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z')
		|| (byte >= 'A' && byte <= 'Z');
}

bool
is_small(uint8 byte)
{
	return byte >= 'a' && byte <= 'z';
}

bool
is_capital(uint8 byte)
{
	return byte >= 'A' && byte <= 'Z';
}

}	// namespace


std::string
NameFilter::Fold(const char* text)
{
	std::string folded(text != nullptr ? text : "");
	for (size_t i = 0; i < folded.size();) {
		uint8 lead = folded[i];
		if (lead < 0x80) {
			folded[i] = static_cast<char>(small_letter(lead));
			i++;
			continue;
		}
		// Two-byte characters are the only ones folded; others are stepped over whole.
		if ((lead & 0xE0) == 0xC0 && i + 1 < folded.size()
			&& (static_cast<uint8>(folded[i + 1]) & 0xC0) == 0x80) {
			uint32 code = ((lead & 0x1F) << 6) | (static_cast<uint8>(folded[i + 1]) & 0x3F);
			uint32 small = small_letter(code);
			folded[i] = static_cast<char>(0xC0 | (small >> 6));
			folded[i + 1] = static_cast<char>(0x80 | (small & 0x3F));
			i += 2;
			continue;
		}
		i++;
		while (i < folded.size() && (static_cast<uint8>(folded[i]) & 0xC0) == 0x80)
			i++;
	}
	return folded;
}


NameFilter::NameFilter(const char* text)
	:
	fText(text != nullptr ? text : ""),
	fFolded(Fold(text))
{
}


int32
FontFilter::Rank(const fnode& record) const
{
	return Rank(record.family, record.style);
}


int32
NameFilter::Rank(const char* family, const char* style) const
{
	if (fFolded.empty())
		return 0;

	// The label as the grid draws it: at most 63 bytes each, a space and a NUL.
	char label[sizeof(font_family) + sizeof(font_style) + 1];
	snprintf(label, sizeof(label), "%s %s", family, style);
	std::string folded = Fold(label);

	int32 rank = -1;
	for (size_t at = folded.find(fFolded); at != std::string::npos;
			at = folded.find(fFolded, at + 1)) {
		uint8 before = at > 0 ? label[at - 1] : ' ';
		uint8 first = label[at];
		if (!is_word_character(before) || !is_word_character(first)
			|| (is_small(before) && is_capital(first)))
			return 0;
		rank = 1;
	}
	return rank;
}


bool
NameFilter::Narrows(const FontFilter& previous) const
{
	const NameFilter* other = dynamic_cast<const NameFilter*>(&previous);
	return other != nullptr && fFolded.find(other->fFolded) != std::string::npos;
}
