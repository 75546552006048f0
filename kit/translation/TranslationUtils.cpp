/*
 * Turns PNG and JPEG data from memory, a file or the embedded resources into new bitmaps. Every
 * path ends in GetBitmap(data, size), which decodes the picture and has bitmap_from() copy it.
 */
#include <TranslationUtils.h>

#include <Bitmap.h>

#include <EmbeddedResources.h>
#include <ImageDecoder.h>

#include <cstdio>
#include <cstring>
#include <vector>

using BPrivate::PixelImage;

static BBitmap*
bitmap_from(const PixelImage& image)
{
	// A BRect includes its right and bottom edges, so 100 pixels span 0 to 99.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, image.width - 1, image.height - 1), B_RGBA32);
	if (!bitmap->IsValid()) {
		delete bitmap;
		return nullptr;
	}
	// Copied row by row, since the two images may pad their rows differently.
	for (int32 y = 0; y < image.height; y++)
		memcpy(bitmap->Image().Row(y), image.Row(y), (size_t)image.width * 4);
	return bitmap;
}

BBitmap*
BTranslationUtils::GetBitmap(const void* data, size_t size)
{
	PixelImage image;
	if (BPrivate::decode_image(data, size, &image) != B_OK)
		return nullptr;
	return bitmap_from(image);
}

BBitmap*
BTranslationUtils::GetBitmap(const char* name)
{
	const BPrivate::embedded_resource* resource = BPrivate::find_embedded_resource(name);
	if (resource == nullptr)
		return nullptr;
	return GetBitmap(resource->data, resource->size);
}

BBitmap*
BTranslationUtils::GetBitmap(uint32, const char* name)
{
	return GetBitmap(name);
}

BBitmap*
BTranslationUtils::GetBitmapFile(const char* path)
{
	if (path == nullptr)
		return nullptr;
	FILE* file = fopen(path, "rb");
	if (file == nullptr)
		return nullptr;
	std::vector<uint8> data;
	uint8 chunk[65536];
	size_t read;
	// Pictures are small; refuse files that could not hold a picture we would accept anyway.
	const size_t kMaxFileSize = 256 * 1024 * 1024;
	// Reading stops soon after the limit is passed, so a huge file is not loaded whole; the check
	// below then rejects it.
	while ((read = fread(chunk, 1, sizeof(chunk), file)) > 0 && data.size() <= kMaxFileSize)
		data.insert(data.end(), chunk, chunk + read);
	fclose(file);
	if (data.size() > kMaxFileSize)
		return nullptr;
	return GetBitmap(data.data(), data.size());
}
