// BWindow's default button. The button class comes with the controls; until it is there the
// window keeps the pointer but cannot reach the button as a view.

#include <Window.h>

#include <View.h>

#if __has_include(<Button.h>)
#include <Button.h>
#define WINDOW_KNOWS_BUTTONS 1
#endif


void
BWindow::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
#ifdef WINDOW_KNOWS_BUTTONS
	BView* old = fDefaultButtonView;
	fDefaultButton = button;
	fDefaultButtonView = button;
	if (old != nullptr)
		old->Invalidate();
	if (fDefaultButtonView != nullptr)
		fDefaultButtonView->Invalidate();
#else
	fDefaultButton = button;
	fDefaultButtonView = nullptr;
#endif
}
