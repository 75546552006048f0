#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <StorageDefs.h>

// A regular file opened with one of the open modes of StorageDefs.h. Read and Write move the
// file's position; ReadAt and WriteAt do not. Failures of the system give the negated errno
// (B_ENTRY_NOT_FOUND for a missing file, B_PERMISSION_DENIED, B_FILE_EXISTS with
// B_FAIL_IF_EXISTS, B_IS_A_DIRECTORY for a directory); anything else that is no regular file (a
// FIFO, a device, a socket) gives B_BAD_TYPE, and opening it never waits (a FIFO without a
// writer, say); reading a file opened write-only, or
// writing one opened read-only, gives B_NOT_ALLOWED; any operation on a file that is not open
// gives B_NO_INIT. Interrupted system calls are retried.
class BFile : public BPositionIO {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const BFile&) = delete;
	BFile& operator=(const BFile&) = delete;
	~BFile() override;

	// Closes what was open, then opens path; B_BAD_VALUE for a null path or an access mode
	// other than the three.
	status_t SetTo(const char* path, uint32 openMode);
	void Unset();
	status_t InitCheck() const { return fStatus; }

	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t SetSize(off_t size) override;
	status_t GetSize(off_t* size) const override;

private:
	status_t _Check(bool write) const;

	int fDescriptor { -1 };
	uint32 fMode { 0 };
	status_t fStatus { B_NO_INIT };
};

#endif
