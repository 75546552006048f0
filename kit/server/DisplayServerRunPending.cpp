// DisplayServer::RunPending: the loop's work done once on the main thread before Run().

#include <DisplayServer.h>

namespace BPrivate {

void
DisplayServer::RunPending()
{
	if (fInitStatus != B_OK)
		return;
	if (!fBackend->NeedsMainThread()) {
		Sync();
		return;
	}
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fLoopRunning)
			return;
		fLoopRunning = true;
		fLoopThreadID = std::this_thread::get_id();
	}
	// The second pass runs the backend work that the first pass's requests and input queued.
	for (int pass = 0; pass < 2; pass++) {
		if (!_LoopIteration(0))
			break;
	}
	std::lock_guard<std::mutex> lock(fLock);
	fLoopRunning = false;
	fLoopThreadID = std::thread::id();
}

}
