#ifndef _EMBEDDED_RESOURCES_H
#define _EMBEDDED_RESOURCES_H

#include <SupportDefs.h>

#include <cstddef>
#include <cstdint>

namespace BPrivate {

struct embedded_resource {
	const char* name;
	const uint8_t* data;
	size_t size;
};

// The pictures embedded at build time, ended by an entry with a null name.
extern const embedded_resource kEmbeddedResources[];

// The embedded picture of that name, or null.
const embedded_resource* find_embedded_resource(const char* name);

}

#endif
