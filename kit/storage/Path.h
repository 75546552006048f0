#ifndef _PATH_H
#define _PATH_H

#include <StorageDefs.h>

// An absolute path name. Nothing is looked up on disk: the entry need not exist.
//
// SetTo(path, leaf) takes path as given, made absolute against the current directory when it is
// relative, and appends leaf (which must be relative) with one "/" between them. A trailing "/"
// is dropped (except for "/" itself). With normalize, "." and ".." components and repeated
// slashes are resolved by the text alone (symbolic links are not followed); without it the text
// is kept as it is, so "a/../b" stays. Paths longer than B_PATH_NAME_LENGTH - 1 bytes give
// B_NAME_TOO_LONG.
//
// A path that is not initialised (default constructed, Unset, or after a failed SetTo) has
// InitCheck() B_NO_INIT (or the failure), Path() and Leaf() null.
class BPath {
public:
	BPath();
	BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
	BPath(const BPath& other);
	virtual ~BPath();

	BPath& operator=(const BPath& other);
	BPath& operator=(const char* path);
	bool operator==(const BPath& other) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& other) const { return !(*this == other); }
	bool operator!=(const char* path) const { return !(*this == path); }

	status_t InitCheck() const { return fStatus; }

	// B_BAD_VALUE for a null path or an absolute leaf; the path is left uninitialised on error.
	status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
	// Appends a relative path; a null or empty leaf leaves the path as it is. B_NO_INIT when
	// not initialised, B_BAD_VALUE for an absolute leaf (the path is then unchanged).
	status_t Append(const char* leaf, bool normalize = false);
	void Unset();

	const char* Path() const;
	// The last component ("" for "/").
	const char* Leaf() const;
	// The path without its last component; B_ENTRY_NOT_FOUND for "/", B_BAD_VALUE for a null
	// parent, B_NO_INIT when this path is not initialised.
	status_t GetParent(BPath* parent) const;

private:
	status_t _Set(const char* text, size_t length);

	char* fName { nullptr };
	status_t fStatus { B_NO_INIT };
};

#endif
