#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

#include <memory>

class BButton;
class BInvoker;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

// How wide the buttons are: B_WIDTH_AS_USUAL gives each button its label's width but at least
// the usual 75 pixels; B_WIDTH_FROM_WIDEST makes them all as wide as the widest label needs;
// B_WIDTH_FROM_LABEL gives each exactly what its label needs; B_WIDTH_FIXED is the usual width.
enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FIXED,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL
};

namespace BPrivate {
struct AlertResult;
}

// A modal window with an icon, a text and one to three buttons in a row at its bottom right;
// the last button is the default one (Return presses it). Escape presses button 0 (with one
// button that is also the default). The text is wrapped in a read-only BTextView. The alert
// opens centred on the screen, in front of the program's windows, which take no input while
// it shows (B_MODAL_APP_WINDOW_FEEL). The icons are drawn: info (a blue disc with an "i"),
// idea (a light bulb), warning (a yellow triangle with "!"), stop (a red octagon with "!").
//
// The alert deletes itself when a button is pressed or the window is closed.
class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button0Label,
		const char* button1Label = nullptr, const char* button2Label = nullptr,
		button_width widthStyle = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
	~BAlert() override;

	// Shows the alert and blocks the caller until it is answered: the index of the pressed
	// button, or -1 when the window was closed otherwise. Called in a window's thread, that
	// window keeps drawing meanwhile. Called in a looper's thread, a quit request that reaches
	// that looper meanwhile closes the alert (-1), so that the looper can take the request.
	int32 Go();
	// Shows the alert and returns at once (B_OK); the answer is sent as a copy of the
	// invoker's message (or of B_ALERT_ANSWERED when it has none) with "which" (int32) added,
	// to the invoker's target. The alert takes the invoker (null: nobody is told).
	status_t Go(BInvoker* invoker);

	// A key (without modifiers) that presses the button, beside Return and Escape.
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;

	BButton* ButtonAt(int32 index) const;
	BTextView* TextView() const { return fTextView; }
	alert_type Type() const { return fType; }

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// The code of an answer sent for an invoker without a message.
	enum { B_ALERT_ANSWERED = '_alA' };

private:
	void _Layout(const char* text, button_width widthStyle);
	void _Answer(int32 which);

	alert_type fType;
	BButton* fButtons[3] { nullptr, nullptr, nullptr };
	char fShortcuts[3] { 0, 0, 0 };
	int32 fButtonCount { 0 };
	BTextView* fTextView { nullptr };
	BInvoker* fInvoker { nullptr };
	std::shared_ptr<BPrivate::AlertResult> fResult;
	bool fAnswered { false };
};

#endif
