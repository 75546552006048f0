#ifndef PREFS_WINDOW_H
#define PREFS_WINDOW_H

#include <Window.h>

#include <vector>

class BBox;
class BButton;
class BCheckBox;
class BMenuField;
class BMenuItem;
class BMessenger;
class BOutlineListView;
class BPopUpMenu;
class BTextControl;
class BubbleHelper;
class ColorButton;
class Glyphra;
class Prefs;
class StatusSlider;

// The settings dialog, "Preferences": always 400 x 300 at the left-top corner of the frame it
// is given. At the left an outline of sections (General; List with Colors and Display; Details
// with Colors), at the right the panel of the selected section, below them "Live update!",
// "Revert" and "Apply" (PrefsWindowLayout.cpp builds it all).
//
// Working (PrefsWindow.cpp). The controls show the settings model when the window opens. With
// "Live update!" on, every change is written to the model and applied at once (the slider and
// the sample text at every movement and keystroke); with it off, changes wait in the controls
// for "Apply". Each change marks the kind of window it concerns (the list window, the detail
// windows) for the application, which notifies the marked windows when it applies
// (M_APPLY_SETTINGS). "Revert" brings back the settings the program started with, in every
// window (it marks both kinds, since any setting may come back). Closing the
// window drops unapplied changes, closes the palette and reports the frame (M_PREFS_CLOSED).
//
// The settings model is shared with the windows that draw from it: every read and write here
// holds its lock.
class PrefsWindow : public BWindow {
public:
	// Builds the window, attaches the tooltips and loads the controls; does not show it.
	PrefsWindow(BRect frame);
	~PrefsWindow() override;

	void MessageReceived(BMessage* msg) override;
	// Closes the palette, posts M_PREFS_CLOSED with "rect" (the frame), and agrees.
	bool QuitRequested() override;

	// Model to controls.
	void GetPreferences();
	// Controls to model: every setting, changed or not.
	void SetPreferences();
	// With live update on, or apply: writes the controls, posts M_APPLY_SETTINGS and disables
	// "Apply"; otherwise enables "Apply". Enables "Revert" either way.
	void UpdatePrefs(bool apply);
	// The first window of the application with that title, unlocked, or null; windows that
	// stay locked for 0.2 seconds are skipped.
	BWindow* GetAppWindow(const char* name);

	// Gives the controls their tooltips through the application's tooltip helper, or does
	// nothing without one; RemoveToolTips takes them back (the destructor calls it).
	void AddToolTips();
	void RemoveToolTips();

	// The column choice: 0 for "Auto-adjust", else the number of columns.
	int32 NumColumns() const { return numColumns; }
	BView* CurrentPanel() const { return currentPanel; }

private:
	struct ToolTip {
		BView* view;
		const char* text;
	};
	std::vector<ToolTip> _ToolTips() const;

	void _BuildSections(BRect r);
	void _BuildGeneral();
	void _BuildColors(BBox* box, uint32 command, ColorButton** buttons[], int32 count,
		uint32 defaultCommand, BButton** defaultButton);
	void _BuildDisplay();
	void _BuildBottomRow();
	// Like GetAppWindow, with a messenger to the window found, made while it was locked.
	BWindow* _FindAppWindow(const char* name, BMessenger* messenger);
	void _ClosePalette();
	void _MarkList();
	void _ShowPanel(BView* panel);
	void _SectionSelected();
	// The value truncated towards zero, within int32; NaN gives 0.
	static int32 _WholeNumber(float value);
	// The menu item to mark for a column count, or null.
	BMenuItem* _ColumnItem(int32 columns) const;

	Glyphra* app { nullptr };
	Prefs* prefs { nullptr };
	BWindow* colorWindow { nullptr };
	BView* currentPanel { nullptr };
	BOutlineListView* sectionList { nullptr };
	BBox* generalBox { nullptr };
	BBox* listColorsBox { nullptr };
	BBox* detailColorsBox { nullptr };
	BBox* displayBox { nullptr };
	BBox* backgroundBox { nullptr };
	BButton* applyButton { nullptr };
	BButton* revertButton { nullptr };
	BButton* defaultColorsButton { nullptr };
	BPopUpMenu* columnsMenu { nullptr };
	BMenuField* columnsField { nullptr };
	BMenuItem* markedColumnItem { nullptr };
	BTextControl* exampleText { nullptr };
	BCheckBox* drawHeightsBox { nullptr };
	BCheckBox* drawBorderBox { nullptr };
	BCheckBox* splashBox { nullptr };
	BCheckBox* liveUpdateBox { nullptr };
	BCheckBox* toolTipsBox { nullptr };
	ColorButton* listBgButton { nullptr };
	ColorButton* listDisplayButton { nullptr };
	ColorButton* listInfoButton { nullptr };
	ColorButton* listStrokeButton { nullptr };
	ColorButton* listHeightsButton { nullptr };
	ColorButton* listSelectButton { nullptr };
	ColorButton* detailBgButton { nullptr };
	ColorButton* detailDisplayButton { nullptr };
	ColorButton* detailSelectButton { nullptr };
	ColorButton* detailStrokeButton { nullptr };
	StatusSlider* fontSizeSlider { nullptr };
	BubbleHelper* bubbleHelper { nullptr };
	int32 numColumns { 0 };

	// The column edges of the colour panels, worked out for the list panel and reused.
	float colorLeft[2] {};
	float colorRight[2] {};
	// The list panel's "Default Colors" button, which no field of the window names.
	BButton* listDefaultColorsButton { nullptr };
};

#endif
