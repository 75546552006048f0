// The view tree: hooks, resizing modes, coordinates, fonts and the handler chain.

#include <GuiFixture.h>

#include <Message.h>
#include <Messenger.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The tests build small trees of BViews, change them, and compare frames, pointers, fonts or logs
// with values worked out by hand. HookView reports its hooks to this one list, which the hook
// tests share, so they clear it just before the step they measure and then compare the whole list,
// order included. The resizing and font tests need no window and keep the root view on the stack.
// The handler chain test uses ChainView and ChainWindow, which write to a list local to that test.
std::vector<std::string> sCalls;

// Each override logs the hook and the view's name and does not call the base class. The frame
// hooks stay silent unless the caller passes B_FRAME_EVENTS, as flags default to 0.
class HookView : public BView {
public:
	HookView(BRect frame, const char* name, uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = 0)
		: BView(frame, name, mode, flags) {}

	void AttachedToWindow() override { sCalls.push_back(std::string("attached ") + Name()); }
	void AllAttached() override { sCalls.push_back(std::string("all attached ") + Name()); }
	void DetachedFromWindow() override { sCalls.push_back(std::string("detached ") + Name()); }
	void AllDetached() override { sCalls.push_back(std::string("all detached ") + Name()); }
	void FrameMoved(BPoint where) override { sCalls.push_back(std::string("moved ") + Name()); }
	void FrameResized(float width, float height) override
	{
		sCalls.push_back(std::string("resized ") + Name());
	}
};

}


class ViewTreeTest : public GuiTest {};


TEST_F(ViewTreeTest, AttachAndDetachHooksRunInTreeOrder)
{
	BWindow* window = OpenWindow(BRect(10, 10, 209, 209));
	auto* a = new HookView(BRect(0, 0, 99, 99), "a");
	auto* b = new HookView(BRect(0, 0, 49, 49), "b");
	auto* b1 = new HookView(BRect(0, 0, 9, 9), "b1");
	auto* c = new HookView(BRect(50, 0, 99, 49), "c");
	// The subtree is put together before it meets the window, so the single AddChild(a) below
	// attaches all four views at once.
	b->AddChild(b1);
	a->AddChild(b);
	a->AddChild(c);
	sCalls.clear();
	window->AddChild(a);
	// AttachedToWindow runs parent first, AllAttached children first: b1 reports before b, and a
	// comes last, when everything below it is done.
	EXPECT_EQ(sCalls, (std::vector<std::string> { "attached a", "attached b", "attached b1",
		"attached c", "all attached b1", "all attached b", "all attached c",
		"all attached a" }));
	EXPECT_EQ(b1->Window(), window);
	// A view added directly to the window has no parent view, though Window() is set.
	EXPECT_EQ(a->Parent(), nullptr);
	EXPECT_EQ(b1->Parent(), b);

	sCalls.clear();
	// Removing b takes b1 along, while a and c stay attached and log nothing.
	EXPECT_TRUE(b->RemoveSelf());
	EXPECT_EQ(sCalls, (std::vector<std::string> { "detached b", "detached b1",
		"all detached b1", "all detached b" }));
	EXPECT_EQ(b1->Window(), nullptr);
	EXPECT_EQ(b->Parent(), nullptr);
	EXPECT_FALSE(a->RemoveChild(b));
	// Once removed, b belongs to the test again; deleting it also deletes its child b1.
	delete b;
}


TEST_F(ViewTreeTest, ChildrenAndLookups)
{
	BWindow* window = OpenWindow(BRect(10, 10, 209, 209));
	auto* parent = new BView(BRect(10, 10, 109, 109), "parent", B_FOLLOW_NONE, 0);
	auto* first = new BView(BRect(0, 0, 49, 49), "first", B_FOLLOW_NONE, 0);
	auto* last = new BView(BRect(40, 40, 89, 89), "last", B_FOLLOW_NONE, 0);
	auto* middle = new BView(BRect(0, 60, 9, 69), "middle", B_FOLLOW_NONE, 0);
	parent->AddChild(first);
	parent->AddChild(last);
	// The second argument is the sibling to insert before, so the order becomes first, middle,
	// last.
	parent->AddChild(middle, last);
	window->AddChild(parent);

	EXPECT_EQ(parent->CountChildren(), 3);
	EXPECT_EQ(parent->ChildAt(1), middle);
	EXPECT_EQ(parent->ChildAt(3), nullptr);
	EXPECT_EQ(first->NextSibling(), middle);
	EXPECT_EQ(last->NextSibling(), nullptr);
	EXPECT_EQ(first->PreviousSibling(), nullptr);
	EXPECT_EQ(window->FindView("middle"), middle);
	EXPECT_EQ(window->FindView("nothing"), nullptr);
	EXPECT_EQ(parent->FindView("parent"), parent);
	// Window coordinates; where two children overlap the later one is on top.
	EXPECT_EQ(window->FindView(BPoint(55, 55)), last);
	// The parent's origin (10, 10) comes off first: (15, 15) is (5, 5) in the parent, inside
	// first. Below, (105, 25) becomes (95, 15), which is in the parent but in none of its
	// children.
	EXPECT_EQ(window->FindView(BPoint(15, 15)), first);
	EXPECT_EQ(window->FindView(BPoint(105, 25)), parent);
	EXPECT_EQ(window->FindView(BPoint(150, 150)), nullptr);
	// A hidden view is skipped in the search by point, so the first child, which also covers (45,
	// 45) in the parent, is found instead.
	last->Hide();
	EXPECT_EQ(window->FindView(BPoint(55, 55)), first);
	EXPECT_TRUE(last->IsHidden());
}


// How a child's frame follows when its parent grows by (40, 20). The resizing modes pack one
// rule per edge as (top, left, bottom, right) nibbles.
TEST(ViewResizeTest, ResizingModesMoveAndStretchChildren)
{
	// The digits name the parent edge to follow: 1 top, 2 left, 3 bottom, 4 right. Here the top
	// edge follows the top, the bottom edge the bottom, and both left and right follow the left,
	// so the width stays fixed.
	EXPECT_EQ(B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, 0x1232u);
	EXPECT_EQ(B_FOLLOW_ALL_SIDES, 0x1234u);
	EXPECT_EQ(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 0x1214u);

	struct Case {
		uint32 mode;
		BRect expected;
	};
	// The child starts at (10, 10, 29, 29). An edge tied to the right moves by 40, one tied to the
	// bottom by 20, and a centred child moves by half of each: 10 + 20 = 30 across, 10 + 10 = 20
	// down.
	const Case cases[] = {
		{ B_FOLLOW_NONE, BRect(10, 10, 29, 29) },
		{ B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29) },
		{ B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 69, 49) },
		{ B_FOLLOW_ALL_SIDES, BRect(10, 10, 69, 49) },
		{ B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 69, 29) },
		{ B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 49) },
		{ B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39) },
		{ B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM, BRect(50, 10, 69, 49) },
	};
	for (const Case& test : cases) {
		// A fresh parent for each case keeps one resize from adding to the next; it deletes its
		// child when it goes out of scope.
		BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
		auto* child = new BView(BRect(10, 10, 29, 29), "child", test.mode, 0);
		parent.AddChild(child);
		parent.ResizeBy(40, 20);
		EXPECT_EQ(child->Frame(), test.expected) << "mode 0x" << std::hex << test.mode;
	}

	// A parent that shrinks below nothing stops at zero size; its children follow what it did.
	BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
	auto* child = new BView(BRect(10, 10, 89, 89), "child", B_FOLLOW_ALL_SIDES, 0);
	parent.AddChild(child);
	// The width goes from 99 to 0 and the height from 99 to 40, so the child's right edge is 89 -
	// 99 = -10 and its bottom 89 - 59 = 30. The child's own frame is not clamped and ends up with
	// right less than left.
	parent.ResizeTo(-50, 40);
	EXPECT_EQ(parent.Frame(), BRect(0, 0, 0, 40));
	EXPECT_EQ(child->Frame(), BRect(10, 10, -10, 30));
}


// FrameResized and FrameMoved come to views with B_FRAME_EVENTS, children before parents.
TEST(ViewResizeTest, FrameHooksComeChildrenFirst)
{
	HookView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, B_FRAME_EVENTS);
	auto* stretched = new HookView(BRect(0, 0, 99, 49), "stretched", B_FOLLOW_LEFT_RIGHT,
		B_FRAME_EVENTS);
	auto* moved = new HookView(BRect(90, 90, 99, 99), "moved", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
		B_FRAME_EVENTS);
	// Its width changes just like that of stretched, but without the flag no hook is called.
	auto* quiet = new HookView(BRect(0, 60, 99, 69), "quiet", B_FOLLOW_LEFT_RIGHT, 0);
	parent.AddChild(stretched);
	parent.AddChild(moved);
	parent.AddChild(quiet);
	sCalls.clear();
	parent.ResizeBy(10, 10);
	EXPECT_EQ(sCalls, (std::vector<std::string> { "resized stretched", "moved moved",
		"resized parent" }));
	sCalls.clear();
	// Moving the parent leaves the children's frames, which are relative to it, unchanged, so they
	// log nothing. The resize by zero after it calls no hook either.
	parent.MoveTo(5, 5);
	parent.ResizeBy(0, 0);
	EXPECT_EQ(sCalls, (std::vector<std::string> { "moved parent" }));
}


TEST_F(ViewTreeTest, CoordinatesFollowFramesScrollingAndTheWindow)
{
	BWindow* window = OpenWindow(BRect(50, 60, 249, 259));
	auto* outer = new BView(BRect(10, 20, 109, 119), "outer", B_FOLLOW_NONE, 0);
	auto* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	window->AddChild(outer);
	WindowLock lock(window);

	EXPECT_EQ(inner->ConvertToParent(BPoint(1, 2)), BPoint(6, 7));
	// Each level adds its origin: (1, 2) + (5, 5) + (10, 20) + (50, 60) = (66, 87).
	EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 2)), BPoint(66, 87));
	EXPECT_EQ(inner->ConvertFromScreen(BPoint(66, 87)), BPoint(1, 2));
	EXPECT_EQ(window->ConvertToScreen(BRect(0, 0, 9, 9)), BRect(50, 60, 59, 69));

	outer->ScrollTo(BPoint(100, 0));
	EXPECT_EQ(outer->Bounds(), BRect(100, 0, 199, 99));
	EXPECT_EQ(outer->Frame(), BRect(10, 20, 109, 119));
	EXPECT_EQ(outer->ConvertToParent(BPoint(100, 0)), BPoint(10, 20));
	// Scrolling moves the origin of outer's bounds but not its frame, so children shift the other
	// way: x is 5 - 100 + 10 + 50 = -35, y is 5 - 0 + 20 + 60 = 85.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(-35, 85));
	outer->ScrollBy(-50, 10);
	EXPECT_EQ(outer->Bounds().LeftTop(), BPoint(50, 10));
	// This step uses inner's own frame; the scroll offset of outer plays no part.
	EXPECT_EQ(inner->ConvertFromParent(BRect(5, 5, 6, 6)), BRect(0, 0, 1, 1));
}


TEST(ViewFontTest, SetFontCopiesWhatTheMaskNames)
{
	BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0);
	BFont font;
	view.GetFont(&font);
	EXPECT_EQ(font, BFont(be_plain_font));

	BFont bold(be_bold_font);
	bold.SetSize(30);
	// Differs from the plain font on purpose: a SetFont that ignored the mask would carry the
	// spacing over and fail the check below.
	bold.SetSpacing(B_FIXED_SPACING);
	view.SetFont(&bold, B_FONT_SIZE);
	view.GetFont(&font);
	EXPECT_EQ(font.Size(), 30);
	EXPECT_EQ(font.Spacing(), BFont(be_plain_font).Spacing());
	font_family family;
	font_style style;
	font_family plainFamily;
	font_style plainStyle;
	font.GetFamilyAndStyle(&family, &style);
	be_plain_font->GetFamilyAndStyle(&plainFamily, &plainStyle);
	EXPECT_STREQ(style, plainStyle);

	BFont small(be_bold_font);
	small.SetSize(8);
	// The size of 30 comes from the earlier call, so the 8 set here must not show up.
	view.SetFont(&small, B_FONT_FAMILY_AND_STYLE);
	view.GetFont(&font);
	EXPECT_EQ(font.Size(), 30) << "the size was not in the mask";
	font_family boldFamily;
	font_style boldStyle;
	be_bold_font->GetFamilyAndStyle(&boldFamily, &boldStyle);
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(style, boldStyle);

	// Without a mask every attribute is copied, the fixed spacing included.
	view.SetFont(&bold);
	view.GetFont(&font);
	EXPECT_EQ(font, bold);
	EXPECT_EQ(view.StringWidth("Hamburgefonts"), bold.StringWidth("Hamburgefonts"));
}


namespace {

// Keeps the codes of what reaches it; passes everything on.
class ChainView : public BView {
public:
	// The log is borrowed, not owned: it must outlive any message the view may still get.
	ChainView(BRect frame, const char* name, std::vector<std::string>* log)
		: BView(frame, name, B_FOLLOW_NONE, 0), fLog(log) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'test')
			fLog->push_back(Name());
		// The base class passes the message on to the next handler; without this call the chain
		// would end here.
		BView::MessageReceived(message);
	}
	std::vector<std::string>* fLog;
};

class ChainWindow : public BWindow {
public:
	ChainWindow(std::vector<std::string>* log)
		: BWindow(BRect(10, 10, 109, 109), "chain", B_TITLED_WINDOW, 0), fLog(log) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'test')
			fLog->push_back("window");
		BWindow::MessageReceived(message);
	}
	std::vector<std::string>* fLog;
};

}


// A message a view does not handle goes to its parent and then to the window.
TEST_F(ViewTreeTest, UnhandledMessagesClimbToTheWindow)
{
	std::vector<std::string> log;
	auto* window = new ChainWindow(&log);
	auto* parent = new ChainView(BRect(0, 0, 49, 49), "parent", &log);
	auto* child = new ChainView(BRect(0, 0, 9, 9), "child", &log);
	parent->AddChild(child);
	window->AddChild(parent);
	window->Show();
	BMessenger messenger(child);
	BMessage reply;
	// This waits for the reply. Each handler logs before it passes the message on, so all three
	// entries are in place by the time the end of the chain answers.
	ASSERT_EQ(messenger.SendMessage('test', &reply), B_OK);
	// Nobody handled it: the end of the chain says so.
	EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));
	Idle();
	EXPECT_EQ(log, (std::vector<std::string> { "child", "parent", "window" }));
}
