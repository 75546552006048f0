// The display server's part in the "system" clipboard: the desktop's text through the
// process's server, once there is one.

#include <DesktopClipboard.h>
#include <DisplayServer.h>

namespace BPrivate {

namespace {

class ServerDesktopClipboard : public DesktopClipboard {
public:
	status_t SetText(const char* text, const char* html) override
	{
		DisplayServer* server = DisplayServer::DefaultIfExists();
		return server != nullptr ? server->SetClipboardText(text, html) : B_NO_INIT;
	}

	status_t GetText(BString* text) override
	{
		DisplayServer* server = DisplayServer::DefaultIfExists();
		return server != nullptr ? server->GetClipboardText(text) : B_NO_INIT;
	}
};

}


void
InstallServerDesktopClipboard()
{
	static ServerDesktopClipboard sClipboard;
	SetDesktopClipboard(&sClipboard);
}

}
