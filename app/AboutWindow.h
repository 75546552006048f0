#ifndef ABOUT_WINDOW_H
#define ABOUT_WINDOW_H

#include <Window.h>

// The about box, which is also the splash screen: a borderless 400 x 240 window, modal to the
// application's other windows, holding one AboutView. In splash mode (splash non-zero) it gets
// a pulse every second and closes itself on the third; in about mode it has no pulses. A
// click closes it in either mode. Created hidden.
class AboutWindow : public BWindow {
public:
	AboutWindow(long splash);
	~AboutWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Centres the window on the main screen: on a 1024 x 768 screen its left-top corner goes
	// to (312, 264).
	void Center();
};

#endif
