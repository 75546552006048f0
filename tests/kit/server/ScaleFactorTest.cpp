// The desktop's scale factor: which source wins, how fractions are rounded, and what happens to
// values no desktop would set.

#include <ScaleFactor.h>

#include <gtest/gtest.h>

#include <string>

using BPrivate::ScaleChoice;
using BPrivate::ScaleSources;
using BPrivate::choose_scale;

namespace {

struct Case {
	const char* what;
	ScaleSources sources;
	float scale;
	const char* source;
	// A piece of the warning, or null for none.
	const char* warning;
};

ScaleSources
Sources(const char* glyphra, const char* gdk, const char* qt, const char* xft, float dpi = 0)
{
	ScaleSources sources;
	sources.glyphraScale = glyphra;
	sources.gdkScale = gdk;
	sources.qtScaleFactor = qt;
	sources.xftDpi = xft;
	sources.displayDpi = dpi;
	return sources;
}

}

TEST(ScaleFactorTest, TheFirstReadableSourceDecidesWithinOneToFour)
{
	const Case cases[] = {
		{ "nothing set", Sources(nullptr, nullptr, nullptr, nullptr), 1, "default", nullptr },
		{ "empty values count as unset", Sources("", "", "", ""), 1, "default", nullptr },
		// The order: GLYPHRA_SCALE, GDK_SCALE, QT_SCALE_FACTOR, Xft.dpi, the display's DPI.
		{ "explicit wins", Sources("1", "2", "3", "288", 400), 1, "GLYPHRA_SCALE", nullptr },
		{ "GTK before Qt", Sources(nullptr, "2", "3", "288"), 2, "GDK_SCALE", nullptr },
		{ "Qt before X", Sources(nullptr, nullptr, "3", "96"), 3, "QT_SCALE_FACTOR", nullptr },
		{ "Xft.dpi 192", Sources(nullptr, nullptr, nullptr, "192", 96), 2, "Xft.dpi", nullptr },
		{ "display DPI last", Sources(nullptr, nullptr, nullptr, nullptr, 200), 2, "display DPI",
			nullptr },
		// Fractions go to the nearest quarter.
		{ "1.5 kept", Sources("1.5", nullptr, nullptr, nullptr), 1.5f, "GLYPHRA_SCALE", nullptr },
		{ "1.3 to 1.25", Sources(nullptr, nullptr, "1.3", nullptr), 1.25f, "QT_SCALE_FACTOR",
			nullptr },
		{ "Xft.dpi 120 is 1.25", Sources(nullptr, nullptr, nullptr, "120"), 1.25f, "Xft.dpi",
			nullptr },
		{ "Xft.dpi 144.0 is 1.5", Sources(nullptr, nullptr, nullptr, " 144.0 "), 1.5f, "Xft.dpi",
			nullptr },
		// A display's DPI comes from a size the monitor reports: whole steps, rounded down.
		{ "display 180 dpi is 1", Sources(nullptr, nullptr, nullptr, nullptr, 180), 1,
			"display DPI", nullptr },
		{ "display 300 dpi is 3", Sources(nullptr, nullptr, nullptr, nullptr, 300), 3,
			"display DPI", nullptr },
		// A low resolution is a normal screen, quietly.
		{ "Xft.dpi 72", Sources(nullptr, nullptr, nullptr, "72"), 1, "Xft.dpi", nullptr },
		// Out of range: held to it, with a warning.
		{ "0", Sources("0", nullptr, nullptr, nullptr), 1, "GLYPHRA_SCALE", "outside" },
		{ "-1", Sources("-1", "2", nullptr, nullptr), 1, "GLYPHRA_SCALE", "outside" },
		{ "1e9", Sources(nullptr, "1e9", nullptr, nullptr), 4, "GDK_SCALE", "using 4" },
		{ "0.5", Sources(nullptr, nullptr, "0.5", nullptr), 1, "QT_SCALE_FACTOR", "outside" },
		{ "Xft.dpi 1000", Sources(nullptr, nullptr, nullptr, "1000"), 4, "Xft.dpi", "outside" },
		// Not numbers: ignored with a warning, the next source decides.
		{ "abc", Sources("abc", "2", nullptr, nullptr), 2, "GDK_SCALE", "not a number" },
		{ "2x", Sources("2x", nullptr, nullptr, nullptr), 1, "default", "not a number" },
		{ "nan", Sources(nullptr, "nan", nullptr, "192"), 2, "Xft.dpi", "not a number" },
		{ "inf", Sources("inf", nullptr, nullptr, nullptr), 1, "default", "not a number" },
		{ "Xft.dpi 0", Sources(nullptr, nullptr, nullptr, "0", 300), 3, "display DPI",
			"not a resolution" },
	};
	for (const Case& test : cases) {
		ScaleChoice choice = choose_scale(test.sources);
		EXPECT_EQ(choice.scale, test.scale) << test.what;
		EXPECT_STREQ(choice.source.String(), test.source) << test.what;
		std::string warnings = choice.warnings.String();
		if (test.warning == nullptr)
			EXPECT_TRUE(warnings.empty()) << test.what << ": " << warnings;
		else {
			EXPECT_NE(warnings.find(test.warning), std::string::npos) << test.what << ": "
				<< warnings;
			// One line, naming the program.
			EXPECT_EQ(warnings.rfind("glyphra: ", 0), 0u) << test.what;
			EXPECT_EQ(warnings.find('\n'), warnings.size() - 1) << test.what;
		}
	}
}

TEST(ScaleFactorTest, FindsXftDpiInTheResourceDatabase)
{
	struct {
		const char* resources;
		const char* dpi;
	} cases[] = {
		{ nullptr, "" },
		{ "", "" },
		{ "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", "192" },
		{ "Xft.dpi: 144 \r\n", "144" },
		// The last line for the name wins, as xrdb -merge leaves it.
		{ "Xft.dpi:\t96\nXft.dpi:\t120", "120" },
		// Other names that start alike are not it.
		{ "Xft.dpix:\t300\nXft.dpi2:\t200\n*dpi:\t250\n", "" },
	};
	for (const auto& test : cases) {
		EXPECT_STREQ(BPrivate::xft_dpi_from_resources(test.resources).String(), test.dpi)
			<< (test.resources != nullptr ? test.resources : "(null)");
	}
}


// Real monitors' sizes, and the scale the display's DPI alone then gives.
TEST(ScaleFactorTest, TheDiagonalDpiOfAMonitorAndTheScaleItGives)
{
	struct {
		int width;
		int height;
		unsigned long millimetresWide;
		unsigned long millimetresHigh;
		float dpi;
		float scale;
	} cases[] = {
		{ 1920, 1080, 527, 296, 92.57f, 1 },	// 24 inches
		{ 3840, 2160, 597, 336, 163.35f, 1 },	// 27 inches, 4K
		{ 2560, 1600, 286, 179, 227.27f, 2 },	// 13.3 inches
		{ 3840, 2160, 344, 194, 283.36f, 2 },	// 15.6 inches, 4K
		// A display that does not tell its size (Xvfb's RandR output, some projectors).
		{ 1024, 768, 0, 0, 0, 1 },
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(testing::Message() << test.width << "x" << test.height << " on "
			<< test.millimetresWide << "x" << test.millimetresHigh << " mm");
		float dpi = BPrivate::diagonal_dpi(test.width, test.height, test.millimetresWide,
			test.millimetresHigh);
		EXPECT_NEAR(dpi, test.dpi, 0.01f);
		BPrivate::ScaleSources sources;
		sources.displayDpi = dpi;
		EXPECT_EQ(BPrivate::choose_scale(sources).scale, test.scale);
	}
}
