// The display server: what the window manager keeps of a window beyond its frame (maximised),
// and what the desktop is told of the windows (their role, the program's icon).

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



status_t
DisplayServer::SetSplashScreen(server_window_id id, bool splash)
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	if (splash)
		window->role = B_ROLE_SPLASH;
	else if (window->role == B_ROLE_SPLASH)
		window->role = _IsModal(window) ? B_ROLE_DIALOG : B_ROLE_NORMAL;
	server_window_role role = window->role;
	_Queue([this, id, role] { fBackend->SetWindowRole(id, role, B_NO_SERVER_WINDOW); });
	return B_OK;
}


server_window_role
DisplayServer::WindowRole(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->role : B_ROLE_NORMAL;
}


server_window_id
DisplayServer::WindowParent(server_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	return window != nullptr ? window->parent : B_NO_SERVER_WINDOW;
}


// A dialog belongs to the front-most shown window of the program that is neither a dialog, a
// splash screen nor a menu or tooltip: the list window for the about box.
void
DisplayServer::_ChooseParent(ServerWindow* window)
{
	window->parent = B_NO_SERVER_WINDOW;
	for (ServerWindow* other : fStack) {
		if (other != window && !other->hidden && other->role == B_ROLE_NORMAL) {
			window->parent = other->id;
			break;
		}
	}
	server_window_id id = window->id;
	server_window_id parent = window->parent;
	_Queue([this, id, parent] { fBackend->SetWindowRole(id, B_ROLE_DIALOG, parent); });
}


void
DisplayServer::SetApplicationIcon(const PixelImage& icon)
{
	std::lock_guard<std::mutex> lock(fLock);
	_Queue([this, icon] { fBackend->SetApplicationIcon(icon); });
}

}
