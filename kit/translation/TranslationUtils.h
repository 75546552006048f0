#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H

#include <SupportDefs.h>

class BBitmap;

// Loads pictures. The application's named pictures are the PNG and JPEG files of resources/,
// embedded in the binary at build time and found by their file name without extension.
class BTranslationUtils {
public:
	// A new B_RGBA32 bitmap owned by the caller, or null when there is no picture of that name
	// or its data cannot be decoded.
	static BBitmap* GetBitmap(const char* name);
	// The same; the type is accepted for compatibility and ignored ('bits' on BeOS).
	static BBitmap* GetBitmap(uint32 type, const char* name);
	// Decodes a PNG or JPEG file from disk.
	static BBitmap* GetBitmapFile(const char* path);
	// Decodes a PNG or JPEG picture held in memory.
	static BBitmap* GetBitmap(const void* data, size_t size);

private:
	BTranslationUtils() = delete;
};

#endif
