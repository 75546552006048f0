#ifndef _VIEW_PRIVATE_H
#define _VIEW_PRIVATE_H

// Kit-private parts of BView shared by its source files.

#include <View.h>

#include <Font.h>
#include <Region.h>

// What PushState saves.
struct BView::State {
	rgb_color high { 0, 0, 0, 255 };
	rgb_color low { 255, 255, 255, 255 };
	drawing_mode mode { B_OP_COPY };
	source_alpha sourceAlpha { B_PIXEL_ALPHA };
	alpha_function alphaFunction { B_ALPHA_OVERLAY };
	float penSize { 1.0f };
	BPoint pen;
	cap_mode cap { B_BUTT_CAP };
	join_mode join { B_MITER_JOIN };
	float miterLimit { B_DEFAULT_MITER_LIMIT };
	BFont font;
	BPoint origin;
	// ConstrainClippingRegion's region, in view coordinates without the origin.
	bool hasClip { false };
	BRegion clip;
	// Changes with every change of the constraint, so that cached clipping can tell.
	uint64 clipSerial { 0 };
};

// Regions derived from the tree's geometry, valid while the root's generation stays.
struct BView::Cache {
	uint64 generation { 0 };
	BPoint origin;
	BRect rootFrame;
	BRegion inner;
	BRegion visible;

	// The effective clipping of drawing calls: visible, within the constraint and the update.
	uint64 clipGeneration { 0 };
	uint64 clipUpdateSerial { 0 };
	uint64 clipStateSerial { 0 };
	BRegion effective;
	// Unique in the process: tells the root's painter whether its clipping is this one.
	uint64 stamp { 0 };
};

namespace BPrivate {

// A new number for clipping stamps and serials, never given twice.
uint64 next_view_serial();

// B_TRANSPARENT_COLOR compares by all four bytes.
inline bool
is_transparent(rgb_color color)
{
	return color == B_TRANSPARENT_COLOR;
}

}

#endif
