// A monkey: seeded random input through the harness, in bursts, over every window the program
// has open at the time (found through the application's window list, so that windows that
// come with later parts of the program are covered as they appear). After each burst every
// window must answer; at the end the program must quit and leave settings that load. A run
// that quits the program on the way (its Quit item, the list window's close box) starts it
// again and goes on.
//
//	MONKEY_EVENTS	events in all (default 3000)
//	MONKEY_SEED	the seed (default: the time); a failure prints the seed and event count
//			that replay it
//
// `make monkey` runs 100,000 events under AddressSanitizer and prints the figures.

#include "../detailwindow/DetailFixture.h"

#include "ListWindow.h"
#include "TPreferences.h"

#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <MenuTracker.h>
#include <Keys.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>
#include <sys/resource.h>

namespace {

constexpr int32 kBurst = 40;
const BRect kScreen(0, 0, 1023, 767);

int64
Setting(const char* name, int64 fallback)
{
	const char* value = getenv(name);
	return value != nullptr && *value != '\0' ? strtoll(value, nullptr, 10) : fallback;
}


// The class of a window, as a reader knows it (ListWindow, AboutWindow, BAlert, ...).
std::string
KindOf(BWindow* window)
{
	int status = 0;
	char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
	std::string kind = status == 0 && name != nullptr ? name : typeid(*window).name();
	free(name);
	return kind;
}

}


class GlyphraMonkeyTest : public DetailTest {
protected:
	// A shown window of the application: its frame as the display server has it (a window busy
	// in a hook, a menu open or a press followed, keeps its lock, not its frame) and its kind.
	// The pointer is only compared: a window may quit at any moment.
	struct Shown {
		BWindow* window;
		BPrivate::server_window_id id;
		BRect frame;
		std::string kind;
	};

	std::vector<Shown> Windows()
	{
		std::vector<Shown> windows;
		std::vector<std::pair<BMessenger, std::string>> kinds;
		BPrivate::DisplayServer* server = harness->Server();
		for (int32 i = 0; i < app->CountWindows(); i++) {
			BMessenger messenger = app->WindowMessengerAt(i);
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			BWindow* window = static_cast<BWindow*>(looper);
			BPrivate::server_window_id id = window != nullptr ? server->WindowForOwner(window)
				: BPrivate::B_NO_SERVER_WINDOW;
			if (id == BPrivate::B_NO_SERVER_WINDOW || server->IsWindowHidden(id))
				continue;
			kinds.push_back({ messenger, _KindOf(messenger, window) });
			windows.push_back({ window, id, server->WindowFrame(id), kinds.back().second });
		}
		fKinds = std::move(kinds);
		return windows;
	}

	BPoint RandomPointIn(BRect rect)
	{
		std::uniform_real_distribution<float> x(rect.left, rect.right);
		std::uniform_real_distribution<float> y(rect.top, rect.bottom);
		return BPoint(roundf(x(fRandom)), roundf(y(fRandom)));
	}

	// Mostly a point of a window of the program, else anywhere on the screen.
	BPoint RandomPoint()
	{
		std::vector<Shown> windows = Windows();
		if (windows.empty() || Chance(20))
			return RandomPointIn(kScreen);
		const Shown& shown = windows[Below(windows.size())];
		fCovered[shown.kind]++;
		return RandomPointIn(shown.frame & kScreen);
	}

	bool Chance(int percent) { return Below(100) < uint32(percent); }
	uint32 Below(size_t count) { return uint32(fRandom() % count); }

	uint32 RandomButton()
	{
		return Chance(75) ? B_PRIMARY_MOUSE_BUTTON : B_SECONDARY_MOUSE_BUTTON;
	}

	void Key()
	{
		static const int32 kKeys[] = { B_ESCAPE_KEY, B_RETURN_KEY, B_TAB_KEY, B_F10_KEY,
			B_SPACE_KEY, B_LEFT_ARROW_KEY, B_RIGHT_ARROW_KEY, B_UP_ARROW_KEY, B_DOWN_ARROW_KEY,
			B_PAGE_UP_KEY, B_PAGE_DOWN_KEY, B_HOME_KEY, B_END_KEY, B_BACKSPACE_KEY, B_A_KEY,
			B_A_KEY + 3, B_Z_KEY + 2, B_Q_KEY + 2, B_1_KEY, B_COMMA_KEY,
			// With Ctrl: Preferences and Details, so that their windows are covered too.
			B_A_KEY + 1, B_A_KEY + 2 };
		int32 key = kKeys[Below(std::size(kKeys))];
		bool control = Chance(30);
		// Ctrl+Q ends the program: the menus and close boxes do that often enough.
		if (control && key == B_Q_KEY)
			control = false;
		if (control)
			harness->PressKey(B_LEFT_CONTROL_KEY_CODE);
		harness->TypeKey(key);
		if (control)
			harness->ReleaseKey(B_LEFT_CONTROL_KEY_CODE);
	}

	// A press, moves in steps (in and out of the windows) and a release.
	void Drag()
	{
		uint32 button = RandomButton();
		harness->MoveMouse(RandomPoint());
		harness->PressMouse(button);
		BPoint end = RandomPoint();
		BPoint start = harness->Backend()->Pointer();
		int steps = 1 + int(Below(8));
		for (int step = 1; step <= steps; step++)
			harness->MoveMouse(start + BPoint((end.x - start.x) * step / steps,
				(end.y - start.y) * step / steps));
		if (Chance(20))
			snooze(30000);
		harness->ReleaseMouse(button);
	}

	void Event()
	{
		switch (Below(10)) {
			case 0:
			case 1:
				harness->MoveMouse(RandomPoint());
				break;
			case 2:
			case 3:
			{
				uint32 button = RandomButton();
				harness->MoveMouse(RandomPoint());
				harness->PressMouse(button);
				harness->ReleaseMouse(button);
				break;
			}
			case 4:
			{
				harness->MoveMouse(RandomPoint());
				for (int click = 0; click < 2; click++) {
					harness->PressMouse();
					harness->ReleaseMouse();
				}
				break;
			}
			case 5:
				harness->Wheel(0, float(int(Below(7)) - 3));
				break;
			case 6:
				Drag();
				break;
			case 7:
				if (Chance(10)) {
					std::vector<Shown> windows = Windows();
					// The close box, of any window but the list window most of the time.
					if (!windows.empty()) {
						const Shown& shown = windows[Below(windows.size())];
						if (shown.window != listWindow || Chance(10))
							harness->Backend()->RequestClose(shown.id);
					}
					break;
				}
				[[fallthrough]];
			default:
				Key();
				break;
		}
	}

	// Every window answers: what the burst left open is closed as a user closes it (a menu or
	// an alert with Escape, the about window with a click on it), and then the application and
	// its windows must come to rest. Input still queued in one window can open a menu after an
	// Escape that went to another one (the active window hands keys to an open menu, but none
	// was open yet), so this goes again, round after round, until everything rests or
	// kAnswerTime has passed. A window that is stuck does not come to rest however often it is
	// asked. No clicks elsewhere: one that lands on a window of the program (any spot of the
	// screen may be covered by one) can open the very alert or window it was meant to close.
	bool Answers()
	{
		bigtime_t deadline = system_time() + kAnswerTime;
		while (system_time() < deadline) {
			harness->TypeKey(B_ESCAPE_KEY);
			fEscapes++;
			for (const Shown& shown : Windows()) {
				if (shown.kind == "AboutWindow") {
					harness->MoveMouse(shown.frame.LeftTop() + BPoint(20, 20));
					harness->PressMouse();
					harness->ReleaseMouse();
				}
			}
			bigtime_t left = deadline - system_time();
			if (harness->WaitForIdle(std::min(kAnswerRound, left)) == B_OK)
				return true;
		}
		return false;
	}

	bool Ended() { return !be_app_messenger.IsValid(); }

	void Restart()
	{
		WaitForEnd();
		Finish();
		harness->Stop();
		fRestarts++;
		ExpectSettingsLoad();
		Start();
	}

	void ExpectSettingsLoad()
	{
		BMessage settings;
		ASSERT_EQ(ReadSettings(&settings), B_OK) << "the settings did not load";
		EXPECT_GE(settings.CountNames(B_ANY_TYPE), 23);
	}

	static constexpr bigtime_t kAnswerTime = 30000000;
	static constexpr bigtime_t kAnswerRound = 1000000;

	// The kind of a window: looked at while it is locked, else (busy) as it was last seen.
	std::string _KindOf(const BMessenger& messenger, BWindow* window)
	{
		if (messenger.LockTargetWithTimeout(0) == B_OK) {
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			std::string kind = looper != nullptr && looper == window ? KindOf(window) : "(gone)";
			if (looper != nullptr)
				looper->Unlock();
			return kind;
		}
		for (const auto& [known, kind] : fKinds) {
			if (known == messenger)
				return kind;
		}
		return "(busy)";
	}

	std::mt19937_64 fRandom;
	// The kinds of the windows shown at the last look.
	std::vector<std::pair<BMessenger, std::string>> fKinds;
	// The Escapes that Answers typed so far.
	std::atomic<int32> fEscapes { 0 };
	std::map<std::string, int64> fCovered;
	int32 fRestarts { 0 };
};


TEST_F(GlyphraMonkeyTest, RandomInputNeverHangsTheProgramNorLosesItsSettings)
{
	const int64 events = Setting("MONKEY_EVENTS", 3000);
	const uint64 seed = uint64(Setting("MONKEY_SEED",
		std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
	fRandom.seed(seed);
	printf("monkey: seed %llu, %lld events\n", (unsigned long long)seed, (long long)events);
	auto started = std::chrono::steady_clock::now();

	Start();
	int64 done = 0;
	while (done < events) {
		for (int32 i = 0; i < kBurst && done < events && !Ended(); i++, done++)
			Event();
		if (Ended()) {
			Restart();
			continue;
		}
		ASSERT_TRUE(Answers()) << "after event " << done << " a window does not answer; "
			<< "replay with MONKEY_SEED=" << seed << " MONKEY_EVENTS=" << done << "; "
			<< Saved(listWindow, "monkey-list");
		if (Ended())
			Restart();
	}
	Quit();
	ExpectSettingsLoad();

	double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now()
		- started).count();
	rusage usage {};
	getrusage(RUSAGE_SELF, &usage);
	std::string covered;
	for (const auto& [kind, count] : fCovered)
		covered += " " + kind + " (" + std::to_string(count) + ")";
	printf("monkey: %lld events in %.1f s, %d restarts, peak memory %ld MiB, result %s\n"
		"monkey: windows covered:%s\n", (long long)done, seconds, int(fRestarts),
		long(usage.ru_maxrss / 1024), HasFailure() ? "FAILED" : "passed", covered.c_str());
	if (HasFailure())
		printf("monkey: replay with MONKEY_SEED=%llu MONKEY_EVENTS=%lld\n",
			(unsigned long long)seed, (long long)events);
}


// The answer check closes a menu that opens only after its first Escape. The list window is
// held busy while a secondary click on one of its boxes waits in its queue, and a click makes
// the detail window active again: the first Escape goes to the detail window, which has no menu
// to hand it to yet. Only then does the list window go on, and its pop-up menu opens.
TEST_F(GlyphraMonkeyTest, AMenuThatOpensAfterTheFirstEscapeIsClosedByTheNext)
{
	Start();
	ASSERT_GE(SelectFont("DejaVu Sans", "Book"), 0);
	PropWindow* detail = RequestDetails();
	ASSERT_NE(detail, nullptr);

	// Where the press goes, found before the list window is held.
	BPoint box = ListBoxCenter(1) + listWindow->Frame().LeftTop();
	std::atomic<bool> held { false };
	std::atomic<bool> menuOpened { false };
	std::thread holder([&] {
		listWindow->Lock();
		held = true;
		while (fEscapes.load() == 0)
			snooze(1000);
		// The Escape has reached the detail window and been dispatched there.
		harness->Server()->Sync();
		BMessage probe('mnky');
		BMessage reply;
		BMessenger(detail).SendMessage(&probe, &reply);
		listWindow->Unlock();
		menuOpened = BPrivate::TestHarness::WaitFor([] {
			return BPrivate::MenuTracker::IsOpen();
		}, 10000000);
	});
	while (!held)
		snooze(1000);
	harness->MoveMouse(box);
	harness->PressMouse(B_SECONDARY_MOUSE_BUTTON);
	harness->ReleaseMouse(B_SECONDARY_MOUSE_BUTTON);
	harness->Click(detail, BPoint(20, 20));

	EXPECT_TRUE(Answers()) << "the menu that opened late was left open";
	holder.join();
	EXPECT_TRUE(menuOpened) << "the pop-up menu never opened: the case did not happen";
	EXPECT_FALSE(BPrivate::MenuTracker::IsOpen());
	EXPECT_GE(fEscapes.load(), 2);
	Quit();
}
