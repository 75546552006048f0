/*
 * Finds a picture embedded in the program, decodes it and hands it to the display server as the
 * program's icon. Decoding does not touch the display server, so it can be done before the server
 * is ready.
 */
#include <ApplicationIcon.h>

#include <DisplayServer.h>
#include <EmbeddedResources.h>
#include <ImageDecoder.h>

namespace BPrivate {

status_t
DecodeApplicationIcon(const char* resourceName, PixelImage* icon)
{
	const embedded_resource* resource = find_embedded_resource(resourceName);
	if (resource == nullptr)
		return B_ENTRY_NOT_FOUND;
	return decode_image(resource->data, resource->size, icon);
}


status_t
SetApplicationIcon(const PixelImage& icon)
{
	if (!icon.IsValid())
		return B_BAD_VALUE;
	DisplayServer::Default()->SetApplicationIcon(icon);
	return B_OK;
}


status_t
SetApplicationIcon(const char* resourceName)
{
	PixelImage icon;
	status_t status = DecodeApplicationIcon(resourceName, &icon);
	if (status != B_OK)
		return status;
	return SetApplicationIcon(icon);
}

}
