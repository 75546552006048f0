#ifndef _PICTURE_H
#define _PICTURE_H

#include <SupportDefs.h>

#include <functional>
#include <vector>

class BView;

// A recording of drawing calls and drawing-state changes (BView::BeginPicture ... EndPicture)
// that BView::DrawPicture replays onto any view, with the recording's origin at any point.
// A picture keeps copies of what the calls use (strings, regions, bitmaps), so it does not
// depend on them afterwards. Copies of a picture replay the same calls. Pictures live in memory
// only: they are not flattened or archived.
class BPicture {
public:
	BPicture() = default;
	BPicture(const BPicture& other) = default;
	virtual ~BPicture() = default;

	BPicture& operator=(const BPicture& other) = default;

	// How many calls the picture holds (state changes count).
	int32 CountCalls() const { return int32(fOps.size()); }
	bool IsEmpty() const { return fOps.empty(); }

	// Kit internals: BView records through this.
	void _Add(std::function<void(BView*)> op) { fOps.push_back(std::move(op)); }

private:
	friend class BView;

	std::vector<std::function<void(BView*)>> fOps;
};

#endif
