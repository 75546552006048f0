#ifndef _SLIDER_H
#define _SLIDER_H

#include <Control.h>

enum hash_mark_location {
	B_HASH_MARKS_NONE = 0,
	B_HASH_MARKS_TOP = 1,
	B_HASH_MARKS_LEFT = 1,
	B_HASH_MARKS_BOTTOM = 2,
	B_HASH_MARKS_RIGHT = 2,
	B_HASH_MARKS_BOTH = 3,
};

enum thumb_style {
	B_BLOCK_THUMB,
	B_TRIANGLE_THUMB,
};

// A bar with a thumb that picks an int32 between two limits.
//
// Layout, horizontal. From the top: a text row with the label at the left and UpdateText() at
// the right (present when there is a label or UpdateText() gives a text pointer), the hash
// marks above the bar (4 pixels), the bar (BarThickness() high, 6 to start with) across the
// whole width, the hash marks below it, and a row with the limit labels, the minimum's at the
// left and the maximum's at the right (present when either is set). A block thumb is an 11
// pixel wide block standing 4 pixels over the bar on each side; a triangle thumb points up into
// the bar from below it. The thumb's centre moves from 6 pixels inside the bar's left end
// (Minimum) to 6 pixels inside its right end (maximum), so the thumb never leaves the bar.
// Vertical sliders turn the bar upright in the middle of the view, the minimum at the bottom;
// the label row stays on top, the maximum's limit label lies under it and the minimum's at the
// bottom. Hash marks are spread evenly over the thumb's travel, the first and last at its ends
// (one mark: the middle). With UseFillColor the bar is filled in that colour from the minimum's
// end up to the thumb.
//
// Value. SetValue keeps the value within the limits and redraws the slider (the text of
// UpdateText() may depend on it). Limits given the wrong way round are swapped. Position() is
// the value's place between the limits, 0 to 1 (0 when both limits are equal); SetPosition
// takes the nearest value.
//
// Mouse. A press on the thumb grabs it where it was pressed; a press elsewhere on the slider
// moves the thumb's centre under the pointer. While the button is held the thumb follows the
// pointer (anywhere on the screen: it stops at the limits) and every change of the value sends
// the modification message (when one is set) with "be:value", as B_CONTROL_MODIFIED; letting
// go sends the model message once, changed or not.
//
// Keys. The left and down arrows lower the value by KeyIncrementValue() (1 to start with), the
// right and up arrows raise it, Home and End go to the limits; each key that changes the value
// sends the model message. Space does nothing; Return goes on to the default button.
//
// The focus mark is the thumb's outline drawn in the keyboard navigation colour.
class BSlider : public BControl {
public:
	BSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	BSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, orientation posture,
		thumb_style thumbType = B_TRIANGLE_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	virtual ~BSlider();

	// --- Hooks ---
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float width, float height) override;

	// The text drawn at the right of the label row, or null for none. Called whenever the
	// slider draws (also while the thumb is dragged); the slider neither frees nor keeps it.
	virtual const char* UpdateText() const;

	// --- Value ---
	void SetValue(int32 value) override;
	virtual int32 ValueForPoint(BPoint point) const;
	virtual void SetPosition(float position);
	float Position() const;
	void SetLimits(int32 minimum, int32 maximum);
	void GetLimits(int32* minimum, int32* maximum) const;

	// --- Messages ---
	// Takes the message (null: none) and deletes the previous one.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const { return fModificationMessage; }
	virtual void SetKeyIncrementValue(int32 value) { fKeyIncrement = value; }
	int32 KeyIncrementValue() const { return fKeyIncrement; }

	// --- Look ---
	// Copies both (null: none) and redraws.
	virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
	const char* MinLimitLabel() const;
	const char* MaxLimitLabel() const;
	// Below 0 counts as 0.
	virtual void SetHashMarkCount(int32 count);
	int32 HashMarkCount() const { return fHashMarkCount; }
	virtual void SetHashMarks(hash_mark_location where);
	hash_mark_location HashMarks() const { return fHashMarks; }
	virtual void SetStyle(thumb_style style);
	thumb_style Style() const { return fStyle; }
	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const { return fBarColor; }
	// With a colour, it becomes the fill colour; without, the fill colour stays as it was.
	virtual void UseFillColor(bool useFill, const rgb_color* color = nullptr);
	// Whether the fill is used; the colour goes to *color when given.
	bool FillColor(rgb_color* color) const;
	virtual void SetOrientation(orientation posture);
	orientation Orientation() const { return fOrientation; }
	// At least 1 pixel.
	virtual void SetBarThickness(float thickness);
	float BarThickness() const { return fBarThickness; }

	// --- Geometry (view coordinates) ---
	BRect BarFrame() const;
	BRect HashMarksFrame() const;
	BRect ThumbFrame() const;

	// The width that fits the texts side by side (at least 100 pixels) and the height of the
	// layout above.
	void GetPreferredSize(float* width, float* height) override;

	// --- Drawing steps, in the order Draw calls them ---
	virtual void DrawSlider();
	virtual void DrawBar();
	virtual void DrawHashMarks();
	virtual void DrawThumb();
	virtual void DrawFocusMark();
	virtual void DrawText();

private:
	// Where everything goes, in "along" (the bar's direction: x for a horizontal slider, y for a
	// vertical one) and "across" coordinates; rows of text in view coordinates.
	struct Layout {
		float ascent = 0;
		float lineHeight = 0;
		bool textRow = false;
		bool limitRow = false;
		float textTop = 0;
		// Horizontal: the row of both limit labels. Vertical: the row of the maximum's label.
		float limitTop = 0;
		// Vertical: the row of the minimum's label.
		float minLabelTop = 0;
		float along0 = 0;
		float along1 = 0;
		float across0 = 0;
		float across1 = 0;
		// The thumb's centre at the minimum and at the maximum.
		float travelMin = 0;
		float travelMax = 0;
	};

	void _Init(int32 minValue, int32 maxValue);
	Layout _Layout() const;
	// Where the thumb's centre lies along the bar for a value.
	float _AlongForValue(int32 value, const Layout& layout) const;
	float _Along(BPoint point) const;
	int32 _ValueForAlong(float along, const Layout& layout) const;
	int32 _Clamped(int64 value) const;
	void _TrackTo(BPoint where);
	BRect _Rect(float along0, float across0, float along1, float across1) const;
	BPoint _Point(float along, float across) const;
	void _DrawThumbShape(rgb_color outline);

	int32 fMinValue { 0 };
	int32 fMaxValue { 100 };
	BMessage* fModificationMessage { nullptr };
	int32 fKeyIncrement { 1 };
	BString fMinLimitLabel;
	BString fMaxLimitLabel;
	bool fHasMinLimitLabel { false };
	bool fHasMaxLimitLabel { false };
	int32 fHashMarkCount { 0 };
	hash_mark_location fHashMarks { B_HASH_MARKS_NONE };
	thumb_style fStyle;
	rgb_color fBarColor;
	rgb_color fFillColor;
	bool fUseFillColor { false };
	orientation fOrientation { B_HORIZONTAL };
	float fBarThickness { 6 };
	// While tracking: how far the thumb's centre lies from the pointer along the bar.
	float fGrabOffset { 0 };
};

#endif
