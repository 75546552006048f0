// String views: alignment, redrawing on SetText, copies of the text, and drawing in the view's
// font and high colour.

#include "ControlFixture.h"

#include <ControlLook.h>
#include <StringView.h>

#include <cstring>

using BPrivate::ControlLook;

namespace {

// The first and last columns of the view holding a pixel darker than the panel, or -1.
struct Extent {
	int32 first = -1;
	int32 last = -1;
};

}


class StringViewTest : public ControlTest {
protected:
	Extent TextExtent(BStringView* view)
	{
		BPrivate::ScreenImage image = harness->WindowImage(window);
		BPoint origin = InWindow(view, BPoint(0, 0));
		Extent extent;
		BRect bounds = view->Bounds();
		for (int32 x = 0; x <= int32(bounds.right); x++) {
			for (int32 y = 0; y <= int32(bounds.bottom); y++) {
				rgb_color pixel = image.ColorAt(int32(origin.x) + x, int32(origin.y) + y);
				if (pixel.Brightness() < 150) {
					if (extent.first < 0)
						extent.first = x;
					extent.last = x;
					break;
				}
			}
		}
		return extent;
	}
};


TEST_F(StringViewTest, AlignmentPlacesTheText)
{
	OpenRecorder(BRect(100, 100, 399, 299));
	const alignment alignments[] = { B_ALIGN_LEFT, B_ALIGN_CENTER, B_ALIGN_RIGHT };
	std::vector<BStringView*> views;
	float top = 10;
	for (alignment align : alignments) {
		auto* view = new BStringView(BRect(10, top, 209, top + 16), "s", "Pagerange: ");
		view->SetAlignment(align);
		window->AddChild(view);
		views.push_back(view);
		top += 30;
	}
	ShowAndIdle();

	Extent left = TextExtent(views[0]);
	Extent centre = TextExtent(views[1]);
	Extent right = TextExtent(views[2]);
	ASSERT_GE(left.first, 0) << Saved(window, "string-align");
	EXPECT_LE(left.first, 1);
	// "Pagerange: " ends in a space: the visible text ends a space's width before the edge.
	float space;
	{
		WindowLock lock(window);
		space = views[2]->StringWidth(" ");
	}
	EXPECT_NEAR(right.last, 199 - space - 1, 2.5);
	EXPECT_EQ(right.last - right.first, left.last - left.first);
	EXPECT_NEAR(centre.first - left.first, (right.first - left.first) / 2.0, 1.5);
}


TEST_F(StringViewTest, SetTextRedrawsAndKeepsACopy)
{
	OpenRecorder(BRect(100, 100, 399, 299));
	char text[] = "65";
	auto* view = new BStringView(BRect(10, 10, 209, 26), "s", text);
	text[0] = '9';
	window->AddChild(view);
	ShowAndIdle();
	EXPECT_STREQ(view->Text(), "65");
	Extent shortText = TextExtent(view);
	ASSERT_GE(shortText.first, 0);

	{
		WindowLock lock(window);
		view->SetText("65280 - 65535");
	}
	Idle();
	EXPECT_GT(TextExtent(view).last, shortText.last + 20) << Saved(window, "string-set");

	{
		WindowLock lock(window);
		view->SetText(nullptr);
		EXPECT_EQ(view->Text(), nullptr);
	}
	Idle();
	EXPECT_EQ(TextExtent(view).first, -1);
}


// The text is drawn in the view's font and high colour, set before attaching.
TEST_F(StringViewTest, DrawsInTheViewsFontAndColour)
{
	OpenRecorder(BRect(100, 100, 399, 299));
	auto* small = new BStringView(BRect(10, 10, 209, 40), "small", "Selected: ");
	auto* large = new BStringView(BRect(10, 50, 209, 80), "large", "Selected: ");
	BFont font;
	small->GetFont(&font);
	font.SetSize(10);
	small->SetFont(&font);
	font.SetSize(20);
	large->SetFont(&font);
	large->SetHighColor(0, 0, 200);
	window->AddChild(small);
	window->AddChild(large);
	ShowAndIdle();

	Extent smallExtent = TextExtent(small);
	Extent largeExtent = TextExtent(large);
	EXPECT_NEAR(largeExtent.last - largeExtent.first,
		2 * (smallExtent.last - smallExtent.first), 6);
	EXPECT_GT(CountColour(large, large->Bounds(), make_color(0, 0, 200)), 20)
		<< Saved(window, "string-font");
}
