#ifndef PREFS_FIXTURE_H
#define PREFS_FIXTURE_H

// Tests of the preferences window inside the whole program: the application runs as main()
// makes it, and the window is opened the way the "Preferences…" item opens it. Controls are
// found by their labels, as a user finds them.

#include <GlyphraFixture.h>

#include "ColorButton.h"
#include "Commands.h"
#include "Prefs.h"
#include "PrefsWindow.h"

#include <Box.h>
#include <Control.h>
#include <MenuField.h>
#include <Window.h>

#include <cstring>

class PrefsWindowTest : public GlyphraTest {
protected:
	// Opens the window through the application and waits until it has drawn.
	PrefsWindow* OpenPrefs()
	{
		be_app_messenger.SendMessage(M_OPEN_PREFS);
		Idle();
		return FindPrefsWindow();
	}

	PrefsWindow* FindPrefsWindow()
	{
		for (int32 i = 0; BWindow* window = app->WindowAt(i); i++) {
			if (PrefsWindow* prefs = dynamic_cast<PrefsWindow*>(window))
				return prefs;
		}
		return nullptr;
	}

	static const char* LabelOf(BView* view)
	{
		if (BControl* control = dynamic_cast<BControl*>(view))
			return control->Label();
		if (ColorButton* button = dynamic_cast<ColorButton*>(view))
			return button->Label();
		if (BMenuField* field = dynamic_cast<BMenuField*>(view))
			return field->Label();
		if (BBox* box = dynamic_cast<BBox*>(view))
			return box->Label();
		return nullptr;
	}

	// The first view of that class and label under `root` (depth first), or null.
	template<class T>
	static T* Find(BView* root, const char* label)
	{
		for (int32 i = 0; i < root->CountChildren(); i++) {
			BView* child = root->ChildAt(i);
			const char* text = LabelOf(child);
			if (T* found = dynamic_cast<T*>(child);
				found != nullptr && text != nullptr && strcmp(text, label) == 0)
				return found;
			if (T* found = Find<T>(child, label))
				return found;
		}
		return nullptr;
	}

	template<class T>
	static T* Find(BWindow* window, const char* label)
	{
		return Find<T>(window->ChildAt(0), label);
	}

	// A panel by its label; the second "Colors" panel is the details' one.
	static BBox* Panel(BWindow* window, const char* label, int32 nth = 0)
	{
		BView* background = window->ChildAt(0);
		for (int32 i = 0; i < background->CountChildren(); i++) {
			BBox* box = dynamic_cast<BBox*>(background->ChildAt(i));
			if (box != nullptr && box->Label() != nullptr && strcmp(box->Label(), label) == 0
				&& nth-- == 0)
				return box;
		}
		return nullptr;
	}

	// Sends the control's own message to the window, as the control does when it is used.
	static void Post(BWindow* window, uint32 what)
	{
		BMessenger(window).SendMessage(what);
	}
};

#endif
