/*
 * Builds and holds absolute path names as text; the disk is asked only for the current directory.
 * SetTo and Append compose the text, and _Set stores it as a malloc'ed copy owned by the object. A
 * non-null name is absolute and goes with status B_OK, and a null name with an error status; Leaf
 * and GetParent rely on this when they search for a slash without checking the result.
 */
#include <Path.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Resolves ".", ".." and repeated slashes of an absolute path by its text.
std::string
Normalized(const std::string& path)
{
	std::vector<std::string> parts;
	size_t start = 0;
	// "/a/./b//../c" keeps "a", drops ".", pushes "b", skips the empty part, pops "b" for ".." and
	// pushes "c", giving "/a/c". A ".." with nothing left to pop is ignored, so the result stays
	// at the root.
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string part = path.substr(start, end - start);
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		start = end + 1;
	}

	std::string result;
	for (const std::string& part : parts)
		result += "/" + part;
	return result.empty() ? "/" : result;
}

bool
CurrentDirectory(std::string& directory)
{
	char* cwd = getcwd(nullptr, 0);
	if (cwd == nullptr)
		return false;
	directory = cwd;
	free(cwd);
	return true;
}

}	// namespace


BPath::BPath() = default;


BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}


BPath::BPath(const BPath& other)
{
	*this = other;
}


BPath::~BPath()
{
	free(fName);
}


BPath&
BPath::operator=(const BPath& other)
{
	if (this == &other)
		return *this;
	if (other.fName == nullptr) {
		Unset();
		// Unset has just set B_NO_INIT, so the other path's own failure code is copied after it.
		fStatus = other.fStatus;
	} else {
		_Set(other.fName, strlen(other.fName));
	}
	return *this;
}


BPath&
BPath::operator=(const char* path)
{
	SetTo(path);
	return *this;
}


bool
BPath::operator==(const BPath& other) const
{
	// When either name is null, the paths are equal only if both are; strcmp must not see a null.
	if (fName == nullptr || other.fName == nullptr)
		return fName == other.fName;
	return strcmp(fName, other.fName) == 0;
}


bool
BPath::operator==(const char* path) const
{
	if (fName == nullptr || path == nullptr)
		return fName == path;
	return strcmp(fName, path) == 0;
}


status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	if (path == nullptr || *path == '\0' || (leaf != nullptr && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}

	std::string text;
	if (path[0] != '/') {
		if (!CurrentDirectory(text)) {
			// Saved before Unset, whose call to free could change errno.
			status_t status = status_from_errno(errno);
			Unset();
			return fStatus = status;
		}
		text += "/";
	}
	text += path;

	if (leaf != nullptr && *leaf != '\0') {
		if (text.back() != '/')
			text += "/";
		text += leaf;
	}

	if (normalize) {
		text = Normalized(text);
	} else {
		// The size check keeps the single slash of the root: "/a//" becomes "/a", but "/" stays.
		while (text.size() > 1 && text.back() == '/')
			text.pop_back();
	}
	return _Set(text.c_str(), text.size());
}


status_t
BPath::Append(const char* leaf, bool normalize)
{
	if (fName == nullptr)
		return B_NO_INIT;
	if (leaf == nullptr || *leaf == '\0')
		return B_OK;
	if (leaf[0] == '/')
		return B_BAD_VALUE;

	// Joined in a separate object so that a failure, such as a name that is too long, leaves this
	// path unchanged. On success the buffer changes owner, and the pointer in joined is cleared so
	// that its destructor does not free it.
	BPath joined(fName, leaf, normalize);
	if (joined.InitCheck() != B_OK)
		return joined.InitCheck();
	free(fName);
	fName = joined.fName;
	joined.fName = nullptr;
	return B_OK;
}


void
BPath::Unset()
{
	free(fName);
	fName = nullptr;
	fStatus = B_NO_INIT;
}


const char*
BPath::Path() const
{
	return fName;
}


const char*
BPath::Leaf() const
{
	if (fName == nullptr)
		return nullptr;
	return strrchr(fName, '/') + 1;
}


status_t
BPath::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fName == nullptr)
		return B_NO_INIT;
	if (strcmp(fName, "/") == 0)
		return B_ENTRY_NOT_FOUND;

	// For "/a/b" the last slash is at 2, so the first two characters, "/a", are kept.
	size_t length = strrchr(fName, '/') - fName;
	if (length == 0)
		length = 1;	// the parent of "/name" is "/"
	// parent may be this path: _Set copies before it frees.
	return parent->_Set(fName, length);
}


status_t
BPath::_Set(const char* text, size_t length)
{
	// The length excludes the NUL, so the limit itself is already one byte too long.
	if (length >= B_PATH_NAME_LENGTH) {
		Unset();
		return fStatus = B_NAME_TOO_LONG;
	}
	char* name = (char*)malloc(length + 1);
	if (name == nullptr) {
		Unset();
		return fStatus = B_NO_MEMORY;
	}
	memcpy(name, text, length);
	name[length] = '\0';
	free(fName);
	fName = name;
	return fStatus = B_OK;
}
