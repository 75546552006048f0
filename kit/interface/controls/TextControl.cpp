// BTextControl: a label and a one-line text field; its text view reports edits, commits and
// focus changes to it.

#include <TextControl.h>

#include <ControlLook.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace BPrivate;


namespace {

// Bevel, frame and one pixel of padding on each side of the text.
constexpr float kFieldInset = 2;
constexpr float kTextPadding = 1;
constexpr float kTextIndent = 2;
constexpr float kLabelGap = 4;
constexpr float kLabelLeft = 1;

}


namespace BPrivate {

// The text view inside a text control: one line, Tab leaves it, Return commits.
class TextControlInput : public BTextView {
public:
	TextControlInput(BTextControl* control, BRect frame, BRect textRect, uint32 flags)
		:
		BTextView(frame, "_input_", textRect, B_FOLLOW_ALL_SIDES, flags),
		fControl(control)
	{
		SetWordWrap(false);
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == B_TAB) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		if (numBytes == 1 && bytes[0] == B_RETURN && IsEditable()) {
			if (fControl->_Commit())
				SelectAll();
			else
				BView::KeyDown(bytes, numBytes);
			return;
		}
		Batch batch(this);
		BTextView::KeyDown(bytes, numBytes);
	}

	void MessageReceived(BMessage* message) override
	{
		Batch batch(this);
		BTextView::MessageReceived(message);
	}

	void MakeFocus(bool focus) override
	{
		// A view that loses the focus to another hears MakeFocus(false) after the window has
		// moved the focus on, so keep track of it here.
		bool was = fFocused;
		BTextView::MakeFocus(focus);
		fFocused = IsFocus();
		if (fFocused == was)
			return;
		// Coming in by the keyboard selects everything; a click places the caret afterwards.
		if (fFocused)
			SelectAll();
		fControl->_FocusChanged(fFocused);
	}

	void FrameResized(float newWidth, float newHeight) override
	{
		BTextView::FrameResized(newWidth, newHeight);
		fControl->_LayoutTextView();
	}

protected:
	void InsertText(const char* text, int32 length, int32 offset) override
	{
		std::string line(text, size_t(std::max(length, int32(0))));
		std::replace(line.begin(), line.end(), '\n', ' ');
		std::replace(line.begin(), line.end(), '\r', ' ');
		BTextView::InsertText(line.data(), int32(line.size()), offset);
		_Edited();
	}

	void DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		_Edited();
	}

private:
	// One user action (a key, a paste, a drop) may change the text in several steps, a typed
	// character replacing the selection in two: the control hears of it once, at the end.
	class Batch {
	public:
		Batch(TextControlInput* input) : fInput(input), fOuter(!input->fBatching)
		{
			input->fBatching = true;
		}
		~Batch()
		{
			if (!fOuter)
				return;
			fInput->fBatching = false;
			if (fInput->fEditedInBatch) {
				fInput->fEditedInBatch = false;
				fInput->fControl->_TextEdited();
			}
		}

	private:
		TextControlInput* fInput;
		bool fOuter;
	};

	void _Edited()
	{
		if (fBatching)
			fEditedInBatch = true;
		else
			fControl->_TextEdited();
	}

	BTextControl* fControl;
	bool fFocused { false };
	bool fBatching { false };
	bool fEditedInBatch { false };
};

}


BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
	BMessage* message, uint32 resizingMode, uint32 flags)
	:
	// The text view takes the control's place in the Tab order.
	BControl(frame, name, label, message, resizingMode,
		(flags & ~uint32(B_NAVIGABLE)) | B_FRAME_EVENTS),
	fNavigable((flags & B_NAVIGABLE) != 0)
{
	if (label != nullptr)
		fDivider = std::floor(Bounds().Width() / 2);
	fText = new TextControlInput(this, BRect(0, 0, 10, 10), BRect(0, 0, 10, 10),
		B_WILL_DRAW | B_FRAME_EVENTS | (fNavigable ? uint32(B_NAVIGABLE) : 0u));
	_LayoutTextView();
	SetText(text);
	AddChild(fText);
	_UpdateColors();
}


BTextControl::~BTextControl()
{
	delete fModificationMessage;
}


void
BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	_UpdateColors();
}


// #pragma mark - Layout


BRect
BTextControl::_FieldFrame() const
{
	BRect bounds = Bounds();
	float height = fText->LineHeight() + 2 * (kFieldInset + kTextPadding) - 1;
	float top = std::max(bounds.top, std::floor(bounds.top + (bounds.Height() - height) / 2));
	float bottom = std::min(bounds.bottom, top + height);
	float left = std::min(std::max(fDivider, bounds.left), bounds.right);
	return BRect(left, top, bounds.right, bottom);
}


void
BTextControl::_LayoutTextView()
{
	BRect field = _FieldFrame();
	BRect frame = field.InsetByCopy(kFieldInset, kFieldInset);
	if (!frame.IsValid())
		frame = BRect(field.left, field.top, field.left, field.top);
	if (fText->Frame() != frame) {
		fText->MoveTo(frame.LeftTop());
		fText->ResizeTo(frame.Width(), frame.Height());
	}
	BRect bounds = fText->Bounds();
	float top = std::max(0.0f, std::floor((bounds.Height() + 1 - fText->LineHeight()) / 2));
	BRect textRect(kTextIndent, top, std::max(bounds.Width() - kTextIndent, kTextIndent),
		top + fText->LineHeight() - 1);
	if (fText->TextRect() != textRect)
		fText->SetTextRect(textRect);
}


void
BTextControl::FrameResized(float newWidth, float newHeight)
{
	BControl::FrameResized(newWidth, newHeight);
	_LayoutTextView();
	Invalidate();
}


void
BTextControl::SetDivider(float position)
{
	fDivider = position;
	_LayoutTextView();
	Invalidate();
}


void
BTextControl::SetAlignment(alignment forLabel, alignment forText)
{
	fLabelAlignment = forLabel;
	fText->SetAlignment(forText);
	Invalidate();
}


void
BTextControl::GetAlignment(alignment* forLabel, alignment* forText) const
{
	if (forLabel != nullptr)
		*forLabel = fLabelAlignment;
	if (forText != nullptr)
		*forText = fText->Alignment();
}


void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	Invalidate();
}


void
BTextControl::GetPreferredSize(float* width, float* height)
{
	float labelWidth = Label() != nullptr ? std::ceil(StringWidth(Label())) + kLabelGap : 0;
	if (width != nullptr)
		*width = labelWidth + std::ceil(fText->StringWidth("mmmmmmmmmm")) + 2 * kFieldInset
			+ 2 * kTextIndent;
	if (height != nullptr)
		*height = fText->LineHeight() + 2 * (kFieldInset + kTextPadding) - 1;
}


// #pragma mark - Drawing


void
BTextControl::_UpdateColors()
{
	rgb_color background = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	if (!IsEnabled()) {
		background = ControlLook::Faded(background, BackgroundColor());
		text = ControlLook::LabelColor(false, background);
	}
	fText->SetViewColor(background);
	fText->SetLowColor(background);
	fText->SetFontAndColor(nullptr, 0, &text);
	fText->Invalidate();
}


void
BTextControl::Draw(BRect updateRect)
{
	rgb_color background = BackgroundColor();
	bool enabled = IsEnabled();
	BRect field = _FieldFrame();

	if (Label() != nullptr && fDivider > kLabelLeft + kLabelGap) {
		// Cut to the room before the divider, as the menu field does.
		BString label(Label());
		BFont font;
		GetFont(&font);
		float room = fDivider - kLabelGap - kLabelLeft;
		font.TruncateString(&label, B_TRUNCATE_END, room);
		float width = StringWidth(label.String());
		float x = kLabelLeft;
		if (fLabelAlignment == B_ALIGN_RIGHT)
			x = fDivider - kLabelGap - width;
		else if (fLabelAlignment == B_ALIGN_CENTER)
			x = kLabelLeft + std::floor((room - width) / 2);
		font_height height;
		font.GetHeight(&height);
		// On the text's baseline, so that label and text line up.
		float baseline = fText->Frame().top + fText->TextRect().top
			+ std::ceil(height.ascent);
		ControlLook::DrawLabel(this, label.String(), BPoint(x, baseline), enabled,
			background);
	}

	ControlLook::DrawSunkenBevel(this, field, background, enabled);
	BRect frame = field.InsetByCopy(1, 1);
	if (fText->IsFocus() && enabled)
		ControlLook::DrawFocusFrame(this, frame);
	else {
		SetDrawingMode(B_OP_COPY);
		SetHighColor(ControlLook::FrameColor(enabled, background));
		StrokeRect(frame);
	}
}


// #pragma mark - Input


void
BTextControl::MouseDown(BPoint where)
{
	// A click on the label or the frame puts the caret at the end of the text.
	if (!IsEnabled())
		return;
	fText->MakeFocus(true);
	fText->Select(fText->TextLength(), fText->TextLength());
}


void
BTextControl::MakeFocus(bool focus)
{
	fText->MakeFocus(focus);
}


void
BTextControl::_FocusChanged(bool focus)
{
	if (!focus)
		_Commit();
	Invalidate();
}


void
BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	BControl::SetEnabled(enabled);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	uint32 flags = fText->Flags() & ~uint32(B_NAVIGABLE);
	if (enabled && fNavigable)
		flags |= B_NAVIGABLE;
	fText->SetFlags(flags);
	_UpdateColors();
	Invalidate();
}


// #pragma mark - Text and messages


void
BTextControl::SetText(const char* text)
{
	fSettingText = true;
	fText->SetText(text);
	fSettingText = false;
	fCommittedText = fText->Text();
}


const char*
BTextControl::Text() const
{
	return fText->Text();
}


int32
BTextControl::TextLength() const
{
	return fText->TextLength();
}


BTextView*
BTextControl::TextView() const
{
	return fText;
}


void
BTextControl::SetModificationMessage(BMessage* message)
{
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}


void
BTextControl::_TextEdited()
{
	if (!fSettingText && fModificationMessage != nullptr)
		Invoke(fModificationMessage);
}


bool
BTextControl::_Commit()
{
	if (fCommittedText == fText->Text())
		return false;
	fCommittedText = fText->Text();
	Invoke();
	return true;
}
