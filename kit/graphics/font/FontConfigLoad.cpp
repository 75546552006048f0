#include "FontConfigLoad.h"

#include <OS.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

namespace BPrivate {

namespace {

// How long the load may take before the FIFOs are looked for, and how often they are opened.
constexpr auto kPatience = std::chrono::milliseconds(200);
constexpr auto kRound = std::chrono::milliseconds(50);
// Folders below a font folder deeper than this are not searched.
constexpr int kMaxDepth = 16;


// The FIFOs in a folder and the folders below it, each folder once (links may loop).
void
FindFIFOs(const std::string& folder, int depth, std::set<std::pair<dev_t, ino_t>>& seen,
	std::vector<std::string>& fifos)
{
	struct stat info;
	if (depth > kMaxDepth || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
		|| !seen.insert({ info.st_dev, info.st_ino }).second) {
		return;
	}
	DIR* directory = opendir(folder.c_str());
	if (directory == nullptr)
		return;
	while (dirent* entry = readdir(directory)) {
		std::string name = entry->d_name;
		if (name == "." || name == "..")
			continue;
		std::string path = folder + "/" + name;
		unsigned char type = entry->d_type;
		if (type == DT_LNK || type == DT_UNKNOWN) {
			if (stat(path.c_str(), &info) != 0)
				continue;
			type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISFIFO(info.st_mode) ? DT_FIFO : DT_REG;
		}
		if (type == DT_FIFO)
			fifos.push_back(path);
		else if (type == DT_DIR)
			FindFIFOs(path, depth + 1, seen, fifos);
	}
	closedir(directory);
}


std::vector<std::string>
FontFolderFIFOs(FcConfig* config)
{
	std::vector<std::string> fifos;
	std::set<std::pair<dev_t, ino_t>> seen;
	FcStrList* folders = FcConfigGetFontDirs(config);
	if (folders == nullptr)
		return fifos;
	while (FcChar8* folder = FcStrListNext(folders))
		FindFIFOs(reinterpret_cast<const char*>(folder), 0, seen, fifos);
	FcStrListDone(folders);
	return fifos;
}


// Gives whoever waits to read the FIFO an end of file. Opening for writing without blocking
// fails at once when nobody reads it.
void
Release(const std::string& fifo)
{
	int descriptor = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
	if (descriptor >= 0)
		close(descriptor);
}


// What the thread that builds the fonts tells the one that waits for it.
struct Load {
	std::mutex lock;
	std::condition_variable done;
	bool finished { false };
};


// fontconfig's configuration in force, as FcInitLoadConfig makes it but for one thing:
// FcInitLoadConfig also parses every file of fontconfig's template folder (conf.avail, about
// 40 files on Debian), only so that fc-conflist can list them, and that is about 4 ms of every
// start. The rules and folders in force come from the configuration file alone. Without a
// readable configuration file, or with one that names no cache folder, FcInitLoadConfig's
// own fallbacks (and warnings) apply.
FcConfig*
LoadConfiguration()
{
	if (FcConfig* config = FcConfigCreate()) {
		bool hasCache = false;
		if (FcConfigParseAndLoad(config, nullptr, FcTrue)) {
			if (FcStrList* caches = FcConfigGetCacheDirs(config)) {
				hasCache = FcStrListNext(caches) != nullptr;
				FcStrListDone(caches);
			}
		}
		if (hasCache)
			return config;
		FcConfigDestroy(config);
	}
	return FcInitLoadConfig();
}

}	// namespace


FcConfig*
LoadFontConfig()
{
	FcConfig* config = LoadConfiguration();
	if (config == nullptr)
		return nullptr;

	auto load = std::make_shared<Load>();
	bool built = false;
	std::thread builder([config, load, &built] {
		rename_thread(find_thread(nullptr), "font folders");
		built = FcConfigBuildFonts(config) == FcTrue;
		std::lock_guard<std::mutex> guard(load->lock);
		load->finished = true;
		load->done.notify_all();
	});

	std::unique_lock<std::mutex> guard(load->lock);
	if (!load->done.wait_for(guard, kPatience, [&] { return load->finished; })) {
		guard.unlock();
		std::vector<std::string> fifos = FontFolderFIFOs(config);
		guard.lock();
		while (!load->done.wait_for(guard, kRound, [&] { return load->finished; })) {
			guard.unlock();
			for (const std::string& fifo : fifos)
				Release(fifo);
			guard.lock();
		}
	}
	guard.unlock();
	builder.join();
	if (!built) {
		FcConfigDestroy(config);
		return nullptr;
	}
	return config;
}

}
