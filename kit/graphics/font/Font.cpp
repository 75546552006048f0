/*
 * Describes a font as a shared style record plus size, shear, rotation, spacing and the like, and
 * answers questions about it. Most queries go through _Style(), which finds the record in the
 * current font catalogue; metrics then get a FontFace from the cache and hold its lock while they
 * read from FreeType or lay out text. The free functions at the end list families and styles, each
 * working on one catalogue snapshot that it holds for the length of the call.
 */
#include <Font.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <FontRenderer.h>
#include <String.h>

#include "FontCatalogue.h"
#include "FontFaceCache.h"
#include "FontLayout.h"
#include "FontRendererPrivate.h"

using namespace BPrivate;

namespace BPrivate {

std::shared_ptr<const FontStyleInfo>
font_style_of(const BFont& font)
{
	return font._Style();
}


const BFont*
system_font(int which)
{
	static const char* const kPatterns[3] = { FontCatalogue::kPlainFontPattern,
		"sans-serif:bold", "monospace" };
	static BFont* fonts[3];
	static std::once_flag once[3];
	// Each is matched when first asked for: a match weighs every installed font, and most
	// programs start with the plain font alone.
	int index = which >= 0 && which < 3 ? which : 0;
	// Each font has its own flag, so threads asking for the same one wait until it is built, while
	// a request for another is not held up.
	std::call_once(once[index], [index] {
		// Never deleted: other threads and static objects may use them until the very end.
		fonts[index] = new BFont(FontCatalogue::Default().Match(kPatterns[index]));
	});
	return fonts[index];
}

}	// namespace BPrivate


namespace {

// Gives null both for a missing style and for a file without a usable FreeType face, so callers
// need to test only the pointer.
std::shared_ptr<FontFace>
face_of(const std::shared_ptr<const FontStyleInfo>& style)
{
	if (!style)
		return nullptr;
	std::shared_ptr<FontFace> face = FontFaceCache::Default().Acquire(style->file, style->index);
	return face->Face() != nullptr ? face : nullptr;
}

}	// namespace


// #pragma mark - construction


BFont::BFont()
{
	*this = *be_plain_font;
}


// The copy shares the style record, which is const; choosing another style for one font replaces
// only that font's pointer.
BFont::BFont(const BFont& font) = default;


BFont::BFont(const BFont* font)
{
	*this = font != nullptr ? *font : *be_plain_font;
}


BFont::BFont(const std::shared_ptr<const FontStyleInfo>& style)
{
	_SetStyle(style);
}


BFont::~BFont() = default;


BFont&
BFont::operator=(const BFont& font) = default;


bool
BFont::operator==(const BFont& font) const
{
	bool sameStyle;
	// Names are compared instead of pointers, because a newer catalogue generation can hold
	// another record for the same family and style.
	if (fStyle && font.fStyle)
		sameStyle = strcmp(fStyle->family, font.fStyle->family) == 0
			&& strcmp(fStyle->style, font.fStyle->style) == 0;
	else
		sameStyle = !fStyle && !font.fStyle;
	return sameStyle && fSize == font.fSize && fShear == font.fShear
		&& fRotation == font.fRotation && fFlags == font.fFlags && fFace == font.fFace
		&& fSpacing == font.fSpacing && fEncoding == font.fEncoding;
}


// The face bits follow the new style. A null style leaves them alone and makes the font one
// without a family, for which widths are 0 and FamilyAndStyle() has no code.
void
BFont::_SetStyle(const std::shared_ptr<const FontStyleInfo>& style)
{
	fStyle = style;
	if (style)
		fFace = style->face;
}


// Returns the record valid for the current catalogue: the stored one while its generation matches,
// otherwise one looked up by name, which is null when the font has gone. fStyle is not updated, so
// the font still knows its names and can find the style again if it returns.
std::shared_ptr<const FontStyleInfo>
BFont::_Style() const
{
	if (!fStyle)
		return nullptr;
	FontCatalogue& catalogue = FontCatalogue::Default();
	if (fStyle->generation == catalogue.Generation())
		return fStyle;
	return catalogue.Snapshot()->Find(fStyle->family, fStyle->style);
}


// #pragma mark - family and style


status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	// The snapshot is held to the end of the method because `info` and `regular` below point into
	// it.
	std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
	std::string familyName;
	// A caller's name may fill the whole array without a terminating NUL, so its length is
	// bounded. A null family keeps the present one.
	if (family != nullptr)
		familyName.assign(family, strnlen(family, sizeof(font_family)));
	else if (fStyle)
		familyName = fStyle->family;
	else
		return B_NAME_NOT_FOUND;

	int32 index = snapshot->FindFamily(familyName.c_str());
	if (index < 0)
		return B_NAME_NOT_FOUND;
	const FontFamilyInfo& info = snapshot->families[index];

	std::shared_ptr<const FontStyleInfo> found;
	if (style != nullptr) {
		std::string styleName(style, strnlen(style, sizeof(font_style)));
		// The family's own name is used from here on, as FindFamily may have accepted one spelt
		// differently.
		found = snapshot->Find(info.name, styleName.c_str());
	} else {
		// The regular style: upright, not bold, weight and width nearest to normal.
		double best = 0;
		const FontStyleInfo* regular = nullptr;
		for (const FontStyleInfo& record : info.styles) {
			// Slant outweighs the rest: with width 100, an upright of weight 80 scores 0, an
			// upright of weight 200 scores 120 and a slanted one of weight 80 scores 1000. So a
			// family without a regular style gives its bold before its italic.
			double distance = std::fabs(record.weight - 80) + std::fabs(record.width - 100)
				+ (record.slant != 0 ? 1000 : 0);
			// The strict comparison keeps the first of equally near styles.
			if (regular == nullptr || distance < best) {
				regular = &record;
				best = distance;
			}
		}
		if (regular != nullptr)
			found = snapshot->Share(*regular);
	}
	// Nothing has been changed up to here, so a failed call leaves the font as it was.
	if (!found)
		return B_NAME_NOT_FOUND;
	_SetStyle(found);
	return B_OK;
}


status_t
BFont::SetFamilyAndStyle(uint32 code)
{
	std::shared_ptr<const FontStyleInfo> found = FontCatalogue::Default().Snapshot()->At(code);
	if (!found)
		return B_BAD_VALUE;
	_SetStyle(found);
	return B_OK;
}


// Starts from the family's regular style and lets SetFace move to the bold or italic one. Only an
// unknown family fails; a face the family lacks still returns B_OK with the regular style kept.
status_t
BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	status_t status = SetFamilyAndStyle(family, nullptr);
	if (status != B_OK)
		return status;
	SetFace(face);
	return B_OK;
}


void
BFont::SetFace(uint16 face)
{
	const uint16 kStyleBits = B_BOLD_FACE | B_ITALIC_FACE;
	std::shared_ptr<const FontStyleInfo> current = _Style();
	// Only the bold and italic bits select another style; a change in other bits is just stored at
	// the end.
	if (current && (current->face & kStyleBits) != (face & kStyleBits)) {
		std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
		int32 index = snapshot->FindFamily(current->family);
		const FontStyleInfo* best = nullptr;
		double bestDistance = 0;
		if (index >= 0) {
			for (const FontStyleInfo& record : snapshot->families[index].styles) {
				if ((record.face & kStyleBits) != (face & kStyleBits))
					continue;
				// A weight difference counts a tenth of a width difference, so the present width
				// is kept where possible. Asking for bold at width 100, weight 180 and width 100
				// scores 2, while weight 200 and width 75 scores 25.
				double distance = std::fabs(record.width - current->width)
					+ std::fabs(record.weight - ((face & B_BOLD_FACE) != 0 ? 200 : 80)) / 10;
				if (best == nullptr || distance < bestDistance) {
					best = &record;
					bestDistance = distance;
				}
			}
		}
		// Assigned directly instead of through _SetStyle, since fFace takes the caller's bits
		// below and not the record's.
		if (best != nullptr)
			fStyle = snapshot->Share(*best);
	}
	// Stored even when no style matched, so fFace may ask for bold while fStyle is not bold.
	fFace = face;
}


void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr) {
		// The whole array is cleared and at most one byte less than its size is copied, so the
		// name is terminated. Without a style it is an empty string.
		memset(*family, 0, sizeof(font_family));
		if (fStyle)
			memcpy(*family, fStyle->family, strnlen(fStyle->family, sizeof(font_family) - 1));
	}
	if (style != nullptr) {
		memset(*style, 0, sizeof(font_style));
		if (fStyle)
			memcpy(*style, fStyle->style, strnlen(fStyle->style, sizeof(font_style) - 1));
	}
}


uint32
BFont::FamilyAndStyle() const
{
	std::shared_ptr<const FontStyleInfo> style = _Style();
	return style ? style->code : 0xFFFFFFFF;
}


void
BFont::SetShear(float shear)
{
	// NaN would pass through the clamp unchanged, so it becomes 90, the middle of the range; so do
	// infinities, which would otherwise end up at a bound.
	if (!std::isfinite(shear))
		shear = 90;
	fShear = std::clamp(shear, 45.0f, 135.0f);
}


font_file_format
BFont::FileFormat() const
{
	std::shared_ptr<const FontStyleInfo> style = _Style();
	return style ? style->format : B_OTHER_FONT_FORMAT;
}


bool
BFont::IsFixed() const
{
	std::shared_ptr<const FontStyleInfo> style = _Style();
	return style && (style->flags & B_IS_FIXED) != 0;
}


const char*
BFont::FilePath() const
{
	// Taken from the record this font holds, not from _Style(), whose temporary reference would be
	// gone on return. Count on the pointer only while the font keeps this style.
	return fStyle ? fStyle->file : "";
}


// #pragma mark - metrics


void
BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	*height = font_height { 0, 0, 0 };
	std::shared_ptr<FontFace> face = face_of(_Style());
	// Written as !(fSize > 0) so that NaN is rejected too. The heights were zeroed before, so an
	// early return leaves defined values.
	if (!face || !(fSize > 0) || !std::isfinite(fSize))
		return;
	// A FreeType face must not be used by two threads at once, and cached faces are shared between
	// fonts.
	std::lock_guard<std::mutex> lock(face->Lock());
	FT_Face ft = face->Face();
	// Converts font units to the font's size. With 1000 units per em, ascender 800, descender
	// -200, height 1200 and size 12, the scale is 0.012, giving ascent 9.6, descent 2.4 and
	// leading 2.4.
	float scale = fSize / face->UnitsPerEm();
	float ascent = ft->ascender;
	float descent = -ft->descender;
	// Some fonts leave the hhea heights empty; fall back to their bounding box.
	if (ascent <= 0 && descent <= 0) {
		ascent = ft->bbox.yMax;
		descent = -ft->bbox.yMin;
	}
	// Computed after the fallback so that it matches the heights in use; a line height smaller
	// than their sum gives leading 0 below.
	float leading = ft->height - (ascent + descent);
	height->ascent = std::max(0.0f, ascent * scale);
	height->descent = std::max(0.0f, descent * scale);
	height->leading = std::max(0.0f, leading * scale);
}


BRect
BFont::BoundingBox() const
{
	std::shared_ptr<FontFace> face = face_of(_Style());
	if (!face || !(fSize > 0))
		return BRect();
	std::lock_guard<std::mutex> lock(face->Lock());
	FT_Face ft = face->Face();
	float scale = fSize / face->UnitsPerEm();
	// FreeType's y axis points up and the screen's down, so yMax, negated, becomes the top edge.
	// The box is relative to a glyph origin on the baseline.
	return BRect(ft->bbox.xMin * scale, -ft->bbox.yMax * scale, ft->bbox.xMax * scale,
		-ft->bbox.yMin * scale);
}


float
BFont::StringWidth(const char* string) const
{
	return StringWidth(string, -1);
}


float
BFont::StringWidth(const char* string, int32 length) const
{
	std::shared_ptr<FontFace> face = face_of(_Style());
	if (!face || string == nullptr)
		return 0;
	std::lock_guard<std::mutex> lock(face->Lock());
	// layout_text returns the total width, so the callback for the single glyphs has nothing to
	// do.
	return layout_text(*face, fSize, fSpacing, nullptr, string, length,
		[](uint32, uint32, float, float) {});
}


void
BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
	float widthArray[]) const
{
	if (stringArray == nullptr || widthArray == nullptr)
		return;
	// A null string in the array gets width 0, and without lengths each string is read up to its
	// NUL.
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray != nullptr ? lengthArray[i] : -1);
}


void
BFont::GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const
{
	GetEscapements(charArray, numChars, nullptr, escapementArray);
}


void
BFont::GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
	float escapementArray[]) const
{
	if (escapementArray == nullptr || numChars <= 0)
		return;
	// Entries that the layout does not reach, because the text ends early or no face is found,
	// stay 0.
	std::fill(escapementArray, escapementArray + numChars, 0.0f);
	std::shared_ptr<FontFace> face = face_of(_Style());
	if (!face || charArray == nullptr || !(fSize > 0))
		return;
	// Read exactly numChars characters (or up to a NUL): the text need not be terminated.
	const char* end = charArray;
	{
		uint32 codePoint;
		// numChars counts characters, not bytes, and a UTF-8 character takes at most 4. Three
		// characters of 1, 2 and 3 bytes end after 6, within the limit of 12. The cast comes
		// before the multiplication so that a large count does not overflow int32.
		const char* limit = charArray + 4 * static_cast<size_t>(numChars);
		for (int32 i = 0; i < numChars && next_utf8(end, limit, codePoint); i++) {
		}
	}
	int32 index = 0;
	std::lock_guard<std::mutex> lock(face->Lock());
	layout_text(*face, fSize, fSpacing, delta, charArray, static_cast<int32>(end - charArray),
		[&](uint32, uint32, float, float advance) {
			// The check keeps writes inside the caller's array however many glyphs the layout
			// reports. Escapements are fractions of the font size: an advance of 6 at size 12 is
			// 0.5. A size of 0 was turned away above, so the division is defined.
			if (index < numChars)
				escapementArray[index++] = advance / fSize;
		});
}


void
BFont::GetHasGlyphs(const char charArray[], int32 numChars, bool hasArray[]) const
{
	if (hasArray == nullptr || numChars <= 0)
		return;
	std::fill(hasArray, hasArray + numChars, false);
	std::shared_ptr<FontFace> face = face_of(_Style());
	if (!face || charArray == nullptr)
		return;
	const char* p = charArray;
	const char* limit = charArray + 4 * static_cast<size_t>(numChars);
	uint32 codePoint;
	std::lock_guard<std::mutex> lock(face->Lock());
	// Glyph 0 is the font's "missing glyph", so it counts as not there. Characters after a NUL
	// keep the false set above.
	for (int32 i = 0; i < numChars && next_utf8(p, limit, codePoint); i++)
		hasArray[i] = face->GlyphFor(codePoint) != 0;
}


void
BFont::GetBoundingBoxesForStrings(const char* stringArray[], int32 numStrings,
	font_metric_mode, escapement_delta deltas[], BRect boxArray[]) const
{
	if (stringArray == nullptr || boxArray == nullptr)
		return;
	for (int32 i = 0; i < numStrings; i++) {
		BRect box;
		bool empty = true;
		// Measures by rendering: the box is the union of the glyph bitmaps placed from (0, 0), so
		// it reflects the pixels drawn, not the advances. A string that yields no bitmaps gives
		// the invalid default rectangle.
		RenderString(*this, stringArray[i], -1, 0, 0,
			[&](const GlyphBitmap& glyph, int32 px, int32 py) {
				// BRect edges are inclusive: a bitmap 5 pixels wide at px 10 covers 10 to 14.
				BRect glyphBox(px, py, px + glyph.width - 1, py + glyph.height - 1);
				// The first glyph replaces the box instead of joining it, because operator| counts
				// the edges of an invalid rectangle too and would stretch the result towards the
				// origin.
				box = empty ? glyphBox : box | glyphBox;
				empty = false;
			}, deltas != nullptr ? &deltas[i] : nullptr);
		boxArray[i] = box;
	}
}


void
BFont::PrintToStream() const
{
	printf("BFont { family \"%s\", style \"%s\", size %.1f, shear %.1f, rotation %.1f, "
		"spacing %d, encoding %d, face 0x%04x, flags 0x%08x }\n",
		fStyle ? fStyle->family : "", fStyle ? fStyle->style : "", fSize, fShear,
		fRotation, fSpacing, fEncoding, fFace, static_cast<unsigned>(fFlags));
}


// #pragma mark - font services


namespace {

// The index of the family a caller's font_family names (which need not be terminated), as
// FontSnapshot::FindFamily finds it. Listing a family's styles asks for the same family again
// and again: each thread keeps its last exact answer for its catalogue.
int32
family_index(const FontSnapshot& snapshot, const char* name)
{
	thread_local uint32 lastGeneration = 0;
	thread_local int32 lastIndex = -1;
	// One byte longer than font_family, so that a name filling the whole array still gets its NUL.
	char key[sizeof(font_family) + 1];
	size_t length = strnlen(name, sizeof(font_family));
	memcpy(key, name, length);
	key[length] = '\0';
	// An index means something only within its own generation. The size and name checks confirm
	// the entry before it is used.
	if (lastIndex >= 0 && lastGeneration == snapshot.generation
		&& size_t(lastIndex) < snapshot.families.size()
		&& strcmp(snapshot.families[lastIndex].name, key) == 0) {
		return lastIndex;
	}
	int32 index = snapshot.FindFamily(key);
	// An inexact match is returned but not remembered, since the strcmp above would never accept
	// it for this key.
	if (index >= 0 && strcmp(snapshot.families[index].name, key) == 0) {
		lastGeneration = snapshot.generation;
		lastIndex = index;
	}
	return index;
}

}	// namespace


int32
count_font_families()
{
	return static_cast<int32>(FontCatalogue::Default().Snapshot()->families.size());
}


// The catalogue may change between counting and asking, so the index is checked against this
// call's snapshot. On B_BAD_VALUE the outputs are left untouched.
status_t
get_font_family(int32 index, font_family* name, uint32* flags)
{
	std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
	if (name == nullptr || index < 0 || index >= static_cast<int32>(snapshot->families.size()))
		return B_BAD_VALUE;
	const FontFamilyInfo& family = snapshot->families[index];
	memset(*name, 0, sizeof(font_family));
	memcpy(*name, family.name, strnlen(family.name, sizeof(font_family) - 1));
	if (flags != nullptr)
		*flags = family.flags;
	return B_OK;
}


// An unknown family or a null name gives -1, which tells it apart from a family with no styles.
int32
count_font_styles(font_family name)
{
	std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
	if (name == nullptr)
		return -1;
	int32 index = family_index(*snapshot, name);
	if (index < 0)
		return -1;
	return static_cast<int32>(snapshot->families[index].styles.size());
}


status_t
get_font_style(font_family family, int32 index, font_style* name, uint16* face, uint32* flags)
{
	std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
	if (family == nullptr || name == nullptr)
		return B_BAD_VALUE;
	int32 familyIndex = family_index(*snapshot, family);
	// An unknown family and an index past its last style give different errors, so a caller can
	// tell the end of the list from a family that has gone.
	if (familyIndex < 0)
		return B_NAME_NOT_FOUND;
	const FontFamilyInfo& info = snapshot->families[familyIndex];
	if (index < 0 || index >= static_cast<int32>(info.styles.size()))
		return B_BAD_VALUE;
	const FontStyleInfo& style = info.styles[index];
	memset(*name, 0, sizeof(font_style));
	memcpy(*name, style.style, strnlen(style.style, sizeof(font_style) - 1));
	if (face != nullptr)
		*face = style.face;
	if (flags != nullptr)
		*flags = style.flags;
	return B_OK;
}


status_t
get_font_style(font_family family, int32 index, font_style* name, uint32* flags)
{
	return get_font_style(family, index, name, nullptr, flags);
}


void
BPrivate::for_each_font_style(const std::function<void(const char* family, size_t familyLength,
	const char* style, size_t styleLength, uint32 flags)>& visit)
{
	// One snapshot serves the whole walk, so an update meanwhile cannot mix two catalogues. The
	// visitor should copy names it wants to keep, as the snapshot is held only during the call,
	// and should use the lengths given, which are capped below the array size.
	std::shared_ptr<const FontSnapshot> snapshot = FontCatalogue::Default().Snapshot();
	for (const FontFamilyInfo& family : snapshot->families) {
		size_t familyLength = strnlen(family.name, sizeof(font_family) - 1);
		for (const FontStyleInfo& style : family.styles) {
			visit(family.name, familyLength, style.style,
				strnlen(style.style, sizeof(font_style) - 1), style.flags);
		}
	}
}


bool
update_font_families(bool update)
{
	return FontCatalogue::Default().Update(update);
}


void
BFont::PrepareGlyphs(const uint32 codes[], int32 count, float scale) const
{
	BPrivate::prerender_glyphs(*this, codes, count, scale);
}
