#include "CharacterSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <String.h>

#include "UnicodeTable.h"

namespace {

// Every code point's name (upper case, as Unicode writes them) in one text, each followed by a
// newline, so that a search is one pass of memmem over it. Made on the first search.
struct NameText {
	std::string text;
	std::vector<uint32> starts;	// of each name in text
	std::vector<uint16> codes;	// the code point of each name
};

const NameText&
Names()
{
	static NameText names;
	static std::once_flag made;
	std::call_once(made, [] {
		names.text.reserve(1600000);
		BString name;
		for (uint32 code = 0; code <= 0xFFFF; code++) {
			// Labels such as "<reserved-0378>" are no names to search.
			if (!UnicodeTable::GetName(uint16(code), &name) || name[0] == '<')
				continue;
			names.starts.push_back(names.text.size());
			names.codes.push_back(uint16(code));
			names.text.append(name.String(), name.Length());
			names.text.push_back('\n');
		}
	});
	return names;
}

bool
ParseHex(const std::string& digits, uint16* code)
{
	if (digits.empty() || digits.size() > 4)
		return false;
	for (char c : digits) {
		if (!isxdigit(static_cast<unsigned char>(c)))
			return false;
	}
	*code = uint16(strtoul(digits.c_str(), nullptr, 16));
	return true;
}

// One UTF-8 character of the plane and nothing else.
bool
ParseCharacter(const std::string& text, uint16* code)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
	size_t length = text.size();
	if (length == 1 && bytes[0] < 0x80) {
		*code = bytes[0];
		return true;
	}
	if (length == 2 && (bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80) {
		uint16 value = uint16(((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F));
		if (value < 0x80)
			return false;
		*code = value;
		return true;
	}
	if (length == 3 && (bytes[0] & 0xF0) == 0xE0 && (bytes[1] & 0xC0) == 0x80
		&& (bytes[2] & 0xC0) == 0x80) {
		uint16 value = uint16(((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6)
			| (bytes[2] & 0x3F));
		if (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))
			return false;
		*code = value;
		return true;
	}
	return false;
}


// memmem over [from, to), in windows of a few kilobytes. Sanitizers check the whole range a call
// is given, so one call per match over all the rest of the names made a search quadratic under
// them; the windows cost an ordinary build a few hundred calls at most.
const char*
FindIn(const char* from, const char* to, const std::string& needle)
{
	const size_t kWindow = 4096;
	while (size_t(to - from) >= needle.size()) {
		size_t length = std::min(size_t(to - from), kWindow + needle.size() - 1);
		if (const void* found = memmem(from, length, needle.data(), needle.size()))
			return static_cast<const char*>(found);
		from += length - (needle.size() - 1);
	}
	return nullptr;
}

}	// namespace


std::vector<uint16>
CharacterSearch::Find(const char* query)
{
	std::string text = query != nullptr ? query : "";
	size_t first = text.find_first_not_of(" \t\r\n");
	if (first == std::string::npos)
		return {};
	text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);

	// What the query spells as a code point, if anything.
	std::vector<uint16> leading, trailing;
	uint16 code;
	std::string lower = text;
	std::transform(lower.begin(), lower.end(), lower.begin(),
		[](unsigned char c) { return char(tolower(c)); });
	if ((lower.rfind("u+", 0) == 0 || lower.rfind("0x", 0) == 0)
		&& ParseHex(lower.substr(2), &code)) {
		return {code};
	}
	if (lower[0] == '#' && lower.size() > 1 && lower.size() <= 6
		&& lower.find_first_not_of("0123456789", 1) == std::string::npos) {
		unsigned long value = strtoul(lower.c_str() + 1, nullptr, 10);
		if (value <= 0xFFFF)
			return {uint16(value)};
		return {};
	}
	if (ParseCharacter(text, &code))
		leading.push_back(code);
	else if (ParseHex(lower, &code)) {
		if (lower.find_first_of("0123456789") != std::string::npos)
			leading.push_back(code);
		else
			trailing.push_back(code);
	}

	// Name matches, in four groups of rank.
	std::string needle = text;
	std::transform(needle.begin(), needle.end(), needle.begin(),
		[](unsigned char c) { return char(toupper(c)); });
	std::vector<uint16> ranked[4];
	if (needle.find('\n') == std::string::npos) {
		const NameText& names = Names();
		const char* base = names.text.data();
		const char* end = base + names.text.size();
		const char* at = base;
		uint32 lastName = UINT32_MAX;
		while (at < end) {
			const char* found = FindIn(at, end, needle);
			if (found == nullptr)
				break;
			uint32 offset = found - base;
			uint32 index = std::upper_bound(names.starts.begin(), names.starts.end(), offset)
				- names.starts.begin() - 1;
			uint32 start = names.starts[index];
			uint32 nameEnd = index + 1 < names.starts.size()
				? names.starts[index + 1] - 1 : uint32(names.text.size() - 1);
			if (index != lastName) {
				int rank;
				if (offset == start && offset + needle.size() == nameEnd)
					rank = 0;
				else if (offset == start)
					rank = 1;
				else if (base[offset - 1] == ' ' || base[offset - 1] == '-')
					rank = 2;
				else
					rank = 3;
				// A later occurrence in the same name may rank better (a word start after a
				// mid-word match): look on within the name.
				const char* next = found + 1;
				while (rank > 2 && next < base + nameEnd) {
					const char* again = FindIn(next, base + nameEnd, needle);
					if (again == nullptr)
						break;
					if (again[-1] == ' ' || again[-1] == '-')
						rank = 2;
					next = again + 1;
				}
				ranked[rank].push_back(names.codes[index]);
				lastName = index;
			}
			// Go on with the next name.
			at = base + nameEnd + 1;
		}
	}

	std::vector<uint16> matches = leading;
	for (const std::vector<uint16>& group : ranked) {
		for (uint16 match : group) {
			if (std::find(leading.begin(), leading.end(), match) == leading.end())
				matches.push_back(match);
		}
	}
	for (uint16 match : trailing) {
		if (std::find(matches.begin(), matches.end(), match) == matches.end())
			matches.push_back(match);
	}
	return matches;
}
