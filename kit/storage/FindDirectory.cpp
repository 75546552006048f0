/*
 * Maps directory constants to paths taken from the environment or fixed in the code.
 * find_directory builds the path in a local BPath, makes the directories if asked, and hands the
 * result over only when all of that succeeded, so a failure leaves the caller's path untouched.
 */
#include <FindDirectory.h>

#include <Path.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

// The value of an environment variable when it is an absolute path, else null.
const char*
AbsoluteVariable(const char* name)
{
	const char* value = getenv(name);
	return value != nullptr && value[0] == '/' ? value : nullptr;
}

// An XDG base directory: the variable, else the fallback below $HOME.
status_t
XdgDirectory(const char* variable, const char* homeRelative, BPath* path)
{
	// A relative value counts as unset, so the fallback below HOME is used then too.
	if (const char* value = AbsoluteVariable(variable))
		return path->SetTo(value);
	if (const char* home = AbsoluteVariable("HOME"))
		return path->SetTo(home, homeRelative);
	return B_ENTRY_NOT_FOUND;
}

// Makes every missing directory of an absolute path.
status_t
CreateDirectories(const char* path)
{
	std::string partial;
	const char* cursor = path;
	while (*cursor != '\0') {
		// Searching from cursor + 1 steps over the slash the cursor stands on. "/a/b" makes "/a"
		// first and then "/a/b", since mkdir needs the parent to exist.
		const char* next = strchr(cursor + 1, '/');
		size_t length = next != nullptr ? (size_t)(next - path) : strlen(path);
		partial.assign(path, length);
		if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (next == nullptr)
			break;
		cursor = next;
	}

	// EEXIST above also covers a plain file of that name, so the final path is checked to be a
	// directory.
	struct stat info;
	if (stat(path, &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

}	// namespace


status_t
find_directory(directory_which which, BPath* path, bool createIt, BVolume* volume)
{
	if (path == nullptr)
		return B_BAD_VALUE;

	BPath result;
	// Has no initial value: each case must set it, and the default returns before it is read.
	status_t status;
	switch (which) {
		case B_COMMON_SETTINGS_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
		case B_USER_CONFIG_DIRECTORY:
			status = XdgDirectory("XDG_CONFIG_HOME", ".config", &result);
			break;
		case B_USER_DIRECTORY:
			if (const char* home = AbsoluteVariable("HOME"))
				status = result.SetTo(home);
			else
				status = B_ENTRY_NOT_FOUND;
			break;
		case B_USER_CACHE_DIRECTORY:
			status = XdgDirectory("XDG_CACHE_HOME", ".cache", &result);
			break;
		case B_USER_DATA_DIRECTORY:
			status = XdgDirectory("XDG_DATA_HOME", ".local/share", &result);
			break;
		case B_USER_FONTS_DIRECTORY:
			status = XdgDirectory("XDG_DATA_HOME", ".local/share", &result);
			// Append runs only on a path that was set, so the lookup's own error code is kept.
			if (status == B_OK)
				status = result.Append("fonts");
			break;
		case B_SYSTEM_FONTS_DIRECTORY:
			status = result.SetTo("/usr/share/fonts");
			break;
		case B_COMMON_FONTS_DIRECTORY:
			status = result.SetTo("/usr/local/share/fonts");
			break;
		case B_SYSTEM_TEMP_DIRECTORY:
			if (const char* temp = AbsoluteVariable("TMPDIR"))
				status = result.SetTo(temp);
			else
				status = result.SetTo("/tmp");
			break;
		default:
			return B_BAD_VALUE;
	}

	if (status == B_OK && createIt)
		status = CreateDirectories(result.Path());
	if (status != B_OK)
		return status;
	*path = result;
	return B_OK;
}
