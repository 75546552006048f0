// The kit gallery: one window with every control, list, menu and alert.
//
//	example-gallery                        shows the window (SDL, or what GLYPHRA_BACKEND says)
//	example-gallery --screenshot FILE      draws it on the headless backend, writes the PNG
//	example-gallery --screenshot FILE --menu   the same with the Edit menu and its submenu open
//	example-gallery --screenshot FILE --alert  the same with the warning alert in front

#include "GalleryWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <SingleLaunch.h>
#include <TestHarness.h>

#include <cstdio>
#include <cstring>

namespace {

const BRect kFrame(20, 40, 939, 649);


int
Screenshot(const char* path, const char* extra)
{
	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BPrivate::TestHarness harness;
	if (harness.InitCheck() != B_OK) {
		fprintf(stderr, "gallery: cannot use the headless backend\n");
		return 1;
	}
	harness.Start(new BApplication("application/x-vnd.glyphra-gallery-shot"));
	GalleryWindow* window = new GalleryWindow(kFrame);
	window->Show();
	if (harness.WaitForIdle() != B_OK)
		return 1;
	bool openMenu = extra != nullptr && strcmp(extra, "--menu") == 0;
	bool openAlert = extra != nullptr && strcmp(extra, "--alert") == 0;
	if (openAlert) {
		BMessage message('galA');
		message.AddInt32("type", B_WARNING_ALERT);
		window->PostMessage(&message);
		harness.WaitForIdle();
	}
	if (openMenu) {
		BPoint edit;
		if (window->Lock()) {
			BMenuBar* bar = window->KeyMenuBar();
			BRect title = bar->ItemAt(1)->Frame();
			edit = bar->ConvertToScreen(BPoint((title.left + title.right) / 2,
				(title.top + title.bottom) / 2));
			window->Unlock();
		}
		harness.MoveMouse(edit);
		harness.PressMouse();
		harness.ReleaseMouse();
		harness.WaitForIdle();
		harness.MoveMouse(edit + BPoint(30, 50));
		harness.WaitForIdle();
	}
	if (harness.Screenshot().WritePNG(path) != B_OK) {
		fprintf(stderr, "gallery: cannot write %s\n", path);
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
		return Screenshot(argv[2], argc >= 4 ? argv[3] : nullptr);

	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	BApplication* app = new BApplication("application/x-vnd.glyphra-gallery");
	GalleryWindow* window = new GalleryWindow(kFrame);
	window->Show();
	app->Run();
	while (app->CountWindows() > 0) {
		BWindow* open = app->WindowAt(0);
		if (open->Lock())
			open->Quit();
	}
	delete app;
	return 0;
}
