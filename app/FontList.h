#ifndef FONT_LIST_H
#define FONT_LIST_H

#include <Font.h>
#include <List.h>
#include <Locker.h>
#include <Rect.h>

#include <vector>

// One catalogue record: a family and style of the installed fonts.
struct fnode {
	uint32 familyAndStyle;
	font_file_format fileFormat;
	int32 number;	// always the record's index in the catalogue
	uint8 encoding;
	bool isFixed;
	bool hasTunedFont;
	bool selected;
	BRect frame;
	font_family family;
	font_style style;
	uint16 face;
};

// The font catalogue: one record for every installed family and style, in the order of the font
// services, with the grid's two cursors (the selected record and the first one in view).
//
// Locking: a rebuild (Init) holds the catalogue's lock for its whole run. A thread other than the
// one that rebuilds (the application's, opening a detail window) holds Lock() while it reads a
// record and copies what it needs; record pointers are valid only until the next rebuild.
//
// Selection across a rebuild: the record with the same family and style as the one selected
// before is marked and selectedIndex points at it; -1 when that font is gone.
//
// Records are made when first asked for (FontAt): a build keeps only the names and flags of
// each font, so that thousands of fonts cost little until their boxes come into view. A record
// once made stays at its address until the next rebuild.
class FontList : public BList {
public:
	FontList();
	~FontList() override;

	bool Init(bool force);
	void Empty();
	void Build();

	int32 CountFonts() const { return CountItems(); }
	void AddFont(fnode* record);
	// Makes the record if it was not made yet; from any thread.
	fnode* FontAt(int32 index) const;
	fnode* FirstFont() const;
	fnode* GetNext(fnode* record) const;
	fnode* Get(font_family* family, font_style* style) const;
	// The family and style of the record at index, without making the record; false outside
	// 0 ... count - 1. Valid until the next rebuild.
	bool GetNames(int32 index, const char** family, const char** style) const;

	int32 GetFirstInView() const { return firstInView; }
	void SetFirstInView(int32 index);
	int32 GetSelected() const { return selectedIndex; }
	void SetSelected(int32 index);
	// How many times the catalogue was built: views of it (the grid's filter) tell a rebuild
	// by it, since every rebuild replaces all records.
	uint32 CountBuilds() const { return builds; }

	bool Lock() { return fLock.Lock(); }
	void Unlock() { fLock.Unlock(); }
	BLocker* Locker() { return &fLock; }

private:
	// What a record is made from: its names in fNames and the style's flags.
	struct Entry {
		uint32 family;
		uint32 style;
		uint32 flags;
	};

	fnode* _Make(int32 index) const;
	uint32 _AddName(const char* name, size_t length);
	const char* _Name(uint32 offset) const { return fNames.data() + offset; }

	std::vector<Entry> fEntries;	// one for each item; a record added ready-made has none
	std::vector<char> fNames;	// NUL-terminated names, each family once

	int32 selectedIndex { -1 };
	int32 firstInView { 0 };
	uint32 builds { 0 };
	BLocker fLock { "font list" };
};

#endif
