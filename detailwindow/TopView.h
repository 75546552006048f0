#ifndef TOP_VIEW_H
#define TOP_VIEW_H

#include <View.h>

class BBitmap;
class BPicture;
class BPictureButton;
class BStringView;
class BubbleHelper;

// The page bar across the top of a detail window. From left to right: the icon of the font's
// file format on a grey field 50 pixels wide ("ttficon" for TrueType, "psicon" for PostScript
// Type 1, none for other formats), the family and style as a title in the system font at size
// 20 (cut with an ellipsis where it would reach the text fields), the selected code point and
// the page's range ("Selected: " 65, "Pagerange: " 0 - 255, in decimal), and the previous-page
// and next-page picture buttons, 32 x 32 each, 5 pixels from the top and right edges.
//
// Geometry, with B the bounds inset by 5: next-page button (B.right - 32, B.top, B.right,
// B.top + 32), previous-page button 32 pixels left of it; with L = B.right - 64 the value
// fields span L - 81 ... L - 1 and their right-aligned labels L - 139 ... L - 82, from where
// the title ends up to the values, on two rows of 16 pixels (B.top and B.top + 17), all at
// size 10. The positions stay the same when a button's pictures are missing: that button is
// left out and the rest keep their places.
//
// The buttons send M_PREV_PAGE and M_NEXT_PAGE to the target given to the constructor (the
// detail view) and carry the tooltips "Show previous page" and "Show next page". Every
// M_CHAR_CHANGED that reaches the bar ("unicode", int16, taken as unsigned) shows its code point.
//
// A missing picture prints "error reading bitmap <name>" on standard output; a missing icon is
// tried again (and reported again) at each drawing.
class TopView : public BView {
public:
	TopView(BRect frame, BView* target);
	~TopView() override;

	void MessageReceived(BMessage* message) override;
	// Builds the buttons and the four text views.
	void AttachedToWindow() override;
	// Registers the buttons' tooltips with the application's helper.
	void AllAttached() override;
	void Draw(BRect update) override;
	void FrameResized(float width, float height) override;

	// Shows the code point and its page's range (the texts change only with the code point)
	// and invalidates the bar.
	virtual void Update(unsigned short code);

	// A new picture (the caller's) that draws the named resource bitmap, or null.
	BPicture* GetPictureFromBitmap(const char* name);

	BPictureButton* GetNextButton() const { return nextButton; }
	BPictureButton* GetPrevButton() const { return prevButton; }
	BStringView* GetSelectedValue() const { return selectedValue; }
	BStringView* GetPageRangeValue() const { return pageRangeValue; }

private:
	// The page button of the two named pictures at the frame, added as a child; null when a
	// picture is missing.
	BPictureButton* _AddPageButton(const char* onName, const char* offName, BRect frame,
		uint32 command);
	// The icon for the font's format, loaded at its first use; null for other formats.
	BBitmap* _FormatIcon();

	BView* target;
	BubbleHelper* tooltips { nullptr };
	BStringView* selectedLabel { nullptr };
	BStringView* selectedValue { nullptr };
	BStringView* pageRangeLabel { nullptr };
	BStringView* pageRangeValue { nullptr };
	BPictureButton* nextButton { nullptr };
	BPictureButton* prevButton { nullptr };
	BBitmap* ttfIcon { nullptr };
	BBitmap* psIcon { nullptr };
	unsigned short lastCode { 0 };
};

#endif
