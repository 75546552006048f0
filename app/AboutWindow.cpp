#include "AboutWindow.h"

#include "AboutView.h"

#include <Screen.h>


AboutWindow::AboutWindow(long splash)
	:
	BWindow(BRect(0, 0, 399, 239), "Glyphra", B_NO_BORDER_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_RESIZABLE, B_CURRENT_WORKSPACE)
{
	AddChild(new AboutView(Bounds()));
	SetPulseRate(splash != 0 ? 1000000 : 0);
	// The desktop shows the about box as a dialog of the list window, the splash screen as one.
	if (splash != 0)
		SetSplashScreen();
}


AboutWindow::~AboutWindow()
{
}


void
AboutWindow::MessageReceived(BMessage* message)
{
	BWindow::MessageReceived(message);
}


bool
AboutWindow::QuitRequested()
{
	return true;
}


void
AboutWindow::Center()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	MoveTo((screen.right - bounds.right) * 0.5f, (screen.bottom - bounds.bottom) * 0.5f);
}
