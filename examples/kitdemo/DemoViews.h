#ifndef DEMO_VIEWS_H
#define DEMO_VIEWS_H

#include <String.h>
#include <View.h>

// The message a tile drags: "text" holds what it carries.
enum { DEMO_DRAG = 'DeDg' };

// Lines of text in several fonts and sizes.
class FontSamplesView : public BView {
public:
	explicit FontSamplesView(BRect frame);
	void Draw(BRect updateRect) override;
};

// A coloured tile: press on it and move more than 3 pixels to drag it out.
class DragTileView : public BView {
public:
	explicit DragTileView(BRect frame);
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

private:
	void _DrawTile(BView* view, uint8 alpha);
};

// Takes the tiles dropped on it: it shows their text and marks where they landed. A drag over
// it lights its border.
class DropTargetView : public BView {
public:
	explicit DropTargetView(BRect frame);
	void Draw(BRect updateRect) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;

	int32 CountDrops() const { return fDrops; }

private:
	BString fText;
	BPoint fDropPoint;
	int32 fDrops { 0 };
	bool fHighlighted { false };
};

#endif
