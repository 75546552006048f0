/*
 * Opens a pop-up menu through MenuTracker and, for a synchronous call, waits for the session and
 * acts on its item. Go puts the place, the flags, the pointer position and a default target into a
 * MenuOpening before opening. Marking and invoking happen here only after a synchronous wait; an
 * asynchronous call returns first.
 */
#include <PopUpMenu.h>

#include <Application.h>
#include <DisplayServer.h>
#include <MenuItem.h>
#include <MenuTracker.h>

using namespace BPrivate;


BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked,
	menu_layout layout)
	:
	BMenu(name, layout)
{
	SetRadioMode(radioMode);
	if (labelFromMarked)
		SetLabelFromMarked(true);
}


BPopUpMenu::~BPopUpMenu()
{
}


BMenuItem*
BPopUpMenu::Go(BPoint screenWhere, bool deliversMessage, bool openAnyway, bool async)
{
	BLooper* caller = BLooper::LooperForThread(find_thread(nullptr));
	MenuOpening opening;
	opening.kind = MenuOpening::B_POPUP_OPENING;
	opening.menu = this;
	opening.where = screenWhere;
	opening.openAnyway = openAnyway;
	opening.async = async;
	opening.deliver = deliversMessage;
	opening.defaultTarget = caller != nullptr ? BMessenger(nullptr, caller) : be_app_messenger;
	uint32 buttons = 0;
	DisplayServer::Default()->GetMouse(&opening.pressPoint, &buttons);
	_SetDefaultTarget(opening.defaultTarget);

	std::shared_ptr<MenuSession> session = MenuTracker::Open(opening);
	if (async)
		return nullptr;
	MenuTracker::Wait(session);
	BMenuItem* item = session->item;
	if (item != nullptr) {
		// The item's own menu decides, not this one: the choice may come from a submenu with
		// another radio mode.
		if (item->Menu() != nullptr && item->Menu()->IsRadioMode())
			item->SetMarked(true);
		if (deliversMessage)
			item->Invoke();
	}
	return item;
}
