/*
 * Decides once, at construction, whether the object stands for the display server's screen; the
 * frame and ID are then derived from that flag.
 */
#include <Screen.h>

#include <DisplayServer.h>

const screen_id B_MAIN_SCREEN_ID = { 0 };


BScreen::BScreen(screen_id id)
	:
	fValid(id == B_MAIN_SCREEN_ID)
{
}


BScreen::BScreen(BWindow* window)
{
	if (window == nullptr) {
		fValid = true;
		return;
	}
	// A window's screen is found through the server's record of it.
	BPrivate::DisplayServer* server = BPrivate::DisplayServer::Default();
	fValid = server->WindowForOwner(window) != BPrivate::B_NO_SERVER_WINDOW;
}


status_t
BScreen::SetToNext()
{
	return B_ERROR;
}


BRect
BScreen::Frame() const
{
	if (!fValid)
		return BRect();
	return BPrivate::DisplayServer::Default()->ScreenFrame();
}


screen_id
BScreen::ID() const
{
	// An invalid screen reports -1, which does not equal the main screen's 0.
	screen_id id = { fValid ? B_MAIN_SCREEN_ID.id : -1 };
	return id;
}
