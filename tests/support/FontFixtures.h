#ifndef FONT_FIXTURES_H
#define FONT_FIXTURES_H

// Font files made at run time for the font tests: copies of installed fonts under new names, and
// broken files. They go into $XDG_DATA_HOME/glyphra-test-fonts, the folder tests/fonts.conf adds
// to the font set.

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace FontFixtures {

// Points XDG_DATA_HOME at a folder of this process's own (removed when the process exits), so
// that test processes running side by side do not see each other's fonts. Must run before the
// first font call: test files call it from a static initialiser.
void UsePrivateFontFolder();
// The folder the font set reads fonts from (created on demand).
std::string FontFolder();

typedef std::vector<uint8> Bytes;

Bytes ReadFile(const std::string& path);
// Writes into FontFolder(); returns the full path.
std::string WriteFont(const std::string& name, const Bytes& bytes);
void RemoveFont(const std::string& name);

// A copy of a TrueType font whose names say `to` instead of `from` (both the same length), in
// the Macintosh and the Windows name records: a family of its own for the catalogue.
Bytes Renamed(const Bytes& font, const char* from, const char* to);

enum Damage {
	kEmpty,	// no bytes at all
	kTruncated,	// the first third of a real font
	kRandomBytes,	// noise of the font's length
	kGarbageTables,	// the real header and table directory over random table contents
	kGarbageGlyphs,	// a real font whose glyph outlines and advances are noise
};
Bytes Damaged(const Bytes& font, Damage damage);

// Installed fonts of the test set.
extern const char* const kDejaVuSans;	// TrueType
extern const char* const kDejaVuSansMono;	// TrueType, fixed width
extern const char* const kNimbusSans;	// PostScript Type 1 (.t1)
extern const char* const kC059;	// OpenType CFF

// The file of fontconfig's best match for a request such as "serif:bold" in a configuration
// (an FcConfig*; null: fontconfig's own for this process, loaded afresh); empty when none.
std::string MatchedFile(const char* request, void* config = nullptr);

}

#endif
