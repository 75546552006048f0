// BAlert: layout, the drawn icons, the answer and the waiting Go.

#include <Alert.h>

#include <Button.h>
#include <ControlLook.h>
#include <Invoker.h>
#include <Message.h>
#include <Messenger.h>
#include <ModalWait.h>
#include <Screen.h>
#include <TextView.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace BPrivate {

// Builds a modal alert window and delivers one answer, either to a thread blocked in Go() or to an
// invoker. Button messages, keys and the close box all end in _Answer(), which lets the first
// answer win, tells the invoker, records the result and wakes the waiter; the window then quits.
// The result lives in this block, shared by the window and the waiting thread, so that it outlasts
// the window. The constructor makes the buttons and _Layout() sizes and places everything before
// the alert is shown.
struct AlertResult {
	// Guards done and which, which the window's thread writes and the thread in Go() reads.
	std::mutex lock;
	std::condition_variable changed;
	// The condition Go() waits for. Being stored, it lets an answer given before the wait begins
	// still count.
	bool done { false };
	int32 which { -1 };
};

}

using namespace BPrivate;


namespace {

enum {
	// Sent by the buttons to the alert itself, with the button's index in "which"; the answer for
	// the outside is a separate message built in _Answer().
	kButtonPressed = '_alB'
};

constexpr float kMinimumWidth = 340;
constexpr float kUsualButtonWidth = 75;
constexpr float kStripeWidth = 30;
constexpr float kIconSize = 32;
constexpr float kIconLeft = 18;
constexpr float kMargin = 10;
// 18 + 32 + 12 = 62, the text's left edge when there is an icon.
constexpr float kTextLeft = kIconLeft + kIconSize + 12;
constexpr float kButtonSpacing = 8;


// The panel with the darker stripe at the left and the icon over its edge.
class AlertView : public BView {
public:
	AlertView(BRect frame, alert_type type)
		:
		BView(frame, "alert background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		fType(type)
	{
		// Set here and not on attachment, because _Layout() copies this colour to the text view
		// before the panel is in a window.
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	void Draw(BRect updateRect) override
	{
		if (fType != B_EMPTY_ALERT) {
			BRect stripe = Bounds();
			stripe.right = kStripeWidth - 1;
			SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
			FillRect(stripe);
			// Rectangle edges are inclusive, so the icon covers x 18 to 49, 32 pixels, and
			// straddles the stripe, which ends at x 29.
			_DrawIcon(BRect(kIconLeft, kMargin, kIconLeft + kIconSize - 1,
				kMargin + kIconSize - 1));
		}
		// An outline of its own, so that the alert stands out where no window manager frames
		// it (a pop-up over panels of the same grey).
		SetHighColor(ControlLook::FrameColor(true, ViewColor()));
		StrokeRect(Bounds());
	}

private:
	// A white exclamation mark or "i" centred in the rectangle: a bar and a dot.
	void _DrawMark(BRect icon, bool exclamation, float top, float bottom)
	{
		// For an icon from 18 to 49 this is floor(33.5) + 0.5 = 33.5, so the bar runs from 31.5 to
		// 34.5 and the dot from 31 to 35.
		float center = floorf((icon.left + icon.right) / 2) + 0.5f;
		SetHighColor(255, 255, 255);
		if (exclamation) {
			// With top 6 and bottom 26 the bar spans 6 to 19 and the dot 22 to 26 below the icon's
			// top. The "i" reverses the order, dot first.
			FillRect(BRect(center - 2, icon.top + top, center + 1, icon.top + bottom - 7));
			FillEllipse(BRect(center - 2.5f, icon.top + bottom - 4, center + 1.5f,
				icon.top + bottom));
		} else {
			FillEllipse(BRect(center - 2.5f, icon.top + top, center + 1.5f, icon.top + top + 4));
			FillRect(BRect(center - 2, icon.top + top + 7, center + 1, icon.top + bottom));
		}
	}

	void _DrawIcon(BRect icon)
	{
		rgb_color outline = { 60, 60, 60, 255 };
		switch (fType) {
			case B_INFO_ALERT:
				SetHighColor(40, 100, 200);
				FillEllipse(icon);
				SetHighColor(outline);
				StrokeEllipse(icon);
				_DrawMark(icon, false, 6, 25);
				break;
			case B_IDEA_ALERT:
			{
				// The bulb, its glow line and the screw base.
				BRect bulb(icon.left + 5, icon.top, icon.right - 5, icon.top + 21);
				SetHighColor(255, 225, 60);
				FillEllipse(bulb);
				SetHighColor(outline);
				StrokeEllipse(bulb);
				SetHighColor(255, 250, 200);
				FillEllipse(BRect(bulb.left + 5, bulb.top + 4, bulb.left + 10, bulb.top + 9));
				SetHighColor(150, 150, 150);
				FillRect(BRect(icon.left + 11, icon.top + 21, icon.right - 11, icon.bottom - 3));
				SetHighColor(outline);
				StrokeRect(BRect(icon.left + 11, icon.top + 21, icon.right - 11,
					icon.bottom - 3));
				StrokeLine(BPoint(icon.left + 11, icon.top + 25),
					BPoint(icon.right - 11, icon.top + 25));
				FillRect(BRect(icon.left + 13, icon.bottom - 2, icon.right - 13, icon.bottom));
				break;
			}
			case B_WARNING_ALERT:
			{
				BPoint top((icon.left + icon.right) / 2, icon.top);
				BPoint left(icon.left, icon.bottom);
				BPoint right(icon.right, icon.bottom);
				SetHighColor(250, 200, 0);
				FillTriangle(top, left, right);
				SetHighColor(outline);
				StrokeTriangle(top, left, right);
				// The mark is drawn here because _DrawMark() paints in white, and this one is
				// black on yellow.
				SetHighColor(0, 0, 0);
				float center = floorf((icon.left + icon.right) / 2) + 0.5f;
				FillRect(BRect(center - 2, icon.top + 9, center + 1, icon.top + 22));
				FillEllipse(BRect(center - 2.5f, icon.top + 25, center + 1.5f, icon.top + 29));
				break;
			}
			case B_STOP_ALERT:
			{
				// An octagon: the square with its corners cut by a third of a side.
				float cut = floorf(icon.Width() * 0.3f);
				// Width() is right minus left, 31 for this icon, so cut is floor(9.3) = 9. The
				// points run clockwise from the left end of the top edge, as the fill and the
				// outline need them in order.
				BPoint points[8] = {
					BPoint(icon.left + cut, icon.top), BPoint(icon.right - cut, icon.top),
					BPoint(icon.right, icon.top + cut), BPoint(icon.right, icon.bottom - cut),
					BPoint(icon.right - cut, icon.bottom), BPoint(icon.left + cut, icon.bottom),
					BPoint(icon.left, icon.bottom - cut), BPoint(icon.left, icon.top + cut),
				};
				SetHighColor(210, 30, 30);
				FillPolygon(points, 8);
				SetHighColor(outline);
				StrokePolygon(points, 8);
				_DrawMark(icon, true, 6, 26);
				break;
			}
			default:
				break;
		}
	}

	alert_type fType;
};

}


BAlert::BAlert(const char* title, const char* text, const char* button0Label,
	const char* button1Label, const char* button2Label, button_width widthStyle,
	alert_type type)
	:
	BWindow(BRect(0, 0, kMinimumWidth - 1, 99), title, B_MODAL_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
	fType(type),
	fResult(std::make_shared<AlertResult>())
{
	const char* labels[3] = { button0Label, button1Label, button2Label };
	// The first null label ends the row, so a third label after a null second one is ignored.
	// Entries of fButtons below fButtonCount are therefore non-null.
	for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
		BMessage* message = new BMessage(kButtonPressed);
		message->AddInt32("which", i);
		// The frame is provisional; _Layout() gives the button its real place and size.
		fButtons[i] = new BButton(BRect(0, 0, 10, 10), labels[i], labels[i], message,
			B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		fButtons[i]->SetTarget(this);
		fButtonCount++;
	}
	_Layout(text != nullptr ? text : "", widthStyle);
}


BAlert::~BAlert()
{
	// After an answer the recorded index must stay, so the result is written just when nobody has
	// answered. The invoker is not called on this path.
	if (!fAnswered) {
		// Quit from outside: a waiting Go hears "closed".
		std::lock_guard<std::mutex> guard(fResult->lock);
		fResult->done = true;
		fResult->which = -1;
	}
	fResult->changed.notify_all();
	delete fInvoker;
}


// The order matters: button widths fix the window's width, that width fixes how the text wraps,
// the wrapped text fixes the height, and the height fixes where the buttons go.
void
BAlert::_Layout(const char* text, button_width widthStyle)
{
	// Button sizes first: they may make the alert wider.
	float widths[3] = { 0, 0, 0 };
	float buttonHeight = 0;
	float widest = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		fButtons[i]->GetPreferredSize(&widths[i], &buttonHeight);
		// The widest label has to be known before the next loop can give it to every button.
		widest = std::max(widest, widths[i]);
	}
	float total = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		switch (widthStyle) {
			case B_WIDTH_FROM_WIDEST:
				widths[i] = widest;
				break;
			case B_WIDTH_FROM_LABEL:
				break;
			case B_WIDTH_FIXED:
				widths[i] = kUsualButtonWidth;
				break;
			case B_WIDTH_AS_USUAL:
			default:
				widths[i] = std::max(widths[i], kUsualButtonWidth);
				break;
		}
		total += widths[i] + (i > 0 ? kButtonSpacing : 0);
	}
	// Three buttons of 75 with two gaps of 8 make 241; 62 + 241 + 10 = 313 stays below the
	// minimum, so the alert is 340 wide.
	float width = std::max(kMinimumWidth, ceilf(kTextLeft + total + kMargin));

	AlertView* background = new AlertView(BRect(0, 0, width - 1, 99), fType);
	float textLeft = fType == B_EMPTY_ALERT ? kMargin : kTextLeft;
	BRect textFrame(textLeft, kMargin, width - 1 - kMargin, kMargin + 20);
	// The second rectangle is the same frame moved to the origin, as the text rectangle is in the
	// view's own coordinates.
	fTextView = new BTextView(textFrame, "_tv_", textFrame.OffsetToCopy(0, 0),
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	fTextView->SetViewColor(background->ViewColor());
	fTextView->SetLowColor(background->ViewColor());
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetWordWrap(true);
	fTextView->SetText(text);
	// The huge end line asks for the height of the whole text. It is right only now that the text
	// is set and wraps at its final width.
	float textHeight = ceilf(fTextView->TextHeight(0, 1 << 30));
	// Sizes are right minus left, hence the 1 taken off; an empty text still leaves a view one
	// pixel high.
	fTextView->ResizeTo(textFrame.Width(), std::max(textHeight, 1.0f) - 1);
	BRect textRect = fTextView->Bounds();
	fTextView->SetTextRect(textRect);

	// The taller of text and icon counts. Beside an icon a single line of 15 pixels ends at 25,
	// the icon at 42, so the buttons start at 54.
	float contentBottom = std::max(kMargin + textHeight, fType == B_EMPTY_ALERT ? 0
		: kMargin + kIconSize);
	float buttonTop = ceilf(contentBottom + 12);
	float height = buttonTop + buttonHeight + kMargin;
	// Both are resized before their children are added; afterwards the children's resizing modes
	// would move or stretch them.
	ResizeTo(width - 1, height - 1);
	background->ResizeTo(width - 1, height - 1);
	AddChild(background);
	background->AddChild(fTextView);

	// Right-aligned, the last (default) button at the right.
	float right = width - 1 - kMargin;
	// At width 340, right starts at 329. A 75 pixel button covers 255 to 329, then right becomes
	// 246, which leaves 8 free pixels before the next one.
	for (int32 i = fButtonCount - 1; i >= 0; i--) {
		fButtons[i]->MoveTo(right - widths[i] + 1, buttonTop);
		fButtons[i]->ResizeTo(widths[i] - 1, buttonHeight - 1);
		background->AddChild(fButtons[i]);
		right -= widths[i] + kButtonSpacing;
	}
	// Must stay the same button that DispatchMessage() picks for Return.
	if (fButtonCount > 0)
		fButtons[fButtonCount - 1]->MakeDefault(true);

	BRect screen = BScreen().Frame();
	MoveTo(floorf(screen.left + (screen.Width() - width) / 2),
		floorf(screen.top + (screen.Height() - height) / 2));
}


BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}


void
BAlert::SetShortcut(int32 index, char key)
{
	// An index without a button is ignored. A key of 0 means no shortcut, as DispatchMessage()
	// skips it.
	if (index >= 0 && index < fButtonCount)
		fShortcuts[index] = key;
}


char
BAlert::Shortcut(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fShortcuts[index] : 0;
}


int32
BAlert::Go()
{
	// Copied before Show(), because from then on the window's thread may answer and destroy the
	// alert along with fResult.
	std::shared_ptr<AlertResult> result = fResult;
	BMessenger self(nullptr, this);
	Show();
	// From here on the alert may be gone at any time: only the shared result and the messenger
	// are used. When the waiting looper is asked to quit, the alert is closed as its close box
	// closes it, so that the quit is not held up until someone answers.
	std::unique_lock<std::mutex> lock(result->lock);
	wait_keeping_window_alive(lock, result->changed, [&] { return result->done; }, false,
		[&] { self.SendMessage(B_QUIT_REQUESTED); });
	return result->which;
}


status_t
BAlert::Go(BInvoker* invoker)
{
	// Stored before Show(), since the window's thread may answer as soon as the alert is visible.
	// The destructor deletes the invoker.
	fInvoker = invoker;
	Show();
	return B_OK;
}


void
BAlert::_Answer(int32 which)
{
	if (fAnswered)
		return;
	// Set before the invoker is called, so that a further answer or the destructor cannot replace
	// this one.
	fAnswered = true;
	if (fInvoker != nullptr) {
		BMessage answer(B_ALERT_ANSWERED);
		// A copy is filled in, so the invoker's own message does not collect a "which" field.
		if (fInvoker->Message() != nullptr)
			answer = *fInvoker->Message();
		answer.AddInt32("which", which);
		fInvoker->Invoke(&answer);
	}
	{
		// The inner block releases the lock before the wake-up, so the woken thread need not wait
		// for it again.
		std::lock_guard<std::mutex> guard(fResult->lock);
		fResult->which = which;
		fResult->done = true;
	}
	fResult->changed.notify_all();
}


void
BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN && fButtonCount > 0 && !fAnswered) {
		const char* bytes = message->GetString("bytes", "");
		int32 modifiers = message->GetInt32("modifiers", 0);
		// Exactly one byte: an empty string or a multi-byte UTF-8 character goes on to normal
		// dispatch, as does a key with Command, Control or Option. Shift is allowed.
		if (bytes[0] != '\0' && bytes[1] == '\0'
			&& (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
			// Return and Escape whatever view has the focus (the text view would take Return).
			int32 pressed = -1;
			if (bytes[0] == B_ESCAPE)
				pressed = 0;
			else if (bytes[0] == B_ENTER)
				pressed = fButtonCount - 1;
			// Return and Escape have already set pressed and so win over a shortcut; among equal
			// shortcuts the lowest index wins.
			for (int32 i = 0; i < fButtonCount && pressed < 0; i++) {
				// Case is ignored. The uint8 casts keep bytes above 127 from reaching tolower() as
				// negative values, which it does not accept.
				if (fShortcuts[i] != 0 && tolower(uint8(fShortcuts[i])) == tolower(uint8(bytes[0])))
					pressed = i;
			}
			if (pressed >= 0) {
				_Answer(pressed);
				// Quit() destroys the window, so the answer goes out first and no member may be
				// used after it.
				Quit();
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}


void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kButtonPressed) {
		_Answer(message->GetInt32("which", -1));
		Quit();
		return;
	}
	BWindow::MessageReceived(message);
}


bool
BAlert::QuitRequested()
{
	// The close box: answered as "closed".
	_Answer(-1);
	// Lets the window close. If a button had already answered, the call above changed nothing.
	return true;
}
