#ifndef FALLBACK_SAMPLES_H
#define FALLBACK_SAMPLES_H

#include <String.h>
#include <SupportDefs.h>

#include <unordered_map>

class BFont;

// What a font's box draws: the sample text when the font can draw it, else a short line of a
// script the font covers, else a run of the font's own characters, so that every box shows
// something of its font.
//
// The choice reads only fontconfig's coverage (BFont::GetHasCharacters), never the font file.
// A font draws the sample when it covers at least half of its characters other than spaces
// (and a sample of spaces alone, or an empty one, is always drawn as it is). Otherwise the
// first line of the table of scripts (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, the
// scripts of India and South-East Asia, Georgian, Hangul, Ethiopic, kana, CJK and others)
// whose letters the font covers all of is drawn; failing that, up to 12 of its characters from
// U+0100 on, leaving out spaces, punctuation, combining marks and private use (symbol and
// music fonts); failing that, any of its characters. Letters are spaced when the font has a
// space. A font that covers nothing draws the sample as it is.
class FallbackSamples {
public:
	// The text for the font's box. Choices are kept per font code (BFont::FamilyAndStyle) of
	// catalogue build `build` and for the sample given; another build or sample drops them.
	const BString& TextFor(const BFont& font, const BString& sample, uint32 build);
	// The same, made to fit `width` pixels in the font: the sample text cut at its end with
	// an ellipsis (BFont::GetTruncatedStrings), letters of the font's own cut after the last
	// whole one that fits, without an ellipsis, which the font may not have.
	void GetTextFor(const BFont& font, const BString& sample, uint32 build, float width,
		BString* text);

	// The choice itself, without keeping it.
	static BString Choose(const BFont& font, const char* sample);
	// Whether the font covers at least half the sample's characters other than spaces.
	static bool CanDraw(const BFont& font, const char* sample);

	int32 CountChoices() const { return int32(fChoices.size()); }

private:
	std::unordered_map<uint32, BString> fChoices;
	BString fSample;
	uint32 fBuild { 0 };
};

#endif
