// Fonts used from several threads while the catalogue is rebuilt (run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <Font.h>
#include <FontRenderer.h>

#include "FontFixtures.h"

using namespace FontFixtures;

namespace {

const bool kPrivateFolder = (UsePrivateFontFolder(), true);

struct Named {
	const char* family;
	const char* style;
};

// The last entry must stay last: the workers leave out that index when they compare widths.
const Named kFonts[] = {
	{ "DejaVu Sans", "Book" }, { "DejaVu Sans Mono", "Bold" }, { "Nimbus Sans", "Italic" },
	{ "C059", "Roman" }, { "Liberation Serif", "Bold Italic" }, { "URW Gothic", "Demi" },
	{ "Comes And G", "Book" },	// installed and removed while the threads run
};

const char* const kText = "Love is all around! \xC3\xA6\xC5\x93\xE2\x82\xAC";

}	// namespace


TEST(FontThreadTest, FourThreadsMeasureAndProbeWhileAFifthRebuilds)
{
	// Same length as "DejaVu Sans", so the renamed copy keeps its tables intact.
	Bytes extra = Renamed(ReadFile(kDejaVuSans), "DejaVu Sans", "Comes And G");
	std::vector<float> expected;
	// Measured on one thread before the others start. A family that is not installed yet gets -1.
	for (const Named& named : kFonts) {
		BFont font;
		font.SetSize(17);
		expected.push_back(font.SetFamilyAndStyle(named.family, named.style) == B_OK
			? font.StringWidth(kText) : -1);
	}

	std::atomic<bool> done { false };
	std::atomic<int32> mismatches { 0 };
	std::atomic<int32> measured { 0 };
	std::vector<std::thread> workers;
	for (int32 t = 0; t < 4; t++) {
		workers.emplace_back([&, t] {
			// Thread t asks about its own block of 256 code points, from U+0100 to U+04FF over the
			// four, so two UTF-8 bytes are enough.
			std::string page;
			for (int32 c = 0x100 * (t + 1); c < 0x100 * (t + 2); c++) {
				page += static_cast<char>(0xC0 | (c >> 6));
				page += static_cast<char>(0x80 | (c & 0x3F));
			}
			// At least 150 rounds, and on until the rebuilder has finished, so measuring overlaps
			// the rebuilds.
			for (int32 round = 0; round < 150 || !done; round++) {
				const Named& named = kFonts[(round + t) % std::size(kFonts)];
				BFont font;
				font.SetSize(17);
				// The expected widths were taken upright; shear must not change them.
				font.SetShear(round % 3 == 0 ? 70 : 90);
				if (font.SetFamilyAndStyle(named.family, named.style) != B_OK)
					continue;
				float width = font.StringWidth(kText);
				size_t which = &named - kFonts;
				if (which < std::size(kFonts) - 1 && width != expected[which])
					mismatches++;
				bool answers[256];
				font.GetHasGlyphs(page.c_str(), 256, answers);
				float advance = BPrivate::RenderString(font, kText, -1, 0.5f, 20,
					[](const BPrivate::GlyphBitmap&, int32, int32) {});
				// The temporary family is left out because it may vanish between the two calls.
				if (which < std::size(kFonts) - 1 && advance != width)
					mismatches++;
				// The text is 27 bytes, so even with an ellipsis and a NUL it fits.
				char buffer[64];
				char* result = buffer;
				const char* strings[] = { kText };
				font.GetTruncatedStrings(strings, 1, B_TRUNCATE_MIDDLE, 60, &result);
				measured++;
				if (round > 100000)
					break;
			}
		});
	}

	std::thread rebuilder([&] {
		for (int32 round = 0; round < 20; round++) {
			// Even rounds install the font and odd ones remove it, so the last round, 19, leaves
			// it removed.
			if (round % 2 == 0)
				WriteFont("comes-and-goes.ttf", extra);
			else
				RemoveFont("comes-and-goes.ttf");
			update_font_families(true);
			for (int32 f = 0; f < count_font_families(); f++) {
				font_family family;
				if (get_font_family(f, &family) == B_OK)
					count_font_styles(family);
			}
		}
		done = true;
	});

	rebuilder.join();
	for (std::thread& worker : workers)
		worker.join();
	EXPECT_EQ(mismatches, 0);
	// One round in seven may find no font. That is at most 22 of 150, leaving 128 or more per
	// thread.
	EXPECT_GE(measured, 4 * 100);
}
