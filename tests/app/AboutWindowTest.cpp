// The about window and splash screen: where it shows, what it draws, and how it closes.

#include <GuiFixture.h>

#include "AboutView.h"
#include "AboutWindow.h"

#include <Bitmap.h>
#include <Font.h>
#include <Messenger.h>
#include <TranslationUtils.h>

#include <cstdlib>
#include <memory>

namespace {

bool
IsDark(rgb_color color)
{
	return color.red + color.green + color.blue < 3 * 96;
}

}

class AboutWindowTest : public GuiTest {
protected:
	AboutWindow* Open(long splash)
	{
		AboutWindow* window = new AboutWindow(splash);
		window->Center();
		window->Show();
		return window;
	}

	bool Gone(const BMessenger& window)
	{
		return BPrivate::TestHarness::WaitFor([&] { return !window.IsValid(); });
	}
};


TEST_F(AboutWindowTest, IsCentredBorderlessAndModal)
{
	AboutWindow* window = Open(false);
	Idle();
	EXPECT_EQ(window->Frame(), BRect(312, 264, 711, 503));
	EXPECT_EQ(window->Look(), B_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(window->Feel(), B_MODAL_APP_WINDOW_FEEL);
	EXPECT_EQ(window->Flags(), uint32(B_NOT_MOVABLE | B_NOT_RESIZABLE));
	EXPECT_EQ(window->PulseRate(), 0);
}


TEST_F(AboutWindowTest, SplashClosesItselfOnTheThirdPulse)
{
	// Pulses given by hand to a window that gets none of its own.
	AboutWindow* window = Open(false);
	Idle();
	BMessenger messenger(window);
	AboutView* view = dynamic_cast<AboutView*>(window->FindView("About"));
	ASSERT_NE(view, nullptr);
	for (int pulse = 1; pulse <= 2; pulse++) {
		{
			WindowLock lock(window);
			view->Pulse();
		}
		Idle();
		ASSERT_TRUE(messenger.IsValid()) << "closed on pulse " << pulse;
	}
	{
		WindowLock lock(window);
		view->Pulse();
	}
	EXPECT_TRUE(Gone(messenger));

	// In splash mode the pulses come every second and the window goes by itself.
	AboutWindow* splash = Open(true);
	EXPECT_EQ(splash->PulseRate(), 1000000);
	EXPECT_TRUE(Gone(BMessenger(splash)));
}


TEST_F(AboutWindowTest, AClickClosesItInEitherMode)
{
	for (long splash : { 1, 0 }) {
		SCOPED_TRACE(splash ? "splash" : "about");
		AboutWindow* window = Open(splash);
		Idle();
		BMessenger messenger(window);
		harness->Click(window, BPoint(200, 120), splash ? B_PRIMARY_MOUSE_BUTTON
			: B_SECONDARY_MOUSE_BUTTON);
		EXPECT_TRUE(Gone(messenger));
	}
}


TEST_F(AboutWindowTest, DrawsThePictureTitleTextsAndOutline)
{
	AboutWindow* window = Open(false);
	Idle();
	BPrivate::ScreenImage image = harness->WindowImage(window);
	ASSERT_EQ(image.width, 400);
	ASSERT_EQ(image.height, 240);

	// The black outline on all four edges.
	for (BPoint point : { BPoint(0, 0), BPoint(399, 0), BPoint(0, 239), BPoint(399, 239),
			BPoint(200, 0), BPoint(200, 239), BPoint(0, 120), BPoint(399, 120) }) {
		EXPECT_EQ(image.At(int32(point.x), int32(point.y)) & 0xffffff, 0u)
			<< point.x << ", " << point.y << "; " << Saved(window, "about-outline");
	}

	// The picture's left-top pixel is at (0, 70); between the title band and the texts it
	// shows unchanged.
	std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap("aboutpic"));
	ASSERT_NE(picture, nullptr);
	int32 differing = 0;
	const uint32* bits = static_cast<const uint32*>(picture->Bits());
	int32 stride = picture->BytesPerRow() / 4;
	for (int32 y = 70; y < 195; y++) {
		for (int32 x = 1; x < 399; x++) {
			if ((image.At(x, y) & 0xffffff) != (bits[(y - 70) * stride + x] & 0xffffff))
				differing++;
		}
	}
	EXPECT_EQ(differing, 0) << Saved(window, "about-picture");

	// The title is centred: as much room on its left as on its right.
	int32 left = 400;
	int32 right = -1;
	for (int32 y = 10; y < 60; y++) {
		for (int32 x = 1; x < 399; x++) {
			if (IsDark(image.ColorAt(x, y))) {
				left = std::min(left, x);
				right = std::max(right, x);
			}
		}
	}
	ASSERT_LT(left, right) << Saved(window, "about-title");
	EXPECT_LE(std::abs(left - (399 - right)), 3) << left << " .. " << right;
	BFont title(be_bold_font);
	title.SetSize(35);
	EXPECT_NEAR(right - left, title.StringWidth(AboutView::kTitle), 6);

	// The version and the credit line stand on baselines 216 and 229, from x = 14.
	for (int32 baseline : { 216, 229 }) {
		int32 dark = 0;
		for (int32 y = baseline - 9; y <= baseline; y++) {
			for (int32 x = 14; x < 40; x++)
				dark += IsDark(image.ColorAt(x, y)) ? 1 : 0;
		}
		EXPECT_GT(dark, 10) << "nothing written on baseline " << baseline << "; "
			<< Saved(window, "about-texts");
	}
}
