#ifndef _GALLERY_WINDOW_H
#define _GALLERY_WINDOW_H

#include <Window.h>

class BPicture;

// One window with every control, list, menu and alert of the kit, laid out in three columns
// under a menu bar.
class GalleryWindow : public BWindow {
public:
	explicit GalleryWindow(BRect frame);
	~GalleryWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void _BuildMenus(BView* parent);
	void _BuildButtons(BView* parent, BRect frame);
	void _BuildSliders(BView* parent, BRect frame);
	void _BuildText(BView* parent, BRect frame);
	void _BuildLists(BView* parent, BRect frame);
	void _BuildBoxes(BView* parent, BRect frame);
	void _BuildColors(BView* parent, BRect frame);
	BPicture* _Picture(BView* scratch, bool on, bool round);
	void _ShowAlert(int32 type);

	BPicture* fPictures[4] {};
};

#endif
