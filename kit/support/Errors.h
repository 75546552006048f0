#ifndef _ERRORS_H
#define _ERRORS_H

// Status codes. B_OK is 0; every error is negative. The general errors sit at the bottom of the
// 32-bit range as on BeOS; errors that have a POSIX equivalent (B_NO_MEMORY, B_ENTRY_NOT_FOUND,
// B_TIMED_OUT, ...) are the negated errno value, so that strerror() gives their text directly and
// a failed system call maps onto them with -errno.

#include <cerrno>
#include <cstdint>

#define B_GENERAL_ERROR_BASE INT32_MIN

enum {
	B_OK = 0,
	B_NO_ERROR = 0,

	B_ERROR = -1,

	B_NO_MEMORY = -ENOMEM,
	B_IO_ERROR = -EIO,
	B_PERMISSION_DENIED = -EACCES,
	B_FILE_EXISTS = -EEXIST,
	B_ENTRY_NOT_FOUND = -ENOENT,
	B_NOT_A_DIRECTORY = -ENOTDIR,
	B_IS_A_DIRECTORY = -EISDIR,
	B_BUSY = -EBUSY,
	B_TIMED_OUT = -ETIMEDOUT,
	B_WOULD_BLOCK = -EWOULDBLOCK,
	B_INTERRUPTED = -EINTR,
	B_NAME_TOO_LONG = -ENAMETOOLONG,
	B_BUFFER_OVERFLOW = -EOVERFLOW,
	B_NOT_SUPPORTED = -EOPNOTSUPP,
	B_DEVICE_FULL = -ENOSPC,
	B_READ_ONLY_DEVICE = -EROFS,
	B_NO_MORE_FDS = -EMFILE,
	B_DIRECTORY_NOT_EMPTY = -ENOTEMPTY,
	B_LINK_LIMIT = -ELOOP,
	B_CROSS_DEVICE_LINK = -EXDEV,

	B_BAD_VALUE = B_GENERAL_ERROR_BASE + 5,
	B_BAD_TYPE,
	B_BAD_INDEX,
	B_NAME_NOT_FOUND,
	B_NAME_IN_USE,
	B_BAD_DATA,
	B_NO_INIT,
	B_MISMATCHED_VALUES,
	B_BAD_ADDRESS,
	B_LAST_BUFFER_ERROR,
	// EPERM is 1, so its negation would be B_ERROR: a refused operation has its own code, and
	// status_from_errno(EPERM) gives it.
	B_NOT_ALLOWED,

	B_BAD_PORT_ID = B_GENERAL_ERROR_BASE + 0x1000,
	B_BAD_THREAD_ID,
	B_BAD_SEM_ID,
	B_BAD_TEAM_ID,
	B_BAD_HANDLER,
	B_BAD_REPLY,
	B_DUPLICATE_REPLY,
	B_MESSAGE_TO_SELF,
	B_CANCELED,
	B_DONT_DO_THAT,
	B_BAD_THREAD_STATE,
	B_NO_MORE_THREADS,

	B_FILE_ERROR = B_GENERAL_ERROR_BASE + 0x2000,
	B_PARTITION_TOO_SMALL,
	B_FILE_NOT_FOUND = B_ENTRY_NOT_FOUND,

	// Translation kit.
	B_NO_TRANSLATOR = B_GENERAL_ERROR_BASE + 0x4000,
	B_ILLEGAL_DATA,
};

// strerror() knows these codes: the kit provides strerror (Errors.cpp), which gives the text of a
// kit status code and passes plain errno values and their negations to the C library.
//
// A program gets the kit's strerror only when the linker takes Errors.cpp's object out of the
// kit's archive. Sanitizer runtimes are linked before everything else and bring a strerror of
// their own, which would satisfy the program's calls first; so every file that includes this
// header refers to an anchor defined beside the kit's strerror, and that pulls it in.
extern "C" const char gKitStatusTexts;
[[gnu::used]] inline const char* const kKitStatusTextsAnchor = &gKitStatusTexts;

// The status code for a failed system call's errno: -errno, except that EPERM gives
// B_NOT_ALLOWED (its negation is B_ERROR). 0 gives B_ERROR: a failure without a reason.
inline int32_t
status_from_errno(int error)
{
	if (error == EPERM)
		return B_NOT_ALLOWED;
	return error > 0 ? -error : B_ERROR;
}

#endif
