// The font grid's mouse handling: selection, double clicks, the pop-up menu and dragging a
// font out of the window.

#include <GlyphraFixture.h>

#include "Commands.h"
#include "FFont.h"
#include "FontList.h"
#include "ListView.h"
#include "ListWindow.h"
#include "TPreferences.h"

#include <DisplayServer.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <ScrollBar.h>
#include <TypeConstants.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Keeps the fonts dropped on it.
class DropView : public BView {
public:
	DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->WasDropped() && message->what == M_FONT_DRAG) {
			std::lock_guard<std::mutex> guard(fLock);
			fDropped.push_back(*message);
			return;
		}
		BView::MessageReceived(message);
	}

	std::vector<BMessage> Dropped()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fDropped;
	}

private:
	std::mutex fLock;
	std::vector<BMessage> fDropped;
};

std::string
Bytes(const BMessage& message, const char* name)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message.FindData(name, B_MIME_TYPE, &data, &size) != B_OK)
		return "(missing)";
	return std::string(static_cast<const char*>(data), size_t(size));
}

fnode
Record(const char* family, const char* style)
{
	fnode record {};
	strncpy(record.family, family, sizeof(record.family) - 1);
	strncpy(record.style, style, sizeof(record.style) - 1);
	return record;
}

}

class ListViewMouseTest : public GlyphraTest {
protected:
	void Start()
	{
		GlyphraTest::Start();
		dropWindow = new BWindow(BRect(700, 100, 999, 399), "drop", B_TITLED_WINDOW, 0);
		dropView = new DropView(dropWindow->Bounds());
		dropWindow->AddChild(dropView);
		dropWindow->Show();
		Idle();
		rows = listView->GetNumRows();
	}

	// The centre of box `index` in the list window's coordinates.
	BPoint BoxCenter(long index)
	{
		WindowLock lock(listWindow);
		BRect box;
		listView->GetRectAt(index, &box);
		BPoint center((box.left + box.right) / 2, (box.top + box.bottom) / 2);
		return listView->ConvertToScreen(center) - listWindow->Frame().LeftTop();
	}

	// A point of the strip below the last whole row, in window coordinates.
	BPoint StripPoint()
	{
		WindowLock lock(listWindow);
		BRect bounds = listView->Bounds();
		BPoint point(bounds.right / 6, rows * listView->GetRowHeight() + 3);
		EXPECT_LT(point.y, bounds.bottom);
		return listView->ConvertToScreen(point) - listWindow->Frame().LeftTop();
	}

	// A press as the window's input gives it, with a click count of our choosing; nothing
	// is held down, so the grid does not follow a drag.
	void Press(BPoint where, int32 clicks, uint32 buttons = B_PRIMARY_MOUSE_BUTTON)
	{
		BMessage press(B_MOUSE_DOWN);
		press.AddPoint("where", where);
		press.AddInt32("buttons", int32(buttons));
		press.AddInt32("clicks", clicks);
		listWindow->PostMessage(&press, listView);
		Idle();
	}

	int32 Selected() { return app->GetFontList()->GetSelected(); }

	// The pop-up menu's window while it shows, else null.
	BWindow* OpenPopUp(BPopUpMenu** menu)
	{
		for (int32 i = 0; i < app->CountWindows(); i++) {
			BWindow* window = app->WindowAt(i);
			if (window == nullptr || window == listWindow || window == dropWindow)
				continue;
			if (window->LockWithTimeout(100000) != B_OK)
				continue;
			BPopUpMenu* popUp = dynamic_cast<BPopUpMenu*>(window->ChildAt(0));
			bool shown = popUp != nullptr && !window->IsHidden();
			window->Unlock();
			if (shown) {
				*menu = popUp;
				return window;
			}
		}
		return nullptr;
	}

	BWindow* dropWindow { nullptr };
	DropView* dropView { nullptr };
	float rows { 0 };
};


TEST_F(ListViewMouseTest, PressesSelectAndDoubleClicksAskForDetails)
{
	Start();
	ASSERT_EQ(Selected(), -1);

	harness->Click(listWindow, BoxCenter(2));
	Idle();
	EXPECT_EQ(Selected(), 2);
	EXPECT_TRUE(app->GetFontList()->FontAt(2)->selected);

	// The strip below the last row ignores the press, and forgets nothing: a double click's
	// second press in box 2 still finds the first one there.
	Press(StripPoint(), 1);
	EXPECT_EQ(Selected(), 2);
	Press(BoxCenter(2), 2);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);

	// A second press of a double click in another box is a press there.
	Press(BoxCenter(3), 2);
	EXPECT_EQ(Selected(), 3);
	EXPECT_FALSE(app->GetFontList()->FontAt(2)->selected);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);

	// A real double click: details for the font, which stays selected.
	harness->DoubleClick(listWindow, BoxCenter(5));
	Idle();
	EXPECT_EQ(Selected(), 5);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 2);
}


TEST_F(ListViewMouseTest, PressesOnEmptyBoxesKeepTheSelectionButCountForDoubleClicks)
{
	Start();
	harness->Click(listWindow, BoxCenter(1));
	Idle();
	ASSERT_EQ(Selected(), 1);

	// Scroll to the end, where the last column has empty boxes.
	{
		WindowLock lock(listWindow);
		BScrollBar* bar = listView->ScrollBar(B_HORIZONTAL);
		float min, max;
		bar->GetRange(&min, &max);
		bar->SetValue(max);
	}
	Idle();
	FontList* fonts = app->GetFontList();
	long empty = fonts->CountFonts() - fonts->GetFirstInView();
	ASSERT_NE(empty % long(rows), 0) << "the last column must be partly filled";

	harness->Click(listWindow, BoxCenter(empty));
	Idle();
	EXPECT_EQ(Selected(), 1);
	EXPECT_FALSE(harness->Server()->IsDragging());
	BPopUpMenu* menu = nullptr;
	harness->Click(listWindow, BoxCenter(empty), B_SECONDARY_MOUSE_BUTTON);
	Idle();
	EXPECT_EQ(OpenPopUp(&menu), nullptr);

	Press(BoxCenter(empty), 2);
	EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);
	EXPECT_EQ(Selected(), 1);
}


TEST_F(ListViewMouseTest, SecondaryButtonSelectsAndOffersDetailsAndRefresh)
{
	struct Case {
		const char* item;
	} cases[] = { { "Details" }, { "Refresh" } };
	Start();
	long box = 4;
	for (const Case& test : cases) {
		SCOPED_TRACE(test.item);
		FontList* fonts = app->GetFontList();
		// A mark on the first record (nothing reads its frame): a rebuild makes new records.
		const BRect mark(1, 2, 3, 4);
		{
			BAutolock lock(fonts->Locker());
			fonts->FontAt(0)->frame = mark;
		}
		ASSERT_NE(Selected(), box);

		harness->MoveMouse(listWindow, BoxCenter(box));
		harness->PressMouse(B_SECONDARY_MOUSE_BUTTON);
		harness->ReleaseMouse(B_SECONDARY_MOUSE_BUTTON);
		BPopUpMenu* menu = nullptr;
		BWindow* menuWindow = nullptr;
		ASSERT_TRUE(BPrivate::TestHarness::WaitFor([&] {
			return (menuWindow = OpenPopUp(&menu)) != nullptr;
		}));
		// The font under the pointer was selected before the menu opened.
		EXPECT_EQ(Selected(), box);

		BPoint itemCenter;
		{
			WindowLock lock(menuWindow);
			ASSERT_EQ(menu->CountItems(), 3);
			EXPECT_STREQ(menu->ItemAt(0)->Label(), "Details");
			EXPECT_TRUE(menu->ItemAt(1)->_IsSeparator());
			EXPECT_STREQ(menu->ItemAt(2)->Label(), "Refresh");
			EXPECT_FALSE(menu->IsRadioMode() && menu->FindMarked() != nullptr);
			BMenuItem* item = menu->FindItem(test.item);
			ASSERT_NE(item, nullptr);
			menu->_Layout();
			BRect frame = item->Frame();
			itemCenter = menu->ConvertToScreen(BPoint(floorf((frame.left + frame.right) / 2),
				floorf((frame.top + frame.bottom) / 2)));
		}
		harness->MoveMouse(itemCenter);
		harness->PressMouse();
		harness->ReleaseMouse();
		Idle();

		BAutolock lock(fonts->Locker());
		bool rebuilt = fonts->FontAt(0)->frame != mark;
		if (strcmp(test.item, "Details") == 0) {
			EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);
			EXPECT_FALSE(rebuilt);
		} else {
			EXPECT_TRUE(rebuilt);
			EXPECT_EQ(app->CountReceived(M_OPEN_DETAILS), 1);
		}
		box++;
	}
}


TEST_F(ListViewMouseTest, DragStartsOncePointerLeavesThreePixelSquare)
{
	struct Case {
		float dx;
		float dy;
		bool drags;
	} cases[] = {
		{ 3, 3, false },
		{ -3, -3, false },
		{ 4, 0, true },
		{ 0, -4, true },
	};
	Start();
	long box = 1;
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.dx << ", " << test.dy);
		// A box of its own for each press, so that no press counts as a double click.
		BPoint start = BoxCenter(box++);
		size_t dropsBefore = dropView->Dropped().size();
		harness->MoveMouse(listWindow, start);
		harness->PressMouse();
		harness->MoveMouse(listWindow, start + BPoint(test.dx, test.dy));
		if (test.drags) {
			EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] {
				return harness->Server()->IsDragging();
			}));
			harness->MoveMouse(dropWindow, BPoint(150, 150));
		}
		harness->ReleaseMouse();
		Idle();
		EXPECT_EQ(dropView->Dropped().size(), dropsBefore + (test.drags ? 1 : 0));
		EXPECT_FALSE(harness->Server()->IsDragging());
	}
}


TEST_F(ListViewMouseTest, DraggedFontCarriesRecordPlainTextAndHTML)
{
	WriteSettings([](TPreferences& store) { store.SetFloat("fontsize", 31); });
	Start();
	font_family family = "DejaVu Sans";
	font_style style = "Bold";
	fnode* record = app->GetFontList()->Get(&family, &style);
	ASSERT_NE(record, nullptr);
	ASSERT_LT(record->number, long(rows) * long(listView->GetNumCols())) << "not in view";

	harness->Drag(listWindow, BoxCenter(record->number), dropWindow, BPoint(150, 150));
	Idle();
	std::vector<BMessage> dropped = dropView->Dropped();
	ASSERT_EQ(dropped.size(), 1u);
	const BMessage& message = dropped[0];

	// No terminating zero in either text.
	EXPECT_EQ(Bytes(message, "text/plain"), "DejaVu Sans Bold");
	EXPECT_EQ(Bytes(message, "text/plain").size(), 16u);
	EXPECT_EQ(Bytes(message, "text/html"), "<FONT FACE=\"DejaVu Sans\"></FONT>");
	EXPECT_EQ(Bytes(message, "text/html").size(), 32u);

	FFont font;
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &font), B_OK);
	font_family droppedFamily;
	font_style droppedStyle;
	font.GetFamilyAndStyle(&droppedFamily, &droppedStyle);
	EXPECT_STREQ(droppedFamily, "DejaVu Sans");
	EXPECT_STREQ(droppedStyle, "Bold");
	// The record has the sample size; only the drag image is drawn at 20 points.
	EXPECT_EQ(font.Size(), 31);
	EXPECT_EQ(font.Mask(), 0xffu);
	// The drop also selected the font.
	EXPECT_EQ(Selected(), record->number);
}


TEST(ListViewDragTextTest, FamilyNamesCannotChangeTheMarkup)
{
	struct Case {
		const char* family;
		const char* style;
		const char* plain;
		const char* html;
	} cases[] = {
		{ "Courier New", "Bold", "Courier New Bold", "<FONT FACE=\"Courier New\"></FONT>" },
		{ "A&B Sans", "Regular", "A&B Sans Regular", "<FONT FACE=\"A&amp;B Sans\"></FONT>" },
		{ "Evil\"><script>", "Italic", "Evil\"><script> Italic",
			"<FONT FACE=\"Evil&quot;&gt;&lt;script&gt;\"></FONT>" },
		// Only the family goes into the markup; the style is not written there.
		{ "Plain", "<b>", "Plain <b>", "<FONT FACE=\"Plain\"></FONT>" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.family);
		fnode record = Record(test.family, test.style);
		EXPECT_STREQ(ListView::PlainTextOf(&record).String(), test.plain);
		EXPECT_STREQ(ListView::HTMLOf(&record).String(), test.html);
	}
	fnode courier = Record("Courier New", "Bold");
	EXPECT_EQ(ListView::PlainTextOf(&courier).Length(), 16);
	EXPECT_EQ(ListView::HTMLOf(&courier).Length(), 32);
}
