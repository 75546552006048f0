#ifndef STATUS_SLIDER_H
#define STATUS_SLIDER_H

#include <Slider.h>
#include <String.h>

// A slider that shows its value as a short text at the right of its label row, formatted by a
// printf format with one int32 argument ("%upt" shows 12pt). Until a format is set the text is
// empty (never null).
//
// The text lives in a 32-byte buffer of the slider's own: it stays valid until the next
// UpdateText() or the slider's destruction, and a longer result is cut at 31 bytes. Drawing
// the text allocates nothing. Use the slider in its window's thread (or before the window
// runs), as any view.
class StatusSlider : public BSlider {
public:
	StatusSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode,
		uint32 flags);
	~StatusSlider() override;

	// Copies the format (null: none); the new text shows the next time the slider draws.
	void SetUpdateText(const char* format);
	const char* UpdateText() const override;

	static constexpr size_t kBufferSize = 32;

private:
	char* updateBuffer { nullptr };
	BString updateFormat;
};

#endif
