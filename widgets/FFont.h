#ifndef FFONT_H
#define FFONT_H

#include <Flattenable.h>
#include <Font.h>

class BMessage;

// A font that travels inside messages as a 152-byte 'FONt' record, with a mask of the attributes
// (B_FONT_* bits) that it stands for.
//
// The record, big-endian: mask (4), size (4, IEEE float), shear (4), rotation (4), flags (4),
// face (2), spacing (1), encoding (1), family name (64, NUL-padded), style name (64). Every
// attribute is written whatever the mask says.
class FFont : public BFont, public BFlattenable {
public:
	FFont();
	FFont(const BFont& font);
	FFont(const BFont* font);
	FFont(const FFont& font);
	// Null: be_plain_font with mask 0xff.
	FFont(const FFont* font);
	~FFont() override;

	FFont& operator=(const BFont& font);
	FFont& operator=(const FFont& font);

	void SetMask(unsigned long mask) { this->mask = static_cast<uint32>(mask); }
	unsigned long Mask() const { return mask; }

	// Copies the attributes in (mask & Mask()) to the target, all at once when that is 0xff.
	void UpdateTo(BFont* target, unsigned long mask = B_FONT_ALL) const;
	// As above; the target's mask gains the bits copied.
	void UpdateTo(FFont* target, unsigned long mask = B_FONT_ALL) const;
	void UpdateFrom(const FFont* source, unsigned long mask = B_FONT_ALL);

	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override;
	ssize_t FlattenedSize() const override;
	// B_BAD_VALUE (nothing written) for fewer than 152 bytes.
	status_t Flatten(void* buffer, ssize_t size) const override;
	bool AllowsTypeCode(type_code code) const override;
	// B_BAD_TYPE for another type, B_BAD_VALUE for fewer than 152 bytes, leaving the font
	// unchanged. Names the catalogue does not know leave the default font's family and style.
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override;

	// Prints a walk through copying, masking and sending fonts in messages (debugging aid).
	static void Test();

	static constexpr ssize_t kFlattenedSize = 152;

private:
	uint32 mask { B_FONT_ALL };
};

status_t AddMessageFont(BMessage* message, const char* name, const FFont* font);
status_t AddMessageFont(BMessage* message, const char* name, const BFont* font);
status_t FindMessageFont(const BMessage* message, const char* name, long index, FFont* font);
// Applies only the attributes in the stored mask to the font.
status_t FindMessageFont(const BMessage* message, const char* name, long index, BFont* font);

#endif
