// The character grid on its own, in a window as a detail window holds it.
//
//	example-chargrid [FAMILY [STYLE [CODE]]]
//
// shows the page of CODE (hexadecimal, default 40) of the font (default DejaVu Sans Book) with
// CODE selected, in the detail window's colours. The keys, the wheel and the mouse work as in a
// detail window; the selection is printed as it changes.

#include "CharSetView.h"
#include "Commands.h"

#include <Application.h>
#include <Message.h>
#include <SingleLaunch.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The grid's target: prints each selection, as the page bar would show it.
class Surround : public BView {
public:
	Surround(BRect frame) : BView(frame, "surround", B_FOLLOW_ALL, 0)
	{
		SetViewColor(216, 216, 216);
	}

	void MessageReceived(BMessage* message) override
	{
		int16 code;
		if (message->what == M_CHAR_CHANGED && message->FindInt16("unicode", &code) == B_OK) {
			printf("Selected: U+%04X\n", unsigned(uint16(code)));
			fflush(stdout);
			return;
		}
		BView::MessageReceived(message);
	}
};


class GridWindow : public BWindow {
public:
	GridWindow(const char* family, const char* style, unsigned short code)
		:
		BWindow(BRect(100, 100, 509, 462), family, B_TITLED_WINDOW, 0)
	{
		Surround* surround = new Surround(Bounds());
		CharSetView* grid = new CharSetView(surround->Bounds(), family, style,
			new BMessage(M_CHAR_CHANGED));
		grid->SetBGColor(make_color(255, 255, 255));
		grid->SetTextColor(make_color(0, 0, 0));
		grid->SetSelectColor(make_color(152, 203, 255));
		grid->SetStrokeColor(make_color(0, 0, 0));
		grid->SetPadding(5);
		grid->SetDrawMode(true);
		surround->AddChild(grid);
		AddChild(surround);
		grid->SetTarget(surround);
		grid->MakeFocus(true);
		grid->SetCharPos(code);
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}	// namespace


int
main(int argc, char** argv)
{
	const char* family = argc > 1 ? argv[1] : "DejaVu Sans";
	const char* style = argc > 2 ? argv[2] : "Book";
	unsigned long code = argc > 3 ? strtoul(argv[3], nullptr, 16) : 0x40;
	if (code > 0xFFFF) {
		fprintf(stderr, "example-chargrid: %s is not a code point of U+0000 ... U+FFFF\n",
			argv[3]);
		return 1;
	}
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BApplication application("application/x-vnd.glyphra-chargrid");
	if (application.InitCheck() != B_OK)
		return 1;
	(new GridWindow(family, style, static_cast<unsigned short>(code)))->Show();
	application.Run();
	return 0;
}
