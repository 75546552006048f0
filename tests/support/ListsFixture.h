#ifndef _TEST_LISTS_FIXTURE_H
#define _TEST_LISTS_FIXTURE_H

// Shared by the scroll bar, scroll view and list tests: a window that keeps the messages its
// views send it, and a view that keeps the points its scroll bars scroll it to.

#include <GuiFixture.h>

#include <Message.h>
#include <OS.h>

#include <mutex>
#include <vector>

// Keeps every message whose code is in `codes`; passes the rest on.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, std::vector<uint32> codes)
		: BWindow(frame, "lists", B_TITLED_WINDOW, 0), fCodes(std::move(codes)) {}

	void MessageReceived(BMessage* message) override
	{
		for (uint32 code : fCodes) {
			if (message->what == code) {
				std::lock_guard<std::mutex> guard(fLock);
				fMessages.push_back(*message);
				return;
			}
		}
		BWindow::MessageReceived(message);
	}

	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fMessages;
	}

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.clear();
	}

	// The "index" items of each message kept, one vector per message.
	std::vector<std::vector<int32>> Indexes()
	{
		std::vector<std::vector<int32>> result;
		for (const BMessage& message : Messages()) {
			std::vector<int32> indexes;
			int32 index;
			for (int32 i = 0; message.FindInt32("index", i, &index) == B_OK; i++)
				indexes.push_back(index);
			result.push_back(indexes);
		}
		return result;
	}

private:
	std::vector<uint32> fCodes;
	std::mutex fLock;
	std::vector<BMessage> fMessages;
};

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
