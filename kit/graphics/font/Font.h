#ifndef _FONT_H
#define _FONT_H

#include <functional>
#include <memory>

#include <Rect.h>
#include <SupportDefs.h>

class BString;

// Names of families and styles: at most 63 bytes of UTF-8 and a NUL. Longer names that
// fontconfig reports are cut at the last character boundary that fits.
#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Spacing modes: how glyphs are placed along the baseline (see BFont::StringWidth).
enum {
	B_CHAR_SPACING = 0,
	B_STRING_SPACING = 1,
	B_BITMAP_SPACING = 2,
	B_FIXED_SPACING = 3,
};

// Character encodings of the text handed to a font. The kit measures and draws UTF-8 only; the
// value is stored and reported but does not change how text is read.
enum {
	B_UNICODE_UTF8 = 0,
	B_ISO_8859_1 = 1,
	B_ISO_8859_2 = 2,
	B_ISO_8859_3 = 3,
	B_ISO_8859_4 = 4,
	B_ISO_8859_5 = 5,
	B_ISO_8859_6 = 6,
	B_ISO_8859_7 = 7,
	B_ISO_8859_8 = 8,
	B_ISO_8859_9 = 9,
	B_ISO_8859_10 = 10,
	B_MACINTOSH_ROMAN = 11,
};

// Font flags (BFont::Flags).
enum {
	B_DISABLE_ANTIALIASING = 0x00000001,	// draw with 1-bit coverage (0 or 255)
	B_FORCE_ANTIALIASING = 0x00000002,
};

// Truncation modes of GetTruncatedStrings. B_TRUNCATE_SMART cuts like B_TRUNCATE_MIDDLE.
enum {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3,
};

// Face bits. Set from the style that fontconfig reports: B_BOLD_FACE for weights from
// semi-bold up, B_ITALIC_FACE for italic and oblique slants, B_REGULAR_FACE when neither.
enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040,
};

// Flags of get_font_family and get_font_style.
//  B_IS_FIXED: fontconfig reports the style as monospaced or char-cell (a family is fixed when
//  all its styles are).
//  B_HAS_TUNED_FONT: the style carries hand-made bitmaps. fontconfig records no "has embedded
//  strikes" property for outline fonts, so this is set when its pattern lists pixel sizes
//  (FC_PIXEL_SIZE, the strikes of a font with bitmaps) or marks it as a colour font (FC_COLOR,
//  whose glyphs are bitmaps in CBDT or sbix tables). A family is tuned when any style is.
enum {
	B_HAS_TUNED_FONT = 0x0001,
	B_IS_FIXED = 0x0002,
};

// The attribute masks used by BView::SetFont and FFont.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF,
};

// The file format of a font, from fontconfig's FC_FONTFORMAT (FreeType's format name):
// "TrueType" is B_TRUETYPE_WINDOWS, "Type 1" is B_POSTSCRIPT_TYPE1_WINDOWS, "CFF" (OpenType
// with PostScript outlines) is B_OPENTYPE_CFF_FONT and everything else B_OTHER_FONT_FORMAT.
enum font_file_format {
	B_TRUETYPE_WINDOWS = 0,
	B_POSTSCRIPT_TYPE1_WINDOWS = 1,
	B_OPENTYPE_CFF_FONT = 2,
	B_OTHER_FONT_FORMAT = 3,
};

enum font_metric_mode {
	B_SCREEN_METRIC = 0,
	B_PRINTING_METRIC = 1,
};

// Heights in pixels at the font's size: ascent above the baseline, descent below it (both
// positive), leading the extra line gap the font asks for. A point is a pixel.
struct font_height {
	float ascent;
	float descent;
	float leading;
};

// Extra space in pixels added after every non-space character and after every space.
struct escapement_delta {
	float nonspace;
	float space;
};

class BFont;
namespace BPrivate {
struct FontStyleInfo;
// The catalogue record a font resolves to now (null when its style is gone); FontRenderer and
// the font internals use it.
std::shared_ptr<const FontStyleInfo> font_style_of(const BFont& font);
const BFont* system_font(int which);
// Every font of the catalogue in order, from one build of it: its family's and its style's
// names with their lengths in bytes (as get_font_family and get_font_style give them) and its
// flags (B_IS_FIXED, B_HAS_TUNED_FONT). For a program that lists thousands of fonts: one call
// instead of three for each, each of which looks the catalogue up anew.
void for_each_font_style(const std::function<void(const char* family, size_t familyLength,
	const char* style, size_t styleLength, uint32 flags)>& visit);
}

// A font: a family and style of the catalogue plus size, shear, rotation, spacing, encoding,
// face and flags. Copying is cheap. A default BFont is a copy of be_plain_font.
//
// Measuring opens the font file (FreeType) the first time through a bounded cache of open faces;
// a font whose file is missing or broken measures as empty: widths and heights 0, no glyphs,
// nothing drawn. All operations are safe to call from several threads at once on different
// objects, and on one object as long as nobody changes it meanwhile.
class BFont {
public:
	BFont();
	BFont(const BFont& font);
	// A null pointer gives be_plain_font.
	BFont(const BFont* font);
	~BFont();

	BFont& operator=(const BFont& font);
	// Equal when family, style and every attribute are equal.
	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const { return !(*this == font); }

	// Chooses a family and style by name: exact names first, then ignoring case. A null family
	// keeps the family; a null style takes the family's regular style (or its first). Unknown
	// names leave the font as it was and return B_NAME_NOT_FOUND.
	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	// code is (family index << 16) | style index of the current catalogue; B_BAD_VALUE when
	// no such style exists (the font is left as it was).
	status_t SetFamilyAndStyle(uint32 code);
	// Picks the family's style whose face bits match; the face is stored either way.
	status_t SetFamilyAndFace(const font_family family, uint16 face);

	// Empty names when the font knows no family (the catalogue is empty).
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	// The code of the family and style in the current catalogue; 0xFFFFFFFF when the font's
	// family and style are no longer installed.
	uint32 FamilyAndStyle() const;

	// Setters store as given; measuring treats sizes <= 0 as empty text. Shear is in degrees,
	// 90 upright, kept within 45 ... 135 (smaller values lean the glyphs right). Rotation is in
	// degrees counter-clockwise.
	void SetSize(float size) { fSize = size; }
	void SetShear(float shear);
	void SetRotation(float rotation) { fRotation = rotation; }
	void SetSpacing(uint8 spacing) { fSpacing = spacing; }
	void SetEncoding(uint8 encoding) { fEncoding = encoding; }
	// Stores the face and, when the family has a style with exactly these bold and italic
	// bits and the current style does not, switches to that style.
	void SetFace(uint16 face);
	void SetFlags(uint32 flags) { fFlags = flags; }

	float Size() const { return fSize; }
	float Shear() const { return fShear; }
	float Rotation() const { return fRotation; }
	uint8 Spacing() const { return fSpacing; }
	uint8 Encoding() const { return fEncoding; }
	uint16 Face() const { return fFace; }
	uint32 Flags() const { return fFlags; }

	font_file_format FileFormat() const;
	bool IsFixed() const;
	// The fontconfig file and face index behind the font (kit use: info panels, tests).
	const char* FilePath() const;

	void GetHeight(font_height* height) const;

	// Width of UTF-8 text in pixels. The spacing mode decides how advances add up:
	//  B_CHAR_SPACING: each character advances by its advance rounded to whole pixels, so the
	//   same text has the same width and shape at every x;
	//  B_STRING_SPACING: fractional advances plus the font's pair kerning: the 'kern' table of
	//   a TrueType font, the .afm file beside a Type 1 font (OpenType GPOS kerning is not read);
	//  B_BITMAP_SPACING: like B_CHAR_SPACING. Glyphs are hinted vertically only (FreeType's
	//   light hinting), which keeps each advance at its outline width, so the hinted bitmap's
	//   advance is the rounded advance;
	//  B_FIXED_SPACING: every character advances by one cell: the rounded advance of the digit
	//   zero (the common advance of a monospaced font), else the font's largest advance.
	// Invalid UTF-8 bytes count as one character each, drawn as the font's U+FFFD or missing
	// glyph. length is in bytes; a NUL ends the text early.
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
		float widthArray[]) const;

	// One advance per character in ems (pixels divided by the size), in the spacing mode, with
	// delta (pixels) added. Kerning is not part of an escapement.
	void GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const;
	void GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
		float escapementArray[]) const;

	// Shortens each string to fit width pixels, cutting only between characters and putting the
	// ellipsis U+2026 where text was removed. A string that fits is copied unchanged; when not
	// even the ellipsis fits the result is empty. Each result buffer must hold the string's
	// length + 3 bytes.
	void GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
		float width, char* resultArray[]) const;
	void GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
		float width, BString resultArray[]) const;
	void TruncateString(BString* inOut, uint32 mode, float width) const;

	// One answer per character of the UTF-8 text: true when the font's character map gives the
	// code point a glyph. Answers come from the face's cmap (FreeType), not from fontconfig's
	// coverage: fontconfig leaves control characters out of its sets. Fonts without a Unicode
	// map are asked through their symbol map (code points U+0000 ... U+00FF also as U+F0xx).
	void GetHasGlyphs(const char charArray[], int32 numChars, bool hasArray[]) const;

	// Renders the glyphs of the code points at the font's size (and shear, rotation and
	// anti-aliasing), scale device pixels per logical pixel, into the kit's glyph cache, spread
	// over a few threads, and returns when they are there: drawing many characters at once then
	// waits for the font engine once, in parallel, instead of glyph by glyph. Drawing looks the
	// same either way. Glyphs already cached are skipped; a few missing ones are rendered on
	// the calling thread alone.
	void PrepareGlyphs(const uint32 codes[], int32 count, float scale = 1.0f) const;

	// The characters fontconfig records for the font's face, read from its cache without
	// opening the font file (so cheap enough for every font of the catalogue). One answer
	// per code point: true when the face's character set holds it; all false for a font
	// without a face or a set.
	void GetHasCharacters(const uint32 codes[], int32 count, bool hasArray[]) const;
	// Up to maxCount code points of that set, from `from` upward in order, into codes; the
	// result is how many.
	int32 GetCoveredCharacters(uint32 from, uint32 codes[], int32 maxCount) const;

	// The box of the pixels each string covers when drawn with its pen at (0, 0) on the
	// baseline, in whole pixels (inclusive edges, y grows down); an invalid BRect for an empty
	// string or a font without a face. B_PRINTING_METRIC gives the same boxes.
	void GetBoundingBoxesForStrings(const char* stringArray[], int32 numStrings,
		font_metric_mode mode, escapement_delta deltas[], BRect boxArray[]) const;

	// The union of all glyph boxes at this size, from the font's header (in pixels, y down).
	BRect BoundingBox() const;

	void PrintToStream() const;

private:
	// The style in the current catalogue (looked up again by name after a rebuild), or null.
	std::shared_ptr<const BPrivate::FontStyleInfo> _Style() const;
	friend std::shared_ptr<const BPrivate::FontStyleInfo> BPrivate::font_style_of(
		const BFont& font);
	friend const BFont* BPrivate::system_font(int which);

	// A font of the given style with every other attribute at its default.
	explicit BFont(const std::shared_ptr<const BPrivate::FontStyleInfo>& style);
	void _SetStyle(const std::shared_ptr<const BPrivate::FontStyleInfo>& style);

	std::shared_ptr<const BPrivate::FontStyleInfo> fStyle;
	float fSize { 12.0f };
	float fShear { 90.0f };
	float fRotation { 0.0f };
	uint32 fFlags { 0 };
	uint16 fFace { B_REGULAR_FACE };
	uint8 fSpacing { B_CHAR_SPACING };
	uint8 fEncoding { B_UNICODE_UTF8 };
};

// The font services. The catalogue lists the scalable fonts that fontconfig reports, one entry
// per family and style (duplicates kept once: the OpenType file before the Type 1 one, then the
// first by file name). Families are sorted by name ignoring case; styles by weight, then width,
// then slant. Named instances of variable fonts are styles of their own. Building the list
// opens no font file.
int32 count_font_families();
// B_BAD_VALUE for an index out of range.
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
// -1 for an unknown family.
int32 count_font_styles(font_family name);
status_t get_font_style(font_family family, int32 index, font_style* name,
	uint32* flags = nullptr);
status_t get_font_style(font_family family, int32 index, font_style* name, uint16* face,
	uint32* flags = nullptr);
// True when the installed fonts differ from what the catalogue holds (a font folder or one of
// fontconfig's configuration files was modified since the catalogue was built). With update
// true a change is also taken in: the catalogue is rebuilt, faces of fonts that are gone or
// changed are closed and their glyphs dropped, and the next call gives false. BFont objects
// keep their family and style; a font whose style is gone measures as empty.
bool update_font_families(bool update);

// fontconfig's best matches for sans-serif, sans-serif bold and monospace, at 12 points. Made
// on first use (thread-safe); they stay valid for the program's life.
#define be_plain_font (BPrivate::system_font(0))
#define be_bold_font (BPrivate::system_font(1))
#define be_fixed_font (BPrivate::system_font(2))

#endif
