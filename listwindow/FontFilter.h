#ifndef FONT_FILTER_H
#define FONT_FILTER_H

#include <String.h>
#include <SupportDefs.h>

#include <string>

struct fnode;

// Which catalogue records the font grid shows, and in what order (ShownFonts.h applies it). A
// filter is a predicate over records that also ranks the ones it lets through, and says in
// its own words how many that were. Filters never change the catalogue.
class FontFilter {
public:
	virtual ~FontFilter() = default;

	// -1: the font of that family and style is not shown. Otherwise its rank: lower ranks
	// show first, fonts of the same rank in catalogue order. Filters judge by the names alone,
	// so that the grid is filtered without making every catalogue record.
	virtual int32 Rank(const char* family, const char* style) const = 0;
	int32 Rank(const fnode& record) const;
	// True when every record this filter shows is also shown by `previous` (and only the
	// ranks may differ), so that only what `previous` showed needs to be looked at again.
	virtual bool Narrows(const FontFilter& previous) const { return false; }
	// What the search field says of a result: "12 of 2,581 fonts".
	virtual BString CountText(int32 shown, int32 total) const;

	// A count with its thousands grouped by commas: 2581 is "2,581".
	static BString FormatCount(int32 count);
};

// The fonts whose label, the family and the style joined by a space as the grid shows it,
// contains a text, without regard to case (ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic letters). Matches that begin a word (at the label's start, after a space or other
// character that is neither letter nor digit, at a capital after a small letter, or with such
// a character of their own) rank 0, the others 1. An empty text lets every record through.
class NameFilter : public FontFilter {
public:
	explicit NameFilter(const char* text);

	using FontFilter::Rank;
	int32 Rank(const char* family, const char* style) const override;
	// A text that contains the previous filter's text shows a part of what that one showed.
	bool Narrows(const FontFilter& previous) const override;

	const BString& Text() const { return fText; }

	// The text with its letters made small, byte for byte as long as the original (the
	// letters folded all keep their UTF-8 length).
	static std::string Fold(const char* text);

private:
	BString fText;
	std::string fFolded;
};

#endif
