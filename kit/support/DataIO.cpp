/*
 * Gives streams their common read, write and seek logic, with one stream over a growing heap
 * buffer and one over the caller's memory. BPositionIO builds Read and Write from Position, ReadAt
 * or WriteAt, and Seek; the "exactly" calls of BDataIO repeat Read or Write until all bytes are
 * moved. Offsets and byte counts share their return value with negative status codes, so callers
 * test the sign first.
 */
#include <DataIO.h>

#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>

// Positions and sizes are off_t; memory streams refuse anything that would not fit in memory
// (B_NO_MEMORY) and negative positions (B_BAD_VALUE) before they touch a buffer.

namespace {

// Resolves a seek request against the current position and the stream's length.
off_t
SeekTarget(off_t position, uint32 seekMode, off_t current, off_t length)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET:
			base = 0;
			break;
		case SEEK_CUR:
			base = current;
			break;
		case SEEK_END:
			base = length;
			break;
		default:
			return B_BAD_VALUE;
	}
	off_t target;
	// The sum is checked for overflow. With length 10, SEEK_END and -3 give 7, while -11 gives
	// B_BAD_VALUE. A target beyond the end is allowed.
	if (__builtin_add_overflow(base, position, &target) || target < 0)
		return B_BAD_VALUE;
	return target;
}

}	// namespace


// #pragma mark - BDataIO


status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t result = Read((char*)buffer + done, size - done);
		if (result < 0) {
			status = (status_t)result;
			break;
		}
		// Zero means the data ended early, and asking again could loop forever. If 10 bytes are
		// wanted and the reads give 4, 4 and 0, the result is B_ERROR with *bytesRead at 8.
		if (result == 0) {
			status = B_ERROR;
			break;
		}
		done += (size_t)result;
	}
	if (bytesRead != nullptr)
		*bytesRead = done;
	return status;
}


status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	size_t done = 0;
	status_t status = B_OK;
	while (done < size) {
		ssize_t result = Write((const char*)buffer + done, size - done);
		if (result < 0) {
			status = (status_t)result;
			break;
		}
		if (result == 0) {
			status = B_ERROR;
			break;
		}
		done += (size_t)result;
	}
	if (bytesWritten != nullptr)
		*bytesWritten = done;
	return status;
}


// #pragma mark - BPositionIO


ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return position;
	ssize_t result = ReadAt(position, buffer, size);
	// Moves by the bytes actually read, not by those asked for; at the end or on an error the
	// position stays.
	if (result > 0)
		Seek(result, SEEK_CUR);
	return result;
}


ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return position;
	ssize_t result = WriteAt(position, buffer, size);
	if (result > 0)
		Seek(result, SEEK_CUR);
	return result;
}


status_t
BPositionIO::SetSize(off_t size)
{
	return B_ERROR;
}


status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// Seek is not const; the position is put back before returning.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	if (position < 0)
		return (status_t)position;
	off_t end = self->Seek(0, SEEK_END);
	if (end < 0)
		return (status_t)end;
	self->Seek(position, SEEK_SET);
	*size = end;
	return B_OK;
}


// #pragma mark - BMallocIO


BMallocIO::BMallocIO() = default;


BMallocIO::~BMallocIO()
{
	free(fData);
}


ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// The cast is sound because negative positions were refused above. A position at or past the
	// end reads as end of file.
	if ((uint64)position >= fLength)
		return 0;
	size_t available = fLength - (size_t)position;
	if (size > available)
		size = available;
	memcpy(buffer, fData + position, size);
	return (ssize_t)size;
}


ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0 || size > (size_t)SSIZE_MAX)
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	uint64 end;
	if (__builtin_add_overflow((uint64)position, (uint64)size, &end) || end > (uint64)SSIZE_MAX)
		return B_NO_MEMORY;
	// SetSize zeroes the gap when the write starts past the end: with length 4, writing 2 bytes at
	// 10 makes the length 12 and clears bytes 4 to 9 before the copy.
	if (end > fLength) {
		status_t status = SetSize((off_t)end);
		if (status != B_OK)
			return status;
	}
	memcpy(fData + position, buffer, size);
	return (ssize_t)size;
}


off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = SeekTarget(position, seekMode, fPosition, (off_t)fLength);
	if (target >= 0)
		fPosition = target;
	return target;
}


status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	if ((uint64)size > (uint64)SSIZE_MAX)
		return B_NO_MEMORY;
	if (size == 0) {
		free(fData);
		fData = nullptr;
		fMallocSize = 0;
		fLength = 0;
		return B_OK;
	}

	size_t newLength = (size_t)size;
	// Rounds up to whole blocks without first adding to newLength, which could overflow. With a
	// block size of 256, 300 bytes need 2 blocks, or 512 bytes.
	size_t blocks = newLength / fBlockSize + (newLength % fBlockSize != 0 ? 1 : 0);
	size_t wanted;
	if (__builtin_mul_overflow(blocks, fBlockSize, &wanted))
		return B_NO_MEMORY;
	if (wanted != fMallocSize) {
		// A failed realloc leaves the old block valid, so fData is replaced only after the check
		// and the stream keeps its contents.
		char* data = (char*)realloc(fData, wanted);
		if (data == nullptr)
			return B_NO_MEMORY;
		fData = data;
		fMallocSize = wanted;
	}
	// Needed even when the buffer was not reallocated: after shrinking from 300 to 100, bytes 100
	// to 199 still hold old data when the length grows to 200.
	if (newLength > fLength)
		memset(fData + fLength, 0, newLength - fLength);
	fLength = newLength;
	return B_OK;
}


void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// Zero becomes 1 because SetSize divides by the block size. The present buffer is not resized
	// here.
	fBlockSize = blockSize > 0 ? blockSize : 1;
}


// #pragma mark - BMemoryIO


BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer((char*)data),
	fLength(data != nullptr ? length : 0),
	fBufferSize(fLength)
{
}


// The cast drops const only to share one pointer member; fReadOnly makes WriteAt and SetSize
// refuse before they change anything.
BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fReadOnly(true),
	fBuffer((char*)data),
	fLength(data != nullptr ? length : 0),
	fBufferSize(fLength)
{
}


ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if ((uint64)position >= fLength)
		return 0;
	size_t available = fLength - (size_t)position;
	if (size > available)
		size = available;
	memcpy(buffer, fBuffer + position, size);
	return (ssize_t)size;
}


ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	// Room is measured against the buffer's size, not the current length, so a stream shortened by
	// SetSize can be written up to its full size again.
	if ((uint64)position >= fBufferSize)
		return B_DEVICE_FULL;
	size_t room = fBufferSize - (size_t)position;
	// A write that does not fit is cut short: in an 8-byte buffer, 4 bytes at position 6 store 2
	// and return 2.
	if (size > room)
		size = room;
	memcpy(fBuffer + position, buffer, size);
	if ((size_t)position + size > fLength)
		fLength = (size_t)position + size;
	return (ssize_t)size;
}


off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t target = SeekTarget(position, seekMode, fPosition, (off_t)fLength);
	if (target >= 0)
		fPosition = target;
	return target;
}


status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	// The memory belongs to the caller and cannot grow, so the length can move only within the
	// original size. The bytes themselves are not touched.
	if ((uint64)size > fBufferSize)
		return B_ERROR;
	fLength = (size_t)size;
	return B_OK;
}
