/*
 * Builds a detail window's content and passes data between its parts: a top bar, and below it a
 * split view holding the info panel and the character grid. A new selection in the grid comes back
 * here as M_CHAR_CHANGED and goes on to the panel and the bar. Update pushes the window's font and
 * the settings' colours the other way. The parts exist only once the view is attached, so methods
 * test their pointers first.
 */
#include "PropView.h"

#include "CharSetView.h"
#include "Commands.h"
#include "Glyphra.h"
#include "LeftView.h"
#include "Prefs.h"
#include "PropWindow.h"
#include "SplitView.h"
#include "TopView.h"

#include <Locker.h>
#include <Message.h>
#include <Window.h>

#include <cmath>

namespace {

constexpr float kLeftWidth = 190;
constexpr int32 kPadding = 5;
constexpr float kMinWidth = 460;
constexpr float kMinHeight = 271;

}	// namespace


PropView::PropView(BRect frame)
	:
	BView(frame, "Details", B_FOLLOW_ALL, B_FRAME_EVENTS)
{
	app = dynamic_cast<Glyphra*>(be_app);
	if (app != nullptr)
		prefs = app->prefs;
}


PropView::~PropView()
{
}


void
PropView::AttachedToWindow()
{
	font_family family = "";
	font_style style = "";
	if (PropWindow* window = dynamic_cast<PropWindow*>(Window()))
		window->GetFamilyAndStyle(&family, &style);

	SetViewColor(kBackgroundColor);
	BRect b = Bounds();

	topView = new TopView(BRect(b.left, b.top, b.right, b.top + kTopHeight), this);
	AddChild(topView);

	leftView = new LeftView(BRect(b.left, b.top + kTopHeight, b.left + kLeftWidth, b.bottom));
	charSetView = new CharSetView(BRect(b.left + kLeftWidth, b.top + kTopHeight, b.right,
		b.bottom), family, style, new BMessage(M_CHAR_CHANGED));
	_ApplyGridColors();
	charSetView->SetPadding(kPadding);

	// The two panes are handed to the split view instead of being added as children here.
	splitView = new SplitView(BRect(b.left, b.top + kTopHeight, b.right, b.bottom), leftView,
		charSetView);
	int position = 0;
	if (prefs != nullptr) {
		// The block releases the settings before the divider is placed. Without settings the
		// position stays 0.
		BAutolock lock(prefs->Locker());
		position = prefs->GetSplitPanePos();
	}
	splitView->SetBarPosition(position);
	AddChild(splitView);
	splitView->UpdateLimits(0);

	// Makes this view the receiver of the grid's selection message, which MessageReceived then
	// distributes.
	charSetView->SetTarget(this);
	charSetView->MakeFocus(true);

	splitView->SetWindowMinimumSize(kMinWidth, kMinHeight);
}


// Sets all four colours under one lock, so they fit together. It does not redraw; Update
// invalidates the grid afterwards.
void
PropView::_ApplyGridColors()
{
	if (prefs == nullptr || charSetView == nullptr)
		return;
	BAutolock lock(prefs->Locker());
	charSetView->SetBGColor(prefs->GetPBgColor());
	charSetView->SetTextColor(prefs->GetPDisplayColor());
	charSetView->SetSelectColor(prefs->GetPSelectColor());
	charSetView->SetStrokeColor(prefs->GetPStrokeColor());
}


void
PropView::MessageReceived(BMessage* message)
{
	BWindow* window = Window();
	switch (message->what) {
		case M_CHAR_CHANGED:
			// Posting queues the message, so the panel handles it after this method has returned.
			if (leftView != nullptr)
				window->PostMessage(message, leftView);
			if (topView != nullptr)
				window->PostMessage(message, topView);
			break;

		case M_PREV_PAGE:
		case M_NEXT_PAGE:
			if (charSetView != nullptr)
				window->PostMessage(message, charSetView);
			break;

		// Dropped data that reaches this view ends here and is not passed to BView.
		case B_SIMPLE_DATA:
			break;

		default:
			BView::MessageReceived(message);
			break;
	}
}


void
PropView::SetCharPos(unsigned short code)
{
	if (charSetView != nullptr)
		charSetView->SetCharPos(code);
}


int
PropView::GetSliderPos() const
{
	return splitView != nullptr ? splitView->GetBarPosition() : 0;
}


void
PropView::SetSliderPos(int position, bool force)
{
	// A locked divider moves only when force is set.
	if (splitView == nullptr || (splitView->IsBarLocked() && !force))
		return;
	splitView->SetBarPosition(position);
}


bool
PropView::IsSliderPosLocked() const
{
	return splitView != nullptr && splitView->IsBarLocked();
}


void
PropView::LockSliderPos(bool locked)
{
	if (splitView != nullptr)
		splitView->SetBarLocked(locked);
}


// Must be called while the window still has its old width, since the share is taken from the
// current bounds. With a window 600 wide and the divider at 200, a new width of 900 gives 900 / 3
// = 300; fractions are cut off.
void
PropView::Zoom(float width, float height)
{
	if (splitView == nullptr || Window() == nullptr)
		return;
	int position = splitView->GetBarPosition();
	float windowWidth = Window()->Bounds().right - Window()->Bounds().left;
	int scaled = position;
	// The share of the width, as width / (windowWidth / position); a divider at 0 stays there.
	if (position != 0 && windowWidth > 0)
		scaled = int(truncf(width / (windowWidth / position)));
	splitView->UpdatePos(width, height, scaled);
}


void
PropView::Update()
{
	// Locking fails if the window is going away, and nothing is touched then. The lock also covers
	// LeftView::Update, which takes none itself.
	BWindow* window = Window();
	if (window == nullptr || !window->Lock())
		return;
	// Read with the window locked: a font dropped on the window changes them in its thread.
	font_family family = "";
	font_style style = "";
	if (PropWindow* propWindow = dynamic_cast<PropWindow*>(window))
		propWindow->GetFamilyAndStyle(&family, &style);

	if (topView != nullptr)
		topView->Invalidate();
	if (leftView != nullptr)
		leftView->Update();
	if (charSetView != nullptr) {
		// The grid, like the zoom view, is switched to full drawing here, not when it is created.
		charSetView->SetDrawMode(true);
		charSetView->SetFamilyAndStyle(family, style);
		_ApplyGridColors();
		charSetView->Invalidate();
	}
	window->Unlock();
}
