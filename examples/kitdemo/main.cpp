// A small program to try the kit on a real display: two windows, text in several fonts, and a
// tile that can be dragged from one window onto the other.
//
//	example-kitdemo                       shows the windows (SDL, or what GLYPHRA_BACKEND says)
//	example-kitdemo --screenshot DIR      draws them on the headless backend, writes
//	                                      DIR/fonts.png and DIR/drop.png and quits
//	example-kitdemo --screenshot DIR --drag   the same after dragging the tile onto the drop view

#include "DemoViews.h"

#include <Application.h>
#include <SingleLaunch.h>
#include <TestHarness.h>
#include <Window.h>

#include <cstdio>
#include <cstring>

namespace {

// Fixed places, so that a screenshot of the screen can be cut into the two windows.
const BRect kFontsFrame(40, 40, 439, 339);
const BRect kDropFrame(480, 40, 779, 339);
// In the fonts window's coordinates; in the drop window's.
const BPoint kTileCenter(70, 275);
const BPoint kDropPoint(150, 170);

class DemoWindow : public BWindow {
public:
	DemoWindow(BRect frame, const char* title)
		: BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE) {}

	bool QuitRequested() override
	{
		// Closing either window ends the demo.
		be_app->PostMessage(B_QUIT_REQUESTED);
		return false;
	}
};


void
MakeWindows(BWindow** fontsWindow, BWindow** dropWindow)
{
	BWindow* fonts = new DemoWindow(kFontsFrame, "Kit demo: fonts");
	BRect bounds = fonts->Bounds();
	auto* panel = new BView(bounds, "panel", B_FOLLOW_ALL_SIDES, 0);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	panel->AddChild(new FontSamplesView(BRect(0, 0, bounds.right, 240)));
	panel->AddChild(new DragTileView(BRect(10, 255, 129, 294)));
	fonts->AddChild(panel);

	BWindow* drop = new DemoWindow(kDropFrame, "Kit demo: drop here");
	drop->AddChild(new DropTargetView(drop->Bounds()));
	*fontsWindow = fonts;
	*dropWindow = drop;
}


void
QuitWindows()
{
	while (be_app->CountWindows() > 0) {
		BWindow* window = be_app->WindowAt(0);
		if (window->Lock())
			window->Quit();
	}
}


int
Screenshots(const char* folder, bool drag)
{
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BPrivate::TestHarness harness;
	if (harness.InitCheck() != B_OK) {
		fprintf(stderr, "kitdemo: cannot use the headless backend\n");
		return 1;
	}
	harness.Start(new BApplication("application/x-vnd.glyphra-kitdemo-shots"));
	BWindow* fonts;
	BWindow* drop;
	MakeWindows(&fonts, &drop);
	fonts->Show();
	drop->Show();
	if (harness.WaitForIdle() != B_OK)
		return 1;
	if (drag) {
		harness.Drag(fonts, kTileCenter, drop, kDropPoint, 12);
		if (harness.WaitForIdle() != B_OK)
			return 1;
	}
	BString fontsPath;
	fontsPath.SetToFormat("%s/fonts.png", folder);
	BString dropPath;
	dropPath.SetToFormat("%s/drop.png", folder);
	if (harness.WindowImage(fonts).WritePNG(fontsPath.String()) != B_OK
		|| harness.WindowImage(drop).WritePNG(dropPath.String()) != B_OK) {
		fprintf(stderr, "kitdemo: cannot write the pictures into %s\n", folder);
		return 1;
	}
	harness.Stop();
	return 0;
}

}


int
main(int argc, char** argv)
{
	if (argc >= 3 && strcmp(argv[1], "--screenshot") == 0)
		return Screenshots(argv[2], argc >= 4 && strcmp(argv[3], "--drag") == 0);

	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BApplication* app = new BApplication("application/x-vnd.glyphra-kitdemo");
	BWindow* fonts;
	BWindow* drop;
	MakeWindows(&fonts, &drop);
	fonts->Show();
	drop->Show();
	app->Run();
	QuitWindows();
	delete app;
	return 0;
}
