// The table of pictures embedded at build time (generated from resources/) and its look-up.

#include "EmbeddedResources.h"

#include <cstring>

namespace BPrivate {

const embedded_resource*
find_embedded_resource(const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (const embedded_resource* entry = kEmbeddedResources; entry->name != nullptr; entry++) {
		if (strcmp(entry->name, name) == 0)
			return entry;
	}
	return nullptr;
}

}
