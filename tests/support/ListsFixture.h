#ifndef _TEST_LISTS_FIXTURE_H
#define _TEST_LISTS_FIXTURE_H

// Shared by the scroll bar, scroll view and list tests: a window that keeps the messages its
// views send it, and a view that keeps the points its scroll bars scroll it to.

#include <GuiFixture.h>
#include <RecordingWindow.h>

#include <Message.h>
#include <OS.h>

#include <mutex>
#include <vector>

// Records each ScrollTo; with `moves`, scrolls as a BView does, otherwise keeps its
// coordinates (as a view that scrolls by other means would).
class ScrollTarget : public BView {
public:
	ScrollTarget(BRect frame, bool moves = true, uint32 mode = B_FOLLOW_ALL_SIDES)
		: BView(frame, "target", mode, B_WILL_DRAW), fMoves(moves) {}

	void ScrollTo(BPoint where) override
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fCalls.push_back(where);
		}
		if (fMoves)
			BView::ScrollTo(where);
	}
	using BView::ScrollTo;

	std::vector<BPoint> Calls()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCalls;
	}

	// The last point scrolled to, or (-1, -1) before any.
	BPoint Last()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCalls.empty() ? BPoint(-1, -1) : fCalls.back();
	}

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fCalls.clear();
	}

private:
	bool fMoves;
	std::mutex fLock;
	std::vector<BPoint> fCalls;
};

inline std::ostream&
operator<<(std::ostream& stream, const BPoint& point)
{
	return stream << "(" << point.x << ", " << point.y << ")";
}

inline std::ostream&
operator<<(std::ostream& stream, const BRect& rect)
{
	return stream << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", "
		<< rect.bottom << ")";
}

#endif
