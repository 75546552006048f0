#ifndef SETTINGS_DIR_H
#define SETTINGS_DIR_H

#include <string>

// A fresh, empty settings directory for one test: while the object lives, XDG_CONFIG_HOME
// names it (so find_directory(B_COMMON_SETTINGS_DIRECTORY) gives it); the destructor removes it
// and restores the variable.
class SettingsDir {
public:
	SettingsDir();
	SettingsDir(const SettingsDir&) = delete;
	SettingsDir& operator=(const SettingsDir&) = delete;
	~SettingsDir();

	const std::string& Directory() const { return fDirectory; }
	std::string PathOf(const std::string& leaf) const { return fDirectory + "/" + leaf; }

	// The whole file; empty when it does not exist.
	std::string Read(const std::string& leaf) const;
	bool Exists(const std::string& leaf) const;
	void Write(const std::string& leaf, const std::string& bytes) const;

private:
	std::string fDirectory;
	std::string fOldValue;
	bool fHadOldValue { false };
};

#endif
