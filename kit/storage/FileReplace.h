#ifndef _FILE_REPLACE_H
#define _FILE_REPLACE_H

#include <SupportDefs.h>

namespace BPrivate {

// Replaces the contents of the file at path with size bytes of data so that, whatever happens
// meanwhile (the program killed, the machine losing power), the path holds either the old
// contents or the new ones, never a mix or a part.
//
// The bytes go into a new file in the same folder (".<name>.<pid>-<n>.tmp", made with
// O_EXCL), which is flushed to the disk (fsync) and then renamed over the path; the folder is
// flushed too, so that the rename itself survives a power loss. The new file takes the old
// file's permission bits, or 0666 less the umask when there was none. A path that is a
// symbolic link has its target replaced, not the link. On any failure the temporary file is
// removed and the old file is left as it was; the result is the failure's status code.
//
// A replacement first removes what earlier ones left behind (see RemoveStaleReplacements).
status_t ReplaceFileContents(const char* path, const void* data, size_t size);

// Removes the temporary files that replacements of the file at path left behind when their
// process ended in the middle (killed, the power lost): the regular files of the name pattern
// above in the folder of the file (a link's target's folder), for that file's name only,
// whose process has ended, and this process's own that no replacement is writing now. The
// temporary files of a process that is still running are left to it. Nothing is reported.
void RemoveStaleReplacements(const char* path);

// For tests that interrupt a replacement: called with the number of bytes written so far after
// each step of the write (the bytes go out in steps of at most 4 KiB while a hook is set).
// Null removes the hook.
void SetFileReplaceHook(void (*hook)(size_t written));

}

#endif
