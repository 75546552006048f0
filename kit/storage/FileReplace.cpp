/*
 * Replaces a file's contents by filling a temporary file beside it and renaming that over the
 * path. ReplaceFileContents finds the real target, clears leftovers of ended writers, then
 * creates, fills, flushes and renames the temporary file, and last flushes the folder. The set of
 * names being written, guarded by its mutex, tells this process's live temporary files from its
 * abandoned ones; for other processes the id in the name decides.
 */
#include <FileReplace.h>

#include <Errors.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

std::atomic<void (*)(size_t)> sHook { nullptr };
// Shared by all threads, so two replacements running at once in one process take different
// numbers.
std::atomic<uint32> sCounter { 0 };

constexpr size_t kHookStep = 4096;

// The temporary files that replacements of this process are writing now.
std::mutex sWritingLock;
std::set<std::string> sWriting;


// The file a replacement of `path` writes: a link's target, so that a file kept elsewhere
// through a link stays there. Split into its folder and its name.
struct Target {
	std::string path;
	std::string folder;
	std::string leaf;
};


// "notes" gives folder "." and leaf "notes"; "/notes" gives "/" and "notes"; "/etc/notes" gives
// "/etc" and "notes".
Target
TargetOf(const char* path)
{
	Target target;
	target.path = path;
	struct stat info;
	if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
		char resolved[PATH_MAX];
		if (realpath(path, resolved) != nullptr)
			target.path = resolved;
	}
	size_t slash = target.path.rfind('/');
	target.folder = slash == std::string::npos ? "." : slash == 0 ? "/"
		: target.path.substr(0, slash);
	target.leaf = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
	return target;
}


// The process id in a temporary file's name for `leaf` (".<leaf>.<pid>-<n>.tmp"), or -1 when
// the name is not of that form.
pid_t
WriterOf(const std::string& name, const std::string& leaf)
{
	std::string prefix = "." + leaf + ".";
	const std::string suffix = ".tmp";
	if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
		|| name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
		return -1;
	// For leaf "a" and name ".a.123-4.tmp" the middle is "123-4", which gives 123. At most nine
	// digits may precede the dash, so the number fits both stol and a 32-bit pid_t.
	std::string middle = name.substr(prefix.size(),
		name.size() - prefix.size() - suffix.size());
	size_t dash = middle.find('-');
	if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()
		|| middle.find_first_not_of("0123456789-") != std::string::npos
		|| middle.find('-', dash + 1) != std::string::npos || dash > 9)
		return -1;
	return pid_t(std::stol(middle.substr(0, dash)));
}


bool
IsStale(const std::string& temporary, pid_t writer)
{
	if (writer == getpid()) {
		std::lock_guard<std::mutex> guard(sWritingLock);
		return sWriting.count(temporary) == 0;
	}
	// A process that is still there (EPERM: another user's) may be writing it.
	return kill(writer, 0) != 0 && errno == ESRCH;
}


void
RemoveStale(const Target& target)
{
	DIR* directory = opendir(target.folder.c_str());
	if (directory == nullptr)
		return;
	while (dirent* entry = readdir(directory)) {
		std::string name = entry->d_name;
		pid_t writer = WriterOf(name, target.leaf);
		// Zero is skipped as well as -1: kill with process id 0 would address the caller's whole
		// process group, not one writer.
		if (writer <= 0)
			continue;
		std::string temporary = target.folder + "/" + name;
		struct stat info;
		if (lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode)
			&& IsStale(temporary, writer))
			unlink(temporary.c_str());
	}
	closedir(directory);
}


status_t
WriteAll(int descriptor, const char* data, size_t size)
{
	// Read once, so a hook changed during the write takes effect with the next one. With a hook,
	// 10000 bytes normally go out as 4096, 4096 and 1808, and it is told 4096, 8192 and 10000.
	void (*hook)(size_t) = sHook.load();
	size_t written = 0;
	while (written < size) {
		size_t step = size - written;
		if (hook != nullptr && step > kHookStep)
			step = kHookStep;
		ssize_t count = write(descriptor, data + written, step);
		if (count < 0) {
			if (errno == EINTR)
				continue;
			return status_from_errno(errno);
		}
		written += size_t(count);
		if (hook != nullptr)
			hook(written);
	}
	return B_OK;
}


status_t
SyncFolder(const std::string& folder)
{
	int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (descriptor < 0)
		return status_from_errno(errno);
	status_t status = fsync(descriptor) == 0 ? B_OK : status_from_errno(errno);
	close(descriptor);
	// Some file systems cannot flush a folder; the rename is done all the same.
	return status == B_BAD_VALUE ? B_OK : status;
}

}	// namespace


void
SetFileReplaceHook(void (*hook)(size_t written))
{
	sHook.store(hook);
}


status_t
ReplaceFileContents(const char* path, const void* data, size_t size)
{
	if (path == nullptr || *path == '\0' || (data == nullptr && size > 0))
		return B_BAD_VALUE;

	Target file = TargetOf(path);
	const std::string& target = file.path;
	const std::string& folder = file.folder;
	const std::string& leaf = file.leaf;
	struct stat info;
	bool exists = stat(target.c_str(), &info) == 0;
	if (exists && S_ISDIR(info.st_mode))
		return B_IS_A_DIRECTORY;

	RemoveStale(file);

	std::string temporary;
	int descriptor = -1;
	for (int attempt = 0; attempt < 100 && descriptor < 0; attempt++) {
		temporary = folder + "/." + leaf + "." + std::to_string(getpid()) + "-"
			+ std::to_string(sCounter.fetch_add(1)) + ".tmp";
		// Creating the file and recording its name happen under one lock; otherwise another
		// thread's RemoveStale could find the new file before it is in sWriting and delete it.
		std::lock_guard<std::mutex> guard(sWritingLock);
		descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (descriptor < 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (descriptor >= 0)
			sWriting.insert(temporary);
	}
	if (descriptor < 0)
		return B_FILE_EXISTS;

	status_t status = B_OK;
	// The mode given to open is cut by the umask, that of fchmod is not, so the old permission
	// bits are asked for in full.
	if (exists && S_ISREG(info.st_mode) && fchmod(descriptor, info.st_mode & 07777) != 0)
		status = status_from_errno(errno);
	if (status == B_OK)
		status = WriteAll(descriptor, static_cast<const char*>(data), size);
	// The data must be flushed before the rename; otherwise a power loss could leave the path
	// naming a file whose bytes never arrived.
	if (status == B_OK && fsync(descriptor) != 0)
		status = status_from_errno(errno);
	if (close(descriptor) != 0 && status == B_OK)
		status = status_from_errno(errno);
	if (status == B_OK && rename(temporary.c_str(), target.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK)
		unlink(temporary.c_str());
	{
		// The name is dropped only now, when the file has been renamed or its removal has been
		// tried.
		std::lock_guard<std::mutex> guard(sWritingLock);
		sWriting.erase(temporary);
	}
	return status == B_OK ? SyncFolder(folder) : status;
}


void
RemoveStaleReplacements(const char* path)
{
	if (path != nullptr && *path != '\0')
		RemoveStale(TargetOf(path));
}

}
