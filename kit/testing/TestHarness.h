#ifndef _TEST_HARNESS_H
#define _TEST_HARNESS_H

// Drives the kit in-process on the headless display backend, the way a user would: it runs the
// application, waits until nothing is left to do, injects pointer, key, text and wheel input,
// and reads back the pixels of a window or of the screen. It uses no test framework, so that
// tests, examples and benchmarks can all use it.
//
// Coordinates given with a window are in that window's coordinates (its content's left-top
// pixel is (0, 0)); the others are screen coordinates. Input goes through the display server
// as a real display's would: presses raise and activate the window under the pointer, clicks are
// counted, drags carry their messages.
//
// Waiting. WaitForIdle() returns once the server has handed every injected event to the windows
// and the application and every window have handled all their messages and drawn their
// updates, twice in a row with nothing happening in between. A window that is busy in a hook
// (a view polling the pointer in MouseDown) is not idle: WaitForIdle gives B_TIMED_OUT after
// its timeout, which is a guard against a hung test, not a measure of speed.

#include <Keys.h>
#include <Rect.h>
#include <ScreenImage.h>
#include <String.h>

#include <functional>
#include <thread>

class BApplication;
class BWindow;

namespace BPrivate {

class DisplayServer;
class HeadlessBackend;

class TestHarness {
public:
	// Picks the headless backend for the process's display server (B_NOT_ALLOWED in InitCheck
	// when the server already runs another backend, or another scale) and makes the server,
	// with `scale` device pixels per logical pixel (DeviceScale.h). Coordinates given to the
	// harness stay logical at every scale; the pictures it reads are device pixels.
	TestHarness(float scale = 1.0f);
	// Stop(), then releases any button still held.
	~TestHarness();

	TestHarness(const TestHarness&) = delete;
	TestHarness& operator=(const TestHarness&) = delete;

	status_t InitCheck() const { return fInitStatus; }
	DisplayServer* Server() const { return fServer; }
	HeadlessBackend* Backend() const { return fBackend; }

	// Runs the application (made by the caller, so it is be_app) in a thread of the harness,
	// which takes ownership of it.
	status_t Start(BApplication* application);
	// Quits every window (without asking QuitRequested) and the application, waits for its
	// loop to end and deletes it. Windows made without an application are quit too.
	void Stop();

	status_t WaitForIdle(bigtime_t timeout = 60000000);
	// Checks the condition every millisecond until it holds (true) or the timeout passed.
	static bool WaitFor(const std::function<bool()>& condition, bigtime_t timeout = 60000000);

	// --- Pointer ---
	BPoint ToScreen(const BWindow* window, BPoint where) const;
	void MoveMouse(BPoint screenWhere);
	void MoveMouse(const BWindow* window, BPoint where);
	void PressMouse(uint32 button = B_PRIMARY_MOUSE_BUTTON);
	void ReleaseMouse(uint32 button = B_PRIMARY_MOUSE_BUTTON);
	// Moves there, presses and releases.
	void Click(const BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON);
	// Two clicks at once, counted as a double click.
	void DoubleClick(const BWindow* window, BPoint where,
		uint32 button = B_PRIMARY_MOUSE_BUTTON);
	// Presses at the start, moves to the end in `steps` even steps and releases there. The
	// windows may differ: a drag started by the source's view drops on the target's.
	void Drag(const BWindow* from, BPoint start, const BWindow* to, BPoint end,
		int32 steps = 8);
	// Notches, y positive towards the user.
	void Wheel(float deltaX, float deltaY);

	// --- Keys (Keys.h codes) and text ---
	void PressKey(int32 key);
	void ReleaseKey(int32 key);
	// Press, the text the key types (US layout), release.
	void TypeKey(int32 key);
	// Text as an input method delivers it.
	void TypeText(const char* utf8);

	// --- What a window manager does ---
	void ClickCloseBox(const BWindow* window);
	void ResizeByUser(const BWindow* window, float width, float height);
	void MoveByUser(const BWindow* window, BPoint leftTop);

	// --- Pixels ---
	// The window's pixels as last presented (opaque); an empty image for an unknown window.
	ScreenImage WindowImage(const BWindow* window) const;
	ScreenImage Screenshot() const;

	// Writes the image as <name>.png into the test output folder ($GLYPHRA_BUILD_DIR/
	// test-output, else ./test-output) and gives the path; empty when it could not be written.
	static BString SavePNG(const ScreenImage& image, const char* name);
	// True when both have the same size and pixels. Otherwise <name>-actual.png and
	// <name>-expected.png are written and *why (when given) says what differs and where the
	// files are.
	static bool CompareImages(const ScreenImage& actual, const ScreenImage& expected,
		const char* name, BString* why = nullptr);

private:
	status_t fInitStatus { B_NO_INIT };
	DisplayServer* fServer { nullptr };
	HeadlessBackend* fBackend { nullptr };
	BApplication* fApplication { nullptr };
	std::thread fApplicationThread;
	uint32 fButtonsHeld { 0 };
};

}

#endif
