// Boxes: the three borders on the pixels, the label on the top edge, the inner frame, and the
// view colour taken from the parent.

#include "ControlFixture.h"

#include <Box.h>
#include <Button.h>
#include <ControlLook.h>

#include <cmath>

using BPrivate::ControlLook;

namespace {

const rgb_color kWhite = { 255, 255, 255, 255 };
const rgb_color kRed = { 200, 30, 30, 255 };


rgb_color
Dark(rgb_color base)
{
	rgb_color dark = tint_color(base, B_DARKEN_2_TINT);
	dark.alpha = 255;
	return dark;
}

}


class BoxTest : public ControlTest {};


// Plain is raised (light top-left, dark bottom-right); fancy is an etched groove (dark then
// light at the top-left, light then dark at the bottom-right); no border leaves the panel.
TEST_F(BoxTest, BordersOnThePixels)
{
	struct Case {
		border_style border;
		const char* name;
		rgb_color topLeft;
		rgb_color insideTopLeft;
		rgb_color bottomRight;
		rgb_color insideBottomRight;
	};
	rgb_color panel = ControlLook::PanelColor();
	const Case cases[] = {
		{ B_PLAIN_BORDER, "plain", kWhite, panel, Dark(panel), panel },
		{ B_FANCY_BORDER, "fancy", Dark(panel), kWhite, kWhite, Dark(panel) },
		{ B_NO_BORDER, "none", panel, panel, panel, panel },
	};
	OpenRecorder(BRect(100, 100, 399, 399));
	std::vector<BBox*> boxes;
	float top = 10;
	for (const Case& c : cases) {
		auto* box = new BBox(BRect(10, top, 109, top + 59), c.name, B_FOLLOW_NONE,
			B_WILL_DRAW, c.border);
		window->AddChild(box);
		boxes.push_back(box);
		top += 80;
	}
	ShowAndIdle();

	for (size_t i = 0; i < boxes.size(); i++) {
		const Case& c = cases[i];
		BBox* box = boxes[i];
		SCOPED_TRACE(c.name);
		EXPECT_EQ(box->ViewColor(), panel);
		EXPECT_EQ(ViewPixel(box, BPoint(0, 30)), c.topLeft) << Saved(window, "box-borders");
		EXPECT_EQ(ViewPixel(box, BPoint(50, 0)), c.topLeft);
		EXPECT_EQ(ViewPixel(box, BPoint(1, 30)), c.insideTopLeft);
		EXPECT_EQ(ViewPixel(box, BPoint(99, 30)), c.bottomRight);
		EXPECT_EQ(ViewPixel(box, BPoint(50, 59)), c.bottomRight);
		EXPECT_EQ(ViewPixel(box, BPoint(98, 30)), c.insideBottomRight);
		EXPECT_EQ(ViewPixel(box, BPoint(50, 30)), panel);
	}
}


// A label sits on the top edge: the top line runs through the middle of its text line, with a
// gap where the label is; the inner frame lies below the label and inside the border.
TEST_F(BoxTest, LabelSitsOnTheTopEdge)
{
	OpenRecorder(BRect(100, 100, 399, 299));
	auto* box = new BBox(BRect(10, 10, 209, 109), "box", B_FOLLOW_NONE, B_WILL_DRAW,
		B_FANCY_BORDER);
	box->SetLabel("Colors");
	window->AddChild(box);
	ShowAndIdle();

	font_height height;
	float labelWidth;
	float offset;
	BRect inner;
	{
		WindowLock lock(window);
		box->GetFontHeight(&height);
		labelWidth = box->StringWidth("Colors");
		offset = box->TopBorderOffset();
		inner = box->InnerFrame();
	}
	float lineHeight = std::ceil(height.ascent) + std::ceil(height.descent);
	EXPECT_EQ(offset, std::floor(lineHeight / 2));
	EXPECT_EQ(inner, BRect(2, lineHeight, 197, 97));

	rgb_color dark = Dark(ControlLook::PanelColor());
	EXPECT_EQ(ViewPixel(box, BPoint(4, offset)), dark) << Saved(window, "box-label");
	EXPECT_EQ(ViewPixel(box, BPoint(labelWidth + 30, offset)), dark);
	// Under the label the line gives way to the panel and the text.
	int32 line = CountColour(box, BRect(8, offset, 10 + labelWidth, offset), dark);
	EXPECT_LT(line, 3);
	EXPECT_LT(Darkest(box, BRect(10, 0, 10 + labelWidth, lineHeight - 1)), 60);

	// Without the label the line goes back to the top.
	{
		WindowLock lock(window);
		box->SetLabel(nullptr);
		EXPECT_EQ(box->TopBorderOffset(), 0);
		EXPECT_EQ(box->InnerFrame(), BRect(2, 2, 197, 97));
	}
	Idle();
	EXPECT_EQ(ViewPixel(box, BPoint(12, 0)), dark);
}


// Boxes, labels and controls take their parent's view colour when attached, and the panel
// colour at the top of a window.
TEST_F(BoxTest, ChildrenTakeTheParentsViewColour)
{
	OpenRecorder(BRect(100, 100, 399, 299));
	auto* red = new BView(BRect(0, 0, 199, 199), "red", B_FOLLOW_NONE, B_WILL_DRAW);
	red->SetViewColor(kRed);
	window->AddChild(red);
	auto* box = new BBox(BRect(10, 10, 150, 150), "box", B_FOLLOW_NONE, B_WILL_DRAW,
		B_PLAIN_BORDER);
	red->AddChild(box);
	auto* button = new BButton(BRect(10, 10, 100, 40), "b", "B", nullptr);
	box->AddChild(button);
	auto* top = new BBox(BRect(210, 10, 290, 90), "top");
	window->AddChild(top);
	ShowAndIdle();

	EXPECT_EQ(box->ViewColor(), kRed);
	EXPECT_EQ(button->ViewColor(), kRed);
	EXPECT_EQ(button->LowColor(), kRed);
	EXPECT_EQ(top->ViewColor(), ControlLook::PanelColor());
	EXPECT_EQ(ViewPixel(box, BPoint(50, 100)), kRed);
}
