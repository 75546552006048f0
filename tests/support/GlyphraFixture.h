#ifndef GLYPHRA_FIXTURE_H
#define GLYPHRA_FIXTURE_H

// Tests of the whole program in-process on the headless backend: the application object is
// made as main() makes it (its constructor opens the windows), runs in a thread of the test,
// and is deleted after its loop ends, so its destructor closes the windows and writes the
// settings file, which lives in a fresh settings directory for each test.

#include "Glyphra.h"

#include <GuiFixture.h>
#include <SettingsDir.h>

#include <Message.h>
#include <ScreenImage.h>
#include <TestHarness.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <ostream>

// Readable rectangles in failure messages.
inline void
PrintTo(const BRect& rect, std::ostream* out)
{
	*out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}

class BAlert;
class ListView;
class ListWindow;
class TPreferences;

// The application object, remembering the code of every message its dispatcher was given.
class RecordingGlyphra : public Glyphra {
public:
	void MessageReceived(BMessage* message) override;
	// How many messages with that code arrived so far.
	int32 CountReceived(uint32 what);

private:
	std::mutex fLock;
	std::vector<uint32> fReceived;
};

class GlyphraTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes these settings into the settings file before the program starts; without a call
	// the file holds only "splashscreen" = 0, so that no splash screen holds input for three
	// seconds, and a detail-window frame beside the list window. WriteNoSettings leaves the
	// settings directory empty (a first start).
	void WriteSettings(const std::function<void(TPreferences&)>& fill);
	void WriteNoSettings();

	// Makes the application (its constructor runs here, as in main) and runs it.
	void Start();
	// Ends the program as its "Quit" command does (unless it has ended already), waits for
	// its loop and deletes it.
	void Quit();
	// Waits until the application's loop has ended by itself.
	bool WaitForEnd();
	// Deletes the application after its loop ended; the settings file is written then.
	void Finish();

	void Idle();
	// Waits for an alert to show and answers it with Return; the alert (deleted by then), or
	// null when none showed.
	BAlert* DismissAlert();
	// Waits for an alert to show; the alert, or null when none showed.
	BAlert* ShownAlert();
	// Closes the detail windows that opened, as their close boxes do, and brings the list
	// window back to the front.
	void CloseDetailWindows();
	// Ctrl (and Shift) with a key (a Keys.h key code such as B_Q_KEY), as a user types it.
	void TypeShortcut(int32 key, bool shift = false);
	// The settings file as it is now: B_OK when it could be read.
	status_t ReadSettings(BMessage* settings);
	// The list window's frame in the settings file ("mainrect"); an invalid rectangle when the
	// file or the field is missing.
	BRect StoredMainFrame();

	// The window's pixels; with a name, saved as a PNG for a failure message.
	BPrivate::ScreenImage Image(const BWindow* window) { return harness->WindowImage(window); }
	std::string Saved(const BWindow* window, const char* name);
	// The share (0 ... 1) of dark pixels (red + green + blue below 200) that the grid's box
	// `index` shows in the area `inset` from its left-top corner, in the presented window.
	float DarkShareOfBox(long index, BRect inset);

	std::unique_ptr<SettingsDir> settingsDir;
	std::unique_ptr<BPrivate::TestHarness> harness;
	RecordingGlyphra* app { nullptr };
	ListWindow* listWindow { nullptr };
	ListView* listView { nullptr };

private:
	std::thread fRunner;
	bool fSettingsWritten { false };
	bool fEnded { false };
};

#endif
