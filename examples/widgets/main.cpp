// Tries the shared widgets on a real display: a split pane holding the zoom view of a
// character on the left and a pane with a tooltip on the right. Drag the bar, flip it with the
// secondary button, rest the pointer on the right pane for its bubble.
//
//	example-widgets [CHARACTER]     shows the window (SDL, or what GLYPHRA_BACKEND says)

#include <BubbleHelper.h>
#include <CharView.h>
#include <SplitPane.h>

#include <Application.h>
#include <SingleLaunch.h>
#include <UTF8.h>
#include <Window.h>

#include <cstring>

namespace {

class WidgetsWindow : public BWindow {
public:
	WidgetsWindow(BRect frame) : BWindow(frame, "Widgets demo", B_TITLED_WINDOW, 0) {}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

// The first character of the UTF-8 text as a 16-bit code point.
unsigned short
CodeOf(const char* text)
{
	char unit[2] = {};
	int32 length = int32(strlen(text));
	int32 unitLength = 2;
	int32 state = 0;
	convert_from_utf8(B_UNICODE_CONVERSION, text, &length, unit, &unitLength, &state);
	return (uint8(unit[0]) << 8) | uint8(unit[1]);
}

}	// namespace


int
main(int argc, char** argv)
{
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BApplication application("application/x-vnd.glyphra-widgets-demo");
	BubbleHelper helper;

	BWindow* window = new WidgetsWindow(BRect(60, 60, 559, 359));
	BView* background = new BView(window->Bounds(), "background", B_FOLLOW_ALL_SIDES, 0);
	background->SetViewColor(216, 216, 216);

	CharView* zoom = new CharView(BRect(0, 0, 179, 179), "DejaVu Sans", "Book");
	zoom->SetChar(argc > 1 ? CodeOf(argv[1]) : 0x00E9);
	zoom->SetBGColor(make_color(255, 255, 255));
	zoom->SetDisplayColor(make_color(0, 0, 0));
	zoom->SetStrokeColor(make_color(0, 0, 0));
	zoom->SetDrawMode(true);

	BView* right = new BView(BRect(0, 0, 10, 10), "right", B_FOLLOW_NONE, B_WILL_DRAW);
	right->SetViewColor(190, 200, 230);
	helper.SetHelp(right, "Show next page");

	background->AddChild(new SplitPane(background->Bounds(), zoom, right, B_FOLLOW_ALL_SIDES));
	window->AddChild(background);
	window->Show();
	application.Run();
	return 0;
}
