// The detail window and its top view: how the panes are laid out and talk to one another, font
// drops, zooms, the divider, re-reading the settings, and a font that breaks while shown.

#include "DetailFixture.h"

#include "CharSetView.h"
#include "CharView.h"
#include "FontFixtures.h"
#include "LeftView.h"
#include "Prefs.h"
#include "SplitView.h"
#include "TopView.h"

#include <PictureButton.h>
#include <StringView.h>
#include <TextView.h>

#include <fcntl.h>
#include <unistd.h>

using namespace FontFixtures;

namespace {

const bool kFixtures = [] {
	UsePrivateFontFolder();
	WriteFont("breaking.ttf", Renamed(ReadFile(kDejaVuSans), "DejaVu Sans", "Breaks Sans"));
	return true;
}();

// Starts a drag of its message when pressed.
class DragSource : public BView {
public:
	DragSource(BRect frame, uint32 what)
		: BView(frame, "source", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fMessage(what)
	{
		fMessage.AddData("text/plain", B_MIME_TYPE, "hello", 5);
	}

	void MouseDown(BPoint where) override
	{
		DragMessage(&fMessage, BRect(where.x - 5, where.y - 5, where.x + 5, where.y + 5));
	}

private:
	BMessage fMessage;
};

// 600 x 400 pixels of content (bounds right 600, bottom 400).
const BRect kFrame(100, 100, 700, 500);

}	// namespace


class PropWindowTest : public DetailTest {
protected:
	void OpenWindow(const char* family = "DejaVu Sans", const char* style = "Bold",
		BRect frame = kFrame)
	{
		window = OpenDetails(frame, family, style);
		view = window->GetPropView();
		grid = view->GetCharSetView();
		top = view->GetTopView();
		left = view->GetLeftView();
	}

	unsigned short Selected()
	{
		WindowLock lock(window);
		return grid->GetCharPos();
	}

	std::string SelectedText()
	{
		WindowLock lock(window);
		const char* text = top->GetSelectedValue()->Text();
		return text != nullptr ? text : "(none)";
	}

	std::string RangeText()
	{
		WindowLock lock(window);
		const char* text = top->GetPageRangeValue()->Text();
		return text != nullptr ? text : "(none)";
	}

	unsigned short Zoomed()
	{
		WindowLock lock(window);
		return left->GetCharView()->GetChar();
	}

	PropWindow* window { nullptr };
	PropView* view { nullptr };
	CharSetView* grid { nullptr };
	TopView* top { nullptr };
	LeftView* left { nullptr };
};


TEST_F(PropWindowTest, PanesFillTheWindowBelowThePageBar)
{
	Start();
	OpenWindow();
	WindowLock lock(window);
	EXPECT_STREQ(window->Title(), "DejaVu Sans Bold");
	EXPECT_EQ(view->Frame(), BRect(0, 0, 600, 400));
	EXPECT_EQ(top->Frame(), BRect(0, 0, 600, 37));
	EXPECT_EQ(view->GetSplitView()->Frame(), BRect(0, 37, 600, 400));
	// The stored split position (200 by default) puts the divider between the panes.
	EXPECT_EQ(view->GetSliderPos(), 200);
	EXPECT_EQ(left->Frame(), BRect(0, 0, 200, 363));
	EXPECT_EQ(grid->Frame(), BRect(200, 0, 600, 363));
	EXPECT_EQ(grid->Padding(), 5);
	EXPECT_TRUE(grid->IsFocus());
	EXPECT_TRUE(SameColor(view->ViewColor(), make_color(216, 216, 216)));
	EXPECT_TRUE(SameColor(left->ViewColor(), make_color(216, 216, 216)));

	float minWidth, maxWidth, minHeight, maxHeight;
	window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	EXPECT_EQ(minWidth, 460);
	EXPECT_EQ(minHeight, 271);
}


// The user cannot make a window smaller than its panes need (460 x 271). A window that opened
// smaller (the default frame is 400 x 400) keeps its frame rather than growing at once, cannot
// be made smaller than it opened, and is held to the full limits once it has grown past them.
TEST_F(PropWindowTest, WindowCannotBeMadeSmallerThanItsPanesNeed)
{
	struct Case {
		const char* what;
		BRect opened;
		BPoint grownTo;	// (0, 0): not grown before the shrink
		BRect shrunk;
	} cases[] = {
		{ "large", kFrame, BPoint(0, 0), BRect(100, 100, 560, 371) },
		{ "the default", BRect(50, 50, 450, 450), BPoint(0, 0), BRect(50, 50, 450, 321) },
		{ "smallest", BRect(10, 10, 110, 110), BPoint(0, 0), BRect(10, 10, 110, 110) },
		{ "grown", BRect(50, 50, 450, 450), BPoint(500, 300), BRect(50, 50, 510, 321) },
	};
	Start();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		OpenWindow("DejaVu Sans", "Bold", test.opened);
		EXPECT_EQ(window->Frame(), test.opened);
		if (test.grownTo != BPoint(0, 0)) {
			harness->ResizeByUser(window, test.grownTo.x, test.grownTo.y);
			Idle();
		}
		harness->ResizeByUser(window, 50, 50);
		Idle();
		EXPECT_EQ(window->Frame(), test.shrunk);
		window->Lock();
		window->Quit();
		Idle();
	}
}


// The grid's selection reaches the info panel and the page bar; the page bar's buttons and the
// keys reach the grid.
TEST_F(PropWindowTest, SelectionTravelsBetweenThePanes)
{
	Start();
	OpenWindow();
	EXPECT_EQ(Selected(), 64);
	EXPECT_EQ(Zoomed(), 64);
	EXPECT_EQ(SelectedText(), "64");
	EXPECT_EQ(RangeText(), "0 - 255");

	BPoint next, previous;
	{
		WindowLock lock(window);
		BRect button = top->GetNextButton()->Frame();
		next = BPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2);
		button = top->GetPrevButton()->Frame();
		previous = BPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2);
	}
	struct Step {
		const char* name;
		std::function<void()> act;
		unsigned short selected;
		const char* range;
	} steps[] = {
		{ "next page", [&] { harness->Click(window, next); }, 320, "256 - 511" },
		// The click left the focus on the button: give it back to the grid.
		{ "a press in the grid", [&] {
			harness->Click(window, InWindow(grid, BPoint(2, 2)));
		}, 320, "256 - 511" },
		{ "Down", [&] { harness->TypeKey(B_DOWN_ARROW_KEY); }, 336, "256 - 511" },
		{ "typing A", [&] {
			harness->PressKey(B_LEFT_SHIFT_KEY_CODE);
			harness->TypeKey(B_A_KEY);
			harness->ReleaseKey(B_LEFT_SHIFT_KEY_CODE);
		}, 0x41, "0 - 255" },
		{ "Page Down", [&] { harness->TypeKey(B_PAGE_DOWN_KEY); }, 0x141, "256 - 511" },
		{ "previous page", [&] { harness->Click(window, previous); }, 0x41, "0 - 255" },
		{ "previous page from page 0", [&] { harness->Click(window, previous); }, 0xFF41,
			"65280 - 65535" },
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		step.act();
		Idle();
		EXPECT_EQ(Selected(), step.selected);
		EXPECT_EQ(Zoomed(), step.selected);
		EXPECT_EQ(SelectedText(), std::to_string(step.selected));
		EXPECT_EQ(RangeText(), step.range);
	}
}


// A font dragged from the list window onto any pane switches the whole window; other drops
// change nothing.
TEST_F(PropWindowTest, DroppedFontSwitchesTheWindowAndOtherDropsDoNothing)
{
	// The windows side by side, so that every drag starts and ends on a window in view.
	Start();
	harness->MoveByUser(listWindow, BPoint(0, 0));
	Idle();
	OpenWindow("DejaVu Sans", "Bold", BRect(430, 300, 1020, 700));
	harness->TypeKey(B_RIGHT_ARROW_KEY);
	Idle();
	ASSERT_EQ(Selected(), 65);

	// Another detail window to drag a character from, and a window dragging plain text.
	PropWindow* other = OpenDetails(BRect(0, 450, 460, 760), "DejaVu Serif", "Book");
	BWindow* textSource = new BWindow(BRect(600, 710, 700, 760), "text", B_TITLED_WINDOW, 0);
	textSource->AddChild(new DragSource(textSource->Bounds(), B_SIMPLE_DATA));
	textSource->Show();
	Idle();

	int32 mono = SelectFont("DejaVu Sans Mono", "Book");
	ASSERT_GE(mono, 0);
	BPoint otherGrid = InWindow(other->GetPropView()->GetCharSetView(), BPoint(50, 50));
	struct Drop {
		const char* name;
		const BWindow* from;
		BPoint start;
		BView* onto;
		BPoint at;
		const char* title;
	} drops[] = {
		{ "a character from another grid", other, otherGrid, grid, BPoint(60, 20),
			"DejaVu Sans Bold" },
		{ "plain text", textSource, BPoint(50, 25), left, BPoint(60, 300), "DejaVu Sans Bold" },
		{ "a font onto the grid", listWindow, ListBoxCenter(mono), grid, BPoint(60, 20),
			"DejaVu Sans Mono Book" },
		// On the page bar's value field, which passes the drop on to its parents.
		{ "a font onto the page bar", listWindow, ListBoxCenter(SelectFont("DejaVu Serif",
			"Bold")), top, BPoint(400, 12), "DejaVu Serif Bold" },
	};
	for (const Drop& drop : drops) {
		SCOPED_TRACE(drop.name);
		harness->Drag(drop.from, drop.start, window, InWindow(drop.onto, drop.at));
		Idle();
		EXPECT_STREQ(window->Title(), drop.title);
		EXPECT_EQ(Selected(), 65) << "the selection stays";
		WindowLock lock(window);
		font_family family;
		font_style style;
		window->GetFamilyAndStyle(&family, &style);
		EXPECT_EQ(std::string(family) + " " + style, drop.title);
		EXPECT_EQ(std::string(grid->Family()) + " " + grid->Style(), drop.title);
	}
	EXPECT_TRUE(window->IsActive()) << "the font drop brings the window to the front";
}


// Ctrl+C puts the selected character on the desktop's clipboard in UTF-8; U+0000 and the
// surrogates are no text and leave it as it was. With the find field focused, the field copies
// its own selection instead.
TEST_F(PropWindowTest, CtrlCCopiesTheSelectedCharacter)
{
	constexpr int32 kCKey = B_Z_KEY + 2;	// z x c
	Start();
	OpenWindow();
	BPrivate::DisplayServer* server = harness->Server();
	struct Case {
		unsigned short code;
		const char* copied;
	} cases[] = {
		{ 0x0041, "A" },
		{ 0x00E9, "\xc3\xa9" },
		{ 0x20AC, "\xe2\x82\xac" },
		{ 0xFFFF, "\xef\xbf\xbf" },
		{ 0x0000, "before" },
		{ 0xD800, "before" },
		{ 0xDFFF, "before" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.code);
		ASSERT_EQ(server->SetClipboardText("before"), B_OK);
		{
			WindowLock lock(window);
			grid->SetCharPos(test.code);
		}
		TypeShortcut(kCKey);
		Idle();
		BString text;
		ASSERT_EQ(server->GetClipboardText(&text), B_OK);
		EXPECT_EQ(text, test.copied);
	}

	TypeShortcut(B_A_KEY + 3);	// a s d f
	Idle();
	{
		WindowLock lock(window);
		BTextView* field = dynamic_cast<BTextView*>(window->CurrentFocus());
		ASSERT_NE(field, nullptr) << "Ctrl+F gave no text field the keys";
		field->SetText("euro");
		field->SelectAll();
	}
	TypeShortcut(kCKey);
	Idle();
	BString text;
	ASSERT_EQ(server->GetClipboardText(&text), B_OK);
	EXPECT_EQ(text, "euro");
}


TEST_F(PropWindowTest, ClosingReportsFrameWindowAndDivider)
{
	Start();
	OpenWindow();
	{
		WindowLock lock(window);
		view->SetSliderPos(180, false);
	}
	int32 closedBefore = app->CountReceived(M_DETAILS_CLOSED);
	harness->ClickCloseBox(window);
	Idle();
	EXPECT_EQ(app->CountReceived(M_DETAILS_CLOSED), closedBefore + 1);
	EXPECT_TRUE(DetailWindows().empty());
	BAutolock lock(app->prefs->Locker());
	BRect stored;
	app->prefs->GetPropsRect(stored);
	EXPECT_EQ(stored, kFrame);
	EXPECT_EQ(app->prefs->GetSplitPanePos(), 180);
}


TEST_F(PropWindowTest, DividerFollowsZoomsAndHonoursItsLock)
{
	Start();
	// 500 pixels across (bounds right - left), the divider at 200.
	OpenWindow("DejaVu Sans", "Bold", BRect(0, 0, 500, 400));
	struct Case {
		const char* name;
		bool locked;
		float width;
		int32 position;
	} cases[] = {
		{ "twice as wide", false, 1000, 400 },
		// Locked, the divider stays unless the grid would get less than 374 pixels.
		{ "locked, wide", true, 1000, 200 },
		{ "locked, narrow", true, 500, 126 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		WindowLock lock(window);
		window->ResizeTo(500, 400);
		window->LockSplitpane(false);
		view->SetSliderPos(200, true);
		window->LockSplitpane(test.locked);
		EXPECT_EQ(window->IsSplitpaneLocked(), test.locked);
		window->Zoom(BPoint(0, 0), test.width, 600);
		EXPECT_EQ(view->GetSliderPos(), test.position);
	}

	// A locked divider moves only when forced.
	WindowLock lock(window);
	view->SetSliderPos(150, false);
	EXPECT_EQ(view->GetSliderPos(), 126);
	view->SetSliderPos(150, true);
	EXPECT_EQ(view->GetSliderPos(), 150);
}


// M_DETAILS_UPDATE re-reads the detail colours: the grid's boxes and the zoom view show them.
TEST_F(PropWindowTest, UpdateRedrawsInTheSettingsColours)
{
	Start();
	OpenWindow();
	rgb_color background = { 250, 240, 120, 255 };
	rgb_color stroke = { 200, 0, 0, 255 };
	{
		BAutolock lock(app->prefs->Locker());
		app->prefs->SetPBgColor(&background);
		app->prefs->SetPStrokeColor(&stroke);
	}
	window->PostMessage(M_DETAILS_UPDATE);
	Idle();

	BPoint zoomCorner = InWindow(left->GetCharView(), BPoint(0, 0));
	BPoint zoomInside = InWindow(left->GetCharView(), BPoint(3, 3));
	BRect box;
	{
		WindowLock lock(window);
		box = grid->GetCharRect(1);
	}
	BPoint boxInside = InWindow(grid, BPoint(box.left + 3, box.top + 3));
	BPoint boxEdge = InWindow(grid, BPoint(box.left, box.top + 5));
	EXPECT_TRUE(SameColor(Pixel(window, zoomCorner.x, zoomCorner.y), stroke))
		<< Saved(window, "update-colours");
	EXPECT_TRUE(SameColor(Pixel(window, zoomInside.x, zoomInside.y), background));
	EXPECT_TRUE(SameColor(Pixel(window, boxInside.x, boxInside.y), background));
	EXPECT_TRUE(SameColor(Pixel(window, boxEdge.x, boxEdge.y), stroke));
}


// A font file rewritten with noise and then removed while its window is open: the window goes
// on drawing, with empty boxes, and takes input.
TEST_F(PropWindowTest, FontBreakingWhileShownLeavesTheWindowWorking)
{
	Start();
	listWindow->PostMessage(M_REFRESH);
	Idle();
	OpenWindow("Breaks Sans", "Book");
	BRect box;
	{
		WindowLock lock(window);
		box = grid->GetCharRect(0x41);
	}
	// The whole inside of the box of U+0041 on pages 0 and 1: A has a glyph, U+0141 too.
	auto inkInBox = [&] {
		BPrivate::ScreenImage image = harness->WindowImage(window);
		BPoint origin = InWindow(grid, BPoint(0, 0));
		int32 dark = 0;
		for (int32 y = int32(box.top) + 2; y < int32(box.bottom) - 1; y++) {
			for (int32 x = int32(box.left) + 2; x < int32(box.right) - 1; x++) {
				rgb_color color = image.ColorAt(int32(origin.x) + x, int32(origin.y) + y);
				dark += color.red < 128 ? 1 : 0;
			}
		}
		return dark;
	};
	harness->Click(window, InWindow(grid, BPoint(box.left + 5, box.top + 5)));
	Idle();
	ASSERT_EQ(Selected(), 0x41);
	ASSERT_GT(inkInBox(), 0) << Saved(window, "breaking-before");

	std::string path = FontFolder() + "/breaking.ttf";
	Bytes noise = Damaged(ReadFile(path), kRandomBytes);
	int descriptor = open(path.c_str(), O_WRONLY);
	ASSERT_GE(descriptor, 0);
	ASSERT_EQ(pwrite(descriptor, noise.data(), noise.size(), 0), ssize_t(noise.size()));
	close(descriptor);

	// Until the catalogue is rebuilt the open face reads whatever the file holds now; once the
	// font is gone from it, its boxes are empty.
	struct Step {
		const char* name;
		std::function<void()> act;
		unsigned short selected;
		bool empty;
	} steps[] = {
		{ "rewritten, next page", [&] { harness->TypeKey(B_PAGE_DOWN_KEY); }, 0x141, false },
		{ "removed, settings applied", [&] {
			RemoveFont("breaking.ttf");
			window->PostMessage(M_DETAILS_UPDATE);
		}, 0x141, false },
		{ "gone from the catalogue", [&] {
			listWindow->PostMessage(M_REFRESH);
			Idle();
			window->PostMessage(M_DETAILS_UPDATE);
			harness->TypeKey(B_PAGE_DOWN_KEY);
		}, 0x241, true },
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		step.act();
		Idle();
		EXPECT_EQ(Selected(), step.selected);
		EXPECT_EQ(SelectedText(), std::to_string(step.selected));
		// The grid still draws: the selected box in its colour.
		BPoint inside = InWindow(grid, BPoint(box.left + 2, box.top + 2));
		EXPECT_TRUE(SameColor(Pixel(window, inside.x, inside.y), make_color(160, 200, 240)))
			<< Saved(window, "breaking-after");
		if (step.empty) {
			EXPECT_EQ(inkInBox(), 0) << Saved(window, "breaking-after");
		}
	}
}
