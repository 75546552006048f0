// The font catalogue: records, cursors, rebuilds and the lock.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <FontList.h>

#include "FontFilter.h"
#include "ShownFonts.h"

#include "FontFixtures.h"

using namespace FontFixtures;

namespace {

// The comma expression runs UsePrivateFontFolder() while the statics are initialized, before a
// test builds a FontList; the value true only gives the constant something to hold.
const bool kPrivateFolder = (UsePrivateFontFolder(), true);

// Counts with the system's own font calls, so the tests can compare with a number that does not
// come from FontList.
int32
pairs_in_font_services()
{
	int32 count = 0;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		get_font_family(f, &family);
		count += count_font_styles(family);
	}
	return count;
}

// Get takes pointers to whole font_family and font_style arrays, so the texts are copied into such
// arrays first. Gives -1 when there is no such font, the same value GetSelected() has for no
// selection.
int32
index_of(FontList& list, const char* family, const char* style)
{
	font_family f;
	font_style s;
	strcpy(f, family);
	strcpy(s, style);
	fnode* record = list.Get(&f, &s);
	return record != nullptr ? record->number : -1;
}

// FontAt() makes a record that does not exist yet, so counting makes them all. It is of no use
// where a test checks that none were made.
int32
count_marked(FontList& list)
{
	int32 marked = 0;
	for (int32 i = 0; i < list.CountFonts(); i++)
		marked += list.FontAt(i)->selected;
	return marked;
}

}	// namespace


TEST(FontListTest, BuildReportsAndFillsEveryRecord)
{
	// The constructor already builds the catalogue and prints, so the capture has to start before
	// the list is made.
	testing::internal::CaptureStdout();
	FontList list;
	std::string output = testing::internal::GetCapturedStdout();

	ASSERT_EQ(list.CountFonts(), pairs_in_font_services());
	EXPECT_EQ(output, "Fonts found: " + std::to_string(list.CountFonts()) + "\n");
	EXPECT_EQ(list.GetSelected(), -1);
	EXPECT_EQ(list.GetFirstInView(), 0);

	// Runs on across families, as the record's number does: with 4 styles in the first family, the
	// second one starts at 4.
	int32 index = 0;
	for (int32 f = 0; f < count_font_families(); f++) {
		font_family family;
		get_font_family(f, &family);
		for (int32 s = 0; s < count_font_styles(family); s++, index++) {
			font_style style;
			uint32 flags;
			get_font_style(family, s, &style, &flags);
			fnode* record = list.FontAt(index);
			ASSERT_NE(record, nullptr);
			EXPECT_STREQ(record->family, family);
			EXPECT_STREQ(record->style, style);
			EXPECT_EQ(record->number, index);
			// Family index in the upper 16 bits, style index in the lower: family 2, style 1 is
			// 0x20001.
			EXPECT_EQ(record->familyAndStyle, static_cast<uint32>((f << 16) | s));
			EXPECT_EQ(record->isFixed, (flags & B_IS_FIXED) != 0);
			EXPECT_FALSE(record->hasTunedFont);
			EXPECT_FALSE(record->selected);
			EXPECT_EQ(record->frame, BRect(0, 0, -1, -1));
			EXPECT_EQ(record->encoding, B_UNICODE_UTF8);

			BFont font;
			font.SetFamilyAndStyle(family, style);
			EXPECT_EQ(record->fileFormat, font.FileFormat());
			EXPECT_EQ(record->face, font.Face());
		}
	}

	// A second forced build writes the line again; an unforced one finds nothing changed.
	testing::internal::CaptureStdout();
	EXPECT_TRUE(list.Init(true));
	EXPECT_FALSE(list.Init(false));
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"Fonts found: " + std::to_string(list.CountFonts()) + "\n");
}


TEST(FontListTest, Cursors)
{
	testing::internal::CaptureStdout();
	FontList list;
	testing::internal::GetCapturedStdout();
	int32 count = list.CountFonts();
	// The tables below use indexes up to 4 as ordinary fonts, which must not coincide with the end
	// of the list.
	ASSERT_GT(count, 5);

	struct At {
		int32 index;
		bool found;
	} at[] = { { -1, false }, { 0, true }, { count - 1, true }, { count, false },
		{ 100000, false } };
	for (const At& c : at)
		EXPECT_EQ(list.FontAt(c.index) != nullptr, c.found) << c.index;
	EXPECT_EQ(list.FirstFont(), list.FontAt(0));

	EXPECT_EQ(list.GetNext(list.FontAt(0)), list.FontAt(1));
	EXPECT_EQ(list.GetNext(list.FontAt(count - 1)), nullptr);
	EXPECT_EQ(list.GetNext(nullptr), list.FontAt(0));
	// A zeroed record carries number 0. Going by the number alone would give FontAt(1); the start
	// of the list comes back instead, as for null, because the record is not one of the list's
	// own.
	fnode stranger {};
	EXPECT_EQ(list.GetNext(&stranger), list.FontAt(0));

	// Values past the end are held at count, one past the last font, while a negative one is
	// stored as it is: count + 5 gives count, -3 stays -3.
	struct View {
		int32 set;
		int32 stored;
	} views[] = { { 3, 3 }, { count, count }, { count + 5, count }, { -3, -3 } };
	for (const View& c : views) {
		list.SetFirstInView(c.set);
		EXPECT_EQ(list.GetFirstInView(), c.stored) << c.set;
	}

	// Selections in sequence: index stored, marks follow.
	struct Select {
		int32 index;
		int32 marked;	// the one marked record, or -1
	} selects[] = { { 2, 2 }, { 2, 2 }, { 4, 4 }, { -1, -1 }, { count + 3, -1 }, { 0, 0 } };
	// The index is stored even when there is no font at it, as with count + 3, and then no record
	// is marked. Each row starts from the selection the one before it left, so their order
	// matters.
	for (const Select& c : selects) {
		list.SetSelected(c.index);
		EXPECT_EQ(list.GetSelected(), c.index);
		EXPECT_EQ(count_marked(list), c.marked >= 0 ? 1 : 0);
		if (c.marked >= 0) {
			EXPECT_TRUE(list.FontAt(c.marked)->selected);
		}
	}
	// SetSelected with the index it holds changes nothing, even a mark cleared behind its back.
	list.FontAt(0)->selected = false;
	// 0 is still held from the last row of the table.
	list.SetSelected(0);
	EXPECT_EQ(count_marked(list), 0);
}


// Records are made when first asked for, by whichever thread asks: two threads asking for
// every record at once get the same records, each made once, and a record added ready-made
// sits among them.
TEST(FontListTest, RecordsMadeOnDemandFromTwoThreadsAreTheSame)
{
	testing::internal::CaptureStdout();
	FontList list;
	testing::internal::GetCapturedStdout();
	fnode* added = new fnode {};
	strcpy(added->family, "Glyphra Added");
	strcpy(added->style, "Plain");
	// The count before adding is the index the record will get; the count read after AddFont
	// includes it.
	added->number = list.CountFonts();
	list.AddFont(added);
	int32 count = list.CountFonts();

	std::vector<fnode*> seen[2];
	std::atomic<int> ready { 0 };
	// Each thread waits until both have arrived, so that they ask for the same unmade records at
	// the same time. Walking backwards puts the last record, the added one, at the front of seen.
	auto walk = [&](int which) {
		ready++;
		while (ready < 2) {
		}
		for (int32 i = count - 1; i >= 0; i--)
			seen[which].push_back(list.FontAt(i));
	};
	std::thread other(walk, 1);
	walk(0);
	other.join();
	// Compares pointers, so a record made twice would show even with equal contents.
	EXPECT_EQ(seen[0], seen[1]);
	EXPECT_EQ(seen[0].front(), added);
	for (int32 i = 0; i < count; i++)
		EXPECT_EQ(list.FontAt(i)->number, i);

	font_family family;
	font_style style;
	strcpy(family, "glyphra added");
	strcpy(style, "PLAIN");
	EXPECT_EQ(list.Get(&family, &style), added);
	EXPECT_EQ(list.GetNext(list.FontAt(count - 2)), added);
	EXPECT_EQ(list.GetNext(added), nullptr);
}


// Finding fonts reads the names alone: filtering thousands of fonts makes no record until a
// shown one is asked for.
TEST(FontListTest, FilteringMakesNoRecords)
{
	testing::internal::CaptureStdout();
	FontList list;
	testing::internal::GetCapturedStdout();
	ShownFonts shown;
	shown.Update(&list);
	shown.SetFilter(std::make_unique<NameFilter>("mono"));
	// DejaVu Sans Mono, Liberation Mono and Nimbus Mono PS: 2 + 4 + 4.
	ASSERT_EQ(shown.CountShown(), 10);
	// ItemAt() gives null for a record not yet made, where FontAt() would make it and spoil the
	// check.
	for (int32 i = 0; i < list.CountFonts(); i++)
		EXPECT_EQ(list.ItemAt(i), nullptr) << i;

	const char* family;
	const char* style;
	ASSERT_TRUE(list.GetNames(shown.At(0)->number, &family, &style));
	EXPECT_STREQ(family, "DejaVu Sans Mono");
	EXPECT_EQ(list.ItemAt(shown.At(0)->number), shown.At(0));
	EXPECT_FALSE(list.GetNames(list.CountFonts(), &family, &style));
	EXPECT_FALSE(list.GetNames(-1, &family, &style));
}


TEST(FontListTest, GetIgnoresCase)
{
	testing::internal::CaptureStdout();
	FontList list;
	testing::internal::GetCapturedStdout();
	struct Case {
		const char* family;
		const char* style;
		const char* foundFamily;	// null: no record
	} cases[] = {
		{ "DejaVu Sans", "Bold", "DejaVu Sans" },
		{ "DEJAVU SANS MONO", "book", "DejaVu Sans Mono" },
		{ "nimbus sans", "bold italic", "Nimbus Sans" },
		{ "DejaVu Sans", "Italic", nullptr },
		{ "DejaVu", "Book", nullptr },
	};
	// Only the case may differ: "DejaVu" alone finds nothing, because a family has to match as a
	// whole.
	for (const Case& c : cases) {
		font_family family;
		font_style style;
		strcpy(family, c.family);
		strcpy(style, c.style);
		fnode* record = list.Get(&family, &style);
		if (c.foundFamily == nullptr) {
			EXPECT_EQ(record, nullptr) << c.family;
			continue;
		}
		ASSERT_NE(record, nullptr) << c.family;
		EXPECT_STREQ(record->family, c.foundFamily);
		EXPECT_EQ(strcasecmp(record->style, c.style), 0);
	}
	EXPECT_EQ(list.Get(nullptr, nullptr), nullptr);
}


TEST(FontListTest, SelectionFollowsTheFontAcrossARebuild)
{
	testing::internal::CaptureStdout();
	FontList list;
	int32 before = index_of(list, "Nimbus Sans", "Bold");
	list.SetSelected(before);

	// A family that sorts first moves every record up by one.
	WriteFont("first.ttf", Renamed(ReadFile(kDejaVuSans), "DejaVu Sans", "AAA Glyphra"));
	// The selection is carried over by font, not by index: if the font was number 12 before, it is
	// 13 now, and the selected index with it.
	ASSERT_TRUE(list.Init(true));
	int32 after = index_of(list, "Nimbus Sans", "Bold");
	EXPECT_EQ(after, before + 1);
	EXPECT_EQ(list.GetSelected(), after);
	EXPECT_TRUE(list.FontAt(after)->selected);
	EXPECT_EQ(count_marked(list), 1);
	for (int32 i = 0; i < list.CountFonts(); i++)
		ASSERT_EQ(list.FontAt(i)->number, i);

	// The selected font goes away: nothing is selected.
	list.SetSelected(index_of(list, "AAA Glyphra", "Book"));
	ASSERT_EQ(list.GetSelected(), 0);
	RemoveFont("first.ttf");
	ASSERT_TRUE(list.Init(true));
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(list.GetSelected(), -1);
	EXPECT_EQ(count_marked(list), 0);
	EXPECT_EQ(index_of(list, "Nimbus Sans", "Bold"), before);
}


TEST(FontListTest, RebuildWaitsForAReaderHoldingTheLock)
{
	testing::internal::CaptureStdout();
	FontList list;
	list.SetSelected(3);

	ASSERT_TRUE(list.Lock());
	fnode* record = list.FontAt(list.GetSelected());
	std::atomic<bool> rebuilt { false };
	std::thread rebuilder([&] {
		list.Init(true);
		rebuilt = true;
	});
	// While the reader holds the lock, the rebuild cannot have deleted the record.
	usleep(20000);
	EXPECT_FALSE(rebuilt);
	font_family family;
	// The name is copied while the lock is held, since the rebuild may delete the record as soon
	// as the lock is released.
	memcpy(family, record->family, sizeof(family));
	// This has to come before join(): the other way round, the rebuilder would wait for the lock
	// and this thread for the rebuilder.
	list.Unlock();
	rebuilder.join();
	testing::internal::GetCapturedStdout();
	EXPECT_TRUE(rebuilt);
	// No font was added or removed, so index 3 still names the same family.
	EXPECT_STREQ(list.FontAt(3)->family, family);
}
