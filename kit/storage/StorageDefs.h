#ifndef _STORAGE_DEFS_H
#define _STORAGE_DEFS_H

#include <SupportDefs.h>

#include <climits>

// Limits and open modes of the storage kit.

#define B_FILE_NAME_LENGTH 256
// Paths may be as long as the system allows (PATH_MAX, NUL included).
#define B_PATH_NAME_LENGTH PATH_MAX

// Open modes of BFile: one access mode, or-ed with any of the flags. The values are the kit's
// own fixed numbers (B_WRITE_ONLY | B_CREATE_FILE is 513), translated to the system's flags when
// a file is opened.
enum {
	B_READ_ONLY = 0x0000,
	B_WRITE_ONLY = 0x0001,
	B_READ_WRITE = 0x0002,
	B_ACCESS_MODE_MASK = 0x0003,

	// Fail with B_FILE_EXISTS when the entry exists (with B_CREATE_FILE).
	B_FAIL_IF_EXISTS = 0x0100,
	// Create the file when it does not exist.
	B_CREATE_FILE = 0x0200,
	// Truncate the file to zero length on opening.
	B_ERASE_FILE = 0x0400,
	// Start at the end of the file: the position is the file's size after opening. Writes go
	// where the position (or WriteAt) says; nothing forces them to the end afterwards.
	B_OPEN_AT_END = 0x0800,
};

// Types of directory entries.
enum {
	B_FILE_NODE = 0x01,
	B_SYMLINK_NODE = 0x02,
	B_DIRECTORY_NODE = 0x04,
	B_ANY_NODE = 0x07
};

#endif
