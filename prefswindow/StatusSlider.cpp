/*
 * A slider whose value text is built on demand: SetUpdateText only stores the printf format, and
 * each UpdateText call formats the current Value() with it into the buffer the constructor
 * allocates and the destructor frees.
 */
#include "StatusSlider.h"

#include <cstdio>


StatusSlider::StatusSlider(BRect frame, const char* name, const char* label,
	BMessage* message, int32 minValue, int32 maxValue, thumb_style thumbType,
	uint32 resizingMode, uint32 flags)
	:
	BSlider(frame, name, label, message, minValue, maxValue, thumbType, resizingMode, flags),
	updateBuffer(new char[kBufferSize])
{
	updateBuffer[0] = '\0';
}


StatusSlider::~StatusSlider()
{
	delete[] updateBuffer;
}


void
StatusSlider::SetUpdateText(const char* format)
{
	updateFormat = format != nullptr ? format : "";
}


const char*
StatusSlider::UpdateText() const
{
	// snprintf keeps a format that gives more than 31 bytes inside the buffer.
	snprintf(updateBuffer, kBufferSize, updateFormat.String(), Value());
	return updateBuffer;
}
