#ifndef _TEST_RECORDING_WINDOW_H
#define _TEST_RECORDING_WINDOW_H

// A window that keeps a copy of the messages its views send it, for the control, list and
// scrolling tests.

#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

// Codes of the control tests' messages all start with 'T'.
inline bool
IsTestCode(uint32 what)
{
	return (what >> 24) == 'T';
}


class RecordingWindow : public BWindow {
public:
	// Keeps the messages of the tests' own codes (IsTestCode); controls report at once.
	explicit RecordingWindow(BRect frame)
		: RecordingWindow(frame, IsTestCode, "controls", B_ASYNCHRONOUS_CONTROLS) {}
	// Keeps every message whose code is in `codes`.
	RecordingWindow(BRect frame, std::vector<uint32> codes)
		: RecordingWindow(frame, [codes](uint32 what) {
			return std::find(codes.begin(), codes.end(), what) != codes.end();
		}, "lists", 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (fKeep(message->what)) {
			std::lock_guard<std::mutex> guard(fLock);
			fMessages.push_back(*message);
			return;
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
	RecordingWindow(BRect frame, std::function<bool(uint32)> keep, const char* title,
		uint32 flags)
		: BWindow(frame, title, B_TITLED_WINDOW, flags), fKeep(std::move(keep)) {}

	std::function<bool(uint32)> fKeep;
	std::mutex fLock;
	std::vector<BMessage> fMessages;
};

#endif
