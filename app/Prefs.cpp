/*
 * Moves the settings between the fields of the model and a TPreferences message, which does the
 * file reading and writing. Construction fills the message from the file and then the fields from
 * the message; the setters touch the fields alone, and saving copies them back into the message
 * before the file is written. A value set in between therefore reaches the disk only through
 * WriteFile or the destructor. The ten colours are loaded and saved through one table. Nothing
 * here takes the model's lock, so a caller that shares the object with another thread holds it
 * around these calls.
 */
#include "Prefs.h"

#include "TPreferences.h"

#include <TypeConstants.h>

#include <cstring>

namespace {

const char* const kDefaultDisplayText = "Love is all around!";

// The fourth number is alpha, 0 in all four; it is stored and loaded along with the colour.
const rgb_color kWhite = { 255, 255, 255, 0 };
const rgb_color kBlack = { 0, 0, 0, 0 };
const rgb_color kHeightsGrey = { 200, 200, 200, 0 };
const rgb_color kSelectBlue = { 160, 200, 240, 0 };

// BRect takes left, top, right, bottom, so this default is 600 wide and 435 high, not 650 by 485.
const BRect kMainRect(50, 50, 650, 485);
const BRect kPropsRect(50, 50, 450, 450);
const BRect kPrefsRect(50, 50, 480, 374);

}	// namespace

// The colour keys in the order of the file's key table, between "displaytext" and "mainrect".
struct Prefs::ColorKey {
	const char* key;
	// A pointer to member names a field without an object; LoadPrefs and SavePrefs apply it to
	// their own object with this->*.
	rgb_color Prefs::* field;
	rgb_color defaultValue;
};

const Prefs::ColorKey Prefs::kColorKeys[10] = {
	{ "mbgcolor", &Prefs::mBgColor, kWhite },
	{ "mdisplaycolor", &Prefs::mDisplayColor, kBlack },
	{ "minfocolor", &Prefs::mInfoColor, kBlack },
	{ "mstrokecolor", &Prefs::mStrokeColor, kBlack },
	{ "mheightscolor", &Prefs::mHeightsColor, kHeightsGrey },
	{ "mselectcolor", &Prefs::mSelectColor, kSelectBlue },
	{ "pbgcolor", &Prefs::pBgColor, kWhite },
	{ "pdisplaycolor", &Prefs::pDisplayColor, kBlack },
	{ "pselectcolor", &Prefs::pSelectColor, kSelectBlue },
	{ "pstrokecolor", &Prefs::pStrokeColor, kBlack },
};


Prefs::Prefs()
{
	// The store reads its file while being constructed, so LoadPrefs must come after it. With no
	// readable file the lookups fail and the defaults apply.
	store = new TPreferences("Glyphra_prefs");
	LoadPrefs();
}


void
Prefs::WriteFile()
{
	if (store == nullptr)
		return;
	SavePrefs();
	store->Save();
}


Prefs::~Prefs()
{
	// This has to precede the delete: the store's destructor writes whatever the message holds by
	// then. It also reads displayText, which is freed last.
	SavePrefs();
	// The store writes the settings file as it goes.
	delete store;
	delete displayText;
}


void
Prefs::LoadPrefs()
{
	if (store == nullptr)
		return;

	auto loadFloat = [this](const char* key, float defaultValue) {
		float value;
		return store->FindFloat(key, &value) == B_OK ? value : defaultValue;
	};
	auto loadInt32 = [this](const char* key, int32 defaultValue) {
		int32 value;
		return store->FindInt32(key, &value) == B_OK ? value : defaultValue;
	};
	auto loadRect = [this](const char* key, BRect defaultValue) {
		BRect value;
		return store->FindRect(key, &value) == B_OK ? value : defaultValue;
	};

	fontSize = loadFloat("fontsize", 25.0f);
	numCols = loadFloat("numcols", 3.0f);
	drawHeights = loadInt32("drawheights", 0);
	drawBorder = loadInt32("drawborder", 1);
	autoAdjust = loadInt32("autoadjust", 0);
	splashScreen = loadInt32("splashscreen", 1);
	toolTips = loadInt32("tooltips", 1);
	liveUpdate = loadInt32("liveupdate", 0);

	// FindString points this into the message's own data; SetDisplayText copies the characters, so
	// the pointer is not kept.
	const char* text;
	SetDisplayText(store->FindString("displaytext", &text) == B_OK ? text : kDefaultDisplayText);

	for (const ColorKey& color : kColorKeys) {
		const void* data;
		ssize_t size;
		// A colour of fewer than four bytes counts as missing; more bytes are ignored.
		if (store->FindData(color.key, B_RGB_COLOR_TYPE, &data, &size) == B_OK
			&& size >= (ssize_t)sizeof(rgb_color)) {
			memcpy(&(this->*color.field), data, sizeof(rgb_color));
		} else
			this->*color.field = color.defaultValue;
	}

	mainRect = loadRect("mainrect", kMainRect);
	int32 maximized;
	// A missing key and a stored 0 both mean not maximised; a stored 5 loads as true and is saved
	// back as 1.
	mainMaximized = store->FindInt32("mainmaximized", &maximized) == B_OK && maximized != 0;
	propsRect = loadRect("propsrect", kPropsRect);
	prefsRect = loadRect("prefsrect", kPrefsRect);
	splitPanePos = loadInt32("splitpanepos", 200);
}


// Keys in the message that are not named here stay as they were loaded and go back into the file.
void
Prefs::SavePrefs()
{
	if (store == nullptr)
		return;

	store->SetFloat("fontsize", fontSize);
	store->SetFloat("numcols", numCols);
	store->SetInt32("drawheights", drawHeights);
	store->SetInt32("drawborder", drawBorder);
	store->SetInt32("autoadjust", autoAdjust);
	store->SetInt32("splashscreen", splashScreen);
	store->SetInt32("tooltips", toolTips);
	store->SetInt32("liveupdate", liveUpdate);
	store->SetString("displaytext", displayText != nullptr ? displayText->String() : "");
	for (const ColorKey& color : kColorKeys)
		store->SetData(color.key, B_RGB_COLOR_TYPE, &(this->*color.field), sizeof(rgb_color));
	store->SetRect("mainrect", mainRect);
	// Written only while set, so that a file of a window never maximised has the keys it always
	// had.
	if (mainMaximized)
		store->SetInt32("mainmaximized", 1);
	else
		store->RemoveName("mainmaximized");
	store->SetRect("propsrect", propsRect);
	store->SetRect("prefsrect", prefsRect);
	store->SetInt32("splitpanepos", splitPanePos);
}


void
Prefs::SetMainRect(BRect* rect)
{
	if (rect != nullptr)
		mainRect = *rect;
}


void
Prefs::SetMViewRect(BRect* rect)
{
	if (rect != nullptr)
		mViewRect = *rect;
}


void
Prefs::SetPropsRect(BRect* rect)
{
	if (rect != nullptr)
		propsRect = *rect;
}


void
Prefs::SetPrefsRect(BRect* rect)
{
	if (rect != nullptr)
		prefsRect = *rect;
}


void
Prefs::SetDisplayText(const char* text)
{
	if (displayText == nullptr)
		displayText = new BString;
	displayText->SetTo(text != nullptr ? text : "");
}


void
Prefs::SetDisplayText(BString* text)
{
	SetDisplayText(text != nullptr ? text->String() : "");
}


// Stem is pasted into both names: DEFINE_COLOR(MBg, mBgColor, kWhite) defines SetMBgColor and
// GetMBgDefault.
#define DEFINE_COLOR(Stem, field, defaultValue) \
	void \
	Prefs::Set##Stem##Color(rgb_color* color) \
	{ \
		if (color != nullptr) \
			field = *color; \
	} \
	rgb_color \
	Prefs::Get##Stem##Default() \
	{ \
		return defaultValue; \
	}

// Each default here repeats the one in kColorKeys; change both together, or a missing key loads a
// different colour than Get...Default reports.
DEFINE_COLOR(MBg, mBgColor, kWhite)
DEFINE_COLOR(MDisplay, mDisplayColor, kBlack)
DEFINE_COLOR(MInfo, mInfoColor, kBlack)
DEFINE_COLOR(MStroke, mStrokeColor, kBlack)
DEFINE_COLOR(MHeights, mHeightsColor, kHeightsGrey)
DEFINE_COLOR(MSelect, mSelectColor, kSelectBlue)
DEFINE_COLOR(PBg, pBgColor, kWhite)
DEFINE_COLOR(PDisplay, pDisplayColor, kBlack)
DEFINE_COLOR(PSelect, pSelectColor, kSelectBlue)
DEFINE_COLOR(PStroke, pStrokeColor, kBlack)

#undef DEFINE_COLOR
