#ifndef CHARACTER_SEARCH_H
#define CHARACTER_SEARCH_H

#include <vector>

#include <SupportDefs.h>

// Finds characters of the Basic Multilingual Plane by what a user types:
// - a code point: "U+20AC", "u+20ac", "0x20AC", "20ac" (one to four hexadecimal digits) or
//   "#8364" (decimal);
// - the character itself, typed or pasted: "€";
// - a fragment of its name, without regard to case: "euro", "sign", "hangul syllable ga".
// Leading and trailing spaces do not count.
//
// The matches come best first: the code point the query spells or the character it is, then
// the characters whose names contain the query: the whole name first, then names it begins,
// then names with a word it begins, then the rest, each group in code point order. A query of
// hexadecimal letters only ("face", "add") is more likely a word than a code point: that code
// point comes after the names.
class CharacterSearch {
public:
	static std::vector<uint16> Find(const char* query);
};

#endif
