/*
 * Lays out and draws a bar with a label, a text field and a count, and links it to the window and
 * the grid by messages. An edit, typed or made by SetText, posts M_FIND_CHANGED; the window then
 * reads Text() and writes the result back with SetCountText. Keys that move through the results go
 * on to the view given to SetGrid.
 */
#include "SearchField.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <Keys.h>
#include <Message.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include <cmath>

namespace {

const float kMargin = 4;	// around the field, in the bar
const float kInset = 2;	// between the field's frame and its text
const char* const kLabel = "Find:";
// The share of the bar's width that the label and the field take; the count has the rest.
const float kFieldShare = 0.6f;

float
line_height()
{
	font_height height;
	be_plain_font->GetHeight(&height);
	return ceilf(height.ascent + height.descent + height.leading);
}

}	// namespace


namespace SearchFieldPrivate {

// The field's text view: tells the bar of every edit and hands the keys that move through
// the results to the grid.
class SearchText : public BTextView {
public:
	SearchText(SearchField* owner, BRect frame)
		:
		BTextView(frame, "find", BRect(2, 0, frame.Width() - 2, line_height() - 1),
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
		fOwner(owner)
	{
		SetWordWrap(false);
		DisallowChar('\n');
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1) {
			switch (bytes[0]) {
				case B_ESCAPE:
					// Posted, not called: closing deletes the search field and this view with it,
					// which must not happen while its KeyDown runs.
					Window()->PostMessage(M_FIND_CLOSE);
					return;
				case B_UP_ARROW:
				case B_DOWN_ARROW:
				case B_PAGE_UP:
				case B_PAGE_DOWN:
				case B_RETURN:
					if (fOwner->fGrid != nullptr && Window()->CurrentMessage() != nullptr) {
						// The grid gets a copy of the key press while the focus stays here, so the
						// user can step through the results and go on typing.
						Window()->PostMessage(Window()->CurrentMessage(), fOwner->fGrid);
						return;
					}
					break;
			}
		}
		BTextView::KeyDown(bytes, numBytes);
	}

	void MakeFocus(bool focus) override
	{
		BTextView::MakeFocus(focus);
		// The field's frame shows the focus.
		fOwner->Invalidate();
	}

	void FrameResized(float width, float height) override
	{
		BTextView::FrameResized(width, height);
		SetTextRect(BRect(2, 0, width - 2, line_height() - 1));
	}

protected:
	void InsertText(const char* text, int32 length, int32 offset) override
	{
		BTextView::InsertText(text, length, offset);
		_Changed();
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		_Changed();
	}

private:
	// Replacing a selection can delete and insert, which posts twice; the window compares the text
	// with the last one it filtered by, so the second message changes nothing.
	void _Changed()
	{
		if (Window() != nullptr)
			Window()->PostMessage(M_FIND_CHANGED);
	}

	SearchField* fOwner;
};

}	// namespace SearchFieldPrivate


SearchField::SearchField(BRect frame)
	:
	BView(BRect(frame.left, frame.top, frame.right, frame.top + PreferredHeight() - 1),
		"search", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());

	BRect field = _FieldFrame();
	fText = new SearchFieldPrivate::SearchText(this, field.InsetByCopy(kInset, kInset));
	AddChild(fText);

	BRect bounds = Bounds();
	fCount = new BStringView(BRect(field.right + 2 * kMargin, field.top,
		bounds.right - kMargin, field.bottom), "count", "", B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	AddChild(fCount);
}


SearchField::~SearchField()
{
}


float
SearchField::PreferredHeight()
{
	// A line of 15 gives 15 + 4 + 8 = 27: the bar's bounds end at 26, the field's frame runs from
	// 4 to 22 and the text view from 6 to 20, exactly one line.
	return line_height() + 2 * kInset + 2 * kMargin;
}


BRect
SearchField::_FieldFrame() const
{
	BRect bounds = Bounds();
	float left = kMargin + ceilf(be_plain_font->StringWidth(kLabel)) + kMargin;
	// A narrow bar still gets a field 20 wide: with left at 40 and a width of 80 the share gives
	// 48, so right becomes 60.
	float right = std::max(left + 20, floorf(bounds.Width() * kFieldShare));
	return BRect(left, kMargin, right, bounds.bottom - kMargin);
}


void
SearchField::Draw(BRect updateRect)
{
	// Taken from the text view, not from _FieldFrame: on a resize the text view takes the whole
	// change in width, so the share holds only at construction.
	BRect field = fText->Frame().InsetByCopy(-kInset, -kInset);

	SetFont(be_plain_font);
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	font_height height;
	be_plain_font->GetHeight(&height);
	float baseline = field.top + kInset + ceilf(height.ascent);
	DrawString(kLabel, BPoint(kMargin, baseline));

	// The field: white inside a frame that turns the focus colour while it has the keys.
	SetHighColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	FillRect(field.InsetByCopy(1, 1));
	SetHighColor(HasFocus() && Window()->IsActive()
		? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
		: tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_3_TINT));
	StrokeRect(field);
}


const char*
SearchField::Text() const
{
	return fText->Text();
}


void
SearchField::SetText(const char* text)
{
	fText->SetText(text);
}


void
SearchField::SetCountText(const char* text)
{
	fCount->SetText(text);
}


const char*
SearchField::CountText() const
{
	const char* text = fCount->Text();
	return text != nullptr ? text : "";
}


void
SearchField::SetGrid(BView* grid)
{
	fGrid = grid;
}


void
SearchField::Focus()
{
	fText->MakeFocus(true);
	// With everything selected, the next character typed replaces the old search.
	fText->SelectAll();
}


bool
SearchField::HasFocus() const
{
	return fText->IsFocus();
}
