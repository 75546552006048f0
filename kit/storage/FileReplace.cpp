#include <FileReplace.h>

#include <Errors.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

std::atomic<void (*)(size_t)> sHook { nullptr };
std::atomic<uint32> sCounter { 0 };

constexpr size_t kHookStep = 4096;


status_t
WriteAll(int descriptor, const char* data, size_t size)
{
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

	// The link's target is what gets replaced, so that a settings file kept elsewhere through
	// a link stays there.
	std::string target = path;
	struct stat info;
	bool exists = lstat(path, &info) == 0;
	if (exists && S_ISLNK(info.st_mode)) {
		char resolved[PATH_MAX];
		if (realpath(path, resolved) != nullptr)
			target = resolved;
		exists = stat(target.c_str(), &info) == 0;
	}
	if (exists && S_ISDIR(info.st_mode))
		return B_IS_A_DIRECTORY;

	size_t slash = target.rfind('/');
	std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/"
		: target.substr(0, slash);
	std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);

	std::string temporary;
	int descriptor = -1;
	for (int attempt = 0; attempt < 100 && descriptor < 0; attempt++) {
		temporary = folder + "/." + leaf + "." + std::to_string(getpid()) + "-"
			+ std::to_string(sCounter.fetch_add(1)) + ".tmp";
		descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (descriptor < 0 && errno != EEXIST)
			return status_from_errno(errno);
	}
	if (descriptor < 0)
		return B_FILE_EXISTS;

	status_t status = B_OK;
	if (exists && S_ISREG(info.st_mode) && fchmod(descriptor, info.st_mode & 07777) != 0)
		status = status_from_errno(errno);
	if (status == B_OK)
		status = WriteAll(descriptor, static_cast<const char*>(data), size);
	if (status == B_OK && fsync(descriptor) != 0)
		status = status_from_errno(errno);
	if (close(descriptor) != 0 && status == B_OK)
		status = status_from_errno(errno);
	if (status == B_OK && rename(temporary.c_str(), target.c_str()) != 0)
		status = status_from_errno(errno);
	if (status != B_OK) {
		unlink(temporary.c_str());
		return status;
	}
	return SyncFolder(folder);
}

}
