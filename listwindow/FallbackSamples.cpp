#include "FallbackSamples.h"

#include <Font.h>

#include <memory>
#include <vector>

namespace {

// One line of letters for each script, in the order they are tried. Letters stand alone
// (independent vowels, consonants, base forms), since the grid draws without shaping.
const char* const kScriptLines[] = {
	"Aa Bb Cc Dd Ee Ff Gg",	// Latin, for samples in other scripts
	"Αα Ββ Γγ Δδ Εε Ζζ",	// Greek
	"Аа Бб Вв Гг Дд Ее",	// Cyrillic
	"Աա Բբ Գգ Դդ Եե Զզ",	// Armenian
	"א ב ג ד ה ו ז ח ט",	// Hebrew
	"ا ب ت ث ج ح خ د ذ",	// Arabic
	"ܐ ܒ ܓ ܕ ܗ ܘ ܙ ܚ",	// Syriac
	"ހ ށ ނ ރ ބ ޅ ކ އ",	// Thaana
	"ߊ ߋ ߌ ߍ ߎ ߏ ߐ",	// N'Ko
	"अ आ इ ई उ ऊ क ख ग",	// Devanagari
	"অ আ ই ঈ উ ক খ গ",	// Bengali
	"ਅ ਆ ਇ ਈ ਉ ਕ ਖ ਗ",	// Gurmukhi
	"અ આ ઇ ઈ ઉ ક ખ ગ",	// Gujarati
	"ଅ ଆ ଇ ଈ ଉ କ ଖ ଗ",	// Oriya
	"அ ஆ இ ஈ உ க ங ச",	// Tamil
	"అ ఆ ఇ ఈ ఉ క ఖ గ",	// Telugu
	"ಅ ಆ ಇ ಈ ಉ ಕ ಖ ಗ",	// Kannada
	"അ ആ ഇ ഈ ഉ ക ഖ ഗ",	// Malayalam
	"අ ආ ඇ ඈ ඉ ක ඛ ග",	// Sinhala
	"ก ข ค ง จ ฉ ช ซ",	// Thai
	"ກ ຂ ຄ ງ ຈ ຊ ຍ ດ",	// Lao
	"ཀ ཁ ག ང ཅ ཆ ཇ ཉ",	// Tibetan
	"က ခ ဂ ဃ င စ ဆ ဇ",	// Myanmar
	"ក ខ គ ឃ ង ច ឆ ជ",	// Khmer
	"ა ბ გ დ ე ვ ზ თ",	// Georgian
	"ሀ ለ ሐ መ ሠ ረ ሰ ቀ",	// Ethiopic
	"Ꭰ Ꭱ Ꭲ Ꭳ Ꭴ Ꭵ Ꭶ",	// Cherokee
	"ᐁ ᐃ ᐅ ᐊ ᐯ ᐱ ᐳ",	// Canadian syllabics
	"ᠠ ᠡ ᠢ ᠣ ᠤ ᠥ ᠦ",	// Mongolian
	"가 나 다 라 마 바 사",	// Hangul
	"あ い う え お か き",	// Hiragana
	"ア イ ウ エ オ カ キ",	// Katakana
	"永 字 八 法 天 地 人",	// CJK ideographs
};

const int32 kRunLength = 12;

// Decodes UTF-8 into code points; a byte that starts no valid character is one of its own.
std::vector<uint32>
code_points(const char* text)
{
	std::vector<uint32> codes;
	const uint8* p = reinterpret_cast<const uint8*>(text);
	while (p != nullptr && *p != 0) {
		uint32 lead = *p;
		int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
		uint32 code = extra == 0 ? lead : lead & (0x3F >> extra);
		int i = 1;
		for (; i <= extra && (p[i] & 0xC0) == 0x80; i++)
			code = (code << 6) | (p[i] & 0x3F);
		if (i <= extra) {
			codes.push_back(lead);
			p++;
			continue;
		}
		codes.push_back(code);
		p += extra + 1;
	}
	return codes;
}

void
append_utf8(BString& text, uint32 code)
{
	char bytes[5] = {};
	if (code < 0x80) {
		bytes[0] = char(code);
	} else if (code < 0x800) {
		bytes[0] = char(0xC0 | (code >> 6));
		bytes[1] = char(0x80 | (code & 0x3F));
	} else if (code < 0x10000) {
		bytes[0] = char(0xE0 | (code >> 12));
		bytes[1] = char(0x80 | ((code >> 6) & 0x3F));
		bytes[2] = char(0x80 | (code & 0x3F));
	} else {
		bytes[0] = char(0xF0 | (code >> 18));
		bytes[1] = char(0x80 | ((code >> 12) & 0x3F));
		bytes[2] = char(0x80 | ((code >> 6) & 0x3F));
		bytes[3] = char(0x80 | (code & 0x3F));
	}
	text += bytes;
}

bool
is_space(uint32 code)
{
	return code == ' ' || code == '\t' || code == 0xA0 || code == 0x3000
		|| (code >= 0x2000 && code <= 0x200B);
}

// Characters that show nothing alone, or not the font's own design: controls, spaces,
// punctuation, combining marks, selectors and private use.
bool
shows_alone(uint32 code, bool privateUse)
{
	if (code < 0x21 || (code >= 0x7F && code < 0xA1) || is_space(code))
		return false;
	if ((code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF)
		|| (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF)
		|| (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xFE20 && code <= 0xFE2F))
		return false;
	if (code >= 0x2000 && code <= 0x206F)	// general punctuation and format characters
		return false;
	if (code >= 0xFFF0 && code <= 0xFFFF)
		return false;
	if (code == 0x25CC)	// the dotted circle that fonts hold for marks to sit on
		return false;
	if (!privateUse && ((code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000))
		return false;
	return true;
}

// How many of the codes the font covers.
int32
count_covered(const BFont& font, const std::vector<uint32>& codes)
{
	if (codes.empty())
		return 0;
	std::unique_ptr<bool[]> has(new bool[codes.size()]);
	font.GetHasCharacters(codes.data(), int32(codes.size()), has.get());
	int32 covered = 0;
	for (size_t i = 0; i < codes.size(); i++)
		covered += has[i] ? 1 : 0;
	return covered;
}

std::vector<uint32>
without_spaces(const std::vector<uint32>& codes)
{
	std::vector<uint32> letters;
	for (uint32 code : codes) {
		if (!is_space(code))
			letters.push_back(code);
	}
	return letters;
}

// Up to kRunLength of the font's characters from U+0100 on that show alone; with `anything`,
// from U+0021 on and private-use ones too (the symbol fonts that put their glyphs there).
std::vector<uint32>
own_run(const BFont& font, bool anything)
{
	std::vector<uint32> run;
	uint32 from = anything ? 0x21 : 0x100;
	uint32 codes[64];
	while (int32(run.size()) < kRunLength) {
		int32 found = font.GetCoveredCharacters(from, codes, 64);
		if (found == 0)
			break;
		for (int32 i = 0; i < found && int32(run.size()) < kRunLength; i++) {
			if (shows_alone(codes[i], anything))
				run.push_back(codes[i]);
		}
		from = codes[found - 1] + 1;
	}
	return run;
}

}	// namespace


bool
FallbackSamples::CanDraw(const BFont& font, const char* sample)
{
	std::vector<uint32> letters = without_spaces(code_points(sample));
	if (letters.empty())
		return true;
	return 2 * count_covered(font, letters) >= int32(letters.size());
}


BString
FallbackSamples::Choose(const BFont& font, const char* sample)
{
	if (CanDraw(font, sample))
		return BString(sample);

	uint32 space = ' ';
	bool hasSpace = false;
	font.GetHasCharacters(&space, 1, &hasSpace);

	for (const char* line : kScriptLines) {
		std::vector<uint32> codes = code_points(line);
		std::vector<uint32> letters = without_spaces(codes);
		if (count_covered(font, letters) != int32(letters.size()))
			continue;
		if (hasSpace)
			return BString(line);
		BString text;
		for (uint32 code : letters)
			append_utf8(text, code);
		return text;
	}

	std::vector<uint32> run = own_run(font, false);
	if (run.size() < 4)
		run = own_run(font, true);
	if (run.empty())
		return BString(sample);
	BString text;
	for (size_t i = 0; i < run.size(); i++) {
		if (i > 0 && hasSpace)
			text += ' ';
		append_utf8(text, run[i]);
	}
	return text;
}


void
FallbackSamples::GetTextFor(const BFont& font, const BString& sample, uint32 build, float width,
	BString* text)
{
	const BString& chosen = TextFor(font, sample, build);
	if (&chosen == &fSample) {
		const char* strings[1] = { chosen.String() };
		font.GetTruncatedStrings(strings, 1, B_TRUNCATE_END, width, text);
		return;
	}
	*text = chosen;
	int32 length = text->Length();
	while (length > 0 && font.StringWidth(text->String(), length) > width) {
		// Back over one character and the spaces before it.
		do
			length--;
		while (length > 0 && (uint8(text->ByteAt(length)) & 0xC0) == 0x80);
		while (length > 0 && text->ByteAt(length - 1) == ' ')
			length--;
	}
	text->Truncate(length);
}


const BString&
FallbackSamples::TextFor(const BFont& font, const BString& sample, uint32 build)
{
	if (build != fBuild || sample != fSample) {
		fChoices.clear();
		fBuild = build;
		fSample = sample;
	}
	// A font that draws the sample keeps an empty text: the sample is not copied per font.
	uint32 code = font.FamilyAndStyle();
	auto found = fChoices.find(code);
	if (found == fChoices.end()) {
		BString choice = CanDraw(font, sample.String()) ? BString() : Choose(font, sample.String());
		found = fChoices.emplace(code, choice).first;
	}
	return found->second.Length() > 0 ? found->second : fSample;
}
