#ifndef _TEST_GUI_FIXTURE_H
#define _TEST_GUI_FIXTURE_H

// Tests that open real windows: an application runs through the harness on the headless
// backend for each test, and every window still open is quit when the test ends.

#include <Application.h>
#include <DisplayServer.h>
#include <ScreenImage.h>
#include <SingleLaunch.h>
#include <TestHarness.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <memory>

class GuiTest : public testing::Test {
protected:
	void SetUp() override
	{
		BPrivate::SetLaunchFlags(B_MULTIPLE_LAUNCH);
		harness = std::make_unique<BPrivate::TestHarness>(scale);
		ASSERT_EQ(harness->InitCheck(), B_OK);
		application = new BApplication("application/x-vnd.glyphra-gui-test");
		ASSERT_EQ(application->InitCheck(), B_OK);
		ASSERT_EQ(harness->Start(application), B_OK);
		// Tests of one process share the server: the pointer starts away from any window.
		harness->MoveMouse(BPoint(1010, 750));
		harness->Server()->Sync();
	}

	void TearDown() override
	{
		harness.reset();
	}

	// A shown window of the given frame; the caller adds views before or after (locked).
	BWindow* OpenWindow(BRect frame, const char* title = "test",
		window_type type = B_TITLED_WINDOW, uint32 flags = 0)
	{
		BWindow* window = new BWindow(frame, title, type, flags);
		return window;
	}

	void Idle()
	{
		ASSERT_EQ(harness->WaitForIdle(), B_OK) << "the windows did not come to rest";
	}

	// The window's presented pixel at (x, y), alpha ignored.
	rgb_color Pixel(const BWindow* window, int32 x, int32 y)
	{
		BPrivate::ScreenImage image = harness->WindowImage(window);
		rgb_color color = image.ColorAt(x, y);
		color.alpha = 255;
		return color;
	}

	// Saves the window's pixels for a failure message.
	std::string Saved(const BWindow* window, const char* name)
	{
		BString path = BPrivate::TestHarness::SavePNG(harness->WindowImage(window), name);
		return std::string("window saved as ") + path.String();
	}

	// The display's scale: a fixture for a scaled display sets it in its constructor.
	float scale { 1.0f };
	std::unique_ptr<BPrivate::TestHarness> harness;
	BApplication* application { nullptr };
};

// Holds a window's lock for a scope.
class WindowLock {
public:
	explicit WindowLock(BWindow* window) : fWindow(window), fLocked(window->Lock()) {}
	~WindowLock()
	{
		if (fLocked)
			fWindow->Unlock();
	}
	bool IsLocked() const { return fLocked; }

private:
	BWindow* fWindow;
	bool fLocked;
};

inline std::ostream&
operator<<(std::ostream& stream, const rgb_color& color)
{
	return stream << "rgb(" << int(color.red) << ", " << int(color.green) << ", "
		<< int(color.blue) << ", " << int(color.alpha) << ")";
}

#endif
