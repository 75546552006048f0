#ifndef PROP_WINDOW_H
#define PROP_WINDOW_H

#include <Font.h>
#include <Window.h>

class BubbleHelper;
class CharFindField;
class PropView;

// A detail window: one font's characters, 256 at a time, with the selected one enlarged and the
// font's facts beside it. The application opens any number of them (several may show the same
// font) and keeps a list of the open ones.
//
// The window holds the family and style of the font it shows and is titled "<family> <style>".
// Its panes read the names from here whenever they draw or update, so a new font takes two
// steps: SetFamilyAndStyle, then Update, which hands the names to every pane.
//
// Messages: a font dropped anywhere on the window (M_FONT_DRAG, from the list window) switches
// the window to it, keeps the selected code point and brings the window to the front; a drop
// whose "font" cannot be read changes nothing, and drops of plain data (B_SIMPLE_DATA) are taken
// without effect. M_DETAILS_UPDATE re-reads the settings. On closing, which it always agrees
// to, the window posts M_DETAILS_CLOSED to the application with "rect" (its frame), "winptr"
// (itself) and "sppos" (int16, the divider position).
//
// Finding (PropWindowFind.cpp). Ctrl+F opens the bar for finding a character (CharFindField)
// at the bottom of the window, or gives it the keys again; Escape there closes it. Ctrl+Shift+F
// asks the application (M_SHOW_FONTS_WITH_CHAR with "unicode") to show in the list window the
// fonts that have the selected character.
//
// Threads. The application constructs the window and calls SelectChar in its own thread before
// the window is shown, and Update after Show (Update takes the window's lock itself).
class PropWindow : public BWindow {
public:
	// A titled window named "Details" that can be moved, resized, zoomed and closed; the
	// panes are built here, the window is not shown.
	PropWindow(BRect frame, const char* family, const char* style);
	~PropWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// The divider keeps its share of the width, then the window zooms.
	void Zoom(BPoint origin, float width, float height) override;
	using BWindow::Zoom;

	// Copies the names (at most 63 bytes each); changes nothing else.
	void SetFamilyAndStyle(const char* family, const char* style);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	// The title becomes "<family> <style>".
	void SetTitle();
	using BWindow::SetTitle;

	// The panes take the window's names and the settings' detail colours and draw in full.
	void Update();
	// Selects the code point in the character grid.
	void SelectChar(unsigned short code);
	void LockSplitpane(bool locked);
	bool IsSplitpaneLocked() const;
	// The application's tooltip helper, or null.
	BubbleHelper* GetToolTipHandler() const;

	PropView* GetPropView() const { return propView; }
	// The bar for finding a character while it is open, else null.
	CharFindField* GetFindField() const { return findField; }

private:
	void _AddFindShortcuts();
	// The finding messages; false for any other.
	bool _FindMessage(BMessage* message);
	void _OpenFind();
	void _CloseFind();

	PropView* propView { nullptr };
	CharFindField* findField { nullptr };
	// The divider before the find bar opened, and where the bar's height leaves it.
	int32 dividerBeforeFind { 0 };
	int32 dividerWithFind { 0 };
	font_family family {};
	font_style style {};
};

#endif
