/*
 * Hands fixed settings to BColorControl, which does all the work.
 */
#include "CControl.h"


CControl::CControl(BPoint leftTop, BMessage* message)
	:
	BColorControl(leftTop, B_CELLS_32x8, 8.0, "", message, false)
{
}


CControl::~CControl()
{
}
