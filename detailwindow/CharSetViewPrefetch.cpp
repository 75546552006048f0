// Rendering the neighbouring pages ahead of time, so that a page turn finds their glyphs in the
// kit's glyph cache instead of waiting for the font engine.

#include "CharSetView.h"

#include "CharList.h"

#include <Message.h>
#include <MessageQueue.h>
#include <Window.h>



void
CharSetView::_ForgetPrefetched()
{
	prefetched.reset();
	prefetchPages.clear();
	prefetchRow = 0;
}


// Called after each drawing of the boxes: the page shown is in the cache now; its neighbours
// are rendered next, unless they were already at this size.
void
CharSetView::_SchedulePrefetch()
{
	if (!fontFound || Window() == nullptr)
		return;
	if (font.Size() != prefetchSize) {
		_ForgetPrefetched();
		prefetchSize = font.Size();
	}
	int page = charPos >> 8;
	prefetched.set(page);

	int next = (page + 1) & 255;
	int previous = (page + 255) & 255;
	std::vector<int> wanted;
	for (int neighbour : { next, previous }) {
		if (!prefetched.test(neighbour))
			wanted.push_back(neighbour);
	}
	if (wanted != prefetchPages) {
		prefetchPages = wanted;
		prefetchRow = 0;
	}
	if (prefetchPages.empty() || prefetchPosted)
		return;

	BMessage message(kPrefetchRow);
	message.AddInt32("serial", prefetchSerial);
	prefetchPosted = Window()->PostMessage(&message, this) == B_OK;
}


void
CharSetView::_PrefetchRow(BMessage* message)
{
	int32 serial = -1;
	if (message->FindInt32("serial", &serial) != B_OK || serial != prefetchSerial
		|| Window() == nullptr) {
		return;
	}

	// What arrived meanwhile is drawn first; that drawing may choose other pages.
	Window()->UpdateIfNeeded();
	prefetchPosted = false;
	if (prefetchPages.empty() || !drawMode || !fontFound || font.Size() != prefetchSize)
		return;
	// Rendering ahead waits while the window has messages to handle (the selection reaching
	// the other panes after a page turn, keys, the pointer): it goes behind them.
	if (Window()->MessageQueue() != nullptr && !Window()->MessageQueue()->IsEmpty()) {
		BMessage later(kPrefetchRow);
		later.AddInt32("serial", prefetchSerial);
		prefetchPosted = Window()->PostMessage(&later, this) == B_OK;
		return;
	}

	int page = prefetchPages.front();
	unsigned short start = static_cast<unsigned short>(page * 256);
	if (prefetchRow == 0)
		charList->PrepareRange(start, 256);
	_PrepareGlyphs(static_cast<unsigned short>(start + prefetchRow * 16), kRowsAhead * 16);

	prefetchRow += kRowsAhead;
	if (prefetchRow >= 16) {
		prefetched.set(page);
		prefetchPages.erase(prefetchPages.begin());
		prefetchRow = 0;
	}
	if (!prefetchPages.empty()) {
		BMessage next(kPrefetchRow);
		next.AddInt32("serial", prefetchSerial);
		prefetchPosted = Window()->PostMessage(&next, this) == B_OK;
	}
}
