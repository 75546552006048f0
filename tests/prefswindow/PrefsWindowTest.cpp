// The preferences window at work: writing the settings, live update, "Apply", "Revert", the
// default colours, the palette and closing.

#include "PrefsFixture.h"

#include "PaletteWindow.h"
#include "StatusSlider.h"
#include "TPreferences.h"

#include <Button.h>
#include <CheckBox.h>
#include <Keys.h>
#include <Messenger.h>
#include <OutlineListView.h>
#include <TextControl.h>

namespace {

// Works the open window through posted messages and simulated mouse and keys, then compares the
// controls, the settings in app->prefs and the number of M_APPLY_SETTINGS messages the application
// received. Without live update a change stays in the controls until "Apply"; with it, each
// control message reaches the settings at once. Tests that need stored values write them before
// Start(), and OpenWindow() must follow Start(). The settings are read under their own locker, and
// colours count as equal only if alpha matches too.
bool
SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}	// namespace


class PrefsWindowBehaviourTest : public PrefsWindowTest {
protected:
	// The window is not opened here, so that a test can still write its settings file before
	// Start().
	void SetUp() override
	{
		PrefsWindowTest::SetUp();
	}

	// Opens the window and finds the controls the tests use.
	void OpenWindow()
	{
		window = OpenPrefs();
		ASSERT_NE(window, nullptr);
		apply = Find<BButton>(window, "Apply");
		revert = Find<BButton>(window, "Revert");
		live = Find<BCheckBox>(window, "Live update!");
		border = Find<BCheckBox>(window, "Draw Border");
		heights = Find<BCheckBox>(window, "Draw Heights");
		slider = Find<StatusSlider>(window, "Font Size:");
		text = Find<BTextControl>(window, "Example Text:");
		ASSERT_TRUE(apply && revert && live && border && heights && slider && text);
	}

	// Sets a control as the user would and sends its message.
	void Use(BControl* control, int32 value)
	{
		{
			// The lock ends with this block; held any longer, it would keep the window from
			// handling the message that Idle() waits for.
			WindowLock lock(window);
			control->SetValue(value);
		}
		// SetValue() alone sends nothing. The command comes from the control's own message, so the
		// window receives what a real click would send.
		Post(window, control->Message()->what);
		Idle();
	}

	// Works only on a view that is showing: for a control on a hidden panel, Select() its row
	// first. The point lies 5 pixels inside the top left corner, in screen coordinates as the
	// mouse needs them.
	void Click(BView* view)
	{
		BPoint where;
		{
			WindowLock lock(window);
			where = view->ConvertToScreen(view->Bounds()).LeftTop() + BPoint(5, 5);
		}
		harness->MoveMouse(where);
		harness->PressMouse();
		harness->ReleaseMouse();
		Idle();
	}

	// Takes the visible row number: 2 for the list colours, 3 for the display panel, 5 for the
	// detail colours.
	void Select(int32 row)
	{
		{
			WindowLock lock(window);
			dynamic_cast<BOutlineListView*>(window->FindView("ListView"))->Select(row);
		}
		Idle();
	}

	// A running total since the start, so tests compare it with a count taken earlier.
	int32 Applied() { return app->CountReceived(M_APPLY_SETTINGS); }

	// The window owns all these views; the pointers are good from OpenWindow() until it closes.
	PrefsWindow* window { nullptr };
	BButton* apply { nullptr };
	BButton* revert { nullptr };
	BCheckBox* live { nullptr };
	BCheckBox* border { nullptr };
	BCheckBox* heights { nullptr };
	StatusSlider* slider { nullptr };
	BTextControl* text { nullptr };
};


TEST_F(PrefsWindowBehaviourTest, ApplyAndRevertFollowLiveUpdate)
{
	Start();
	OpenWindow();
	Select(3);

	struct Step {
		const char* name;
		// Null stands for a click on "Apply".
		BControl* control;
		int32 value;
		bool applyEnabled;
		bool revertEnabled;
		// Both this total and the stored border carry over from step to step, so the steps cannot
		// be reordered. "border off" leaves 0 applied and 1 stored; the "apply" after it makes
		// that 1 applied and 0 stored.
		int32 applied;
		int32 storedBorder;
	} steps[] = {
		// Live update off: changes wait for "Apply".
		{ "border off", border, 0, true, true, 0, 1 },
		{ "apply", nullptr, 0, false, true, 1, 0 },
		{ "border on", border, 1, true, true, 1, 0 },
		// Switching live update on applies what is pending at once.
		{ "live on", live, 1, false, true, 2, 1 },
		{ "border off, live", border, 0, false, true, 3, 0 },
		{ "heights on, live", heights, 1, false, true, 4, 0 },
		// Switching it off is a change that waits, even with nothing else pending.
		{ "live off", live, 0, true, true, 4, 0 },
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		if (step.control != nullptr)
			Use(step.control, step.value);
		else
			Click(apply);
		WindowLock lock(window);
		EXPECT_EQ(apply->IsEnabled(), step.applyEnabled);
		EXPECT_EQ(revert->IsEnabled(), step.revertEnabled);
		EXPECT_EQ(Applied(), step.applied);
		// The window's lock comes first, then that of the settings. Tests here that hold both keep
		// this order, since taking them the other way round in another thread could deadlock.
		BAutolock prefsLock(app->prefs->Locker());
		EXPECT_EQ(app->prefs->GetDrawBorder(), step.storedBorder);
	}

	// "Revert" goes back to the stored settings and applies them.
	Click(revert);
	WindowLock lock(window);
	EXPECT_FALSE(apply->IsEnabled());
	EXPECT_FALSE(revert->IsEnabled());
	EXPECT_EQ(Applied(), 5);
	// Revert goes back to the state at the start, not to the last "Apply": the border was already
	// stored as 0, yet it returns to 1.
	EXPECT_EQ(border->Value(), 1);
	EXPECT_EQ(heights->Value(), 0);
	EXPECT_EQ(live->Value(), 0);
}


TEST_F(PrefsWindowBehaviourTest, SliderAndTextApplyAtEveryChangeWithLiveUpdate)
{
	// Must come before Start(), as the settings are expected to be loaded from then on.
	WriteSettings([](TPreferences& store) {
		store.SetFloat("fontsize", 12.9f);
		store.SetInt32("liveupdate", 1);
	});
	Start();
	OpenWindow();
	Select(3);
	EXPECT_EQ(slider->Value(), 12);

	// One apply for each message of the slider, the model at the slider's value.
	for (int32 value : { 13, 40, 72, 1000 }) {
		int32 before = Applied();
		Use(slider, value);
		EXPECT_EQ(Applied(), before + 1);
		BAutolock lock(app->prefs->Locker());
		EXPECT_EQ(app->prefs->GetFontSize(), float(value));
	}

	// Dragging the thumb: every step of the value is applied at once.
	BPoint thumb;
	{
		WindowLock lock(window);
		// Puts the thumb near the left end, so that there is room to drag it to the right.
		slider->SetValue(12);
		thumb = slider->ConvertToScreen(slider->ThumbFrame()).LeftTop() + BPoint(5, 5);
	}
	int32 before = Applied();
	harness->MoveMouse(thumb);
	harness->PressMouse();
	for (int32 step = 1; step <= 4; step++) {
		// The slider is 270 pixels wide for 994 steps of value, so 20 pixels move it by more than
		// 70 points: each move changes the value, and four stay clear of the limit.
		harness->MoveMouse(thumb + BPoint(20 * step, 0));
		Idle();
		WindowLock lock(window);
		EXPECT_EQ(Applied(), before + step) << "step " << step;
		BAutolock prefsLock(app->prefs->Locker());
		// Compared with the slider, not with a number, because the exact value depends on the
		// width of its bar.
		EXPECT_EQ(app->prefs->GetFontSize(), float(slider->Value()));
	}
	harness->ReleaseMouse();
	Idle();
	// The release sends the slider's message once more.
	EXPECT_EQ(Applied(), before + 5);

	// Typing into "Example Text:": the model follows every keystroke.
	{
		WindowLock lock(window);
		text->SetText("");
	}
	Click(text);
	// Each row builds on the text before it: empty, "z", "zx", and "z" again after the backspace.
	const struct {
		int32 key;
		const char* model;
	} keys[] = { { B_Z_KEY, "z" }, { B_Z_KEY + 1, "zx" }, { B_BACKSPACE_KEY, "z" } };
	for (const auto& key : keys) {
		int32 applied = Applied();
		harness->TypeKey(key.key);
		Idle();
		EXPECT_EQ(Applied(), applied + 1);
		BAutolock lock(app->prefs->Locker());
		EXPECT_STREQ(app->prefs->GetDisplayText()->String(), key.model);
	}
}


// The messages are sent directly, not through the menu, which allows a choice without an index. It
// counts as index 0 and so as "Auto-adjust".
TEST_F(PrefsWindowBehaviourTest, ColumnChoiceIsWrittenOnApply)
{
	Start();
	OpenWindow();
	struct Case {
		const char* name;
		bool withIndex;
		int32 index;
		float columns;
		int32 autoAdjust;
	} cases[] = {
		{ "3", true, 3, 3, 0 },
		{ "Auto-adjust", true, 0, 0, 1 },
		{ "8", true, 8, 8, 0 },
		{ "no index", false, 0, 0, 1 },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		BMessage choice(M_COLUMNS);
		if (test.withIndex)
			choice.AddInt32("index", test.index);
		BMessenger(window).SendMessage(&choice);
		Idle();
		{
			// Nothing is written before "Apply".
			BAutolock lock(app->prefs->Locker());
			EXPECT_EQ(app->prefs->GetNumCols(), 3);
			// The list window is marked for update as soon as the choice arrives, before the
			// number itself is written.
			EXPECT_TRUE(app->prefs->IsListWindowForUpdate());
		}
		Click(apply);
		BAutolock lock(app->prefs->Locker());
		EXPECT_EQ(app->prefs->GetNumCols(), test.columns);
		EXPECT_EQ(app->prefs->GetAutoAdjust(), test.autoAdjust);
		// Put back for the next case.
		app->prefs->SetNumCols(3);
	}
}


TEST_F(PrefsWindowBehaviourTest, RevertBringsBackTheSettingsTheProgramStartedWith)
{
	// An alpha of 0 differs from the usual 255, so the comparison also notices a colour whose
	// alpha was lost on the way.
	const rgb_color stored = make_color(10, 20, 30, 0);
	WriteSettings([&](TPreferences& store) {
		store.SetFloat("fontsize", 30);
		store.SetString("displaytext", "abc");
		store.SetData("mbgcolor", B_RGB_COLOR_TYPE, &stored, 4);
		// With live update on, the changes below overwrite the settings at once, so "Revert" has
		// to restore those as well as the controls.
		store.SetInt32("liveupdate", 1);
	});
	Start();
	OpenWindow();
	Select(3);
	Use(slider, 50);
	{
		WindowLock lock(window);
		text->SetText("changed");
	}
	Post(window, M_EXAMPLE_TEXT);
	Idle();
	BMessage picked(M_PALETTE_COLOR);
	// The colour travels as one packed number with red in the top byte, so 0xFF000000 arrives as
	// red 255.
	picked.AddInt32("be:value", int32(0xFF000000));
	BMessenger(Find<ColorButton>(Panel(window, "Colors"), "Background")).SendMessage(&picked);
	Idle();
	{
		BAutolock lock(app->prefs->Locker());
		// Makes sure that the changes really arrived; otherwise the checks after "Revert" would
		// pass without anything having been reverted.
		ASSERT_EQ(app->prefs->GetFontSize(), 50);
		ASSERT_STREQ(app->prefs->GetDisplayText()->String(), "changed");
		ASSERT_EQ(app->prefs->GetMBgColor().red, 255);
	}

	int32 applied = Applied();
	Click(revert);
	// Three changes are taken back with a single apply.
	EXPECT_EQ(Applied(), applied + 1);
	{
		BAutolock lock(app->prefs->Locker());
		EXPECT_EQ(app->prefs->GetFontSize(), 30);
		EXPECT_STREQ(app->prefs->GetDisplayText()->String(), "abc");
		EXPECT_TRUE(SameColor(app->prefs->GetMBgColor(), stored));
	}
	WindowLock lock(window);
	EXPECT_EQ(slider->Value(), 30);
	EXPECT_STREQ(text->Text(), "abc");
	EXPECT_TRUE(SameColor(Find<ColorButton>(Panel(window, "Colors"), "Background")
		->ValueAsColor(), stored));
	EXPECT_FALSE(revert->IsEnabled());
}


TEST_F(PrefsWindowBehaviourTest, DefaultColorsLoadTheDefaultsAndCloseThePalette)
{
	Start();
	OpenWindow();
	Select(2);
	ColorButton* background = Find<ColorButton>(Panel(window, "Colors"), "Background");
	ColorButton* selection = Find<ColorButton>(Panel(window, "Colors", 1), "Selection");
	{
		WindowLock lock(window);
		// Values unlike the defaults, so that loading them shows; the selection colour is there to
		// reveal a reset of the wrong panel.
		background->SetValue(make_color(1, 1, 1, 1));
		selection->SetValue(make_color(2, 2, 2, 2));
	}
	Click(background);
	PaletteWindow* palette = ColorButton::OpenPalette();
	ASSERT_NE(palette, nullptr);
	// Made while the palette is open, since its pointer may not be used once it closes.
	BMessenger paletteMessenger(palette);

	Click(Find<BButton>(Panel(window, "Colors"), "Default Colors"));
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] { return !paletteMessenger.IsValid(); }));
	Idle();
	EXPECT_EQ(ColorButton::OpenPalette(), nullptr);
	{
		WindowLock lock(window);
		EXPECT_TRUE(SameColor(background->ValueAsColor(), Prefs::GetMBgDefault()));
		// The other panel's colours stay.
		EXPECT_TRUE(SameColor(selection->ValueAsColor(), make_color(2, 2, 2, 2)));
		// Live update is off, so the defaults are only in the buttons and still wait for "Apply".
		EXPECT_TRUE(apply->IsEnabled());
	}
	{
		BAutolock lock(app->prefs->Locker());
		EXPECT_TRUE(app->prefs->IsListWindowForUpdate());
		EXPECT_FALSE(app->prefs->IsDetailWindowForUpdate());
	}

	// Posted instead of clicked, because the button of the detail colours lies on a hidden panel.
	Post(window, M_DETAIL_DEFAULT_COLORS);
	Idle();
	WindowLock lock(window);
	EXPECT_TRUE(SameColor(selection->ValueAsColor(), Prefs::GetPSelectDefault()));
	BAutolock prefsLock(app->prefs->Locker());
	EXPECT_TRUE(app->prefs->IsDetailWindowForUpdate());
}


// The palette is asked to close by the closing window and closed by the colour buttons as
// they are destroyed: whichever comes first, it closes once. The window reports its frame once.
TEST_F(PrefsWindowBehaviourTest, ClosingReportsTheFrameOnceAndClosesThePalette)
{
	Start();
	OpenWindow();
	harness->MoveByUser(window, BPoint(120, 80));
	Idle();
	Select(5);
	Click(Find<ColorButton>(Panel(window, "Colors", 1), "Borders"));
	PaletteWindow* palette = ColorButton::OpenPalette();
	ASSERT_NE(palette, nullptr);
	BMessenger paletteMessenger(palette);
	BMessenger windowMessenger(window);

	harness->ClickCloseBox(window);
	// The two windows run in threads of their own and may end in either order, so both are awaited
	// together.
	EXPECT_TRUE(BPrivate::TestHarness::WaitFor([&] {
		return !paletteMessenger.IsValid() && !windowMessenger.IsValid();
	}));
	// Lets the application take in the closing message before it is counted.
	Idle();
	EXPECT_EQ(app->CountReceived(M_PREFS_CLOSED), 1);
	EXPECT_EQ(ColorButton::OpenPalette(), nullptr);
	BRect stored;
	{
		BAutolock lock(app->prefs->Locker());
		app->prefs->GetPrefsRect(stored);
	}
	// The corner after the move plus the fixed size: 120 + 400 and 80 + 300.
	EXPECT_EQ(stored, BRect(120, 80, 520, 380));

	// Reopened at the same frame.
	window = OpenPrefs();
	// Only this pointer is renewed; the control pointers still refer to the closed window and must
	// not be used here.
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->Frame(), BRect(120, 80, 520, 380));
}
