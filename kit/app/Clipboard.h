#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H

#include <Locker.h>
#include <Message.h>

#include <memory>

namespace BPrivate {
struct ClipboardStore;
}

// A clipboard: a message of data, by convention one field per MIME type ("text/plain" of type
// B_MIME_TYPE holding UTF-8 text without a NUL), shared by every BClipboard of the same name in
// the process.
//
// Use. Lock(), then read Data() or Clear() it, add fields and Commit(), then Unlock(). Data()
// is this object's own copy: changes reach the shared clipboard only at Commit(), and Revert()
// throws them away. Data() gives null, and Clear, Commit and Revert give B_NOT_ALLOWED, unless
// the calling thread holds the lock. Locks nest; the outermost Lock() takes the clipboard's
// current contents into Data().
//
// The desktop. The clipboard named "system" (be_clipboard) is the desktop's: when the process
// has a display server, Commit() puts its "text/plain" text on the platform's clipboard (the
// SDL clipboard on a real screen, an in-memory one on the headless backend; a commit without
// text empties it), and Lock() and Revert() take in text that another program put there,
// as a message with one "text/plain" field; while the desktop still holds the text of the last
// commit, the committed message comes back whole, with its other fields. A "text/html" field
// (B_MIME_TYPE, UTF-8) goes to the desktop too, for programs that paste formatted text. Without a display
// server the system clipboard lives in the process only. Other names never leave the process.
//
// Counts. SystemCount() goes up by one at every commit to the clipboard (and every change of
// the desktop's text seen); LocalCount() is the count this object's Data() was taken at.
// Commit(true) refuses with B_ERROR when the clipboard changed since then.
class BClipboard {
public:
	// A null name means "system". transient is accepted and changes nothing.
	explicit BClipboard(const char* name, bool transient = false);
	virtual ~BClipboard();

	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	const char* Name() const;

	uint32 LocalCount() const;
	uint32 SystemCount() const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	status_t Clear();
	status_t Commit();
	status_t Commit(bool failIfChanged);
	status_t Revert();

	BMessage* Data() const;

private:
	void _Load();

	std::shared_ptr<BPrivate::ClipboardStore> fStore;
	BLocker fLocker;
	mutable BMessage fData;
	uint32 fLocalCount { 0 };
};

namespace BPrivate {
BClipboard* system_clipboard();
}

// The desktop clipboard, made on first use; it stays for the program's life.
#define be_clipboard (BPrivate::system_clipboard())

#endif
