#ifndef STORAGE_TEST_HELPERS_H
#define STORAGE_TEST_HELPERS_H

// A private directory for one test, removed with everything in it afterwards, and a scope that
// sets environment variables and puts the old values back; a file read whole.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <ftw.h>
#include <unistd.h>

class ScratchDirectory {
public:
	ScratchDirectory()
	{
		const char* base = getenv("TMPDIR");
		std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp")
			+ "/glyphra-storage-XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		if (mkdtemp(name.data()) != nullptr)
			fPath = name.data();
	}

	~ScratchDirectory()
	{
		if (fPath.empty())
			return;
		nftw(fPath.c_str(),
			[](const char* path, const struct stat*, int, struct FTW*) { return remove(path); },
			16, FTW_DEPTH | FTW_PHYS);
	}

	bool IsValid() const { return !fPath.empty(); }
	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& leaf) const { return fPath + "/" + leaf; }

private:
	std::string fPath;
};

// The whole file; empty when it cannot be read.
inline std::string
ReadText(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

class EnvironmentScope {
public:
	~EnvironmentScope()
	{
		for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it) {
			if (it->second.first)
				setenv(it->first.c_str(), it->second.second.c_str(), 1);
			else
				unsetenv(it->first.c_str());
		}
	}

	// A null value removes the variable.
	void Set(const char* name, const char* value)
	{
		const char* old = getenv(name);
		fSaved.push_back({ name, { old != nullptr, old != nullptr ? old : "" } });
		if (value != nullptr)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}

private:
	std::vector<std::pair<std::string, std::pair<bool, std::string>>> fSaved;
};

#endif
