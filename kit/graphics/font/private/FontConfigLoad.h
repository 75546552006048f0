#ifndef _FONT_CONFIG_LOAD_H
#define _FONT_CONFIG_LOAD_H

// Kit-private: loading fontconfig's configuration and fonts without hanging on a font folder.

typedef struct _FcConfig FcConfig;

namespace BPrivate {

// fontconfig's configuration with its fonts, as FcInitLoadConfigAndFonts gives it; null when
// the configuration cannot be read.
//
// fontconfig reads its cache, but opens every file of a font folder whose cache is out of
// date, and opening a FIFO for reading waits until something opens it for writing. So the
// fonts are loaded on a thread of their own, and while that takes longer than a moment, the
// FIFOs in the font folders (and their folders below) are opened for writing and closed at
// once, now and then: a reader that waits on one gets an end of file, which fontconfig takes
// for a file that holds no font, and the load goes on. The cache it writes then knows the
// folder, so later loads open nothing. Other files that never answer (a dead network mount)
// keep the load waiting; the caller's thread waits with it.
FcConfig* LoadFontConfig();

}

#endif
