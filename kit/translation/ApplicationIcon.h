#ifndef _APPLICATION_ICON_H
#define _APPLICATION_ICON_H

#include <SupportDefs.h>

namespace BPrivate {

struct PixelImage;

// Gives the display server the named picture of the application's resources (as
// BTranslationUtils finds it) as the program's icon, which every window then shows where the
// desktop shows icons (title bars, task bars, window switchers). B_ENTRY_NOT_FOUND when there
// is no such picture, the decoder's error when it cannot be read.
status_t SetApplicationIcon(const char* resourceName);

// The same in two steps: the picture decoded on any thread (ahead, while the display
// connects), then given to the display server.
status_t DecodeApplicationIcon(const char* resourceName, PixelImage* icon);
status_t SetApplicationIcon(const PixelImage& icon);

}

#endif
