#ifndef _TEXT_VIEW_PRIVATE_H
#define _TEXT_VIEW_PRIVATE_H

// Kit-private helpers of BTextView and BTextControl.

#include <SupportDefs.h>

namespace BPrivate {

// The length in bytes of the UTF-8 character at text (available bytes from there on, at least
// one) and its code point. Whatever is not a valid character (a stray or missing continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF) is one byte of U+FFFD, the rule
// BFont reads text by, so that the view's characters and the font's advances agree.
int32 decode_text_char(const char* text, int32 available, uint32* codePoint);

// CJK ideographs, kana, hangul and full-width forms: a line may break before and after each.
bool is_ideographic(uint32 codePoint);
bool is_text_space(uint32 codePoint);
// Letters, digits, '_' and the other characters that words are made of (a double click selects
// a run of them).
bool is_word_char(uint32 codePoint);

}

#endif
