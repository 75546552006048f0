// The character list: 65,536 records probed for glyphs a range at a time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <CharList.h>

namespace {

BFont
dejavu()
{
	BFont font;
	EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
	return font;
}

// What the font says about one code point, asked on its own.
bool
has_glyph(const BFont& font, uint16 code)
{
	std::string text;
	if (code >= 0xD800 && code <= 0xDFFF) {
		text = "\x1A";	// surrogates convert to the substitute byte
	} else if (code < 0x80) {
		text += static_cast<char>(code);
	} else if (code < 0x800) {
		text += static_cast<char>(0xC0 | (code >> 6));
		text += static_cast<char>(0x80 | (code & 0x3F));
	} else {
		text += static_cast<char>(0xE0 | (code >> 12));
		text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
		text += static_cast<char>(0x80 | (code & 0x3F));
	}
	bool answer = false;
	font.GetHasGlyphs(text.c_str(), 1, &answer);
	return answer;
}

int32
count_probed(const CharList& list)
{
	int32 probed = 0;
	for (int32 i = 0; i < CharList::kCount; i++)
		probed += (list.CharAt(i)->flags & CNODE_PROBED) != 0;
	return probed;
}

}	// namespace


TEST(CharListTest, NewListHoldsEveryCodePointInOneBlock)
{
	CharList list(dejavu());
	ASSERT_EQ(list.CountItems(), 65536);
	struct Case {
		int32 index;
		uint16 code;
	} cases[] = { { 0, 1 }, { 1, 1 }, { 0x41, 0x41 }, { 0x1234, 0x1234 }, { 65535, 0xFFFF } };
	for (const Case& c : cases)
		EXPECT_EQ(CharList::CodeOf(list.CharAt(c.index)), c.code) << c.index;

	// Codes are stored big-endian, the form handed to the conversion to UTF-8.
	const uint8* bytes = reinterpret_cast<const uint8*>(&list.CharAt(0x1234)->code);
	EXPECT_EQ(bytes[0], 0x12);
	EXPECT_EQ(bytes[1], 0x34);

	EXPECT_EQ(count_probed(list), 0);
	for (int32 i = 1; i < CharList::kCount; i++)
		ASSERT_EQ(list.CharAt(i), list.CharAt(i - 1) + 1) << i;
	EXPECT_EQ(list.FirstChar(), list.CharAt(0));
}


TEST(CharListTest, PrepareRangeProbesExactlyTheRange)
{
	BFont font = dejavu();
	struct Case {
		unsigned short from;
		unsigned short count;
	} cases[] = {
		{ 256, 256 },	// Latin Extended-A, 2-byte UTF-8
		{ 0x70, 32 },	// 1- and 2-byte characters in one text
		{ 0x7F0, 32 },	// 2- and 3-byte characters
		{ 0xD7F0, 32 },	// into the surrogates, which become the substitute byte
		{ 65530, 12 },	// wraps around to the start
		{ 0, 256 },
	};
	for (const Case& c : cases) {
		CharList list(font);
		list.PrepareRange(c.from, c.count);
		int32 glyphs = 0;
		for (int32 i = 0; i < CharList::kCount; i++) {
			cnode* node = list.CharAt(i);
			bool inside = static_cast<uint16>(i - c.from) < c.count;
			ASSERT_EQ((node->flags & CNODE_PROBED) != 0, inside) << c.from << " " << i;
			if (inside) {
				bool expected = has_glyph(font, CharList::CodeOf(node));
				EXPECT_EQ((node->flags & CNODE_HAS_GLYPH) != 0, expected) << std::hex << i;
				glyphs += expected;
			} else {
				EXPECT_EQ(node->flags, 0);
			}
		}
		if (c.from == 256) {
			EXPECT_EQ(glyphs, 256) << "DejaVu Sans covers Latin Extended-A and -B";
		}
	}
}


TEST(CharListTest, AsksTheFontOncePerRangeAndKeepsFlags)
{
	CharList list(dejavu());
	list.PrepareRange(256, 256);
	cnode* a = list.CharAt(0x141);	// Ł: the font has it
	ASSERT_EQ(a->flags, CNODE_PROBED | CNODE_HAS_GLYPH);

	// A fully probed range is not asked again: a flag changed behind its back stays.
	a->flags = CNODE_PROBED;
	list.PrepareRange(256, 256);
	EXPECT_EQ(a->flags, CNODE_PROBED);
	list.PrepareRange(300, 0);
	EXPECT_EQ(a->flags, CNODE_PROBED);

	// One unprobed record brings the whole range back to the font; glyph flags set before stay
	// set, even where the font would now say no.
	cnode* b = list.CharAt(0x142);
	b->flags = 0;
	cnode* c = list.CharAt(0x150);
	c->flags = CNODE_PROBED | CNODE_HAS_GLYPH;
	cnode* missing = list.CharAt(0x5000);	// a CJK ideograph DejaVu Sans lacks
	missing->flags = CNODE_PROBED | CNODE_HAS_GLYPH;
	list.PrepareRange(256, 256);
	EXPECT_EQ(a->flags, CNODE_PROBED | CNODE_HAS_GLYPH);
	EXPECT_EQ(b->flags, CNODE_PROBED | CNODE_HAS_GLYPH);
	EXPECT_EQ(c->flags, CNODE_PROBED | CNODE_HAS_GLYPH);
	list.PrepareRange(0x5000, 256);
	EXPECT_EQ(missing->flags, CNODE_PROBED | CNODE_HAS_GLYPH);
	EXPECT_EQ(list.CharAt(0x5001)->flags, CNODE_PROBED);
	EXPECT_EQ(count_probed(list), 512);
}


TEST(CharListTest, GetNextWrapsAndRecordsNeverMove)
{
	CharList list(dejavu());
	cnode* kept = list.CharAt(1000);
	EXPECT_EQ(list.GetNext(list.CharAt(5)), list.CharAt(6));
	EXPECT_EQ(list.GetNext(list.CharAt(65535)), list.CharAt(0));
	cnode stranger = { 0, 0 };
	EXPECT_EQ(list.GetNext(&stranger), list.CharAt(0));
	EXPECT_EQ(list.GetNext(nullptr), list.CharAt(0));

	for (int32 page = 0; page < 256; page += 17)
		list.PrepareRange(page * 256, 256);
	EXPECT_EQ(list.CharAt(1000), kept);
	EXPECT_EQ(CharList::CodeOf(kept), 1000);
}


TEST(CharListTest, EmptyInitAndNewFont)
{
	CharList list(dejavu());
	list.PrepareRange(0, 256);

	// No change in the installed fonts: nothing happens without force.
	EXPECT_FALSE(list.Init(false));
	EXPECT_EQ(count_probed(list), 256);
	EXPECT_TRUE(list.Init(true));
	EXPECT_EQ(list.CountItems(), 65536);
	EXPECT_EQ(count_probed(list), 0);

	list.Empty();
	EXPECT_EQ(list.FirstChar(), nullptr);
	EXPECT_EQ(list.CharAt(0), nullptr);
	EXPECT_EQ(list.GetNext(nullptr), nullptr);
	list.PrepareRange(0, 256);	// nothing to probe, nothing to crash on

	// The character grid's way of switching fonts: Empty, then a new target font.
	BFont symbols;
	ASSERT_EQ(symbols.SetFamilyAndStyle("Standard Symbols PS", "Regular"), B_OK);
	list.SetTargetFont(symbols);
	ASSERT_EQ(list.CountItems(), 65536);
	list.PrepareRange(0x0300, 256);	// Greek: the symbol font has most of it
	EXPECT_TRUE(list.CharAt(0x3B1)->flags & CNODE_HAS_GLYPH);	// α
	list.PrepareRange(0, 256);
	EXPECT_FALSE(list.CharAt('A')->flags & CNODE_HAS_GLYPH);
}
