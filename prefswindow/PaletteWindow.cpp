/*
 * Builds a window around one colour control, fits it to the screen and connects it to a target.
 * Picks go from the control straight to the target's messenger, without passing through this
 * window's MessageReceived. Closing sends the target a notice that carries the window's serial
 * number.
 */
#include "PaletteWindow.h"

#include "CControl.h"
#include "Commands.h"

#include <Box.h>
#include <InterfaceDefs.h>
#include <Screen.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Atomic, so palettes made in different threads still get different numbers.
std::atomic<int32> sPalettesMade { 0 };

// Red 0x33, green 0x66 and blue 0x99 give 0x33669900.
int32
PackWithoutAlpha(rgb_color c)
{
	return int32((uint32(c.red) << 24) + (uint32(c.green) << 16) + (uint32(c.blue) << 8));
}

}


PaletteWindow::PaletteWindow(BPoint where, BHandler* newTarget)
	:
	BWindow(BRect(where.x, where.y, where.x + 100, where.y + 100), "Palette",
		B_TITLED_WINDOW, B_NOT_RESIZABLE | B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	serial(++sPalettesMade)
{
	BBox* box = new BBox(Bounds(), nullptr, B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_PLAIN_BORDER);
	AddChild(box);

	control = new CControl(BPoint(5, 5), new BMessage(M_PALETTE_COLOR));
	box->AddChild(control);
	control->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// Needs the control made above, since SetTarget passes the target on to it.
	SetTarget(newTarget);
	control->SetValue(PackWithoutAlpha(ui_color(B_PANEL_BACKGROUND_COLOR)));

	// The 100-pixel frame was provisional; the box follows all sides and stretches along.
	BRect bounds = control->Bounds();
	ResizeTo(bounds.Width() + 10, bounds.Height() + 10);

	// Comes after the resizing, as the final size decides what fits. With the screen ending at
	// 1023 and the frame at 1100, dx is -77.
	BRect screen = BScreen(this).Frame();
	BRect frame = Frame();
	if (!screen.Contains(frame)) {
		float dx = 0;
		if (frame.left < screen.left)
			dx = screen.left - frame.left;
		else if (screen.right < frame.right)
			dx = screen.right - frame.right;
		float dy = 0;
		if (frame.top < screen.top)
			dy = screen.top - frame.top;
		else if (screen.bottom < frame.bottom)
			dy = screen.bottom - frame.bottom;
		MoveTo(frame.left + dx, frame.top + dy);
	}
}


PaletteWindow::~PaletteWindow()
{
}


void
PaletteWindow::SetColor(rgb_color c)
{
	control->SetValue(PackWithoutAlpha(c));
}


void
PaletteWindow::SetTarget(BHandler* newTarget)
{
	target = newTarget;
	targetMessenger = BMessenger(newTarget);
	// The picks travel by message into the target's own window.
	control->SetTarget(targetMessenger);
}


bool
PaletteWindow::QuitRequested()
{
	BMessage closed(M_CONFIG_QUIT);
	closed.AddInt32("palette", serial);
	// No reply is awaited, and a failure does not keep the window open.
	status_t status = targetMessenger.SendMessage(&closed);
	if (status != B_OK)
		fprintf(stderr, "Error sendging M_CONFIG_QUIT: %s\n", strerror(status));
	return true;
}
