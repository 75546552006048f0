#ifndef LIST_WINDOW_H
#define LIST_WINDOW_H

#include <Window.h>

class ListView;

// The main window: a menu bar ("File", "Edit", "View") over the font grid in a scroll view with
// both bars. It rebuilds the catalogue on M_REFRESH, re-reads the settings on M_LIST_UPDATE,
// shows the about box on B_ABOUT_REQUESTED, and reports its frame to the application
// (M_LIST_CLOSED with "rect") when it closes, which it always agrees to. "Quit", "Preferences…"
// and "Details…" go straight to the application; the two print items are disabled.
class ListWindow : public BWindow {
public:
	ListWindow(BRect frame);
	~ListWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// Sets the scroll bars for the catalogue before the window first shows.
	void Show() override;

	ListView* GetListView() const { return listView; }

private:
	ListView* listView { nullptr };
};

#endif
