#ifndef PREFS_H
#define PREFS_H

#include <GraphicsDefs.h>
#include <Locker.h>
#include <Rect.h>
#include <String.h>

class TPreferences;

// The program's settings in memory. They are read from the settings store (the file
// "Glyphra_prefs") when the model is made and written back when it is destroyed; a key that is
// missing from the file, or holds a value of another type, takes its default. Nothing is
// validated or clamped, neither on loading nor by the setters.
//
// The order of the messages between the windows (changes, then M_APPLY_SETTINGS, then the
// update notices) orders its writers before its readers. Beyond that, the model has a lock:
// code that reads settings in one thread while another may change them (the list window
// drawing, the application storing frames or recomputing the row height) holds it while it
// reads or writes, so that no reader sees a half-changed value or a replaced sample text.
class Prefs {
public:
	Prefs();
	Prefs(const Prefs&) = delete;
	Prefs& operator=(const Prefs&) = delete;
	~Prefs();

	// Reads every key from the store, in the order of the file's key table.
	void LoadPrefs();
	// Writes every key into the store (in memory; the store writes the file when destroyed).
	void SavePrefs();
	// SavePrefs, and the settings file written at once, as the destructor does: for a program
	// that has to end before its destructors run.
	void WriteFile();
	// Recomputes the row height from the plain font and the sample size.
	void Update();

	bool Lock() { return fLock.Lock(); }
	void Unlock() { fLock.Unlock(); }
	BLocker* Locker() { return &fLock; }

	void FinishUpdate() { listWindowForUpdate = false; detailWindowForUpdate = false; }
	void SetListWindowForUpdate() { listWindowForUpdate = true; }
	void SetDetailWindowForUpdate() { detailWindowForUpdate = true; }
	bool IsListWindowForUpdate() const { return listWindowForUpdate; }
	bool IsDetailWindowForUpdate() const { return detailWindowForUpdate; }

	float GetFontSize() const { return fontSize; }
	void SetFontSize(float size) { fontSize = size; }
	float GetRowHeight() const { return rowHeight; }
	void SetRowHeight(float height) { rowHeight = height; }
	float GetNumCols() const { return numCols; }
	void SetNumCols(float columns) { numCols = columns; }
	int32 GetDrawHeights() const { return drawHeights; }
	void SetDrawHeights(int32 value) { drawHeights = value; }
	int32 GetAutoAdjust() const { return autoAdjust; }
	void SetAutoAdjust(int32 value) { autoAdjust = value; }
	int32 GetDrawBorder() const { return drawBorder; }
	void SetDrawBorder(int32 value) { drawBorder = value; }
	int32 GetSplashScreen() const { return splashScreen; }
	void SetSplashScreen(int32 value) { splashScreen = value; }
	int32 GetToolTips() const { return toolTips; }
	void SetToolTips(int32 value) { toolTips = value; }
	int32 GetLiveupdate() const { return liveUpdate; }
	void SetLiveupdate(int32 value) { liveUpdate = value; }
	int GetSplitPanePos() const { return splitPanePos; }
	void SetSplitPanePos(int position) { splitPanePos = position; }

	// The rectangle setters copy from the pointer; a null pointer changes nothing.
	void GetMainRect(BRect& rect) const { rect = mainRect; }
	void SetMainRect(BRect* rect);
	// Whether the list window was maximised (over the main rectangle, its normal frame) when it
	// closed. Kept under "mainmaximized" only while it is set.
	bool GetMainMaximized() const { return mainMaximized; }
	void SetMainMaximized(bool maximized) { mainMaximized = maximized; }
	void GetMViewRect(BRect& rect) const { rect = mViewRect; }
	void SetMViewRect(BRect* rect);
	void GetPropsRect(BRect& rect) const { rect = propsRect; }
	void SetPropsRect(BRect* rect);
	void GetPrefsRect(BRect& rect) const { rect = prefsRect; }
	void SetPrefsRect(BRect* rect);

	// The model's own string, not a copy.
	BString* GetDisplayText() const { return displayText; }
	// Both assign the text in place, so the pointer GetDisplayText gave stays valid; a null
	// string (or a BString without text) gives the empty text.
	void SetDisplayText(const char* text);
	void SetDisplayText(BString* text);

	// The colours: Get...Color gives the colour, Set...Color copies it from the pointer (a null
	// pointer changes nothing), Get...Default gives the default of the key table.
	rgb_color GetMBgColor() const { return mBgColor; }
	void SetMBgColor(rgb_color* color);
	static rgb_color GetMBgDefault();
	rgb_color GetMDisplayColor() const { return mDisplayColor; }
	void SetMDisplayColor(rgb_color* color);
	static rgb_color GetMDisplayDefault();
	rgb_color GetMInfoColor() const { return mInfoColor; }
	void SetMInfoColor(rgb_color* color);
	static rgb_color GetMInfoDefault();
	rgb_color GetMStrokeColor() const { return mStrokeColor; }
	void SetMStrokeColor(rgb_color* color);
	static rgb_color GetMStrokeDefault();
	rgb_color GetMHeightsColor() const { return mHeightsColor; }
	void SetMHeightsColor(rgb_color* color);
	static rgb_color GetMHeightsDefault();
	rgb_color GetMSelectColor() const { return mSelectColor; }
	void SetMSelectColor(rgb_color* color);
	static rgb_color GetMSelectDefault();
	rgb_color GetPBgColor() const { return pBgColor; }
	void SetPBgColor(rgb_color* color);
	static rgb_color GetPBgDefault();
	rgb_color GetPDisplayColor() const { return pDisplayColor; }
	void SetPDisplayColor(rgb_color* color);
	static rgb_color GetPDisplayDefault();
	rgb_color GetPSelectColor() const { return pSelectColor; }
	void SetPSelectColor(rgb_color* color);
	static rgb_color GetPSelectDefault();
	rgb_color GetPStrokeColor() const { return pStrokeColor; }
	void SetPStrokeColor(rgb_color* color);
	static rgb_color GetPStrokeDefault();

private:
	// The ten colour keys of the key table with their fields and defaults.
	struct ColorKey;
	static const ColorKey kColorKeys[10];

	TPreferences* store { nullptr };
	bool listWindowForUpdate { false };
	bool detailWindowForUpdate { false };
	BString* displayText { nullptr };
	float numCols { 0 };
	// Derived by Update(), never stored.
	float rowHeight { 0 };
	float fontSize { 0 };
	int32 drawHeights { 0 };
	int32 autoAdjust { 0 };
	int32 drawBorder { 0 };
	int32 splashScreen { 0 };
	int32 toolTips { 0 };
	int32 liveUpdate { 0 };
	int32 splitPanePos { 0 };
	rgb_color mBgColor {};
	rgb_color mDisplayColor {};
	rgb_color mInfoColor {};
	rgb_color mStrokeColor {};
	rgb_color mHeightsColor {};
	rgb_color mSelectColor {};
	rgb_color pBgColor {};
	rgb_color pDisplayColor {};
	rgb_color pSelectColor {};
	rgb_color pStrokeColor {};
	BRect mainRect;
	bool mainMaximized { false };
	// Reported by the font grid; kept in memory only.
	BRect mViewRect;
	BRect propsRect;
	BRect prefsRect;

	BLocker fLock { "settings" };
};

#endif
