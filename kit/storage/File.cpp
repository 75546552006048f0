/*
 * Wraps one POSIX descriptor for a regular file, with positioned and sequential reads and writes,
 * seeking and sizing. SetTo opens and vets the descriptor in a local variable and stores it with
 * its mode only once every check has passed; Unset closes it and returns the object to its
 * unopened state. The data calls go through _Check first, then retry system calls interrupted by a
 * signal. Their errors are returned to the caller and leave fStatus as the last SetTo or Unset set
 * it.
 */
#include <File.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The direction a descriptor was opened for is checked against the mode before any read or
// write, so EBADF never reaches the caller; every other errno becomes its status code.


BFile::BFile() = default;


BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}


BFile::~BFile()
{
	Unset();
}


status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	// The old file goes first, so a failed SetTo, even one with bad arguments, leaves the object
	// without a file.
	Unset();
	uint32 access = openMode & B_ACCESS_MODE_MASK;
	if (path == nullptr || access == B_ACCESS_MODE_MASK)
		return fStatus = B_BAD_VALUE;

	// Not blocking: opening a FIFO for reading would wait for a writer that may never come.
	// A regular file, the only kind a BFile keeps, is switched back to blocking below.
	int flags = O_CLOEXEC | O_NONBLOCK;
	flags |= access == B_READ_ONLY ? O_RDONLY : access == B_WRITE_ONLY ? O_WRONLY : O_RDWR;
	if (openMode & B_CREATE_FILE) {
		flags |= O_CREAT;
		// Looked at only together with B_CREATE_FILE; without it the flag has no effect.
		if (openMode & B_FAIL_IF_EXISTS)
			flags |= O_EXCL;
	}
	if (openMode & B_ERASE_FILE)
		flags |= O_TRUNC;

	int descriptor;
	do {
		descriptor = open(path, flags, 0666);
	} while (descriptor < 0 && errno == EINTR);
	// Some unsuitable paths already fail here rather than at the type checks: a directory opened
	// for writing (EISDIR), or a FIFO opened write-only with no reader (ENXIO, because of
	// O_NONBLOCK).
	if (descriptor < 0)
		return fStatus = status_from_errno(errno);

	// open() accepts a directory for reading, and FIFOs and devices; a BFile is for regular
	// data only.
	struct stat info;
	// The first test that matches decides the status. The last one also does work: it clears
	// O_NONBLOCK, and is reached only for a regular file.
	status_t status = B_OK;
	if (fstat(descriptor, &info) != 0)
		status = status_from_errno(errno);
	else if (S_ISDIR(info.st_mode))
		status = B_IS_A_DIRECTORY;
	else if (!S_ISREG(info.st_mode))
		status = B_BAD_TYPE;
	else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
		status = status_from_errno(errno);
	if (status != B_OK) {
		// No member holds the descriptor yet, so Unset could not close it later.
		close(descriptor);
		return fStatus = status;
	}

	// A single seek at opening, not O_APPEND: after a Seek to 0, the next Write overwrites the
	// start of the file.
	if ((openMode & B_OPEN_AT_END) && lseek(descriptor, 0, SEEK_END) < 0) {
		status = status_from_errno(errno);
		close(descriptor);
		return fStatus = status;
	}

	fDescriptor = descriptor;
	fMode = openMode;
	return fStatus = B_OK;
}


void
BFile::Unset()
{
	// 0 is a valid descriptor, so -1 marks the unopened state.
	if (fDescriptor >= 0)
		close(fDescriptor);
	fDescriptor = -1;
	fMode = 0;
	fStatus = B_NO_INIT;
}


bool
BFile::IsReadable() const
{
	return fDescriptor >= 0 && (fMode & B_ACCESS_MODE_MASK) != B_WRITE_ONLY;
}


bool
BFile::IsWritable() const
{
	return fDescriptor >= 0 && (fMode & B_ACCESS_MODE_MASK) != B_READ_ONLY;
}


status_t
BFile::_Check(bool write) const
{
	// Tested first because IsReadable and IsWritable are also false without a file, which would
	// turn B_NO_INIT into B_NOT_ALLOWED.
	if (fDescriptor < 0)
		return B_NO_INIT;
	if (write ? !IsWritable() : !IsReadable())
		return B_NOT_ALLOWED;
	return B_OK;
}


ssize_t
BFile::Read(void* buffer, size_t size)
{
	status_t status = _Check(false);
	if (status != B_OK)
		return status;
	if (buffer == nullptr)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		result = read(fDescriptor, buffer, size);
	} while (result < 0 && errno == EINTR);
	// May be fewer bytes than asked for; 0 for a nonzero size means the end of the file.
	return result < 0 ? status_from_errno(errno) : result;
}


ssize_t
BFile::Write(const void* buffer, size_t size)
{
	status_t status = _Check(true);
	if (status != B_OK)
		return status;
	if (buffer == nullptr)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		result = write(fDescriptor, buffer, size);
	} while (result < 0 && errno == EINTR);
	// A partial write is not continued: if 60 of 100 bytes were taken, 60 is returned and the rest
	// is up to the caller.
	return result < 0 ? status_from_errno(errno) : result;
}


ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	status_t status = _Check(false);
	if (status != B_OK)
		return status;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		// Leaves the file position that Read, Write and Seek share untouched.
		result = pread(fDescriptor, buffer, size, position);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}


ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	status_t status = _Check(true);
	if (status != B_OK)
		return status;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	do {
		result = pwrite(fDescriptor, buffer, size, position);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : result;
}


off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (fDescriptor < 0)
		return B_NO_INIT;
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	// Seeking past the end is allowed and does not grow the file by itself. A result before the
	// start is refused: at position 4, moving by -10 from SEEK_CUR gives EINVAL, hence
	// B_BAD_VALUE.
	off_t result = lseek(fDescriptor, position, (int)seekMode);
	if (result < 0)
		return errno == EINVAL ? B_BAD_VALUE : status_from_errno(errno);
	return result;
}


off_t
BFile::Position() const
{
	if (fDescriptor < 0)
		return B_NO_INIT;
	off_t result = lseek(fDescriptor, 0, SEEK_CUR);
	return result < 0 ? status_from_errno(errno) : result;
}


status_t
BFile::SetSize(off_t size)
{
	status_t status = _Check(true);
	if (status != B_OK)
		return status;
	if (size < 0)
		return B_BAD_VALUE;
	int result;
	do {
		// Growing fills with zero bytes. The position stays put, so after shrinking a file to 10
		// bytes at position 50, the next Write lands at 50 and leaves a gap of zeros.
		result = ftruncate(fDescriptor, size);
	} while (result < 0 && errno == EINTR);
	return result < 0 ? status_from_errno(errno) : B_OK;
}


status_t
BFile::GetSize(off_t* size) const
{
	if (fDescriptor < 0)
		return B_NO_INIT;
	if (size == nullptr)
		return B_BAD_VALUE;
	struct stat info;
	if (fstat(fDescriptor, &info) != 0)
		return status_from_errno(errno);
	*size = info.st_size;
	return B_OK;
}
