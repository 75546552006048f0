/*
 * Runs an application in-process on the headless display server, feeds it input and reads its
 * pixels back. The constructor sets fServer and fBackend; the input and image calls use them
 * without a check, so InitCheck() must give B_OK first. Start() moves the application's loop to
 * its own thread, so a test calls WaitForIdle() between sending input and looking at the outcome.
 * Stop() undoes Start(), and the destructor calls it again.
 */
#include <TestHarness.h>

#include <Application.h>
#include <DeviceScale.h>
#include <DisplayServer.h>
#include <HeadlessBackend.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>
#include <WindowRoot.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace BPrivate {

namespace {

// Loopers that the harness waits for: every window, then the application.
std::vector<BMessenger>
Loopers()
{
	std::vector<BMessenger> loopers = window_messengers();
	if (be_app != nullptr)
		loopers.push_back(be_app_messenger);
	return loopers;
}


BString
OutputFolder()
{
	const char* build = getenv("GLYPHRA_BUILD_DIR");
	// A variable that is set but empty counts as unset, so the folder never starts at the file
	// system's root by accident.
	BString folder = build != nullptr && build[0] != '\0' ? build : ".";
	folder += "/test-output";
	// The result is ignored because the folder usually exists already. If it could not be made,
	// WritePNG() fails later and SavePNG() gives an empty path.
	mkdir(folder.String(), 0755);
	return folder;
}

}


TestHarness::TestHarness(float scale)
{
	// Backend and scale are chosen before Default() is called, since that call makes the server
	// with them.
	fInitStatus = DisplayServer::UseBackend("headless");
	if (fInitStatus == B_OK)
		fInitStatus = DisplayServer::UseHeadlessScale(scale);
	if (fInitStatus != B_OK)
		return;
	fServer = DisplayServer::Default();
	fBackend = HeadlessBackend::Of(fServer);
	if (fBackend == nullptr)
		fInitStatus = B_NOT_ALLOWED;
}


TestHarness::~TestHarness()
{
	Stop();
	if (fBackend != nullptr) {
		// Each button is one bit of the mask, so a mask of 5 releases buttons 1 and 4. The display
		// server belongs to the process and outlives the harness; a button left down would still
		// be down for the next harness, whose own mask starts at 0.
		for (uint32 button = 1; button <= B_TERTIARY_MOUSE_BUTTON; button <<= 1) {
			if ((fButtonsHeld & button) != 0)
				fBackend->ReleaseButton(button);
		}
		fButtonsHeld = 0;
		fServer->Sync();
	}
}


status_t
TestHarness::Start(BApplication* application)
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	// On an error the caller still owns the application. A second one is refused until Stop() has
	// cleared fApplication.
	if (application == nullptr || fApplication != nullptr)
		return B_BAD_VALUE;
	fApplication = application;
	// Start() does not wait for Run() to begin.
	fApplicationThread = std::thread([application] { application->Run(); });
	return B_OK;
}


void
TestHarness::Stop()
{
	for (BMessenger& messenger : window_messengers()) {
		// Locking fails for a window that has gone since the list was made. Quit() must be called
		// with the looper locked and destroys it, so no Unlock() follows.
		if (messenger.LockTarget()) {
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			if (looper != nullptr)
				looper->Quit();
		}
	}
	if (fApplication != nullptr) {
		if (fApplication->Lock()) {
			fApplication->Quit();
			fApplication->Unlock();
		}
		// The thread is still inside Run() on this object, so it must end before the delete.
		if (fApplicationThread.joinable())
			fApplicationThread.join();
		delete fApplication;
		fApplication = nullptr;
	}
}


status_t
TestHarness::WaitForIdle(bigtime_t timeout)
{
	if (fServer == nullptr)
		return B_NO_INIT;
	bigtime_t deadline = system_time() + timeout;
	uint64 lastActivity = window_activity();
	int32 quietRounds = 0;
	while (quietRounds < 2) {
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			return B_TIMED_OUT;
		fServer->Sync();
		bool busy = false;
		// The list is built anew in every round, so windows opened by earlier messages are asked
		// too.
		for (BMessenger& messenger : Loopers()) {
			// The answer comes after everything queued before the question.
			BMessage ping(B_HARNESS_PING);
			BMessage reply;
			// Time spent on earlier loopers has used up part of the deadline, so the reply timeout
			// is computed afresh. The floor of one microsecond keeps it positive once the deadline
			// has passed.
			status_t status = messenger.SendMessage(&ping, &reply, left,
				std::max(deadline - system_time(), bigtime_t(1)));
			if (status == B_TIMED_OUT)
				return B_TIMED_OUT;
			if (status != B_OK)
				continue;
			if (messenger.LockTargetWithTimeout(std::max(deadline - system_time(),
					bigtime_t(1))) != B_OK)
				continue;
			// The looper stays locked while its state is read, because its own thread changes that
			// state.
			BLooper* looper = nullptr;
			messenger.Target(&looper);
			if (BWindow* window = dynamic_cast<BWindow*>(looper))
				busy |= window->_HasPendingWork();
			else if (looper != nullptr)
				busy |= looper->IsMessageWaiting();
			if (looper != nullptr)
				looper->Unlock();
		}
		// Catches work that the single checks miss: window B may post to window A after A was
		// found empty. The counter then differs from the last round's.
		uint64 activity = window_activity();
		if (activity != lastActivity)
			busy = true;
		lastActivity = activity;
		// One busy round starts the count again: quiet, busy, quiet, quiet gives 1, 0, 1, 2 and
		// returns after the fourth.
		if (busy) {
			quietRounds = 0;
			snooze(500);
		} else
			quietRounds++;
	}
	return B_OK;
}


bool
TestHarness::WaitFor(const std::function<bool()>& condition, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	// The condition is tested before the clock, so one that already holds gives true even with a
	// timeout of 0. It runs on the caller's thread and must do its own locking.
	while (!condition()) {
		if (system_time() >= deadline)
			return false;
		snooze(1000);
	}
	return true;
}


// #pragma mark - Pointer


BPoint
TestHarness::ToScreen(const BWindow* window, BPoint where) const
{
	// The server's frame, not the window's copy, which its own thread may be changing.
	BRect frame = fServer->WindowFrame(window->_ServerID());
	// With the frame's left-top at (100, 50), the window's point (10, 5) becomes (110, 55).
	return where + frame.LeftTop();
}


void
TestHarness::MoveMouse(BPoint screenWhere)
{
	fBackend->MovePointer(device_point(screenWhere, fServer->Scale()));
}


void
TestHarness::MoveMouse(const BWindow* window, BPoint where)
{
	MoveMouse(ToScreen(window, where));
}


void
TestHarness::PressMouse(uint32 button)
{
	// Remembered for the destructor, which releases what a test left pressed.
	fButtonsHeld |= button;
	fBackend->PressButton(button);
}


void
TestHarness::ReleaseMouse(uint32 button)
{
	fButtonsHeld &= ~button;
	fBackend->ReleaseButton(button);
}


void
TestHarness::Click(const BWindow* window, BPoint where, uint32 button)
{
	MoveMouse(window, where);
	PressMouse(button);
	ReleaseMouse(button);
}


void
TestHarness::DoubleClick(const BWindow* window, BPoint where, uint32 button)
{
	Click(window, where, button);
	Click(window, where, button);
}


void
TestHarness::Drag(const BWindow* from, BPoint start, const BWindow* to, BPoint end,
	int32 steps)
{
	// Both ends are fixed before the first move, so a window that moves during the drag does not
	// shift the path.
	BPoint first = ToScreen(from, start);
	BPoint last = ToScreen(to, end);
	// With no steps the loop would not run and the button would be released at the start.
	steps = std::max(steps, int32(1));
	MoveMouse(first);
	PressMouse();
	// Starts at 1 because the pointer is already at the start. The last t is exactly 1: from x =
	// 10 to 50 in 4 steps the moves go to 20, 30, 40 and 50.
	for (int32 i = 1; i <= steps; i++) {
		float t = float(i) / steps;
		MoveMouse(BPoint(first.x + (last.x - first.x) * t, first.y + (last.y - first.y) * t));
	}
	ReleaseMouse();
}


void
TestHarness::Wheel(float deltaX, float deltaY)
{
	fBackend->TurnWheel(deltaX, deltaY);
}


// #pragma mark - Keys


void
TestHarness::PressKey(int32 key)
{
	fBackend->PressKey(key);
}


void
TestHarness::ReleaseKey(int32 key)
{
	fBackend->ReleaseKey(key);
}


void
TestHarness::TypeKey(int32 key)
{
	fBackend->TypeKey(key);
}


void
TestHarness::TypeText(const char* utf8)
{
	fBackend->TypeText(utf8);
}


// #pragma mark - Window manager


void
TestHarness::ClickCloseBox(const BWindow* window)
{
	fBackend->RequestClose(window->_ServerID());
}


void
TestHarness::ResizeByUser(const BWindow* window, float width, float height)
{
	// A width is one less than the number of pixels it spans, so the count is what gets scaled:
	// width 99 is 100 pixels, 200 at scale 2, passed on as 199.
	float scale = fServer->Scale();
	fBackend->ResizeWindowByUser(window->_ServerID(),
		float(device_coord(int32(width) + 1, scale) - 1),
		float(device_coord(int32(height) + 1, scale) - 1));
}


void
TestHarness::MoveByUser(const BWindow* window, BPoint leftTop)
{
	fBackend->MoveWindowByUser(window->_ServerID(), device_point(leftTop, fServer->Scale()));
}


// #pragma mark - Pixels


ScreenImage
TestHarness::WindowImage(const BWindow* window) const
{
	ScreenImage image;
	fServer->GetWindowImage(window->_ServerID(), &image);
	return image;
}


ScreenImage
TestHarness::Screenshot() const
{
	return fServer->Screenshot();
}


BString
TestHarness::SavePNG(const ScreenImage& image, const char* name)
{
	BString path = OutputFolder();
	path += "/";
	path += name;
	path += ".png";
	if (image.WritePNG(path.String()) != B_OK)
		return BString();
	return path;
}


bool
TestHarness::CompareImages(const ScreenImage& actual, const ScreenImage& expected,
	const char* name, BString* why)
{
	BString difference;
	if (actual.width != expected.width || actual.height != expected.height) {
		difference.SetToFormat("size %dx%d, expected %dx%d", int(actual.width),
			int(actual.height), int(expected.width), int(expected.height));
	} else {
		int64 count = 0;
		int32 firstX = -1;
		int32 firstY = -1;
		for (int32 y = 0; y < actual.height; y++) {
			for (int32 x = 0; x < actual.width; x++) {
				// Setting the top byte on both sides leaves alpha out of the comparison:
				// 0x00336699 equals 0xff336699.
				if ((actual.At(x, y) | 0xff000000) == (expected.At(x, y) | 0xff000000))
					continue;
				if (count++ == 0) {
					firstX = x;
					firstY = y;
				}
			}
		}
		// Equal images return here, so no files are written and *why stays as it was.
		if (count == 0)
			return true;
		difference.SetToFormat("%lld pixels differ, the first at (%d, %d): 0x%08x, expected "
			"0x%08x", (long long)count, int(firstX), int(firstY),
			unsigned(actual.At(firstX, firstY)), unsigned(expected.At(firstX, firstY)));
	}
	BString actualName = name;
	actualName += "-actual";
	BString expectedName = name;
	expectedName += "-expected";
	// Both pictures are saved for a size mismatch too. One that cannot be written shows as an
	// empty path in the message.
	BString actualPath = SavePNG(actual, actualName.String());
	BString expectedPath = SavePNG(expected, expectedName.String());
	if (why != nullptr) {
		why->SetToFormat("%s (saved %s and %s)", difference.String(), actualPath.String(),
			expectedPath.String());
	}
	return false;
}

}
