#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <SupportDefs.h>

class BPath;
class BVolume;

// Well-known directories, mapped onto the XDG base directories of the user running the program:
//
//	B_COMMON_SETTINGS_DIRECTORY, B_USER_SETTINGS_DIRECTORY, B_USER_CONFIG_DIRECTORY
//		$XDG_CONFIG_HOME, else $HOME/.config
//	B_USER_DIRECTORY              $HOME
//	B_USER_CACHE_DIRECTORY        $XDG_CACHE_HOME, else $HOME/.cache
//	B_USER_DATA_DIRECTORY         $XDG_DATA_HOME, else $HOME/.local/share
//	B_USER_FONTS_DIRECTORY        the data directory followed by "fonts"
//	B_SYSTEM_FONTS_DIRECTORY      /usr/share/fonts
//	B_COMMON_FONTS_DIRECTORY      /usr/local/share/fonts
//	B_SYSTEM_TEMP_DIRECTORY       $TMPDIR, else /tmp
//
// An XDG variable counts only when it holds an absolute path; HOME likewise. The settings
// directories are shared by every program of the user, so "common" and "user" coincide.
// B_COMMON_SETTINGS_DIRECTORY is 2010; the other values are the kit's own.
typedef enum {
	B_COMMON_FONTS_DIRECTORY = 2004,
	B_COMMON_SETTINGS_DIRECTORY = 2010,

	B_USER_DIRECTORY = 3000,
	B_USER_CONFIG_DIRECTORY = 3001,
	B_USER_FONTS_DIRECTORY = 3004,
	B_USER_SETTINGS_DIRECTORY = 3006,
	B_USER_DATA_DIRECTORY = 3008,
	B_USER_CACHE_DIRECTORY = 3009,

	B_SYSTEM_FONTS_DIRECTORY = 1004,
	B_SYSTEM_TEMP_DIRECTORY = 1010,
} directory_which;

// Sets *path to the directory. Without createIt the directory is neither created nor checked: a
// directory that does not exist yet is still B_OK. With createIt, missing directories on the way
// are made (mode 0700, as the XDG rules ask) and a non-directory in the way gives
// B_NOT_A_DIRECTORY. B_ENTRY_NOT_FOUND when the environment names no usable path, B_BAD_VALUE
// for a null path or an unknown constant. The volume is accepted and ignored: there is one file
// system tree.
status_t find_directory(directory_which which, BPath* path, bool createIt = false,
	BVolume* volume = nullptr);

#endif
