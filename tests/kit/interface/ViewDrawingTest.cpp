// The update cycle, clipping, drawing outside updates, pictures and views in bitmaps, checked on
// the pixels the display server shows.

#include <GuiFixture.h>

#include <Bitmap.h>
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
