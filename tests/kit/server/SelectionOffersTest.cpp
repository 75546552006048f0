// What the SDL backend offers other programs for copied text: the X11 targets and their bytes.

#include <SDLX11Clipboard.h>

#include <gtest/gtest.h>

using namespace BPrivate;

namespace {

std::string
BytesOf(const std::vector<SelectionOffer>& offers, const char* target)
{
	for (const SelectionOffer& offer : offers) {
		if (offer.target == target)
			return offer.bytes;
	}
	return "(none)";
}

}


TEST(SelectionOffersTest, TextGoesAsUTF8UnderEveryTextTargetAndAsLatin1WhereItCan)
{
	struct Case {
		const char* name;
		const char* text;
		const char* html;
		// The STRING bytes (Latin-1), or "(none)" when the text has other characters.
		std::string latin1;
	} cases[] = {
		{ "ASCII", "DejaVu Sans Book", nullptr, "DejaVu Sans Book" },
		{ "Latin-1 letters", "Caf\xc3\xa9 \xc2\xa0", nullptr, "Caf\xe9 \xa0" },
		{ "beyond Latin-1", "Noto \xe2\x82\xac", nullptr, "(none)" },
		{ "a broken sequence", "A\xc3", nullptr, "(none)" },
		{ "with HTML", "C059 Roman", "<FONT FACE=\"C059\"></FONT>", "C059 Roman" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		std::vector<SelectionOffer> offers = TextOffers(test.text, test.html);
		// UTF-8 first, in the order receivers look for it.
		ASSERT_GE(offers.size(), 4u);
		EXPECT_EQ(offers[0].target, "UTF8_STRING");
		EXPECT_EQ(offers[1].target, "text/plain;charset=utf-8");
		for (const char* target : { "UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
				"TEXT" })
			EXPECT_EQ(BytesOf(offers, target), test.text) << target;
		EXPECT_EQ(BytesOf(offers, "STRING"), test.latin1);
		EXPECT_EQ(BytesOf(offers, "text/html"), test.html != nullptr ? test.html : "(none)");
	}
}


// A drag offers its "text/plain" bytes as UTF-8 text under both names and its "text/html" as
// HTML, in that order (XdndEnter carries the first three types); nothing else travels.
TEST(SelectionOffersTest, DragsOfferTheirTextAndHTML)
{
	BMessage font('!FNT');
	font.AddData("font", 'FONt', "\x01\x02", 2);
	font.AddData("text/plain", B_MIME_TYPE, "DejaVu Sans Book", 16);
	font.AddData("text/html", B_MIME_TYPE, "<FONT FACE=\"DejaVu Sans\"></FONT>", 32);
	std::vector<SelectionOffer> offers = DragOffers(font);
	ASSERT_EQ(offers.size(), 3u);
	EXPECT_EQ(offers[0].target, "text/plain;charset=utf-8");
	EXPECT_EQ(offers[1].target, "UTF8_STRING");
	EXPECT_EQ(offers[2].target, "text/html");
	EXPECT_EQ(offers[0].bytes, "DejaVu Sans Book");
	EXPECT_EQ(offers[1].bytes, "DejaVu Sans Book");
	EXPECT_EQ(offers[2].bytes, "<FONT FACE=\"DejaVu Sans\"></FONT>");

	// A character: UTF-8 text only, its bytes as they are.
	BMessage character('Font');
	character.AddData("text/plain", B_MIME_TYPE, "\xe2\x82\xac", 3);
	offers = DragOffers(character);
	ASSERT_EQ(offers.size(), 2u);
	EXPECT_EQ(offers[1].bytes, "\xe2\x82\xac");

	EXPECT_TRUE(DragOffers(BMessage('DATA')).empty());
}
