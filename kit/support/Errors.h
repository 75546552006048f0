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
	B_NOT_ALLOWED = -EPERM,
	B_NAME_TOO_LONG = -ENAMETOOLONG,
	B_BUFFER_OVERFLOW = -EOVERFLOW,
	B_NOT_SUPPORTED = -EOPNOTSUPP,
	B_DEVICE_FULL = -ENOSPC,
	B_READ_ONLY_DEVICE = -EROFS,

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

	B_FILE_ERROR = B_GENERAL_ERROR_BASE + 0x2000,
	B_FILE_NOT_FOUND = B_ENTRY_NOT_FOUND,
	B_LINK_LIMIT,
	B_PARTITION_TOO_SMALL,
	B_CROSS_DEVICE_LINK,

	// Translation kit.
	B_NO_TRANSLATOR = B_GENERAL_ERROR_BASE + 0x4000,
	B_ILLEGAL_DATA,
};

// strerror() knows these codes: the kit provides strerror (Errors.cpp), which gives the text of a
// kit status code and passes plain errno values and their negations to the C library.

#endif
