// How fast the font grid follows the preferences window with live update on, with the
// machine's fonts, in-process on the headless backend: the time from one keystroke in
// "Example Text:" until the list window has drawn its next complete frame, and the same for
// one step of the font size slider (arrow keys) from 12, 72 and 1000 points on. The frame counts as
// complete when the application and every window have handled everything and drawn (the test
// harness's idle, which adds a few pings to each figure).
//
// It prints figures and judges nothing.

#include "Commands.h"
#include "Glyphra.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "PrefsWindow.h"
#include "StatusSlider.h"
#include "TPreferences.h"

#include <Keys.h>
#include <Locker.h>
#include <Messenger.h>
#include <OutlineListView.h>
#include <SingleLaunch.h>
#include <TestHarness.h>
#include <TextControl.h>
#include <TextView.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

struct Session {
	BPrivate::TestHarness* harness = nullptr;
	Glyphra* app = nullptr;
	std::thread runner;
	PrefsWindow* window = nullptr;
	BTextControl* text = nullptr;
	StatusSlider* slider = nullptr;
	int32 fonts = 0;
};

Session sSession;

template<class T>
T*
FindView(BView* root)
{
	for (int32 i = 0; i < root->CountChildren(); i++) {
		BView* child = root->ChildAt(i);
		if (T* found = dynamic_cast<T*>(child))
			return found;
		if (T* found = FindView<T>(child))
			return found;
	}
	return nullptr;
}

bool
StartProgram()
{
	std::string folder = std::filesystem::temp_directory_path()
		/ ("glyphra-prefs-bench-" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
	{
		TPreferences store("Glyphra_prefs");
		store.SetInt32("splashscreen", 0);
		store.SetInt32("liveupdate", 1);
		store.SetString("displaytext", "Ab");
	}

	BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
	Session& s = sSession;
	s.harness = new BPrivate::TestHarness();
	if (s.harness->InitCheck() != B_OK)
		return false;
	s.app = new Glyphra();
	s.runner = std::thread([] { sSession.app->Run(); });
	s.harness->WaitForIdle();
	s.fonts = count_font_families();

	be_app_messenger.SendMessage(M_OPEN_PREFS);
	s.harness->WaitForIdle();
	for (int32 i = 0; BWindow* window = s.app->WindowAt(i); i++) {
		if ((s.window = dynamic_cast<PrefsWindow*>(window)) != nullptr)
			break;
	}
	if (s.window == nullptr)
		return false;
	s.harness->MoveByUser(s.window, BPoint(620, 400));
	if (!s.window->Lock())
		return false;
	dynamic_cast<BOutlineListView*>(s.window->FindView("ListView"))->Select(3);
	s.text = FindView<BTextControl>(s.window->ChildAt(0));
	s.slider = FindView<StatusSlider>(s.window->ChildAt(0));
	s.window->Unlock();
	s.harness->WaitForIdle();
	return s.text != nullptr && s.slider != nullptr;
}

void
StopProgram()
{
	Session& s = sSession;
	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	if (s.runner.joinable())
		s.runner.join();
	delete s.app;
	delete s.harness;
}

// Types the key and waits for the frame; gives the seconds it took.
double
KeyToFrame(int32 key)
{
	bigtime_t start = system_time();
	sSession.harness->TypeKey(key);
	sSession.harness->WaitForIdle();
	return (system_time() - start) / 1e6;
}

bool
SampleTextIs(const char* text)
{
	BAutolock lock(sSession.app->prefs->Locker());
	return strcmp(sSession.app->prefs->GetDisplayText()->String(), text) == 0;
}

bool
FontSizeIs(int32 size)
{
	BAutolock lock(sSession.app->prefs->Locker());
	return sSession.app->prefs->GetFontSize() == float(size);
}

// The window is activated by a click into the text field, as a user does, then the view takes
// the keyboard.
void
Focus(BView* view)
{
	BPoint where;
	if (sSession.window->Lock()) {
		where = sSession.text->ConvertToScreen(sSession.text->Bounds().RightBottom())
			- BPoint(10, 5);
		sSession.window->Unlock();
	}
	sSession.harness->MoveMouse(where);
	sSession.harness->PressMouse();
	sSession.harness->ReleaseMouse();
	sSession.harness->WaitForIdle();
	if (sSession.window->Lock()) {
		view->MakeFocus(true);
		sSession.window->Unlock();
	}
	sSession.harness->WaitForIdle();
}


// Typing M and taking it back in turn, so that every keystroke changes every box.
void
BM_KeystrokeToListFrame(benchmark::State& state)
{
	Focus(sSession.text->TextView());
	// The keys must reach the sample text, or nothing is measured.
	KeyToFrame(B_Z_KEY + 6);
	if (!SampleTextIs("Abm")) {
		state.SkipWithError("the keystrokes do not reach the sample text");
		return;
	}
	KeyToFrame(B_BACKSPACE_KEY);
	// A letter and Backspace in turn, the letters going through the alphabet: each letter is
	// drawn in every font in view for the first time.
	static const int32 kLetters[26] = { B_A_KEY, B_Z_KEY + 4, B_Z_KEY + 2, B_A_KEY + 2,
		B_Q_KEY + 2, B_A_KEY + 3, B_A_KEY + 4, B_A_KEY + 5, B_Q_KEY + 7, B_A_KEY + 6,
		B_A_KEY + 7, B_A_KEY + 8, B_Z_KEY + 6, B_Z_KEY + 5, B_Q_KEY + 8, B_Q_KEY + 9, B_Q_KEY,
		B_Q_KEY + 3, B_A_KEY + 1, B_Q_KEY + 4, B_Q_KEY + 6, B_Z_KEY + 3, B_Q_KEY + 1,
		B_Z_KEY + 1, B_Q_KEY + 5, B_Z_KEY };
	int64 keys = 0;
	for (auto _ : state) {
		int32 key = keys % 2 == 0 ? kLetters[(keys / 2) % 26] : B_BACKSPACE_KEY;
		keys++;
		state.SetIterationTime(KeyToFrame(key));
	}
	state.counters["font_families"] = double(sSession.fonts);
}


// Steps away from the given size, one point each, as a drag goes: every step is a size not
// drawn before. Down from the top of the range, up from anywhere else.
void
BM_SliderStepToListFrame(benchmark::State& state)
{
	int32 size = int32(state.range(0));
	if (sSession.window->Lock()) {
		sSession.slider->SetValue(size);
		sSession.window->Unlock();
	}
	BMessenger(sSession.window).SendMessage(M_FONT_SIZE);
	Focus(sSession.slider);
	bool up = size < 1000;
	int32 key = up ? B_RIGHT_ARROW_KEY : B_LEFT_ARROW_KEY;
	KeyToFrame(key);
	if (!FontSizeIs(up ? size + 1 : size - 1)) {
		state.SkipWithError("the arrow keys do not reach the slider");
		return;
	}
	for (auto _ : state)
		state.SetIterationTime(KeyToFrame(key));
}

}	// namespace


BENCHMARK(BM_KeystrokeToListFrame)->UseManualTime()->Unit(benchmark::kMillisecond)
	->Iterations(52);
BENCHMARK(BM_SliderStepToListFrame)->Arg(12)->Arg(72)->Arg(1000)->UseManualTime()
	->Unit(benchmark::kMillisecond)->Iterations(30);


int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	// An empty FONTCONFIG_FILE (as make bench passes it) means the machine's configuration.
	if (const char* file = getenv("FONTCONFIG_FILE"); file != nullptr && file[0] == '\0')
		unsetenv("FONTCONFIG_FILE");
	if (!StartProgram()) {
		fprintf(stderr, "PrefsBench: the program or its preferences window did not start\n");
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	StopProgram();
	benchmark::Shutdown();
	return 0;
}
