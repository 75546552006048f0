// BClipboard: named clipboards shared within the process; "system" follows the desktop's
// clipboard through the display server.

#include <Clipboard.h>

#include <DesktopClipboard.h>
#include <String.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace BPrivate {

namespace {

std::atomic<DesktopClipboard*> sDesktopClipboard { nullptr };

const char* const kSystemName = "system";
const char* const kTextType = "text/plain";
const char* const kHTMLType = "text/html";

}

void
SetDesktopClipboard(DesktopClipboard* clipboard)
{
	sDesktopClipboard.store(clipboard);
}


DesktopClipboard*
GetDesktopClipboard()
{
	return sDesktopClipboard.load();
}


struct ClipboardStore {
	std::mutex lock;
	std::string name;
	bool desktop { false };
	BMessage data;
	uint32 count { 0 };
	// The desktop's text as this process last put it there or saw it; a different text means
	// another program has written since.
	BString desktopText;

	// Takes in what another program put on the desktop since. Called with the lock held.
	void SyncWithDesktop()
	{
		if (!desktop)
			return;
		DesktopClipboard* clipboard = GetDesktopClipboard();
		if (clipboard == nullptr)
			return;
		BString text;
		if (clipboard->GetText(&text) != B_OK || text == desktopText)
			return;
		desktopText = text;
		data.MakeEmpty();
		if (text.Length() > 0)
			data.AddData(kTextType, B_MIME_TYPE, text.String(), text.Length());
		count++;
	}

	// Puts the text of the data on the desktop. Called with the lock held.
	void PublishToDesktop()
	{
		if (!desktop)
			return;
		DesktopClipboard* clipboard = GetDesktopClipboard();
		if (clipboard == nullptr)
			return;
		const void* bytes = nullptr;
		ssize_t size = 0;
		BString text;
		if (data.FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK && size > 0) {
			// The desktop's text ends at a NUL.
			const char* chars = static_cast<const char*>(bytes);
			text.SetTo(chars, int32(strnlen(chars, size_t(size))));
		}
		// Formatted text goes along for the programs that paste it.
		BString html;
		bool hasHTML = data.FindData(kHTMLType, B_MIME_TYPE, &bytes, &size) == B_OK && size > 0;
		if (hasHTML) {
			const char* chars = static_cast<const char*>(bytes);
			html.SetTo(chars, int32(strnlen(chars, size_t(size))));
		}
		if (clipboard->SetText(text.String(), hasHTML ? html.String() : nullptr) == B_OK)
			desktopText = text;
	}
};


namespace {

std::shared_ptr<ClipboardStore>
StoreNamed(const char* name)
{
	static std::mutex registryLock;
	static auto* registry = new std::map<std::string, std::shared_ptr<ClipboardStore>>;
	std::lock_guard<std::mutex> guard(registryLock);
	std::shared_ptr<ClipboardStore>& store = (*registry)[name];
	if (!store) {
		store = std::make_shared<ClipboardStore>();
		store->name = name;
		store->desktop = store->name == kSystemName;
	}
	return store;
}

}


BClipboard*
system_clipboard()
{
	// Never deleted: windows may still copy and paste while static objects go away.
	static BClipboard* clipboard = new BClipboard(kSystemName);
	return clipboard;
}

}

using namespace BPrivate;


BClipboard::BClipboard(const char* name, bool transient)
	:
	fStore(StoreNamed(name != nullptr ? name : kSystemName)),
	fLocker("clipboard")
{
}


BClipboard::~BClipboard()
{
}


const char*
BClipboard::Name() const
{
	return fStore->name.c_str();
}


uint32
BClipboard::LocalCount() const
{
	return fLocalCount;
}


uint32
BClipboard::SystemCount() const
{
	std::lock_guard<std::mutex> guard(fStore->lock);
	fStore->SyncWithDesktop();
	return fStore->count;
}


bool
BClipboard::Lock()
{
	if (!fLocker.Lock())
		return false;
	if (fLocker.CountLocks() == 1)
		_Load();
	return true;
}


void
BClipboard::Unlock()
{
	fLocker.Unlock();
}


bool
BClipboard::IsLocked() const
{
	return fLocker.IsLocked();
}


status_t
BClipboard::Clear()
{
	if (!fLocker.IsLocked())
		return B_NOT_ALLOWED;
	fData.MakeEmpty();
	return B_OK;
}


status_t
BClipboard::Commit()
{
	return Commit(false);
}


status_t
BClipboard::Commit(bool failIfChanged)
{
	if (!fLocker.IsLocked())
		return B_NOT_ALLOWED;
	std::lock_guard<std::mutex> guard(fStore->lock);
	fStore->SyncWithDesktop();
	if (failIfChanged && fStore->count != fLocalCount)
		return B_ERROR;
	fStore->data = fData;
	fStore->count++;
	fStore->PublishToDesktop();
	fLocalCount = fStore->count;
	return B_OK;
}


status_t
BClipboard::Revert()
{
	if (!fLocker.IsLocked())
		return B_NOT_ALLOWED;
	_Load();
	return B_OK;
}


BMessage*
BClipboard::Data() const
{
	return fLocker.IsLocked() ? &fData : nullptr;
}


void
BClipboard::_Load()
{
	std::lock_guard<std::mutex> guard(fStore->lock);
	fStore->SyncWithDesktop();
	fData = fStore->data;
	fLocalCount = fStore->count;
}
