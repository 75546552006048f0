#ifndef _REGION_ACCESS_H
#define _REGION_ACCESS_H

// Kit-private: the pixman region inside a BRegion, for the painter and the window code.

#include <Region.h>

#include <pixman.h>

namespace BPrivate {

struct RegionAccess {
	static pixman_region32_t* Get(BRegion& region)
	{
		return reinterpret_cast<pixman_region32_t*>(region.fStorage);
	}
	static const pixman_region32_t* Get(const BRegion& region)
	{
		return reinterpret_cast<const pixman_region32_t*>(region.fStorage);
	}
};

}

#endif
