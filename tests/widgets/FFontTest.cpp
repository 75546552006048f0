// The flattenable font: its 152-byte record, masks, and fonts in messages.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <FFont.h>
#include <Message.h>

namespace {

// Shear 70, rotation 45 and the other values differ from those a new font has in RecordLayout, so
// an attribute lost on the way shows up in a comparison. The mask is left as the constructor set
// it.
FFont
sample_font()
{
	FFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("Nimbus Sans", "Bold Italic"), B_OK);
	font.SetSize(33);
	font.SetShear(70);
	font.SetRotation(45);
	font.SetSpacing(B_STRING_SPACING);
	font.SetEncoding(B_ISO_8859_3);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	return font;
}

// The buffer has exactly the record's size, the smallest that Flatten accepts.
std::vector<uint8>
flattened(const FFont& font)
{
	std::vector<uint8> record(FFont::kFlattenedSize);
	EXPECT_EQ(font.Flatten(record.data(), record.size()), B_OK);
	return record;
}

// Joins both names, as in "Nimbus Sans/Bold Italic", so that one comparison covers family and
// style.
std::string
names_of(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return std::string(family) + "/" + style;
}

}	// namespace


TEST(FFontTest, RecordLayout)
{
	FFont font;
	font.SetFamilyAndStyle("DejaVu Sans", "Bold");
	font.SetSize(12);
	std::vector<uint8> record = flattened(font);

	// Numbers are stored with the high byte first: 12.0 is the float 0x41400000. Five 4-byte
	// fields, two bytes of face and one each for spacing and encoding make 24 bytes. The family
	// field follows at 24 and the style field at 88, each 64 bytes long, which ends the record at
	// 152.
	const uint8 head[] = {
		0x00, 0x00, 0x00, 0xFF,	// mask
		0x41, 0x40, 0x00, 0x00,	// size 12.0
		0x42, 0xB4, 0x00, 0x00,	// shear 90.0
		0x00, 0x00, 0x00, 0x00,	// rotation 0.0
		0x00, 0x00, 0x00, 0x00,	// flags
		0x00, B_BOLD_FACE,	// face
		B_CHAR_SPACING, B_UNICODE_UTF8,
	};
	EXPECT_EQ(std::vector<uint8>(record.begin(), record.begin() + 24),
		std::vector<uint8>(head, head + 24));
	EXPECT_STREQ(reinterpret_cast<const char*>(&record[24]), "DejaVu Sans");
	EXPECT_STREQ(reinterpret_cast<const char*>(&record[88]), "Bold");
	// The rest of each name field is zero.
	for (size_t i = 24 + strlen("DejaVu Sans"); i < 88; i++)
		EXPECT_EQ(record[i], 0) << i;
	for (size_t i = 88 + strlen("Bold"); i < 152; i++)
		EXPECT_EQ(record[i], 0) << i;

	EXPECT_TRUE(font.IsFixedSize());
	// The last letter is a small t, which is why 'FONT' is refused below.
	EXPECT_EQ(font.TypeCode(), static_cast<type_code>(0x464F4E74));	// 'F' 'O' 'N' 't'
	EXPECT_EQ(font.FlattenedSize(), 152);
	EXPECT_TRUE(font.AllowsTypeCode('FONt'));
	EXPECT_FALSE(font.AllowsTypeCode('FONT'));
}


TEST(FFontTest, FlattenChecksTheBuffer)
{
	FFont font = sample_font();
	// One byte too short. The 0xAB filling shows that a refused call writes nothing, not even the
	// part that would fit.
	std::vector<uint8> small(151, 0xAB);
	EXPECT_EQ(font.Flatten(small.data(), small.size()), B_BAD_VALUE);
	EXPECT_EQ(small, std::vector<uint8>(151, 0xAB));

	// A larger buffer is accepted, but the 48 bytes after the record must stay untouched.
	std::vector<uint8> large(200, 0xAB);
	EXPECT_EQ(font.Flatten(large.data(), large.size()), B_OK);
	EXPECT_EQ(std::vector<uint8>(large.begin(), large.begin() + 152), flattened(font));
	EXPECT_EQ(std::vector<uint8>(large.begin() + 152, large.end()), std::vector<uint8>(48, 0xAB));
}


TEST(FFontTest, UnflattenRoundTripAndRejections)
{
	FFont source = sample_font();
	// Differs from the full mask of a new FFont, so the target can only get it from the record.
	source.SetMask(0x5A);
	std::vector<uint8> record = flattened(source);

	FFont target;
	EXPECT_EQ(target.Unflatten('FONt', record.data(), record.size()), B_OK);
	// The casts compare the fonts as BFont, so the mask needs a check of its own.
	EXPECT_EQ(static_cast<const BFont&>(target), static_cast<const BFont&>(source));
	EXPECT_EQ(target.Mask(), 0x5Au);

	// The bytes passed are a valid record in each case, so only the type or the stated size can
	// cause the refusal.
	struct Case {
		type_code type;
		ssize_t size;
		status_t status;
	} cases[] = {
		{ 'FONT', 152, B_BAD_TYPE },
		{ B_RAW_TYPE, 152, B_BAD_TYPE },
		{ 'FONt', 151, B_BAD_VALUE },
		{ 'FONt', 0, B_BAD_VALUE },
	};
	for (const Case& c : cases) {
		// Starts with a mask unlike the record's 0x5A, so a partly applied record would be noticed
		// even though the font attributes are the same.
		FFont unchanged = sample_font();
		unchanged.SetMask(0x11);
		EXPECT_EQ(unchanged.Unflatten(c.type, record.data(), c.size), c.status);
		EXPECT_EQ(static_cast<const BFont&>(unchanged), static_cast<const BFont&>(sample_font()));
		EXPECT_EQ(unchanged.Mask(), 0x11u);
	}
}


TEST(FFontTest, UnflattenUnknownOrUnterminatedNames)
{
	FFont source = sample_font();
	std::vector<uint8> record = flattened(source);

	// Names the catalogue does not know: the default font's family and style, the rest read.
	std::vector<uint8> unknown = record;
	// Clearing all 64 bytes first removes the old name and leaves a zero after the 14 letters
	// copied next. The style stays "Bold Italic", yet the unknown family alone makes both names
	// fall back.
	memset(&unknown[24], 0, 64);
	memcpy(&unknown[24], "No Such Family", 14);
	// Names that fill their whole field with no terminating zero.
	std::vector<uint8> unterminated = record;
	// The family runs straight into the style, and the style ends with the record, so a search for
	// a terminating zero not limited to the field would read past the buffer.
	memset(&unterminated[24], 'A', 64);
	memset(&unterminated[88], 'B', 64);

	for (const std::vector<uint8>& bytes : { unknown, unterminated }) {
		FFont target = sample_font();
		ASSERT_EQ(target.Unflatten('FONt', bytes.data(), bytes.size()), B_OK);
		EXPECT_EQ(names_of(target), names_of(*be_plain_font));
		EXPECT_EQ(target.Size(), 33);
		EXPECT_EQ(target.Spacing(), B_STRING_SPACING);
	}
}


TEST(FFontTest, PartialMaskThroughAMessage)
{
	FFont source = sample_font();
	// 0xF3 is 1111 0011 in binary: the two cleared bits, 0x04 and 0x08, stand for the two
	// attributes left out.
	source.SetMask(0xF3);	// everything but shear and rotation
	BMessage message('!FNT');
	ASSERT_EQ(AddMessageFont(&message, "font", &source), B_OK);

	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("font", 'FONt', 0, &data, &size), B_OK);
	EXPECT_EQ(size, 152);

	BFont plain = *be_plain_font;
	// Both values differ from the source's 70 and 45, so finding them unchanged afterwards proves
	// that the mask was obeyed.
	plain.SetShear(90);
	plain.SetRotation(12);
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &plain), B_OK);
	EXPECT_EQ(plain.Shear(), 90);
	EXPECT_EQ(plain.Rotation(), 12);
	EXPECT_EQ(names_of(plain), "Nimbus Sans/Bold Italic");
	EXPECT_EQ(plain.Size(), 33);
	EXPECT_EQ(plain.Spacing(), B_STRING_SPACING);
	EXPECT_EQ(plain.Encoding(), B_ISO_8859_3);
	EXPECT_EQ(plain.Face(), source.Face());
	EXPECT_EQ(plain.Flags(), static_cast<uint32>(B_DISABLE_ANTIALIASING));

	// An FFont takes every attribute of the record, and the mask.
	FFont full;
	// Shear and rotation arrive here too: the record holds them although its mask leaves them out,
	// and only the BFont overload filters by the mask.
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &full), B_OK);
	EXPECT_EQ(static_cast<const BFont&>(full), static_cast<const BFont&>(source));
	EXPECT_EQ(full.Mask(), 0xF3u);
}


TEST(FFontTest, MessageFunctionErrors)
{
	FFont font = sample_font();
	BFont plain = font;
	BMessage message('test');
	EXPECT_EQ(AddMessageFont(nullptr, "font", &font), B_BAD_VALUE);
	// A bare nullptr would fit both overloads, so the casts choose which one is tested.
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const FFont*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const BFont*>(nullptr)), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(nullptr, "font", 0, &font), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(&message, "font", 0, static_cast<FFont*>(nullptr)), B_BAD_VALUE);

	// A missing field, an index past the items, a field of another type: errors, target kept.
	message.AddInt32("number", 5);
	// The only "font" item has index 0, which makes index 1 in the cases below the first one past
	// the end.
	ASSERT_EQ(AddMessageFont(&message, "font", &plain), B_OK);
	struct Case {
		const char* name;
		long index;
	} cases[] = { { "missing", 0 }, { "font", 1 }, { "number", 0 } };
	for (const Case& c : cases) {
		// The bold font differs from the stored sample, so a target written to before the error
		// would no longer compare equal.
		FFont target = *be_bold_font;
		BFont plainTarget = *be_bold_font;
		EXPECT_NE(FindMessageFont(&message, c.name, c.index, &target), B_OK) << c.name;
		EXPECT_NE(FindMessageFont(&message, c.name, c.index, &plainTarget), B_OK) << c.name;
		EXPECT_EQ(static_cast<const BFont&>(target), *be_bold_font);
		EXPECT_EQ(plainTarget, *be_bold_font);
	}

	// A BFont goes in with the full mask.
	FFont back;
	// Cleared first, so that the 0xFF found below must come from the record.
	back.SetMask(0);
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &back), B_OK);
	EXPECT_EQ(back.Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(back), plain);
}


TEST(FFontTest, UpdateToAndFrom)
{
	FFont source = sample_font();

	// The whole font in one assignment.
	BFont whole = *be_plain_font;
	// Has to run before the source's mask is narrowed below, since that mask limits what is copied
	// as well.
	source.UpdateTo(&whole, 0xFF);
	EXPECT_EQ(whole, static_cast<const BFont&>(source));

	// Only the bits in both masks move; the target's mask gains them.
	source.SetMask(0xF3);
	FFont target = *be_plain_font;
	target.SetMask(B_FONT_FAMILY_AND_STYLE);
	// The source's 0xF3 lacks shear, so of the two requested bits only size is copied: 33 arrives,
	// while shear stays at 90 instead of becoming 70. The target's mask then holds its family and
	// style bits plus size.
	source.UpdateTo(&target, B_FONT_SIZE | B_FONT_SHEAR);
	EXPECT_EQ(target.Size(), 33);
	EXPECT_EQ(target.Shear(), 90);
	EXPECT_EQ(names_of(target), names_of(*be_plain_font));
	EXPECT_EQ(target.Mask(), static_cast<unsigned long>(B_FONT_FAMILY_AND_STYLE | B_FONT_SIZE));

	FFont pulled = *be_plain_font;
	// The same rule holds in this direction: the names are copied, but rotation is missing from
	// the source's mask and stays 0 instead of 45.
	pulled.UpdateFrom(&source, B_FONT_FAMILY_AND_STYLE | B_FONT_ROTATION);
	EXPECT_EQ(names_of(pulled), "Nimbus Sans/Bold Italic");
	EXPECT_EQ(pulled.Rotation(), 0);

	// Null targets and sources are ignored.
	source.UpdateTo(static_cast<BFont*>(nullptr), 0xFF);
	source.UpdateTo(static_cast<FFont*>(nullptr), 0xFF);
	pulled.UpdateFrom(nullptr, 0xFF);

	// Copies and assignments: the mask goes along with an FFont, resets with a BFont.
	FFont copied(&source);
	EXPECT_EQ(copied.Mask(), 0xF3u);
	// A null source gives the plain font with the full mask.
	FFont fromNull(static_cast<const FFont*>(nullptr));
	EXPECT_EQ(fromNull.Mask(), 0xFFu);
	EXPECT_EQ(static_cast<const BFont&>(fromNull), *be_plain_font);
	copied = *be_bold_font;
	EXPECT_EQ(copied.Mask(), 0xFFu);
}


TEST(FFontTest, TestPrintsItsWalkThrough)
{
	// The capture must begin before the call, or the text would go to the real output.
	testing::internal::CaptureStdout();
	FFont::Test();
	std::string output = testing::internal::GetCapturedStdout();
	size_t at = 0;
	for (const char* caption : { "Default font:\n(A) ", "Modified font:\n(B) ",
			"Initial font:\n(A) ", "Update initial from modified, except shear and rotation:\n(C) ",
			"Update modified into initial, except shear and rotation:\n(C) ",
			"Modifed placed into message:\n", "Modifed retrieved from message:\n(B) ",
			"Modifed retrieved into initial:\n(C) " }) {
		// Each search starts where the previous caption ended, so the captions must appear in this
		// order, with any text between them.
		size_t found = output.find(caption, at);
		ASSERT_NE(found, std::string::npos) << caption;
		at = found + strlen(caption);
	}
}
