#ifndef _UTF8_H
#define _UTF8_H

#include <SupportDefs.h>

// Conversion between UTF-8 and other encodings. Only two encodings are supported:
// B_UNICODE_CONVERSION (16-bit units, big-endian; what the conversion calls "Unicode" is the
// Basic Multilingual Plane, one unit per character) and B_ISO1_CONVERSION (ISO-8859-1). The other
// constants are defined so that code naming them compiles; converting with them gives B_ERROR.

enum {
	B_ISO1_CONVERSION = 0,
	B_ISO2_CONVERSION,
	B_ISO3_CONVERSION,
	B_ISO4_CONVERSION,
	B_ISO5_CONVERSION,
	B_ISO6_CONVERSION,
	B_ISO7_CONVERSION,
	B_ISO8_CONVERSION,
	B_ISO9_CONVERSION,
	B_ISO10_CONVERSION,
	B_MAC_ROMAN_CONVERSION,
	B_SJIS_CONVERSION,
	B_EUC_CONVERSION,
	B_JIS_CONVERSION,
	B_MS_WINDOWS_CONVERSION,
	B_UNICODE_CONVERSION,
	B_KOI8R_CONVERSION,
	B_MS_WINDOWS_1251_CONVERSION,
	B_MS_DOS_866_CONVERSION,
	B_MS_DOS_CONVERSION,
	B_EUC_KR_CONVERSION,
};

// The ASCII SUB control character, written in place of what cannot be converted.
#define B_SUBSTITUTE 0x1A

// On entry *srcLen is the number of source bytes and *dstLen the room in dst; on return they hold
// the bytes consumed and written. Conversion stops at whichever buffer ends first; it never
// writes past *dstLen bytes and never splits a character, so a destination too short for the
// next character ends the conversion there (B_OK, with the counts so far). *state is kept for
// stateful encodings and unused by the two supported ones. B_BAD_VALUE for a null pointer or a
// negative length, B_ERROR for an unsupported encoding.
//
// convert_to_utf8 from B_UNICODE_CONVERSION turns each unit into one UTF-8 character of one to
// three bytes; a unit of a surrogate pair (0xD800 to 0xDFFF) becomes the substitute byte. A last
// odd byte is not consumed. From B_ISO1_CONVERSION each byte is the code point of that value.
status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
	int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);

// convert_from_utf8 to B_UNICODE_CONVERSION writes one big-endian unit per character. A byte that
// cannot start a character, a sequence cut short by a byte that does not continue it, an
// overlong form, an encoded surrogate and every character outside the Basic Multilingual Plane
// (a four-byte sequence) each give one substitute unit (0x00, substitute). A sequence that is
// cut short by the end of the source is not consumed, so that the caller can complete it. To
// B_ISO1_CONVERSION, characters above U+00FF give the substitute byte.
status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
	int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);

#endif
