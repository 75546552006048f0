// The update cycle, clipping, drawing outside updates, pictures and views in bitmaps, checked on
// the pixels the display server shows.

#include <GuiFixture.h>

#include <Bitmap.h>
#include <Canvas.h>
#include <Painter.h>
#include <Picture.h>
#include <Region.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

const rgb_color kRed = { 255, 0, 0, 255 };
const rgb_color kGreen = { 0, 255, 0, 255 };
const rgb_color kBlue = { 0, 0, 255, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };
const rgb_color kDark = { 10, 20, 30, 255 };

// What the views drew, in order, shared by the views of one test.
struct DrawLog {
	std::mutex lock;
	std::vector<std::string> names;
	std::vector<BRect> rects;

	void Add(const char* name, BRect rect)
	{
		std::lock_guard<std::mutex> guard(lock);
		names.push_back(name);
		rects.push_back(rect);
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(lock);
		names.clear();
		rects.clear();
	}
};

// Logs each Draw and fills what it is told to fill (its bounds unless given a rectangle).
class LogView : public BView {
public:
	LogView(BRect frame, const char* name, DrawLog* log, rgb_color fill,
		uint32 flags = B_WILL_DRAW, uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP)
		: BView(frame, name, mode, flags), fLog(log), fFill(fill) {}

	void Draw(BRect updateRect) override
	{
		fLog->Add(Name(), updateRect);
		if (fFillRect.IsValid()) {
			SetHighColor(fFill);
			FillRect(fFillRect);
		} else if (fFillAll) {
			SetHighColor(fFill);
			FillRect(Bounds());
		}
		if (fOnDraw)
			fOnDraw(this, updateRect);
	}

	void MouseDown(BPoint where) override
	{
		SetHighColor(kBlue);
		FillRect(BRect(where.x - 2, where.y - 2, where.x + 2, where.y + 2));
	}

	DrawLog* fLog;
	rgb_color fFill;
	bool fFillAll { true };
	BRect fFillRect;
	std::function<void(BView*, BRect)> fOnDraw;
};

}


class ViewDrawingTest : public GuiTest {};


// Parents are drawn before their children; views without B_WILL_DRAW get only their view
// colour, transparent views none, and a parent's drawing never covers its children.
TEST_F(ViewDrawingTest, UpdateFillsViewColoursAndDrawsParentsFirst)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 249, 149));
	auto* parent = new LogView(BRect(0, 0, 199, 99), "parent", &log, kRed);
	parent->SetViewColor(kDark);
	parent->fFillAll = false;
	parent->fFillRect = BRect(0, 0, 4, 4);
	auto* filled = new LogView(BRect(20, 20, 59, 59), "filled", &log, kRed, 0);
	filled->SetViewColor(kGreen);
	auto* clear = new LogView(BRect(100, 20, 139, 59), "clear", &log, kBlue);
	clear->SetViewColor(B_TRANSPARENT_COLOR);
	clear->fFillAll = false;
	clear->fFillRect = BRect(0, 0, 9, 9);
	parent->AddChild(filled);
	parent->AddChild(clear);
	window->AddChild(parent);
	// The parent tries to paint over its children: clipping keeps them.
	parent->fOnDraw = [](BView* view, BRect) {
		view->SetHighColor(kRed);
		view->FillRect(BRect(15, 15, 150, 70));
	};
	window->Show();
	Idle();

	{
		std::lock_guard<std::mutex> guard(log.lock);
		ASSERT_EQ(log.names, (std::vector<std::string> { "parent", "clear" }));
		EXPECT_EQ(log.rects[0], BRect(0, 0, 199, 99));
		EXPECT_EQ(log.rects[1], BRect(0, 0, 39, 39));
	}
	EXPECT_EQ(Pixel(window, 2, 2), kRed) << Saved(window, "update-cycle");
	EXPECT_EQ(Pixel(window, 10, 80), kDark);
	EXPECT_EQ(Pixel(window, 16, 16), kRed);
	EXPECT_EQ(Pixel(window, 30, 30), kGreen);
	EXPECT_EQ(Pixel(window, 104, 24), kBlue);
	// Nothing paints the rest of the transparent view: the buffer's first white shows.
	EXPECT_EQ(Pixel(window, 120, 40), kWhite);

	// A part of the parent: Draw gets its bounding box, in the parent's coordinates.
	log.Clear();
	{
		WindowLock lock(window);
		parent->Invalidate(BRect(150, 70, 160.4, 80));
	}
	Idle();
	std::lock_guard<std::mutex> guard(log.lock);
	ASSERT_EQ(log.names, (std::vector<std::string> { "parent" }));
	EXPECT_EQ(log.rects[0], BRect(150, 70, 160, 80));
}


// A view's visible region leaves out the later siblings that lie over it: redrawing the lower
// one alone does not paint over the upper one.
TEST_F(ViewDrawingTest, LaterSiblingsStayOnTop)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 149, 99));
	auto* lower = new LogView(BRect(10, 10, 49, 39), "lower", &log, kRed);
	auto* upper = new LogView(BRect(30, 10, 69, 39), "upper", &log, kBlue);
	window->AddChild(lower);
	window->AddChild(upper);
	window->Show();
	Idle();
	{
		WindowLock lock(window);
		lower->Invalidate();
	}
	Idle();
	EXPECT_EQ(Pixel(window, 20, 20), kRed);
	EXPECT_EQ(Pixel(window, 35, 20), kBlue) << Saved(window, "siblings");
	EXPECT_EQ(Pixel(window, 60, 20), kBlue);

	// The region that drawing reaches, in the view's coordinates.
	WindowLock lock(window);
	BRegion clipping;
	lower->GetClippingRegion(&clipping);
	EXPECT_EQ(clipping.Frame(), BRect(0, 0, 19, 29));
}


// Inside an update drawing reaches only the update region; ConstrainClippingRegion narrows
// it further, in the coordinates the origin gives.
TEST_F(ViewDrawingTest, ClippingFollowsTheUpdateAndTheConstraint)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 149, 99));
	auto* view = new LogView(BRect(0, 0, 99, 49), "view", &log, kRed);
	view->SetViewColor(kWhite);
	window->AddChild(view);
	window->Show();
	Idle();

	view->fFill = kBlue;
	view->fOnDraw = [](BView* view, BRect) {
		BRegion clip(BRect(0, 0, 9, 9));
		view->SetOrigin(BPoint(50, 0));
		view->ConstrainClippingRegion(&clip);
		view->SetHighColor(kGreen);
		view->FillRect(BRect(-100, 0, 100, 49));
		view->ConstrainClippingRegion(nullptr);
		view->SetOrigin(BPoint(0, 0));
	};
	{
		WindowLock lock(window);
		view->Invalidate(BRect(0, 0, 69, 29));
	}
	Idle();
	EXPECT_EQ(Pixel(window, 5, 5), kBlue) << Saved(window, "clipping");
	// The constraint sits at the origin: (50, 0) to (59, 9) in the view.
	EXPECT_EQ(Pixel(window, 55, 5), kGreen);
	EXPECT_EQ(Pixel(window, 60, 5), kBlue);
	// Outside the update region the old pixels stay.
	EXPECT_EQ(Pixel(window, 80, 5), kRed);
	EXPECT_EQ(Pixel(window, 5, 35), kRed);
}


// Drawing from MouseDown, outside any update, reaches the screen after that message; so does
// drawing by another thread that holds the lock.
TEST_F(ViewDrawingTest, DrawingOutsideUpdatesIsShown)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 149, 99));
	auto* view = new LogView(BRect(0, 0, 99, 49), "view", &log, kWhite);
	window->AddChild(view);
	window->Show();
	Idle();

	harness->Click(window, BPoint(40, 20));
	Idle();
	EXPECT_EQ(Pixel(window, 40, 20), kBlue) << Saved(window, "mouse-down-drawing");
	EXPECT_EQ(Pixel(window, 43, 20), kWhite);

	{
		WindowLock lock(window);
		view->SetHighColor(kGreen);
		view->FillRect(BRect(70, 30, 79, 39));
	}
	Idle();
	EXPECT_EQ(Pixel(window, 75, 35), kGreen);
}


// A picture records calls without drawing them and replays them anywhere, with the view's
// state unchanged afterwards.
TEST_F(ViewDrawingTest, PicturesReplayAtAnyOrigin)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 149, 99));
	auto* view = new LogView(BRect(0, 0, 99, 49), "view", &log, kWhite);
	window->AddChild(view);
	window->Show();
	Idle();

	BPicture picture;
	{
		WindowLock lock(window);
		view->SetHighColor(kBlue);
		view->BeginPicture(&picture);
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 9, 9));
		view->PushState();
		view->SetHighColor(kGreen);
		view->StrokeLine(BPoint(0, 12), BPoint(9, 12));
		view->PopState();
		view->FillRect(BRect(0, 14, 1, 15));
		EXPECT_EQ(view->EndPicture(), &picture);
		EXPECT_EQ(view->HighColor(), kRed);
		view->SetHighColor(kBlue);
	}
	Idle();
	EXPECT_EQ(Pixel(window, 5, 5), kWhite) << "recording drew";

	{
		WindowLock lock(window);
		view->DrawPicture(&picture, BPoint(50, 20));
		view->DrawPicture(&picture, BPoint(20, 20));
		EXPECT_EQ(view->HighColor(), kBlue);
		EXPECT_EQ(view->Origin(), BPoint(0, 0));
	}
	Idle();
	EXPECT_EQ(Pixel(window, 50, 20), kRed) << Saved(window, "picture");
	EXPECT_EQ(Pixel(window, 59, 29), kRed);
	EXPECT_EQ(Pixel(window, 60, 29), kWhite);
	EXPECT_EQ(Pixel(window, 55, 32), kGreen);
	EXPECT_EQ(Pixel(window, 50, 34), kRed);
	EXPECT_EQ(Pixel(window, 25, 25), kRed);
	EXPECT_EQ(Pixel(window, 5, 5), kWhite);

	// A copy replays the same calls, also after the original is gone.
	auto* copy = new BPicture(picture);
	picture = BPicture();
	{
		WindowLock lock(window);
		view->DrawPicture(copy, BPoint(80, 0));
	}
	delete copy;
	Idle();
	EXPECT_EQ(Pixel(window, 85, 5), kRed);
}


// Without B_FULL_UPDATE_ON_RESIZE a growing view redraws only what appeared; with it, all.
TEST_F(ViewDrawingTest, ResizeInvalidatesWhatTheFlagsAskFor)
{
	DrawLog log;
	BWindow* window = OpenWindow(BRect(50, 50, 149, 99));
	auto* partial = new LogView(BRect(0, 0, 49, 49), "partial", &log, kRed, B_WILL_DRAW,
		B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM);
	auto* full = new LogView(BRect(50, 0, 99, 49), "full", &log, kBlue,
		B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE, B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM);
	window->AddChild(partial);
	window->AddChild(full);
	window->Show();
	Idle();
	log.Clear();

	harness->ResizeByUser(window, 99, 69);
	Idle();
	std::lock_guard<std::mutex> guard(log.lock);
	BRect partialRect;
	BRect fullRect;
	for (size_t i = 0; i < log.names.size(); i++) {
		if (log.names[i] == "partial")
			partialRect = partialRect.IsValid() ? partialRect | log.rects[i] : log.rects[i];
		else
			fullRect = fullRect.IsValid() ? fullRect | log.rects[i] : log.rects[i];
	}
	EXPECT_EQ(partialRect, BRect(0, 50, 49, 69));
	EXPECT_EQ(fullRect, BRect(0, 0, 49, 69));
	EXPECT_EQ(Pixel(window, 25, 65), kRed) << Saved(window, "resize");
	EXPECT_EQ(Pixel(window, 75, 65), kBlue);
}


// Views in a bitmap draw straight into its pixels under the bitmap's lock.
TEST(BitmapViewTest, ViewsDrawIntoTheBitmap)
{
	struct HookView : public BView {
		HookView() : BView(BRect(0, 0, 19, 9), "temp", B_FOLLOW_NONE, B_WILL_DRAW) {}
		void AttachedToWindow() override { attached++; }
		void DetachedFromWindow() override { detached++; }
		int attached = 0;
		int detached = 0;
	};

	BBitmap bitmap(BRect(0, 0, 19, 9), B_RGB32, true);
	ASSERT_TRUE(bitmap.IsValid());
	auto* view = new HookView;
	ASSERT_TRUE(bitmap.Lock());
	bitmap.AddChild(view);
	EXPECT_EQ(view->attached, 1);
	EXPECT_EQ(view->Window(), nullptr);
	EXPECT_EQ(bitmap.CountChildren(), 1);
	EXPECT_EQ(bitmap.FindView("temp"), view);
	EXPECT_EQ(bitmap.FindView(BPoint(5, 5)), view);

	view->SetHighColor(make_color(200, 100, 50, 196));
	view->FillRect(view->Bounds());
	view->SetHighColor(make_color(0, 0, 0, 196));
	view->StrokeRect(view->Bounds());
	const uint32* pixels = static_cast<const uint32*>(bitmap.Bits());
	int32 stride = bitmap.BytesPerRow() / 4;
	// B_OP_COPY writes the colour's alpha too: the bitmap can be dragged with B_OP_ALPHA.
	EXPECT_EQ(pixels[5 * stride + 5], 0xc4c86432u);
	EXPECT_EQ(pixels[0], 0xc4000000u);
	EXPECT_EQ(pixels[9 * stride + 19], 0xc4000000u);

	EXPECT_TRUE(bitmap.RemoveChild(view));
	EXPECT_EQ(view->detached, 1);
	EXPECT_EQ(bitmap.CountChildren(), 0);
	bitmap.Unlock();
	delete view;

	// A bitmap that does not accept views refuses them.
	BBitmap plain(BRect(0, 0, 9, 9), B_RGB32);
	BView orphan(BRect(0, 0, 9, 9), "orphan", B_FOLLOW_NONE, 0);
	plain.AddChild(&orphan);
	EXPECT_EQ(plain.CountChildren(), 0);
	EXPECT_EQ(orphan.Parent(), nullptr);
}


// Each drawing call of BView reaches the painter with its arguments and the view's state: the
// view drawing into a bitmap and the painter drawing into a buffer of its own give the same
// pixels. Shapes are asymmetric and pens wide where it matters, so that a swapped argument or
// a lost state shows.
TEST(ViewDrawingCallsTest, EveryCallGivesThePaintersPixels)
{
	using BPrivate::Painter;
	BBitmap star(BRect(0, 0, 5, 3), B_RGB32);
	for (int32 i = 0; i < 24; i++)
		static_cast<uint32*>(star.Bits())[i] = 0xff000000 | uint32(i * 10) << 16 | 0x80;
	const BPoint points[] = { BPoint(5, 5), BPoint(60, 12), BPoint(40, 50), BPoint(10, 30) };
	BRegion region(BRect(3, 4, 20, 9));
	region.Include(BRect(30, 30, 45.5, 50));
	BFont font;
	font.SetSize(15);

	struct Case {
		const char* name;
		std::function<void(BView*)> view;
		std::function<void(Painter&)> painter;
	};
	const Case cases[] = {
		{ "StrokeLine", [](BView* v) { v->StrokeLine(BPoint(3, 50), BPoint(70, 4)); },
			[](Painter& p) { p.StrokeLine(BPoint(3, 50), BPoint(70, 4)); } },
		{ "StrokeLine from the pen", [](BView* v) { v->MovePenTo(8, 2);
				v->StrokeLine(BPoint(60, 40)); v->StrokeLine(BPoint(10, 55)); },
			[](Painter& p) { p.StrokeLine(BPoint(8, 2), BPoint(60, 40));
				p.StrokeLine(BPoint(60, 40), BPoint(10, 55)); } },
		{ "StrokeRect", [](BView* v) { v->StrokeRect(BRect(4, 6, 50.4, 30), B_MIXED_COLORS); },
			[](Painter& p) { p.StrokeRect(BRect(4, 6, 50.4, 30), B_MIXED_COLORS); } },
		{ "FillRect", [](BView* v) { v->FillRect(BRect(4, 6, 50.6, 30), B_MIXED_COLORS); },
			[](Painter& p) { p.FillRect(BRect(4, 6, 50.6, 30), B_MIXED_COLORS); } },
		{ "InvertRect", [](BView* v) { v->InvertRect(BRect(10, 10, 30, 20)); },
			[](Painter& p) { p.InvertRect(BRect(10, 10, 30, 20)); } },
		{ "FillRegion", [&](BView* v) { v->FillRegion(&region); },
			[&](Painter& p) { p.FillRegion(region); } },
		{ "StrokeRoundRect", [](BView* v) { v->StrokeRoundRect(BRect(5, 5, 70, 40), 12, 5); },
			[](Painter& p) { p.StrokeRoundRect(BRect(5, 5, 70, 40), 12, 5); } },
		{ "FillRoundRect", [](BView* v) { v->FillRoundRect(BRect(5, 5, 70, 40), 12, 5); },
			[](Painter& p) { p.FillRoundRect(BRect(5, 5, 70, 40), 12, 5); } },
		{ "StrokeEllipse", [](BView* v) { v->StrokeEllipse(BPoint(40, 30), 30, 12); },
			[](Painter& p) { p.StrokeEllipse(BRect(10, 18, 70, 42)); } },
		{ "FillEllipse", [](BView* v) { v->FillEllipse(BRect(3, 8, 40, 55)); },
			[](Painter& p) { p.FillEllipse(BRect(3, 8, 40, 55)); } },
		{ "StrokeArc", [](BView* v) { v->StrokeArc(BRect(5, 5, 70, 55), 30, 200); },
			[](Painter& p) { p.StrokeArc(BRect(5, 5, 70, 55), 30, 200); } },
		{ "FillArc", [](BView* v) { v->FillArc(BPoint(40, 30), 30, 20, -45, 120); },
			[](Painter& p) { p.FillArc(BRect(10, 10, 70, 50), -45, 120); } },
		{ "StrokeTriangle", [](BView* v) { v->StrokeTriangle(BPoint(5, 50), BPoint(40, 3),
				BPoint(70, 45)); },
			[](Painter& p) { p.StrokeTriangle(BPoint(5, 50), BPoint(40, 3), BPoint(70, 45)); } },
		{ "FillTriangle", [](BView* v) { v->FillTriangle(BPoint(5, 50), BPoint(40, 3),
				BPoint(70, 45)); },
			[](Painter& p) { p.FillTriangle(BPoint(5, 50), BPoint(40, 3), BPoint(70, 45)); } },
		{ "StrokePolygon", [&](BView* v) { v->StrokePolygon(points, 4, false); },
			[&](Painter& p) { p.StrokePolygon(points, 4, false); } },
		{ "FillPolygon", [&](BView* v) { v->FillPolygon(points, 4); },
			[&](Painter& p) { p.FillPolygon(points, 4); } },
		{ "DrawString", [&](BView* v) { v->SetFont(&font); v->DrawString("Wave", BPoint(6, 30));
				v->DrawString("ry", 1); },
			[&](Painter& p) { float advance = p.DrawString(font, "Wave", -1, BPoint(6, 30));
				p.DrawString(font, "r", 1, BPoint(6 + advance, 30)); } },
		{ "DrawChar", [&](BView* v) { v->SetFont(&font); v->MovePenTo(20, 40); v->DrawChar('g');
				v->DrawChar('W', BPoint(40, 20)); },
			[&](Painter& p) { p.DrawString(font, "g", 1, BPoint(20, 40));
				p.DrawString(font, "W", 1, BPoint(40, 20)); } },
		{ "DrawBitmap", [&](BView* v) { v->DrawBitmap(&star, BPoint(7, 9));
				v->MovePenTo(50, 30); v->DrawBitmap(&star); },
			[&](Painter& p) { p.DrawBitmap(star.Image(), BPoint(7, 9));
				p.DrawBitmap(star.Image(), BPoint(50, 30)); } },
		{ "DrawBitmap scaled", [&](BView* v) { v->DrawBitmap(&star, BRect(5, 5, 40, 30));
				v->DrawBitmap(&star, BRect(1, 1, 4, 2), BRect(45, 5, 70, 50),
					B_FILTER_BITMAP_BILINEAR); },
			[&](Painter& p) { p.DrawBitmap(star.Image(), star.Bounds(), BRect(5, 5, 40, 30));
				p.DrawBitmap(star.Image(), BRect(1, 1, 4, 2), BRect(45, 5, 70, 50),
					B_FILTER_BITMAP_BILINEAR); } },
	};

	const rgb_color high = make_color(200, 40, 10, 255);
	const rgb_color low = make_color(20, 90, 220, 255);
	for (float penSize : { 1.0f, 3.0f }) {
		for (const Case& test : cases) {
			BBitmap bitmap(BRect(0, 0, 79, 59), B_RGB32, true);
			ASSERT_TRUE(bitmap.Lock());
			auto* view = new BView(bitmap.Bounds(), "calls", B_FOLLOW_NONE, 0);
			bitmap.AddChild(view);
			view->SetHighColor(high);
			view->SetLowColor(low);
			view->SetPenSize(penSize);
			view->SetDrawingMode(B_OP_OVER);
			test.view(view);
			bitmap.RemoveChild(view);
			delete view;
			bitmap.Unlock();

			Canvas canvas(80, 60, make_color(0, 0, 0, 0));
			Painter& painter = canvas.Painter();
			painter.SetHighColor(high);
			painter.SetLowColor(low);
			painter.SetPenSize(penSize);
			painter.SetDrawingMode(B_OP_OVER);
			test.painter(painter);

			const uint32* bits = static_cast<const uint32*>(bitmap.Bits());
			int32 differ = 0;
			for (int32 y = 0; y < 60; y++) {
				for (int32 x = 0; x < 80; x++)
					differ += bits[y * 80 + x] != canvas.Raw(x, y);
			}
			EXPECT_EQ(differ, 0) << test.name << " with pen " << penSize << "; "
				<< canvas.SaveForFailure(std::string("calls-painter-") + test.name);
		}
	}
}
