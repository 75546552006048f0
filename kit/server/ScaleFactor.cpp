// The desktop's scale factor, from the environment and the X resources.

#include <ScaleFactor.h>

#include <DeviceScale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

constexpr float kBaseDpi = 96.0f;


// Accepts one number with blanks around it. Anything left over, as in "2x", fails, and value is
// written only on success.
bool
parse_number(const char* text, double* value)
{
	while (*text == ' ' || *text == '\t')
		text++;
	char* end = nullptr;
	double parsed = strtod(text, &end);
	if (end == text)
		return false;
	while (*end == ' ' || *end == '\t')
		end++;
	// strtod also reads "inf" and "nan", so the finite check is what keeps those out.
	if (*end != '\0' || !std::isfinite(parsed))
		return false;
	*value = parsed;
	return true;
}


// Takes the nearest quarter, halves going up: 1.3 gives floor(5.7) / 4 = 1.25, and 1.375 gives
// floor(6.0) / 4 = 1.5.
float
quarter_steps(double value)
{
	return float(std::floor(value * 4.0 + 0.5) / 4.0);
}


// Holds a factor to the range; says so in the warnings when `warn` and it had to.
float
held(float factor, const char* name, const char* text, bool warnLow, BString* warnings)
{
	float result = factor;
	if (!(factor >= kMinDeviceScale))
		result = kMinDeviceScale;
	else if (factor > kMaxDeviceScale)
		result = kMaxDeviceScale;
	if (result != factor && (warnLow || factor > kMaxDeviceScale)) {
		BString line;
		line.SetToFormat("glyphra: %s=%s is outside %g ... %g, using %g\n", name, text,
			kMinDeviceScale, kMaxDeviceScale, result);
		*warnings += line;
	}
	return result;
}

}	// namespace


ScaleChoice
choose_scale(const ScaleSources& sources)
{
	ScaleChoice choice;
	struct Factor {
		const char* name;
		const char* text;
	};
	// The order is the precedence: the loop returns at the first value that parses, even if that
	// value then has to be held to the range.
	const Factor factors[] = {
		{ "GLYPHRA_SCALE", sources.glyphraScale },
		{ "GDK_SCALE", sources.gdkScale },
		{ "QT_SCALE_FACTOR", sources.qtScaleFactor },
	};
	for (const Factor& factor : factors) {
		if (factor.text == nullptr || factor.text[0] == '\0')
			continue;
		double value;
		if (!parse_number(factor.text, &value)) {
			BString line;
			line.SetToFormat("glyphra: ignoring %s=%s: not a number\n", factor.name,
				factor.text);
			choice.warnings += line;
			continue;
		}
		// Rounding comes before the range check, so 0.9 becomes 1.0 first and draws no warning.
		choice.scale = held(quarter_steps(value), factor.name, factor.text, true,
			&choice.warnings);
		choice.source = factor.name;
		return choice;
	}

	if (sources.xftDpi != nullptr && sources.xftDpi[0] != '\0') {
		double dpi;
		// dpi is set only when parsing succeeds, so the test for a positive value must come
		// second. Zero or less moves on to the display's DPI, whereas an explicit factor of 0 is
		// held to the minimum.
		if (!parse_number(sources.xftDpi, &dpi) || !(dpi > 0)) {
			BString line;
			line.SetToFormat("glyphra: ignoring Xft.dpi %s: not a resolution\n", sources.xftDpi);
			choice.warnings += line;
		} else {
			choice.scale = held(quarter_steps(dpi / kBaseDpi), "Xft.dpi", sources.xftDpi, false,
				&choice.warnings);
			choice.source = "Xft.dpi";
			return choice;
		}
	}

	if (sources.displayDpi > 0 && std::isfinite(sources.displayDpi)) {
		BString text;
		text.SetToFormat("%g", sources.displayDpi);
		// Whole steps only: 190 dpi gives 1 and 192 gives 2. Below 96 the floor is 0, which held()
		// raises to the minimum without a warning.
		choice.scale = held(std::floor(sources.displayDpi / kBaseDpi), "display DPI",
			text.String(), false, &choice.warnings);
		choice.source = "display DPI";
	}
	return choice;
}


ScaleSources
scale_sources_from_environment(const char* xftDpi, float displayDpi)
{
	// Only pointers are kept, so the environment's strings and the caller's xftDpi must stay valid
	// and unchanged until choose_scale has read them.
	ScaleSources sources;
	sources.glyphraScale = getenv("GLYPHRA_SCALE");
	sources.gdkScale = getenv("GDK_SCALE");
	sources.qtScaleFactor = getenv("QT_SCALE_FACTOR");
	sources.xftDpi = xftDpi;
	sources.displayDpi = displayDpi;
	return sources;
}


BString
xft_dpi_from_resources(const char* resources)
{
	if (resources == nullptr)
		return BString();
	// Lines of "name:\tvalue"; the last one for a name wins, as in Xlib's database.
	BString found;
	const char* line = resources;
	while (*line != '\0') {
		const char* end = strchr(line, '\n');
		size_t length = end != nullptr ? size_t(end - line) : strlen(line);
		const char* name = "Xft.dpi";
		size_t nameLength = strlen(name);
		// A longer name such as "Xft.dpiX" passes this prefix test and is dropped by the check for
		// a colon below.
		if (length > nameLength && strncmp(line, name, nameLength) == 0) {
			const char* p = line + nameLength;
			const char* stop = line + length;
			while (p < stop && (*p == ' ' || *p == '\t'))
				p++;
			if (p < stop && *p == ':') {
				p++;
				while (p < stop && (*p == ' ' || *p == '\t'))
					p++;
				const char* last = stop;
				while (last > p && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r'))
					last--;
				found.SetTo(p, int32(last - p));
			}
		}
		if (end == nullptr)
			break;
		line = end + 1;
	}
	return found;
}


float
diagonal_dpi(int width, int height, unsigned long millimetresWide, unsigned long millimetresHigh)
{
	float inchesWide = float(millimetresWide) / 25.4f;
	float inchesHigh = float(millimetresHigh) / 25.4f;
	float inches2 = inchesWide * inchesWide + inchesHigh * inchesHigh;
	if (inches2 <= 0.0f)
		return 0.0f;
	// Squaring in double keeps large sizes from overflowing int. For example, 3840 x 2160 pixels
	// on 600 x 340 mm is about 4406 / 27.15, or 162 dpi.
	return float(std::sqrt(double(width) * width + double(height) * height)
		/ std::sqrt(double(inches2)));
}

}
