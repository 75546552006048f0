#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <SupportDefs.h>

// A stream of bytes. Read and Write return the number of bytes moved or a negative status code.
class BDataIO {
public:
	virtual ~BDataIO() = default;

	virtual ssize_t Read(void* buffer, size_t size) = 0;
	virtual ssize_t Write(const void* buffer, size_t size) = 0;

	// Loop until all bytes are moved; a stream that ends first gives B_ERROR.
	status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
	status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = nullptr);
};

// A stream with a position. ReadAt and WriteAt do not move the position; Read and Write move it
// by what they moved. The default GetSize seeks to the end and back; the default SetSize gives
// B_ERROR.
class BPositionIO : public BDataIO {
public:
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;
	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position or an error.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;
	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;
};

// A growing buffer in memory. Writing past the end grows it, filling any gap with zeros; reading
// past the end gives 0 bytes. Seeking past the end is allowed; a negative position, an unknown
// seek mode or an overflow gives B_BAD_VALUE; sizes beyond what memory can hold give
// B_NO_MEMORY.
class BMallocIO : public BPositionIO {
public:
	BMallocIO();
	~BMallocIO() override;

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t SetSize(off_t size) override;

	// Allocation granularity; the buffer grows in multiples of it.
	void SetBlockSize(size_t blockSize);
	const void* Buffer() const { return fData; }
	size_t BufferLength() const { return fLength; }

private:
	size_t fBlockSize { 256 };
	size_t fMallocSize { 0 };
	size_t fLength { 0 };
	char* fData { nullptr };
	off_t fPosition { 0 };
};

// A fixed buffer in memory, read-only when constructed from a const pointer (writes and SetSize
// give B_NOT_ALLOWED). The stream starts with the whole buffer as its length; SetSize can shorten
// it and writes can lengthen it again up to the buffer's size. A write that reaches past the
// buffer is cut at its end; one that starts at or past the end gives B_DEVICE_FULL.
class BMemoryIO : public BPositionIO {
public:
	BMemoryIO(void* data, size_t length);
	BMemoryIO(const void* data, size_t length);

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t SetSize(off_t size) override;

private:
	bool fReadOnly;
	char* fBuffer;
	size_t fLength;
	size_t fBufferSize;
	off_t fPosition { 0 };
};

#endif
