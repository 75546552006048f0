#ifndef SHOWN_FONTS_H
#define SHOWN_FONTS_H

#include <String.h>
#include <SupportDefs.h>

#include <memory>
#include <vector>

class FontFilter;
class FontList;
struct fnode;

// The fonts the grid shows: a view of the catalogue through a filter (FontFilter.h), or all of
// it without one. Positions count from 0 in the order shown; the records stay the catalogue's,
// which the view never changes. Used in the list window's thread, where the catalogue is also
// rebuilt.
//
// Without a filter position i is record i and the view holds nothing of its own. With one it
// keeps the numbers of the records shown and, per record, its position. After a rebuild of the
// catalogue (Update sees the catalogue's build count change) the filter runs again over the
// new records. A filter that narrows the previous one (typing on) runs only over what the
// previous one showed.
class ShownFonts {
public:
	ShownFonts();
	~ShownFonts();

	// Follows the catalogue: true when it was rebuilt (or is another one) since the last
	// call, and the view was made anew.
	bool Update(FontList* catalogue);
	// Takes the filter (null: show everything) and applies it to the catalogue at once.
	void SetFilter(std::unique_ptr<FontFilter> filter);
	const FontFilter* Filter() const { return fFilter.get(); }

	int32 CountShown() const;
	int32 CountAll() const;
	// The record at a position; null outside 0 ... CountShown() - 1.
	fnode* At(int32 position) const;
	// The position of the record with that number; -1 when it is not shown.
	int32 PositionOf(int32 number) const;
	// What the filter says of the count ("12 of 2,581 fonts"); empty without a filter.
	BString CountText() const;

private:
	void _Apply(const FontFilter* previous);

	FontList* fCatalogue { nullptr };
	uint32 fBuild { 0 };
	std::unique_ptr<FontFilter> fFilter;
	std::vector<int32> fNumbers;	// the records shown, in order
	std::vector<int32> fPositions;	// by record number: position shown, or -1
};

#endif
