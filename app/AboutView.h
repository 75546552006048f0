#ifndef ABOUT_VIEW_H
#define ABOUT_VIEW_H

#include <View.h>

// The content of the about window: the picture "aboutpic" below a band for the title, the
// spaced-out title, the version and a credit line over the picture, and a black outline. It
// closes its window on a click, and on the third pulse it receives.
class AboutView : public BView {
public:
	AboutView(BRect frame);
	~AboutView() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void Pulse() override;

	static constexpr const char* kTitle = "G  L  Y  P  H  R  A";
	static constexpr const char* kVersion = "0.9.7";
	static constexpr const char* kCredit = "Made by the Glyphra developers, for lovers of type.";

private:
	int32 pulseCount { 0 };
};

#endif
