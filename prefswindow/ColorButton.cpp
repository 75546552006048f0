/*
 * Draws a label and a colour swatch, and lets the buttons share one palette window. A click opens
 * the palette or points the open one at this button; picks come back as M_PALETTE_COLOR, which
 * sets the colour and posts the command. The palette's pointer, messenger and serial number change
 * together under one mutex, and the window is locked through the messenger once it runs.
 */
#include "ColorButton.h"

#include "Commands.h"
#include "PaletteWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The one palette of the process, and the messenger that reaches it safely. Buttons use them
// in their windows' threads; the mutex keeps buttons of different windows apart.
std::mutex sPaletteLock;
PaletteWindow* openPalette = nullptr;
BMessenger sPaletteMessenger;
// 0 while no palette is known; PaletteWindow numbers its windows from 1.
int32 sPaletteSerial = 0;

// Call with sPaletteLock held. The three are cleared together so that they never describe
// different windows.
void
ForgetPalette()
{
	openPalette = nullptr;
	sPaletteMessenger = BMessenger();
	sPaletteSerial = 0;
}

}


ColorButton::ColorButton(BRect frame, const char* name, const char* newLabel,
	uint32 resizingMode, uint32 flags, const rgb_color* newColor, uint32 newCommand)
	:
	BView(frame, name, resizingMode, flags),
	command(newCommand)
{
	if (newLabel != nullptr) {
		size_t length = strlen(newLabel) + 1;
		label = new char[length];
		memcpy(label, newLabel, length);
	}
	color = newColor != nullptr ? *newColor : make_color(0, 0, 0, 0);
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	shadow = tint_color(panel, B_DARKEN_1_TINT);
	darkShadow = tint_color(panel, B_DARKEN_4_TINT);
	swatchFrame = Bounds();
	// The swatch takes the right half: with Bounds().right at 200 it starts at 100.
	divider = swatchFrame.left = Bounds().right * 0.5f;

	std::lock_guard<std::mutex> lock(sPaletteLock);
	ForgetPalette();
}


ColorButton::~ColorButton()
{
	delete[] label;

	std::lock_guard<std::mutex> lock(sPaletteLock);
	if (openPalette == nullptr)
		return;
	// The palette may have closed by itself meanwhile (asked by the preferences window): the
	// messenger then fails to lock it and it is left alone.
	if (sPaletteMessenger.LockTarget())
		openPalette->Quit();
	// Quit gives up the lock itself, so no Unlock follows. It also skips QuitRequested, so no
	// M_CONFIG_QUIT will arrive to clear these.
	ForgetPalette();
}


PaletteWindow*
ColorButton::OpenPalette()
{
	std::lock_guard<std::mutex> lock(sPaletteLock);
	return openPalette;
}


void
ColorButton::SetDivider(float x)
{
	// Both must agree: Draw uses the frame, while FrameResized rebuilds the frame's left edge from
	// the divider.
	divider = x;
	swatchFrame.left = x;
}


void
ColorButton::SetValue(rgb_color c)
{
	color = c;
	Invalidate(swatchFrame);
}


void
ColorButton::SetValue(int32 v)
{
	// 0x336699FF becomes red 0x33, green 0x66, blue 0x99, alpha 0xFF.
	uint32 value = uint32(v);
	SetValue(make_color(uint8(value >> 24), uint8(value >> 16), uint8(value >> 8),
		uint8(value)));
}


void
ColorButton::AttachedToWindow()
{
	// The parent is known only once the view is attached; its colour lets the label's background
	// blend in.
	if (Parent() != nullptr)
		SetViewColor(Parent()->ViewColor());
	BView::AttachedToWindow();
}


void
ColorButton::MessageReceived(BMessage* msg)
{
	switch (msg->what) {
		case M_PALETTE_COLOR:
		{
			// A message without the value changes nothing and posts no command.
			int32 value = 0;
			if (msg->FindInt32("be:value", &value) != B_OK)
				break;
			SetValue(value);
			// The colour is already set here, so whoever handles the command reads the new one
			// from ValueAsColor.
			if (BLooper* looper = Looper())
				looper->PostMessage(command);
			break;
		}

		case M_CONFIG_QUIT:
		{
			// A late notice of a palette that has gone must not make the button forget a newer
			// one, which then could never be closed.
			std::lock_guard<std::mutex> lock(sPaletteLock);
			// If palette 3 reports its end when 4 is the known one, the notice is dropped. A
			// notice without a number counts for the current palette.
			int32 serial;
			if (msg->FindInt32("palette", &serial) == B_OK && serial != sPaletteSerial)
				break;
			ForgetPalette();
			break;
		}

		default:
			BView::MessageReceived(msg);
			break;
	}
}


void
ColorButton::Draw(BRect update)
{
	if (label != nullptr) {
		SetDrawingMode(B_OP_OVER);
		SetHighColor(0, 0, 0);
		DrawString(label, BPoint(0, 11));
	}
	SetDrawingMode(B_OP_COPY);

	float l = swatchFrame.left;
	float t = swatchFrame.top;
	float r = swatchFrame.right;
	float b = swatchFrame.bottom;

	SetHighColor(shadow);
	StrokeLine(BPoint(l, t), BPoint(r, t));
	StrokeLine(BPoint(l, t + 1), BPoint(l, b));
	SetHighColor(255, 255, 255, 255);
	StrokeLine(BPoint(r, t + 1), BPoint(r, b - 1));
	StrokeLine(BPoint(l + 1, b), BPoint(r, b));
	SetHighColor(darkShadow);
	StrokeLine(BPoint(l + 1, t + 1), BPoint(r - 1, t + 1));
	StrokeLine(BPoint(l + 1, t + 2), BPoint(l + 1, b - 1));
	// The colour fills l + 2 to r - 1 and t + 2 to b - 1: two lines along the inner right and
	// bottom edges, then the rest as a rectangle. There is no dark line on those two sides.
	SetHighColor(color);
	StrokeLine(BPoint(l + 2, b - 1), BPoint(r - 1, b - 1));
	StrokeLine(BPoint(r - 1, t + 2), BPoint(r - 1, b - 2));
	FillRect(BRect(l + 2, t + 2, r - 2, b - 2));
}


void
ColorButton::MouseDown(BPoint where)
{
	// Held to the end, so that two windows' buttons clicked at once cannot each open a palette.
	std::lock_guard<std::mutex> lock(sPaletteLock);
	if (openPalette != nullptr && sPaletteMessenger.LockTarget()) {
		openPalette->SetTarget(this);
		openPalette->SetColor(color);
		openPalette->Activate(true);
		openPalette->Unlock();
		return;
	}

	// No palette, or one that went without telling: a new one.
	where += BPoint(30, 30);
	// The offset is added in view coordinates; the palette wants a screen position.
	ConvertToScreen(&where);
	openPalette = new PaletteWindow(where, this);
	sPaletteMessenger = BMessenger(openPalette);
	// Read before Show, while the window's own thread is not yet running.
	sPaletteSerial = openPalette->Serial();
	openPalette->SetColor(color);
	openPalette->Show();
	// From Show on the window runs in its own thread and may even have closed already, so it is
	// locked through the messenger again.
	if (sPaletteMessenger.LockTarget()) {
		openPalette->Activate(true);
		openPalette->Unlock();
	}
}


void
ColorButton::FrameResized(float width, float height)
{
	BRect n = Bounds();
	n.left = divider;
	// Only the strips between the old and new edges are redrawn, one pixel wider for the bevel. If
	// the right edge goes from 100 to 120, the strip from 99 to 120 wipes the old edge and draws
	// the new one; shrinking works the same way.
	float maxR = std::max(swatchFrame.right, n.right);
	float minR = std::min(swatchFrame.right, n.right);
	float maxB = std::max(swatchFrame.bottom, n.bottom);
	float minB = std::min(swatchFrame.bottom, n.bottom);
	if (swatchFrame.right != n.right)
		Invalidate(BRect(minR - 1, n.top, maxR, maxB));
	if (swatchFrame.bottom != n.bottom)
		Invalidate(BRect(divider, minB - 1, maxR, maxB));
	swatchFrame = n;
}
