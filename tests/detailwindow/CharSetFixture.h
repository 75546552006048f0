#ifndef CHAR_SET_FIXTURE_H
#define CHAR_SET_FIXTURE_H

// A character grid in a plain window of its own: 330 x 330 pixels, padding 5, so that the grid's
// bounds are (0, 0, 329, 329) and R is (5, 5, 324, 324). The grid's parent records what the
// grid reports; the grid records the update rectangle of each drawing and how many glyphs it
// had to render anew (glyph cache misses) while drawing.

#include <GuiFixture.h>

#include "CharSetView.h"
#include "Commands.h"

#include <GlyphCache.h>
#include <Message.h>

#include <cmath>
#include <mutex>
#include <vector>

// Colours that differ from each other and from the surround, so a pixel tells what drew it.
const rgb_color kSurround = { 216, 216, 216, 255 };
const rgb_color kBackground = { 255, 255, 240, 255 };
const rgb_color kText = { 0, 0, 0, 255 };
const rgb_color kSelect = { 40, 90, 200, 255 };
const rgb_color kStroke = { 200, 30, 30, 255 };
const rgb_color kGrey = { 160, 160, 160, 255 };

inline void
PrintTo(const BRect& rect, std::ostream* out)
{
	*out << "BRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}

inline bool
same_color(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The grid's parent: keeps the selections reported to it.
class GridHost : public BView {
public:
	GridHost(BRect frame) : BView(frame, "host", B_FOLLOW_ALL, 0) { SetViewColor(kSurround); }

	void MessageReceived(BMessage* message) override
	{
		if (message->what == M_CHAR_CHANGED) {
			int16 code = 0;
			bool found = message->FindInt16("unicode", &code) == B_OK;
			std::lock_guard<std::mutex> guard(lock);
			reports.push_back(found ? int32(uint16(code)) : -1);
			return;
		}
		BView::MessageReceived(message);
	}

	std::mutex lock;
	std::vector<int32> reports;	// -1: a report without "unicode"
};

class TestGrid : public CharSetView {
public:
	TestGrid(BRect frame, const char* family, const char* style)
		: CharSetView(frame, family, style, new BMessage(M_CHAR_CHANGED)) {}

	void Draw(BRect update) override
	{
		BPrivate::GlyphCache& cache = BPrivate::GlyphCache::Default();
		int64 before = cache.CountMisses();
		CharSetView::Draw(update);
		std::lock_guard<std::mutex> guard(lock);
		updates.push_back(update);
		misses.push_back(cache.CountMisses() - before);
	}

	std::mutex lock;
	std::vector<BRect> updates;
	std::vector<int64> misses;
};

class CharSetTest : public GuiTest {
protected:
	// Opens the window with the grid for the font, drawing its boxes, with the focus.
	void Open(const char* family = "DejaVu Sans", const char* style = "Book",
		bool drawMode = true)
	{
		window = new BWindow(BRect(100, 100, 429, 429), "grid", B_TITLED_WINDOW, 0);
		host = new GridHost(window->Bounds());
		grid = new TestGrid(host->Bounds(), family, style);
		grid->SetBGColor(kBackground);
		grid->SetTextColor(kText);
		grid->SetSelectColor(kSelect);
		grid->SetStrokeColor(kStroke);
		grid->SetPadding(5);
		grid->SetDrawMode(drawMode);
		host->AddChild(grid);
		window->AddChild(host);
		grid->SetTarget(host);
		grid->MakeFocus(true);
		window->Show();
		Idle();
		Forget();
	}

	// Selects code as the owner would and forgets what that reported and drew.
	void Select(unsigned short code)
	{
		{
			WindowLock lock(window);
			grid->SetCharPos(code);
		}
		Idle();
		Forget();
	}

	void Forget()
	{
		{
			std::lock_guard<std::mutex> guard(host->lock);
			host->reports.clear();
		}
		std::lock_guard<std::mutex> guard(grid->lock);
		grid->updates.clear();
		grid->misses.clear();
	}

	unsigned short CharPos()
	{
		WindowLock lock(window);
		return grid->GetCharPos();
	}

	std::vector<int32> Reports()
	{
		std::lock_guard<std::mutex> guard(host->lock);
		return host->reports;
	}

	std::vector<BRect> Updates()
	{
		std::lock_guard<std::mutex> guard(grid->lock);
		return grid->updates;
	}

	std::vector<int64> Misses()
	{
		std::lock_guard<std::mutex> guard(grid->lock);
		return grid->misses;
	}

	bool GridIsFocus()
	{
		WindowLock lock(window);
		return grid->IsFocus();
	}

	BRect CharRect(unsigned short code)
	{
		WindowLock lock(window);
		return grid->GetCharRect(code);
	}

	// The pixel a box coordinate falls on.
	static int32 PixelOf(float coordinate) { return int32(floorf(coordinate + 0.5f)); }

	// The centre of a box, in window (and grid) coordinates.
	BPoint Center(unsigned short code)
	{
		BRect box = CharRect(code);
		return BPoint(floorf((box.left + box.right) / 2), floorf((box.top + box.bottom) / 2));
	}

	BWindow* window { nullptr };
	GridHost* host { nullptr };
	TestGrid* grid { nullptr };
};

#endif
