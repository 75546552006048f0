/*
 * Gives a font a mask of attributes and a fixed byte layout, so that it can travel in a BMessage.
 * AddMessageFont hands a copy to AddFlat, which stores what Flatten writes; FindMessageFont gets
 * it back through FindFlat and Unflatten. The mask does not limit what is stored: it takes effect
 * in UpdateTo, which UpdateFrom and the BFont form of FindMessageFont also go through.
 */
#include "FFont.h"

#include <cstdio>
#include <cstring>

#include <Message.h>
#include <TypeConstants.h>

namespace {

const type_code kFontType = 'FONt';

void
put32(uint8* out, uint32 value)
{
	// Storing into a byte keeps the low eight bits, so 0x12345678 is written as 12 34 56 78
	// whatever the machine's byte order.
	out[0] = value >> 24;
	out[1] = value >> 16;
	out[2] = value >> 8;
	out[3] = value;
}

void
put_float(uint8* out, float value)
{
	uint32 bits;
	// memcpy carries the bit pattern over unchanged; a cast would convert the number, and reading
	// through a uint32 pointer would break the aliasing rules.
	memcpy(&bits, &value, sizeof(bits));
	put32(out, bits);
}

uint32
get32(const uint8* in)
{
	// The bytes are widened first, because a uint8 promotes to a signed int and a top byte of 0x80
	// or more would be shifted into its sign bit.
	return (uint32(in[0]) << 24) | (uint32(in[1]) << 16) | (uint32(in[2]) << 8) | in[3];
}

float
get_float(const uint8* in)
{
	uint32 bits = get32(in);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

}	// namespace


FFont::FFont() = default;


FFont::FFont(const BFont& font)
	:
	BFont(font)
{
}


FFont::FFont(const BFont* font)
	:
	BFont(font)
{
}


FFont::FFont(const FFont& font)
	:
	BFont(font),
	BFlattenable(),
	mask(font.mask)
{
}


FFont::FFont(const FFont* font)
	:
	BFont(font),
	mask(font != nullptr ? font->mask : static_cast<uint32>(B_FONT_ALL))
{
}


FFont::~FFont() = default;


FFont&
FFont::operator=(const BFont& font)
{
	BFont::operator=(font);
	// A plain BFont has no mask, so the font then stands for the full set, whatever it stood for
	// before.
	mask = B_FONT_ALL;
	return *this;
}


FFont&
FFont::operator=(const FFont& font)
{
	BFont::operator=(font);
	mask = font.mask;
	return *this;
}


void
FFont::UpdateTo(BFont* target, unsigned long updateMask) const
{
	if (target == nullptr)
		return;
	// An attribute needs its bit in both masks. With B_FONT_ALL asked for and the shear bit
	// missing from this font's mask, the target keeps its own shear.
	uint32 bits = static_cast<uint32>(updateMask) & mask;
	if ((bits & B_FONT_ALL) == B_FONT_ALL) {
		*target = static_cast<const BFont&>(*this);
		return;
	}
	if (bits & B_FONT_FAMILY_AND_STYLE)
		target->SetFamilyAndStyle(FamilyAndStyle());
	if (bits & B_FONT_SIZE)
		target->SetSize(Size());
	if (bits & B_FONT_SHEAR)
		target->SetShear(Shear());
	if (bits & B_FONT_ROTATION)
		target->SetRotation(Rotation());
	if (bits & B_FONT_SPACING)
		target->SetSpacing(Spacing());
	if (bits & B_FONT_ENCODING)
		target->SetEncoding(Encoding());
	if (bits & B_FONT_FACE)
		target->SetFace(Face());
	if (bits & B_FONT_FLAGS)
		target->SetFlags(Flags());
}


void
FFont::UpdateTo(FFont* target, unsigned long updateMask) const
{
	if (target == nullptr)
		return;
	// The cast picks the BFont overload; without it this method would call itself without end.
	UpdateTo(static_cast<BFont*>(target), updateMask);
	// Bits are added and none removed: a target that stood for its size and receives a shear then
	// stands for both.
	target->mask |= static_cast<uint32>(updateMask) & mask;
}


void
FFont::UpdateFrom(const FFont* source, unsigned long updateMask)
{
	if (source == nullptr)
		return;
	source->UpdateTo(this, updateMask);
}


type_code
FFont::TypeCode() const
{
	return kFontType;
}


ssize_t
FFont::FlattenedSize() const
{
	return kFlattenedSize;
}


bool
FFont::AllowsTypeCode(type_code code) const
{
	return code == kFontType;
}


status_t
FFont::Flatten(void* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < kFlattenedSize)
		return B_BAD_VALUE;
	uint8* out = static_cast<uint8*>(buffer);
	// Zeroing first pads the names, so equal fonts do not differ in leftover bytes of the buffer.
	memset(out, 0, kFlattenedSize);
	put32(out, mask);
	put_float(out + 4, Size());
	put_float(out + 8, Shear());
	put_float(out + 12, Rotation());
	put32(out + 16, Flags());
	// The high byte goes first, as in put32: a face of 0x0140 becomes 01 40.
	out[20] = Face() >> 8;
	out[21] = Face() & 0xFF;
	out[22] = Spacing();
	out[23] = Encoding();
	font_family family;
	font_style style;
	GetFamilyAndStyle(&family, &style);
	memcpy(out + 24, family, strnlen(family, B_FONT_FAMILY_LENGTH));
	memcpy(out + 88, style, strnlen(style, B_FONT_STYLE_LENGTH));
	return B_OK;
}


status_t
FFont::Unflatten(type_code code, const void* buffer, ssize_t size)
{
	// Both checks come before the font is reset, which is what keeps it intact on an error.
	if (code != kFontType)
		return B_BAD_TYPE;
	if (buffer == nullptr || size < kFlattenedSize)
		return B_BAD_VALUE;
	const uint8* in = static_cast<const uint8*>(buffer);

	*this = FFont();
	// Each name ends at its first zero byte and never runs past its 64-byte field.
	font_family family = {};
	font_style style = {};
	memcpy(family, in + 24, strnlen(reinterpret_cast<const char*>(in + 24),
		B_FONT_FAMILY_LENGTH));
	memcpy(style, in + 88, strnlen(reinterpret_cast<const char*>(in + 88),
		B_FONT_STYLE_LENGTH));
	SetFamilyAndStyle(family, style);
	SetSize(get_float(in + 4));
	SetShear(get_float(in + 8));
	SetRotation(get_float(in + 12));
	SetFlags(get32(in + 16));
	SetFace(static_cast<uint16>((in[20] << 8) | in[21]));
	SetSpacing(in[22]);
	SetEncoding(in[23]);
	// The reset above set the mask to B_FONT_ALL; the stored one replaces it. Attributes outside
	// that mask have been restored as well.
	mask = get32(in);
	return B_OK;
}


void
FFont::Test()
{
	FFont initial;
	printf("Default font:\n(A) ");
	initial.PrintToStream();

	FFont modified;
	modified.SetSize(100);
	modified.SetShear(20);
	modified.SetRotation(180);
	modified.SetMask(B_FONT_ALL & ~(B_FONT_SHEAR | B_FONT_ROTATION));
	printf("Modified font:\n(B) ");
	modified.PrintToStream();

	FFont copy(initial);
	printf("Initial font:\n(A) ");
	copy.PrintToStream();

	copy.UpdateFrom(&modified, B_FONT_ALL);
	printf("Update initial from modified, except shear and rotation:\n(C) ");
	copy.PrintToStream();

	// Starting again from the initial font also resets the mask that UpdateFrom widened, so
	// UpdateTo is shown from the same state.
	copy = initial;
	modified.UpdateTo(&copy, B_FONT_ALL);
	printf("Update modified into initial, except shear and rotation:\n(C) ");
	copy.PrintToStream();

	BMessage message('test');
	AddMessageFont(&message, "test", &modified);
	printf("Modifed placed into message:\n");
	message.PrintToStream();

	FFont retrieved;
	FindMessageFont(&message, "test", 0, &retrieved);
	printf("Modifed retrieved from message:\n(B) ");
	retrieved.PrintToStream();

	// Being a BFont, this one takes the overload that applies the stored mask, so it keeps its
	// shear and rotation, while the FFont above received the whole record.
	BFont plain(initial);
	FindMessageFont(&message, "test", 0, &plain);
	printf("Modifed retrieved into initial:\n(C) ");
	plain.PrintToStream();
}


status_t
AddMessageFont(BMessage* message, const char* name, const FFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	FFont copy(*font);
	return message->AddFlat(name, &copy);
}


status_t
AddMessageFont(BMessage* message, const char* name, const BFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	// The conversion sets the mask to B_FONT_ALL, so a later find into a BFont applies the full
	// set.
	FFont copy(*font);
	return message->AddFlat(name, &copy);
}


status_t
FindMessageFont(const BMessage* message, const char* name, long index, FFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	return message->FindFlat(name, static_cast<int32>(index), font);
}


status_t
FindMessageFont(const BMessage* message, const char* name, long index, BFont* font)
{
	if (message == nullptr || font == nullptr)
		return B_BAD_VALUE;
	// The record is read into a temporary, so the caller's font stays as it was when the find
	// fails.
	FFont found;
	status_t status = message->FindFlat(name, static_cast<int32>(index), &found);
	if (status == B_OK)
		found.UpdateTo(font, B_FONT_ALL);
	return status;
}
