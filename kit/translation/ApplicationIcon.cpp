#include <ApplicationIcon.h>

#include <DisplayServer.h>
#include <EmbeddedResources.h>
#include <ImageDecoder.h>

namespace BPrivate {

status_t
SetApplicationIcon(const char* resourceName)
{
	const embedded_resource* resource = find_embedded_resource(resourceName);
	if (resource == nullptr)
		return B_ENTRY_NOT_FOUND;
	PixelImage icon;
	status_t status = decode_image(resource->data, resource->size, &icon);
	if (status != B_OK)
		return status;
	DisplayServer::Default()->SetApplicationIcon(icon);
	return B_OK;
}

}
