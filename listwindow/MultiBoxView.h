#ifndef MULTI_BOX_VIEW_H
#define MULTI_BOX_VIEW_H

#include <View.h>

// A view that divides its bounds into a grid of equal boxes, numbered column by column (box 0
// is the top of the first column), and has each box that needs drawing drawn by
// DrawContentBox. The owner chooses the column count and the row height; the row count and
// the column width follow from the bounds' bottom and right coordinates. Neighbouring boxes
// share their edge lines. Below the last whole row lies a strip in the panel colour.
//
// With no whole row (a view lower than one row) GetRectAt(long) has no column to divide by:
// it gives the invalid rectangle (0, 0, -1, -1).
//
// Draw visits only the columns and rows that the update rectangle meets, so its cost follows
// what is drawn, not the column count; a column width or row height that is no positive
// number draws no boxes.
class MultiBoxView : public BView {
public:
	MultiBoxView(BRect frame, float numCols, float rowHeight);
	virtual ~MultiBoxView();

	void MessageReceived(BMessage* message) override;
	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	// Recomputes numRows and colWidth from the bounds.
	void UpdateProperties();

	// The index of the box under a point, not clamped to the grid.
	long GetElementAt(BPoint where);
	// col × numRows + row, truncated.
	long GetElementAt(long row, long col);
	void GetRectAt(BPoint where, BRect* rect);
	void GetRectAt(long index, BRect* rect);

	// The setters only store; UpdateProperties or Draw brings the derived values along.
	float GetNumCols() { return numCols; }
	void SetNumCols(float cols) { numCols = cols; }
	float GetNumRows() { return numRows; }
	float GetColWidth() { return colWidth; }
	float GetRowHeight() { return rowHeight; }
	void SetRowHeight(float height) { rowHeight = height; }

	// Draws one box; the default a white box with a black frame.
	virtual void DrawContentBox(long index);

protected:
	float numRows;
	float numCols;
	float rowHeight;
	float colWidth;

private:
	static void _Span(float low, float high, float size, float count, long* first, long* last);
};

#endif
