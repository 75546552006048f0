// What a window shows against the same drawing made offscreen, and the harness's image check.

#include <GuiFixture.h>

#include <Bitmap.h>

#include <sys/stat.h>

namespace {

// A scene that uses shapes, lines, text and modes; drawn the same way onscreen and offscreen.
void
DrawScene(BView* view)
{
	view->SetHighColor(240, 240, 230);
	view->FillRect(view->Bounds());
	view->SetHighColor(30, 60, 200);
	view->FillRoundRect(BRect(10, 10, 90.5, 50.3), 8, 8);
	view->SetHighColor(200, 30, 30);
	view->SetPenSize(3);
	view->StrokeEllipse(BRect(100, 10, 180, 60));
	view->SetPenSize(1);
	view->StrokeLine(BPoint(0, 70), BPoint(199, 99));
	view->SetLowColor(240, 240, 230);
	view->SetHighColor(0, 0, 0);
	BFont font;
	font.SetSize(17);
	view->SetFont(&font);
	view->DrawString("Sphinx of black quartz", BPoint(8, 90));
	view->SetDrawingMode(B_OP_ALPHA);
	view->SetHighColor(0, 160, 0, 128);
	view->FillTriangle(BPoint(120, 20), BPoint(190, 95), BPoint(60, 95));
	view->SetDrawingMode(B_OP_COPY);
}


class SceneView : public BView {
public:
	SceneView(BRect frame) : BView(frame, "scene", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void Draw(BRect) override { DrawScene(this); }
};


BPrivate::ScreenImage
ImageOf(const BBitmap& bitmap)
{
	BPrivate::ScreenImage image;
	BRect bounds = bitmap.Bounds();
	image.SetSize(bounds.IntegerWidth() + 1, bounds.IntegerHeight() + 1);
	const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
	for (int32 y = 0; y < image.height; y++) {
		const uint32* row = reinterpret_cast<const uint32*>(bits + y * bitmap.BytesPerRow());
		for (int32 x = 0; x < image.width; x++)
			image.pixels[size_t(y) * image.width + x] = row[x] | 0xff000000;
	}
	return image;
}

}


class WindowImageTest : public GuiTest {};


// The update cycle, clipping and presenting add nothing and lose nothing: the window shows
// exactly what the same calls draw into a bitmap.
TEST_F(WindowImageTest, WindowShowsWhatTheSameCallsDrawOffscreen)
{
	BWindow* window = OpenWindow(BRect(100, 100, 299, 199));
	window->AddChild(new SceneView(window->Bounds()));
	window->Show();
	Idle();

	BBitmap bitmap(BRect(0, 0, 199, 99), B_RGB32, true);
	ASSERT_TRUE(bitmap.Lock());
	auto* offscreen = new BView(bitmap.Bounds(), "offscreen", B_FOLLOW_NONE, 0);
	bitmap.AddChild(offscreen);
	DrawScene(offscreen);
	bitmap.RemoveChild(offscreen);
	delete offscreen;
	bitmap.Unlock();

	BString why;
	EXPECT_TRUE(BPrivate::TestHarness::CompareImages(harness->WindowImage(window),
		ImageOf(bitmap), "window-scene", &why)) << why.String();

	// Drawn again in parts, the window still matches.
	{
		WindowLock lock(window);
		window->ChildAt(0)->Invalidate(BRect(50, 20, 120.5, 80));
		window->ChildAt(0)->Invalidate(BRect(0, 0, 3, 3));
	}
	Idle();
	EXPECT_TRUE(BPrivate::TestHarness::CompareImages(harness->WindowImage(window),
		ImageOf(bitmap), "window-scene-parts", &why)) << why.String();
}


// A failed check says where the pictures differ and leaves both of them for a look.
TEST(ImageCheckTest, AMismatchSavesActualAndExpected)
{
	BPrivate::ScreenImage expected;
	expected.SetSize(4, 3, 0xffffffff);
	BPrivate::ScreenImage actual = expected;
	EXPECT_TRUE(BPrivate::TestHarness::CompareImages(actual, expected, "image-check-same"));

	actual.pixels[1 * 4 + 2] = 0xff000000;
	actual.pixels[2 * 4 + 3] = 0xff000000;
	BString why;
	EXPECT_FALSE(BPrivate::TestHarness::CompareImages(actual, expected, "image-check", &why));
	EXPECT_NE(why.FindFirst("2 pixels differ, the first at (2, 1)"), -1) << why.String();
	struct stat info;
	BString folder = getenv("GLYPHRA_BUILD_DIR") != nullptr ? getenv("GLYPHRA_BUILD_DIR") : ".";
	BString actualPath = folder;
	actualPath += "/test-output/image-check-actual.png";
	BString expectedPath = folder;
	expectedPath += "/test-output/image-check-expected.png";
	EXPECT_EQ(stat(actualPath.String(), &info), 0) << actualPath.String();
	EXPECT_EQ(stat(expectedPath.String(), &info), 0) << expectedPath.String();

	BPrivate::ScreenImage smaller;
	smaller.SetSize(3, 3);
	EXPECT_FALSE(BPrivate::TestHarness::CompareImages(smaller, expected, "image-check-size",
		&why));
	EXPECT_NE(why.FindFirst("size 3x3, expected 4x3"), -1) << why.String();
}
