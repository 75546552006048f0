/*
 * Converts text between UTF-8 and either big-endian 16-bit units or ISO-8859-1, one character at a
 * time. Both public functions check their arguments, loop until a buffer cannot serve the next
 * whole character, then report the bytes consumed and written. Nothing is carried over between
 * calls: the caller passes unconsumed bytes again at the front of the next block.
 */
#include <UTF8.h>

namespace {

// Writes the UTF-8 form of a code point below U+10000; returns the bytes written, or 0 when
// there is not room for all of them.
int32
EncodeUTF8(uint32 codePoint, uint8* dst, int32 room)
{
	if (codePoint < 0x80) {
		if (room < 1)
			return 0;
		dst[0] = (uint8)codePoint;
		return 1;
	}
	if (codePoint < 0x800) {
		if (room < 2)
			return 0;
		dst[0] = (uint8)(0xC0 | (codePoint >> 6));
		dst[1] = (uint8)(0x80 | (codePoint & 0x3F));
		return 2;
	}
	if (room < 3)
		return 0;
	// U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
	dst[0] = (uint8)(0xE0 | (codePoint >> 12));
	dst[1] = (uint8)(0x80 | ((codePoint >> 6) & 0x3F));
	dst[2] = (uint8)(0x80 | (codePoint & 0x3F));
	return 3;
}

enum class Decoded { kCharacter, kInvalid, kIncomplete };

// Reads one character. kCharacter: *codePoint is a character of the Basic Multilingual Plane.
// kInvalid: the *length bytes are malformed or name a character the conversion cannot carry.
// kIncomplete: the source ends inside a sequence that could still be valid.
Decoded
DecodeUTF8(const uint8* src, int32 available, uint32* codePoint, int32* length)
{
	uint8 lead = src[0];
	int32 needed;
	uint32 value;
	uint32 minimum;
	if (lead < 0x80) {
		*codePoint = lead;
		*length = 1;
		return Decoded::kCharacter;
	} else if (lead >= 0xC0 && lead < 0xE0) {
		needed = 2;
		value = lead & 0x1F;
		// The smallest value that needs this many bytes; anything below it is an overlong form.
		minimum = 0x80;
	} else if (lead >= 0xE0 && lead < 0xF0) {
		needed = 3;
		value = lead & 0x0F;
		minimum = 0x800;
	} else if (lead >= 0xF0 && lead < 0xF8) {
		needed = 4;
		value = lead & 0x07;
		minimum = 0x10000;
	} else {
		*length = 1;
		return Decoded::kInvalid;
	}

	for (int32 i = 1; i < needed; i++) {
		// *length and *codePoint are not set here, so the caller must not read them.
		if (i >= available)
			return Decoded::kIncomplete;
		// Only the bytes before the offending one are consumed, as that one may start a character:
		// E2 41 gives one invalid byte, then 'A'.
		if ((src[i] & 0xC0) != 0x80) {
			*length = i;
			return Decoded::kInvalid;
		}
		value = (value << 6) | (src[i] & 0x3F);
	}

	*length = needed;
	// The whole sequence is consumed, so it gives one substitute: C0 80 decodes to 0, below 0x80,
	// and F0 9F 98 80 to 0x1F600, above 0xFFFF.
	if (value < minimum || value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
		return Decoded::kInvalid;
	*codePoint = value;
	return Decoded::kCharacter;
}

bool
Supported(uint32 encoding)
{
	return encoding == B_UNICODE_CONVERSION || encoding == B_ISO1_CONVERSION;
}

}	// namespace


status_t
convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst, int32* dstLen,
	int32* state, char substitute)
{
	if (src == nullptr || srcLen == nullptr || dst == nullptr || dstLen == nullptr
		|| state == nullptr || *srcLen < 0 || *dstLen < 0) {
		return B_BAD_VALUE;
	}
	if (!Supported(srcEncoding))
		return B_ERROR;

	const uint8* in = (const uint8*)src;
	uint8* out = (uint8*)dst;
	int32 inLength = *srcLen;
	int32 outLength = *dstLen;
	int32 read = 0;
	int32 written = 0;
	int32 unitSize = srcEncoding == B_UNICODE_CONVERSION ? 2 : 1;

	while (inLength - read >= unitSize) {
		// The high byte comes first: 20 AC is 0x20AC.
		uint32 codePoint = unitSize == 2 ? (uint32)(in[read] << 8 | in[read + 1]) : in[read];
		int32 bytes;
		if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
			if (outLength - written < 1)
				break;
			out[written] = (uint8)substitute;
			bytes = 1;
		} else {
			bytes = EncodeUTF8(codePoint, out + written, outLength - written);
			// No room for the whole character. Since read has not moved, the unit is left for the
			// next call.
			if (bytes == 0)
				break;
		}
		written += bytes;
		read += unitSize;
	}

	*srcLen = read;
	*dstLen = written;
	return B_OK;
}


status_t
convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst, int32* dstLen,
	int32* state, char substitute)
{
	if (src == nullptr || srcLen == nullptr || dst == nullptr || dstLen == nullptr
		|| state == nullptr || *srcLen < 0 || *dstLen < 0) {
		return B_BAD_VALUE;
	}
	if (!Supported(dstEncoding))
		return B_ERROR;

	const uint8* in = (const uint8*)src;
	uint8* out = (uint8*)dst;
	int32 inLength = *srcLen;
	int32 outLength = *dstLen;
	int32 read = 0;
	int32 written = 0;
	int32 unitSize = dstEncoding == B_UNICODE_CONVERSION ? 2 : 1;

	while (read < inLength && outLength - written >= unitSize) {
		uint32 codePoint;
		int32 length;
		Decoded result = DecodeUTF8(in + read, inLength - read, &codePoint, &length);
		if (result == Decoded::kIncomplete)
			break;
		// The invalid case is tested first because codePoint is unset then. The cast to uint8
		// keeps a negative char from being sign-extended into the unit's high byte.
		if (result == Decoded::kInvalid || codePoint > (unitSize == 2 ? 0xFFFFu : 0xFFu))
			codePoint = (uint8)substitute;

		if (unitSize == 2) {
			out[written] = (uint8)(codePoint >> 8);
			out[written + 1] = (uint8)codePoint;
		} else {
			out[written] = (uint8)codePoint;
		}
		written += unitSize;
		read += length;
	}

	*srcLen = read;
	*dstLen = written;
	return B_OK;
}
