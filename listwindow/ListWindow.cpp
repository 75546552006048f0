/*
 * Builds the main window's menus and grid, and turns the messages they send into calls on the
 * grid, the search field and the application. A menu item without a target of its own sends to
 * this window, where MessageReceived handles it; items aimed at be_app bypass it. After a refresh
 * or a settings change the grid is brought up to date first and the search count after it.
 */
#include "ListWindow.h"

#include "Commands.h"
#include "Glyphra.h"
#include "ListView.h"
#include "SearchField.h"

#include "FontList.h"

#include <Application.h>
#include <Locker.h>
#include <Clipboard.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <ScrollView.h>


ListWindow::ListWindow(BRect frame)
	:
	BWindow(frame, "Glyphra", B_DOCUMENT_WINDOW, 0, B_CURRENT_WORKSPACE)
{
	BMenuBar* menuBar = new BMenuBar(BRect(0, 0, 32767, 15), "Menu",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);

	BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
	BMenuItem* pageSetup = new BMenuItem("Page Setup…", new BMessage(M_PRINT), 'P',
		B_SHIFT_KEY);
	file->AddItem(pageSetup);
	pageSetup->SetEnabled(false);
	BMenuItem* print = new BMenuItem("Print…", new BMessage(M_PRINT), 'P');
	file->AddItem(print);
	print->SetEnabled(false);
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("About Glyphra…", new BMessage(B_ABOUT_REQUESTED)));
	file->AddSeparatorItem();
	BMenuItem* quit = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
	quit->SetTarget(be_app);
	file->AddItem(quit);
	menuBar->AddItem(file);

	BMenu* edit = new BMenu("Edit", B_ITEMS_IN_COLUMN);
	BMenuItem* preferences = new BMenuItem("Preferences…", new BMessage(M_OPEN_PREFS), 'S');
	preferences->SetTarget(be_app);
	edit->AddItem(preferences);
	edit->AddSeparatorItem();
	edit->AddItem(new BMenuItem("Find…", new BMessage(M_FIND), 'F'));
	menuBar->AddItem(edit);

	BMenu* view = new BMenu("View", B_ITEMS_IN_COLUMN);
	BMenuItem* details = new BMenuItem("Details…", new BMessage(M_OPEN_DETAILS), 'D');
	details->SetTarget(be_app);
	view->AddItem(details);
	view->AddSeparatorItem();
	view->AddItem(new BMenuItem("Refresh", new BMessage(M_REFRESH), 'R'));
	menuBar->AddItem(view);

	AddChild(menuBar);

	// Room below the bar and for the two scroll bars.
	BRect gridFrame = Bounds();
	// Read after AddChild: a bar that resizes to fit has its real height only once it is in the
	// window. Bounds that end at 18 put the grid's top at 19.
	gridFrame.top = menuBar->Bounds().bottom + 1;
	gridFrame.right -= 14;
	gridFrame.bottom -= 14;
	listView = new ListView(gridFrame);

	// The scroll view becomes the grid's parent; _OpenSearch and _CloseSearch move and resize it
	// through listView->Parent().
	AddChild(new BScrollView("", listView, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true,
		B_FANCY_BORDER));

	listView->Init();
	// The grid takes the keys from the start.
	listView->MakeFocus(true);
	// Without a target argument the shortcut sends to the window, not to the focus view, so
	// MessageReceived can decide who copies.
	AddShortcut('C', B_COMMAND_KEY, new BMessage(B_COPY));
}


ListWindow::~ListWindow()
{
}


void
ListWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_REFRESH:
			if (Glyphra* app = dynamic_cast<Glyphra*>(be_app))
				app->RefreshFontList();
			listView->Init();
			listView->Invalidate();
			// Counting filters a rebuilt catalogue again through Shown(), so it has to follow the
			// refresh.
			_UpdateSearchCount();
			break;

		case M_LIST_UPDATE:
			listView->Init();
			listView->Invalidate();
			_UpdateSearchCount();
			break;

		case M_FIND:
			_OpenSearch();
			break;
		case M_FIND_CHANGED:
			_SearchChanged();
			break;
		case M_FIND_CLOSE:
			_CloseSearch();
			break;
		case M_SHOW_FONTS_WITH_CHAR:
			_ShowFontsWithChar(message);
			break;

		case B_COPY:
			// A text field of the window copies its own selection.
			if (CurrentFocus() != nullptr && CurrentFocus() != listView)
				CurrentFocus()->MessageReceived(message);
			else
				_CopySelectedFont();
			break;

		case B_ABOUT_REQUESTED:
			if (Glyphra* app = dynamic_cast<Glyphra*>(be_app))
				app->ShowSplashScreen(false);
			break;

		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
ListWindow::QuitRequested()
{
	// A maximised window reports the frame it comes back to, and that it was maximised.
	BMessage closed(M_LIST_CLOSED);
	closed.AddRect("rect", NormalFrame());
	closed.AddBool("maximized", IsMaximized());
	// PostMessage copies the message, so the local one may go out of scope.
	be_app->PostMessage(&closed);
	return true;
}


void
ListWindow::Show()
{
	listView->UpdateScrollBar();
	BWindow::Show();
}


void
ListWindow::_CopySelectedFont()
{
	Glyphra* app = dynamic_cast<Glyphra*>(be_app);
	FontList* fonts = app != nullptr ? app->GetFontList() : nullptr;
	if (fonts == nullptr)
		return;
	BString text;
	BString html;
	{
		// The record is read only under the lock; the strings are copies that outlive it. With no
		// record the function returns before the clipboard is touched, and its contents stay.
		BAutolock lock(fonts->Locker());
		fnode* record = fonts->FontAt(fonts->GetSelected());
		if (record == nullptr)
			return;
		text = ListView::PlainTextOf(record);
		html = ListView::HTMLOf(record);
	}
	if (!be_clipboard->Lock())
		return;
	be_clipboard->Clear();
	BMessage* data = be_clipboard->Data();
	data->AddData("text/plain", B_MIME_TYPE, text.String(), text.Length());
	data->AddData("text/html", B_MIME_TYPE, html.String(), html.Length());
	// Only Commit hands the new data over; until then other applications get the old contents.
	be_clipboard->Commit();
	be_clipboard->Unlock();
}
