#include <DisplayServer.h>

#include <DeviceScale.h>

#include <HeadlessBackend.h>
#include <OS.h>
#include <Painter.h>
#include <SDLBackend.h>
#include <ServerWindow.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include <unistd.h>

namespace BPrivate {

void InstallServerMainThreadLoop();
void InstallServerDesktopClipboard();

namespace {

// Every program that links the server runs its loop on the main thread inside
// BApplication::Run, also when its first window only comes from the application's thread,
// and its "system" clipboard is the desktop's.
struct LoopInstaller {
	LoopInstaller()
	{
		InstallServerMainThreadLoop();
		InstallServerDesktopClipboard();
	}
} sLoopInstaller;

std::mutex sDefaultLock;
std::condition_variable sDefaultMade;
DisplayServer* sDefault = nullptr;
BString sRequestedBackend;
float sHeadlessScale = 1.0f;


// Ends the program on the one line that says why it has no display. Other threads may be
// making windows or waiting for the server meanwhile: the process ends at once, without
// running static destructors under them (exit() could hang on a condition variable still
// waited on, or free what a window is being made with).
[[noreturn]] void
StopWithoutDisplay(const BString& why)
{
	fprintf(stderr, "glyphra: %s\n", why.String());
	fflush(nullptr);
	_exit(1);
}


// The line that says why the named backend did not connect.
BString
StartError(const char* name, DisplayServer* server)
{
	BString reason = server->Backend()->InitError();
	if (reason.IsEmpty())
		reason = strerror(server->InitCheck());
	BString error;
	error.SetToFormat("cannot start the %s display backend: %s", name, reason.String());
	return error;
}


// The backend the environment and UseBackend() ask for, or null with a reason.
std::unique_ptr<DisplayBackend>
MakeBackend(BString* error)
{
	BString name = sRequestedBackend;
	if (name.IsEmpty()) {
		const char* variable = getenv("GLYPHRA_BACKEND");
		if (variable != nullptr)
			name = variable;
	}
	if (name == "headless") {
		// The virtual screen keeps its logical size at every scale.
		BRect screen = device_frame(BRect(0, 0, 1023, 767), sHeadlessScale);
		return std::make_unique<HeadlessBackend>(screen, sHeadlessScale);
	}
	if (!name.IsEmpty() && name != "sdl") {
		error->SetToFormat("unknown display backend \"%s\" (use sdl or headless)",
			name.String());
		return nullptr;
	}
	if (name.IsEmpty() && getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
		*error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
			"(GLYPHRA_BACKEND=headless runs without one)";
		return nullptr;
	}
	return CreateSDLBackend();
}

}


DisplayServer::DisplayServer(std::unique_ptr<DisplayBackend> backend)
	:
	DisplayServer(std::move(backend), ConnectLater())
{
	Connect();
}


DisplayServer::DisplayServer(std::unique_ptr<DisplayBackend> backend, ConnectLater)
	:
	fBackend(std::move(backend))
{
	if (!fBackend) {
		fInitStatus = B_BAD_VALUE;
		fConnected = true;
		return;
	}
	fPrepared = fBackend->Prepare(this) == B_OK;
	if (fPrepared)
		_TakeScale();
	else
		Connect();
}


status_t
DisplayServer::Connect()
{
	if (fConnected.load())
		return fInitStatus;
	fInitStatus = fBackend->Init(this);
	if (fInitStatus == B_OK) {
		if (!fPrepared)
			_TakeScale();
		if (!fBackend->NeedsMainThread())
			_StartLoopThread();
	}
	{
		std::lock_guard<std::mutex> lock(fLock);
		fConnected = true;
	}
	fConnectedCondition.notify_all();
	return fInitStatus;
}


void
DisplayServer::_TakeScale()
{
	float scale = fBackend->Scale();
	fScale = scale >= kMinDeviceScale && scale <= kMaxDeviceScale ? scale : 1.0f;
	BRect screen = ScreenFrame();
	fPointer.Set(roundf((screen.left + screen.right) / 2), roundf((screen.top + screen.bottom) / 2));
}


void
DisplayServer::_Wake()
{
	if (fConnected.load() && fInitStatus == B_OK)
		fBackend->Wake();
}


void
DisplayServer::_WaitConnected()
{
	std::unique_lock<std::mutex> lock(fLock);
	fConnectedCondition.wait(lock, [this] { return fConnected.load(); });
}


DisplayServer::~DisplayServer()
{
	if (fThread.joinable()) {
		{
			std::lock_guard<std::mutex> lock(fLock);
			fStopThread = true;
			fQuitRequested = true;
		}
		fBackend->Wake();
		fThread.join();
	}
	if (fInitStatus == B_OK) {
		std::vector<server_window_id> ids;
		{
			std::lock_guard<std::mutex> lock(fLock);
			for (auto& entry : fWindows)
				ids.push_back(entry.first);
			fWindows.clear();
			fStack.clear();
			fRequests.clear();
		}
		for (server_window_id id : ids)
			fBackend->DestroyWindow(id);
		fBackend->Shutdown();
	}
}


// #pragma mark - The process's server


DisplayServer*
DisplayServer::Default()
{
	DisplayServer* server = nullptr;
	const char* name = "display";
	BString error;
	{
		std::lock_guard<std::mutex> lock(sDefaultLock);
		if (sDefault != nullptr)
			return sDefault;

		std::unique_ptr<DisplayBackend> backend = MakeBackend(&error);
		if (backend)
			name = backend->Name();
		// A backend that knows the scale and the screen before it connects gives the server
		// out at once: other threads make their windows while this one connects.
		server = backend ? new DisplayServer(std::move(backend), ConnectLater()) : nullptr;
		if (server != nullptr && server->fPrepared && !server->fConnected.load()) {
			sDefault = server;
		} else {
			if (server != nullptr && server->InitCheck() != B_OK) {
				error = StartError(name, server);
				delete server;
				server = nullptr;
			}
			if (server == nullptr)
				StopWithoutDisplay(error);
			sDefault = server;
			sDefaultMade.notify_all();
			return sDefault;
		}
	}
	sDefaultMade.notify_all();
	if (server->Connect() != B_OK)
		StopWithoutDisplay(StartError(name, server));
	return server;
}


DisplayServer*
DisplayServer::DefaultIfExists()
{
	std::lock_guard<std::mutex> lock(sDefaultLock);
	return sDefault;
}


DisplayServer*
DisplayServer::WaitForDefault()
{
	std::unique_lock<std::mutex> lock(sDefaultLock);
	sDefaultMade.wait(lock, [] { return sDefault != nullptr; });
	return sDefault;
}


status_t
DisplayServer::UseBackend(const char* name)
{
	if (name == nullptr || (strcmp(name, "headless") != 0 && strcmp(name, "sdl") != 0))
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sDefaultLock);
	if (sDefault != nullptr)
		return strcmp(sDefault->Backend()->Name(), name) == 0 ? B_OK : B_NOT_ALLOWED;
	sRequestedBackend = name;
	return B_OK;
}


status_t
DisplayServer::UseHeadlessScale(float scale)
{
	if (!(scale >= kMinDeviceScale && scale <= kMaxDeviceScale))
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sDefaultLock);
	if (sDefault != nullptr)
		return sDefault->Scale() == scale ? B_OK : B_NOT_ALLOWED;
	sHeadlessScale = scale;
	return B_OK;
}


// #pragma mark - The loop


void
DisplayServer::_StartLoopThread()
{
	// The loop counts as running from here on, so that a Sync() that comes before the thread
	// has started waits for it.
	std::lock_guard<std::mutex> lock(fLock);
	fLoopRunning = true;
	fThread = std::thread([this] {
		rename_thread(find_thread(nullptr), "display server");
		_Loop();
	});
	fLoopThreadID = fThread.get_id();
}


void
DisplayServer::Run()
{
	if (fInitStatus != B_OK)
		return;
	if (!fBackend->NeedsMainThread()) {
		std::unique_lock<std::mutex> lock(fLock);
		fQuitCondition.wait(lock, [this] { return fQuitRequested; });
		fQuitRequested = false;
		return;
	}
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fLoopRunning)
			return;
	}
	_Loop();
}


void
DisplayServer::Quit()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fQuitRequested = true;
	}
	fQuitCondition.notify_all();
	_Wake();
}


void
DisplayServer::_Loop()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fLoopRunning = true;
		fLoopThreadID = std::this_thread::get_id();
	}
	bigtime_t timeout = 0;
	while (_LoopIteration(timeout)) {
		bigtime_t now = system_time();
		std::lock_guard<std::mutex> lock(fLock);
		bigtime_t next = _SendPulses(now);
		timeout = next == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : next - now;
		if (!fRequests.empty())
			timeout = 0;
	}
	std::lock_guard<std::mutex> lock(fLock);
	fLoopRunning = false;
	fLoopThreadID = std::thread::id();
	// A headless loop thread only stops with the server; Run() on the main thread may start
	// the loop again, so the quit request is used up.
	if (!fStopThread)
		fQuitRequested = false;
}


// One pass: take the requests queued so far, handle the pending input, then run the requests.
// Input is taken after the requests, so that a Sync() request queued after an injected event
// runs only once that event has been handled. Returns false when the loop should stop.
bool
DisplayServer::_LoopIteration(bigtime_t timeout)
{
	if (timeout != 0)
		fBackend->WaitForEvents(timeout);

	std::deque<std::function<void()>> requests;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fQuitRequested && (fStopThread || fBackend->NeedsMainThread()))
			return false;
		requests.swap(fRequests);
	}
	BackendEvent event;
	while (fBackend->NextEvent(&event)) {
		if (event.when == 0)
			event.when = system_time();
		std::lock_guard<std::mutex> lock(fLock);
		_HandleEvent(event);
	}
	for (auto& request : requests)
		request();
	return true;
}


void
DisplayServer::_Queue(std::function<void()> work)
{
	// Called with fLock held.
	fRequests.push_back(std::move(work));
	_Wake();
}


bool
DisplayServer::_OnLoopThread() const
{
	return fLoopRunning && fLoopThreadID == std::this_thread::get_id();
}


void
DisplayServer::Sync()
{
	// Two rounds: the first ends once the pending input has been handled, the second once the
	// backend work that handling queued (drag images, raising) has been done too.
	for (int round = 0; round < 2; round++) {
		auto done = std::make_shared<std::promise<void>>();
		std::future<void> finished = done->get_future();
		{
			std::lock_guard<std::mutex> lock(fLock);
			if (!fLoopRunning || _OnLoopThread())
				return;
			_Queue([done] { done->set_value(); });
		}
		finished.wait();
	}
}


void
DisplayServer::BringAllToFront()
{
	std::lock_guard<std::mutex> lock(fLock);
	for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
		if (!(*it)->hidden) {
			server_window_id id = (*it)->id;
			_Queue([this, id] { fBackend->RaiseWindow(id, false); });
		}
	}
	if (fActive != nullptr && _CanActivate(fActive))
		_RaiseInBackend(fActive, true);
	else
		_ActivateNext(nullptr);
}


// #pragma mark - Clipboard


status_t
DisplayServer::SetClipboardText(const char* text, const char* html)
{
	BString copy(text);
	bool hasHTML = html != nullptr;
	BString htmlCopy(html);
	_WaitConnected();
	if (fInitStatus != B_OK)
		return fInitStatus;
	auto result = std::make_shared<std::promise<status_t>>();
	std::future<status_t> answer = result->get_future();
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (!fLoopRunning || _OnLoopThread())
			return fBackend->SetClipboardText(copy.String(), hasHTML ? htmlCopy.String() : nullptr);
		_Queue([this, copy, hasHTML, htmlCopy, result] {
			result->set_value(fBackend->SetClipboardText(copy.String(),
				hasHTML ? htmlCopy.String() : nullptr));
		});
	}
	return answer.get();
}


status_t
DisplayServer::GetClipboardText(BString* text)
{
	if (text == nullptr)
		return B_BAD_VALUE;
	auto result = std::make_shared<std::promise<status_t>>();
	std::future<status_t> answer = result->get_future();
	auto copy = std::make_shared<BString>();
	_WaitConnected();
	if (fInitStatus != B_OK)
		return fInitStatus;
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (!fLoopRunning || _OnLoopThread())
			return fBackend->GetClipboardText(text);
		_Queue([this, copy, result] { result->set_value(fBackend->GetClipboardText(
			copy.get())); });
	}
	status_t status = answer.get();
	if (status == B_OK)
		*text = *copy;
	return status;
}


// #pragma mark - Pulses


// Posts the pulses that are due and gives the time of the next one.
bigtime_t
DisplayServer::_SendPulses(bigtime_t now)
{
	bigtime_t next = B_INFINITE_TIMEOUT;
	for (auto& entry : fWindows) {
		ServerWindow* window = entry.second.get();
		if (window->pulseRate <= 0)
			continue;
		if (window->nextPulse <= now) {
			_Post(window, new BMessage(B_PULSE));
			// A late loop does not make up for lost pulses.
			window->nextPulse = max_c(window->nextPulse + window->pulseRate, now + 1);
		}
		next = min_c(next, window->nextPulse);
	}
	return next;
}


// #pragma mark - Pictures


void
DisplayServer::CopyWindowPixels(server_window_id id, BRect rect, void* dest,
	int32 destBytesPerRow) const
{
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr || dest == nullptr)
		return;
	int32 left = max_c(int32(rect.left), int32(0));
	int32 top = max_c(int32(rect.top), int32(0));
	int32 right = min_c(int32(rect.right), window->pixels.width - 1);
	int32 bottom = min_c(int32(rect.bottom), window->pixels.height - 1);
	for (int32 y = top; y <= bottom; y++) {
		uint8* row = (uint8*)dest + size_t(y - int32(rect.top)) * destBytesPerRow
			+ size_t(left - int32(rect.left)) * 4;
		if (right >= left)
			memcpy(row, window->pixels.Row(y) + left, size_t(right - left + 1) * 4);
	}
}


void
DisplayServer::ComposeScreen(BRect rect, PixelImage* dest) const
{
	int32 left = int32(rect.left);
	int32 top = int32(rect.top);
	int32 width = int32(rect.right) - left + 1;
	int32 height = int32(rect.bottom) - top + 1;
	if (dest == nullptr)
		return;
	if (width <= 0 || height <= 0 || dest->SetSize(width, height, 0xff000000) != B_OK) {
		*dest = PixelImage();
		return;
	}
	// The painter works in device screen coordinates: the image's first pixel is the
	// rectangle's left-top corner.
	Painter painter(dest);
	painter.SetOrigin(BPoint(-left, -top));
	int32 line = device_coord(1, fScale);

	std::lock_guard<std::mutex> lock(fLock);
	// Back to front, so that front windows cover the ones behind.
	for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
		const ServerWindow* window = *it;
		if (window->hidden)
			continue;
		BRect frame = device_frame(window->frame, fScale);
		BPoint leftTop(frame.left, frame.top);
		if (window->look == B_BORDERED_WINDOW_LOOK) {
			// The one-pixel (logical) line around the content.
			painter.SetHighColor(make_color((kBorderColor >> 16) & 0xff,
				(kBorderColor >> 8) & 0xff, kBorderColor & 0xff, kBorderColor >> 24));
			float right = leftTop.x + window->pixels.width - 1;
			float bottom = leftTop.y + window->pixels.height - 1;
			painter.FillRect(BRect(leftTop.x - line, leftTop.y - line, right + line,
				leftTop.y - 1));
			painter.FillRect(BRect(leftTop.x - line, bottom + 1, right + line, bottom + line));
			painter.FillRect(BRect(leftTop.x - line, leftTop.y, leftTop.x - 1, bottom));
			painter.FillRect(BRect(right + 1, leftTop.y, right + line, bottom));
		}
		painter.DrawBitmap(window->pixels, leftTop);
	}
	// Windows are opaque on the screen, whatever alpha their pixels carry.
	dest->MakeOpaque();
	_DrawDragImage(painter, BRect(left, top, left + width - 1, top + height - 1));
}


ScreenImage
DisplayServer::Screenshot() const
{
	ScreenImage image;
	ComposeScreen(fBackend->ScreenFrame(), &image);
	return image;
}


status_t
DisplayServer::GetWindowImage(server_window_id id, ScreenImage* image) const
{
	if (image == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(fLock);
	ServerWindow* window = _Find(id);
	if (window == nullptr)
		return B_BAD_VALUE;
	*image = window->pixels;
	image->MakeOpaque();
	return B_OK;
}

BRect
DisplayServer::ScreenFrame() const
{
	return logical_frame(fBackend->ScreenFrame(), fScale);
}

}
