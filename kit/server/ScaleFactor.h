#ifndef _SCALE_FACTOR_H
#define _SCALE_FACTOR_H

// Kit-private: how many device pixels a logical pixel of the program takes on the desktop
// (DeviceScale.h), from what the desktop says.
//
// The first of these that is set and readable decides:
//	1. GLYPHRA_SCALE            the user's explicit choice for this program
//	2. GDK_SCALE                what GTK programs use
//	3. QT_SCALE_FACTOR          what Qt programs use
//	4. Xft.dpi                  the X resource database's font resolution, divided by 96
//	5. the display's DPI        as SDL reports it (from the screen's physical size), divided
//	                            by 96 and rounded down to a whole number: a size the monitor
//	                            reports is often rough, so it only ever gives 2, 3 or 4 on a
//	                            screen that is clearly that dense
// and without any of them the scale is 1.
//
// Fractional factors are kept in steps of a quarter (1.25, 1.5, 1.75, ...), the nearest step
// taken: the rest of the desktop offers those, and finer steps would only blur more. A value
// that is not a number (or is infinite) is ignored with a one-line warning, and the next source
// decides. A number outside 1 ... 4 is held to that range, with a warning for the explicit
// factors (1 to 3) and for a resolution above 384 dpi; a resolution under 96 dpi is a normal
// screen and gives 1 quietly.

#include <String.h>

namespace BPrivate {

struct ScaleSources {
	// The variables' values, null when unset (an empty value counts as unset).
	const char* glyphraScale { nullptr };
	const char* gdkScale { nullptr };
	const char* qtScaleFactor { nullptr };
	// Xft.dpi as written in the resource database, null when absent.
	const char* xftDpi { nullptr };
	// SDL's diagonal DPI of the display, 0 or less when unknown.
	float displayDpi { 0 };
};

struct ScaleChoice {
	float scale { 1.0f };
	// Which source decided ("GLYPHRA_SCALE", "Xft.dpi", "display DPI", ...), "default" when none.
	BString source { "default" };
	// What was wrong with the sources, one line each ending in a newline; empty when all is well.
	BString warnings;
};

ScaleChoice choose_scale(const ScaleSources& sources);

// The sources from the process environment, with xftDpi and displayDpi as given.
ScaleSources scale_sources_from_environment(const char* xftDpi, float displayDpi);

// The value of Xft.dpi in the text of an X resource database (XResourceManagerString), or
// an empty string when it has none.
BString xft_dpi_from_resources(const char* resources);

// A display's DPI along its diagonal, as SDL computes it for its displays: the diagonal in
// pixels over the diagonal in inches, 0 when the size in millimetres is unknown (0).
float diagonal_dpi(int width, int height, unsigned long millimetresWide,
	unsigned long millimetresHigh);

}

#endif
