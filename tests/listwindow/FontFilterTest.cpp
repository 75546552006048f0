// Filters by name over made catalogue records: what matches, how matches rank, when a text
// narrows the previous one, and the count text.

#include "FontFilter.h"
#include "FontList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

fnode
Record(const char* family, const char* style)
{
	fnode record {};
	strncpy(record.family, family, sizeof(record.family) - 1);
	strncpy(record.style, style, sizeof(record.style) - 1);
	return record;
}

}


TEST(NameFilterTest, MatchesTheLabelWithoutRegardToCaseAndRanksWordStartsFirst)
{
	// Rank 0: the text begins a word of "family style"; 1: it lies inside a word; -1: no match.
	struct Case {
		const char* text;
		const char* family;
		const char* style;
		int32 rank;
	} const cases[] = {
		{ "mono", "DejaVu Sans Mono", "Book", 0 },
		{ "MONO", "DejaVu Sans Mono", "Book", 0 },
		{ "Mono", "Noto Sans Monospace", "Regular", 0 },
		{ "ono", "DejaVu Sans Mono", "Book", 1 },
		{ "bold", "Liberation Serif", "Bold Italic", 0 },
		{ "sans bold", "DejaVu Sans", "Bold", 0 },	// across family and style, as the box shows
		{ "vu", "DejaVu Sans", "Book", 0 },	// a capital after a small letter starts a word
		{ "-cond", "Noto Sans-Condensed", "Thin", 0 },
		{ "cond", "Noto Sans-Condensed", "Thin", 0 },
		{ "mono", "Liberation Serif", "Regular", -1 },
		{ "xyz", "DejaVu Sans", "Bold", -1 },
		{ "ÉCOLE", "Police école", "Régulier", 0 },	// Latin-1 capitals fold too
		{ "гарнитура", "Гарнитура Тест", "Обычный", 0 },	// and Cyrillic
		{ "", "Anything", "At all", 0 },
	};
	for (const Case& c : cases) {
		NameFilter filter(c.text);
		EXPECT_EQ(filter.Rank(Record(c.family, c.style)), c.rank)
			<< "\"" << c.text << "\" in " << c.family << " " << c.style;
	}
}


TEST(NameFilterTest, ALongerTextNarrowsTheOneItContains)
{
	NameFilter mo("mo");
	NameFilter mono("MONO");
	NameFilter on("on");
	NameFilter sans("sans");
	EXPECT_TRUE(mono.Narrows(mo));	// typing on
	EXPECT_TRUE(mono.Narrows(on));
	EXPECT_FALSE(mo.Narrows(mono));	// a deletion widens
	EXPECT_FALSE(sans.Narrows(mono));
	EXPECT_TRUE(mono.Narrows(NameFilter("")));
}


TEST(NameFilterTest, FoldKeepsTheBytesWhereTheyWere)
{
	EXPECT_EQ(NameFilter::Fold("DejaVu Sans ÀÉÎ ΑΩ ЖЁ 日本"), "dejavu sans àéî αω жё 日本");
	EXPECT_EQ(NameFilter::Fold("\xC3"), "\xC3") << "a cut character stays as it is";
	EXPECT_EQ(NameFilter::Fold(nullptr), "");
}


TEST(FontFilterTest, CountTextGroupsThousands)
{
	NameFilter filter("x");
	EXPECT_STREQ(filter.CountText(12, 2581).String(), "12 of 2,581 fonts");
	EXPECT_STREQ(filter.CountText(0, 40).String(), "0 of 40 fonts");
	EXPECT_STREQ(filter.CountText(1204, 1234567).String(), "1,204 of 1,234,567 fonts");
	EXPECT_STREQ(FontFilter::FormatCount(999).String(), "999");
	EXPECT_STREQ(FontFilter::FormatCount(1000).String(), "1,000");
}
