#include "Glyphra.h"

#include "AboutWindow.h"
#include "BubbleHelper.h"
#include "Commands.h"
#include "FontList.h"
#include "ListWindow.h"
#include "Prefs.h"
#include "SettingsBounds.h"

#include <ApplicationIcon.h>
#include <MainThreadLoop.h>
#include <Font.h>
#include <PixelImage.h>
#include <Locker.h>
#include <Message.h>
#include <QuitSignals.h>
#include <String.h>
#include <Window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <malloc.h>

#include <unistd.h>

namespace {

// What the list window will show first, as the settings say before any window exists.
struct FirstFrame {
	float size;
	BString text;
	BRect frame;
	float columns;
	bool autoAdjust;
};

// How many boxes of the grid a list window of that frame shows, at most: its height less the
// scroll bar and a menu bar of two plain lines (more than it takes), in rows of the grid's row
// height; and the columns as the grid will choose them.
int32
VisibleBoxes(const FirstFrame& first)
{
	BFont plain(be_plain_font);
	font_height plainHeight;
	plain.GetHeight(&plainHeight);
	BFont sample(plain);
	sample.SetSize(first.size);
	font_height sampleHeight;
	sample.GetHeight(&sampleHeight);
	float line = plainHeight.ascent + plainHeight.descent;
	float rowHeight = sampleHeight.ascent + 12 + sampleHeight.descent + line;
	float gridHeight = first.frame.Height() - 14 - 2 * (line + plainHeight.leading);
	float gridWidth = first.frame.Width() - 14;
	float rows = rowHeight > 0 ? floorf(gridHeight / rowHeight) : 0;
	float columns = first.columns;
	if (first.autoAdjust) {
		float width = sample.StringWidth(first.text.String()) * 1.125f;
		columns = width > 0 ? truncf(gridWidth / width) : 1;
	}
	columns = std::max(1.0f, truncf(columns));
	if (!(rows > 0))
		return 0;
	// The font services keep at most 64 faces open.
	return int32(std::min(64.0f, rows * columns));
}


// What the list window's first frame needs and what takes time to make: the font services'
// catalogue (fontconfig's configuration and cache), the plain font, and the glyphs of the
// sample text and the labels of the fonts in view, which land in the shared glyph cache. Runs
// on a helper thread while the main thread connects to the display. Only the fonts the first
// frame shows are opened, however many are installed. They are made from the last box in view
// to the first: the window draws from the first, and where it catches up with this thread
// each renders its own half instead of both waiting on the same font's glyphs.
void
PrepareFirstFrame(const FirstFrame& first)
{
	int32 families = count_font_families();
	int32 visible = VisibleBoxes(first);
	struct Name {
		font_family family;
		font_style style;
	};
	std::vector<Name> fonts;
	for (int32 f = 0; f < families && int32(fonts.size()) < visible; f++) {
		font_family family;
		if (get_font_family(f, &family) != B_OK)
			continue;
		int32 styles = count_font_styles(family);
		for (int32 s = 0; s < styles && int32(fonts.size()) < visible; s++) {
			Name font;
			memcpy(font.family, family, sizeof(font_family));
			if (get_font_style(family, s, &font.style) == B_OK)
				fonts.push_back(font);
		}
	}

	BFont label(be_plain_font);
	BFont sample(be_plain_font);
	sample.SetSize(first.size);
	escapement_delta delta[1] = { { 0, 0 } };
	BRect box[1];
	for (auto font = fonts.rbegin(); font != fonts.rend(); ++font) {
		if (sample.SetFamilyAndStyle(font->family, font->style) != B_OK)
			continue;
		const char* sampleText[1] = { first.text.String() };
		sample.GetBoundingBoxesForStrings(sampleText, 1, B_SCREEN_METRIC, delta, box);
		BString name;
		name.SetToFormat("%s %s", font->family, font->style);
		const char* labelText[1] = { name.String() };
		label.GetBoundingBoxesForStrings(labelText, 1, B_SCREEN_METRIC, delta, box);
	}
}

}	// namespace


Glyphra::Glyphra()
	:
	BApplication(GLYPHRA_SIGNATURE)
{
	bubbleHelper = nullptr;
	listWindow = nullptr;
	prefsWindow = nullptr;
	detailWindows = nullptr;
	fontList = nullptr;

	// One malloc arena for every thread: the start-up's helper threads and the windows' threads
	// would each get an arena of their own, whose freed memory stays with it, about 2.4 MB of
	// the peak with 10,000 fonts. Each thread's own cache of small blocks keeps the shared
	// arena's lock out of most allocations.
	mallopt(M_ARENA_MAX, 1);

	int32 quitSignals = BPrivate::CountQuitSignals();
	detailWindows = new BList(20);
	prefs = new Prefs();
	fStartUpWatch = BPrivate::StartThreadWithoutQuitSignals(
		[this, quitSignals] { _WatchStartUp(quitSignals); });

	// The first fonts are made ready on a helper thread while the main thread connects to the
	// display (where the splash screen, if any, then shows at once) and builds the windows;
	// the list window's first frame then finds their glyphs made.
	FirstFrame first;
	first.size = SettingsBounds::FontSize(prefs->GetFontSize());
	if (BString* displayText = prefs->GetDisplayText())
		first.text = SettingsBounds::SampleText(*displayText);
	prefs->GetMainRect(first.frame);
	first.columns = prefs->GetNumCols();
	first.autoAdjust = prefs->GetAutoAdjust() != 0;
	// The program's icon is decoded there too, first, while the fonts are still being read.
	std::promise<BPrivate::PixelImage> iconDecoded;
	std::future<BPrivate::PixelImage> icon = iconDecoded.get_future();
	fPrepare = BPrivate::StartThreadWithoutQuitSignals(
		[first, iconDecoded = std::move(iconDecoded)]() mutable {
			BPrivate::PixelImage picture;
			BPrivate::DecodeApplicationIcon("glyphra", &picture);
			iconDecoded.set_value(std::move(picture));
			PrepareFirstFrame(first);
		});
	// The catalogue is built on a helper thread of its own while the main thread connects to
	// the display and, with a splash screen, shows it: the splash screen is on the display
	// without waiting for the list, which may take a while on a machine with many fonts.
	// Without a splash screen the same thread then makes the list window, which draws its
	// first frame while the display still connects: the display server takes windows as soon
	// as it exists and puts them on the display once it is connected.
	bool splash = prefs->GetSplashScreen() != 0;
	std::thread catalogue = BPrivate::StartThreadWithoutQuitSignals([this, splash] {
		fontList = new FontList();
		if (!splash) {
			BPrivate::WaitForDisplayServer();
			_MakeListWindow();
			listWindow->Show();
		}
	});
	BPrivate::ConnectDisplay();
	// Every window shows the program's icon.
	BPrivate::SetApplicationIcon(icon.get());
	if (splash)
		ShowSplashScreen(true);
	catalogue.join();
	if (splash)
		_MakeListWindow();

	fListMessenger = BMessenger(listWindow);
	// From here on the about window comes from the list window's thread, with the display
	// server's loop running; quit signals go to the application's loop.
	{
		std::lock_guard<std::mutex> guard(fStartUpLock);
		fStarting = false;
	}
	fStartUpDone.notify_all();
	fStartUpWatch.join();
	if (splash)
		listWindow->Show();
}


// The list window at its stored frame, and the tooltips it shows.
void
Glyphra::_MakeListWindow()
{
	// Tooltips follow the stored setting from the start, not only once settings are applied.
	bubbleHelper = new BubbleHelper();
	{
		BAutolock lock(prefs->Locker());
		bubbleHelper->EnableHelp(prefs->GetToolTips() != 0);
	}

	BRect frame(0, 0, -1, -1);
	prefs->GetMainRect(frame);
	listWindow = new ListWindow(frame);
	if (prefs->GetMainMaximized())
		listWindow->SetMaximized(true);
}


Glyphra::~Glyphra()
{
	if (fPrepare.joinable())
		fPrepare.join();

	_QuitDetailWindows();

	// The list window is still open when the application was told to quit (its "Quit" item,
	// a signal): its frame is stored as it is. The messenger tells whether the window is still
	// there before it is touched, so that a window that closed at the same moment is left alone.
	if (listWindow != nullptr && _LockWindow(fListMessenger, "list")) {
		BRect frame = listWindow->NormalFrame();
		bool maximized = listWindow->IsMaximized();
		{
			BAutolock lock(prefs->Locker());
			prefs->SetMainRect(&frame);
			prefs->SetMainMaximized(maximized);
		}
		listWindow->Quit();
		listWindow = nullptr;
	}

	_ClosePrefsWindow();

	prefs->SavePrefs();

	if (fUnanswered) {
		// A window's thread is stuck and may still use the catalogue and the settings: they
		// are not taken from under it. The settings file is written, and the program ends
		// here, before anything else is torn down under that thread.
		delete prefs;
		prefs = nullptr;
		fprintf(stderr, "glyphra: the settings were saved; ending without waiting for the "
			"windows\n");
		fflush(nullptr);
		_exit(1);
	}

	delete detailWindows;
	detailWindows = nullptr;
	delete bubbleHelper;
	bubbleHelper = nullptr;
	delete fontList;
	fontList = nullptr;
	// Saves once more and writes the settings file.
	delete prefs;
	prefs = nullptr;
}


bool
Glyphra::_LockWindow(const BMessenger& window, const char* name)
{
	status_t status = window.LockTargetWithTimeout(kWindowAnswerTimeout);
	if (status == B_OK)
		return true;
	// A window that is gone needs nothing; one that holds its lock this long is stuck.
	if (status == B_TIMED_OUT) {
		fprintf(stderr, "glyphra: the %s window does not answer; its frame is not stored\n",
			name);
		fUnanswered = true;
	}
	return false;
}


// The start-up can wait for good: the font services wait on a font folder for as long as a
// file there does not answer (the kit gets them past FIFOs, not past a dead network mount), and
// everything that draws text waits with them, the splash screen included. Until the
// constructor is done, a thread watches for quit signals, which the application's loop cannot
// take yet: on one, the settings file is written and the program ends.
void
Glyphra::_WatchStartUp(int32 quitSignals)
{
	std::unique_lock<std::mutex> guard(fStartUpLock);
	while (!fStartUpDone.wait_for(guard, std::chrono::milliseconds(50),
			[this] { return !fStarting; })) {
		if (BPrivate::CountQuitSignals() == quitSignals)
			continue;
		prefs->WriteFile();
		fprintf(stderr, "glyphra: quit while starting; the settings were saved\n");
		fflush(nullptr);
		_exit(0);
	}
}


bool
Glyphra::QuitRequested()
{
	return true;
}


void
Glyphra::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_OPEN_PREFS:
		case M_PREFS_CLOSED:
		case M_APPLY_SETTINGS:
			_PrefsMessage(message);
			break;

		case M_OPEN_DETAILS:
			OpenNewPropWindow(_NextDetailFrame());
			break;

		case M_DETAILS_CLOSED:
			_DetailWindowClosed(message);
			break;

		case M_SHOW_FONTS_WITH_CHAR:
			// A detail window's question for the list window.
			if (listWindow != nullptr)
				fListMessenger.SendMessage(message);
			break;

		case M_LIST_CLOSED:
		{
			BRect frame(0, 0, -1, -1);
			message->FindRect("rect", &frame);
			if (_IsValid(frame)) {
				BAutolock lock(prefs->Locker());
				prefs->SetMainRect(&frame);
				prefs->SetMainMaximized(message->GetBool("maximized", false));
			}
			listWindow = nullptr;
			break;
		}

		default:
			BApplication::MessageReceived(message);
			break;
	}

	// Closing the list window ends the program, whatever other windows are open.
	if (listWindow == nullptr)
		Quit();
}


void
Glyphra::RefreshFontList()
{
	if (fontList != nullptr)
		fontList->Init(true);
}


void
Glyphra::ShowSplashScreen(bool splash)
{
	AboutWindow* window = new AboutWindow(splash);
	window->Center();
	window->Show();

	if (!fStarting)
		return;
	// At start-up the display server's loop has not started yet: the window draws its first
	// frame here and the server puts it on the display before the start-up goes on.
	if (window->Lock()) {
		window->UpdateIfNeeded();
		window->Flush();
		window->Unlock();
	}
	BPrivate::RunPendingDisplayWork();
}


bool
Glyphra::_IsValid(const BRect& frame)
{
	return frame.right >= frame.left && frame.bottom >= frame.top;
}
