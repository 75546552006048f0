/*
 * Points XDG_CONFIG_HOME at a newly made temporary directory for as long as the object lives, then
 * puts the variable back as it was and deletes the directory with its contents.
 */
#include "SettingsDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

SettingsDir::SettingsDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "glyphra-settings-XXXXXX")
		.string();
	// mkdtemp replaces the six X characters in place, so pattern must be writable and holds the
	// real path afterwards.
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a temporary settings directory");
	fDirectory = pattern;

	if (const char* old = getenv("XDG_CONFIG_HOME")) {
		// Copied before the setenv below, which may invalidate the pointer from getenv.
		fOldValue = old;
		fHadOldValue = true;
	}
	setenv("XDG_CONFIG_HOME", fDirectory.c_str(), 1);
}


SettingsDir::~SettingsDir()
{
	if (fHadOldValue)
		setenv("XDG_CONFIG_HOME", fOldValue.c_str(), 1);
	else
		unsetenv("XDG_CONFIG_HOME");
	// File system errors land here, since an exception leaving a destructor would end the program.
	std::error_code error;
	std::filesystem::remove_all(fDirectory, error);
}


std::string
SettingsDir::Read(const std::string& leaf) const
{
	std::ifstream file(PathOf(leaf), std::ios::binary);
	std::ostringstream bytes;
	bytes << file.rdbuf();
	return bytes.str();
}


bool
SettingsDir::Exists(const std::string& leaf) const
{
	return std::filesystem::exists(PathOf(leaf));
}


void
SettingsDir::Write(const std::string& leaf, const std::string& bytes) const
{
	std::ofstream file(PathOf(leaf), std::ios::binary | std::ios::trunc);
	file.write(bytes.data(), (std::streamsize)bytes.size());
}
