#ifndef _SCREEN_IMAGE_H
#define _SCREEN_IMAGE_H

#include <PixelImage.h>

namespace BPrivate {

// A picture of the screen or of one window, as the display server gives it: rows without
// padding, every pixel opaque (alpha 255).
typedef PixelImage ScreenImage;

}

#endif
