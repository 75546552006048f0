// The display server: what the window manager keeps of a window beyond its frame (maximised).

#include <DisplayServer.h>

#include <ServerWindow.h>

namespace BPrivate {

status_t
DisplayServer::SetMaximized(server_window_id id, bool maximized)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	_Queue([this, id, maximized] { fBackend->SetWindowMaximized(id, maximized); });
	return B_OK;
}


bool
DisplayServer::IsWindowMaximized(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr && window->maximized;
}


BRect
DisplayServer::WindowNormalFrame(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->normalFrame : BRect();
}

}
