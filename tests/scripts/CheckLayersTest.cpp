// scripts/check-layers on small trees of its own: it passes a tree whose includes run
// downwards and fails, naming the file, on each kind of include against the layers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
	int status;
	std::string output;
};


// Writes the files (path, contents) under a fresh folder and runs the script on it.
Result
Check(const std::vector<std::pair<std::string, std::string>>& files)
{
	char pattern[] = "/tmp/check-layers-XXXXXX";
	const char* root = mkdtemp(pattern);
	if (root == nullptr)
		return { -1, "mkdtemp failed" };
	for (const auto& [path, contents] : files) {
		fs::path full = fs::path(root) / path;
		fs::create_directories(full.parent_path());
		std::ofstream(full) << contents;
	}
	std::string script = std::string(getenv("GLYPHRA_TEST_DATA")) + "/../scripts/check-layers";
	std::string command = script + " " + root + " 2>&1";
	Result result { -1, "" };
	if (FILE* pipe = popen(command.c_str(), "r")) {
		char buffer[512];
		while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
			result.output += buffer;
		int status = pclose(pipe);
		result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	fs::remove_all(root);
	return result;
}

// A tree that keeps to the layers: each layer includes its own headers and lower ones.
const std::vector<std::pair<std::string, std::string>> kClean = {
	{ "kit/support/SupportDefs.h", "" },
	{ "kit/graphics/Rect.h", "#include <SupportDefs.h>\n" },
	{ "kit/graphics/private/RegionAccess.h", "#include <Rect.h>\n" },
	{ "kit/graphics/Region.cpp", "#include <RegionAccess.h>\n#include <Rect.h>\n" },
	{ "kit/server/DisplayServer.h", "#include <Rect.h>\n" },
	{ "kit/interface/Window.h", "#include <DisplayServer.h>\n" },
	{ "kit/interface/lists/ListView.h", "#include <Window.h>\n" },
	{ "listwindow/ListView.h", "#include <Window.h>\n" },
	{ "listwindow/ListView.cpp", "#include \"ListView.h\"\n#include <ListView.h>\n" },
};

}


TEST(CheckLayersTest, PassesATreeThatIncludesDownwards)
{
	Result result = Check(kClean);
	EXPECT_EQ(result.status, 0) << result.output;
}


TEST(CheckLayersTest, FailsOnEachIncludeAgainstTheLayers)
{
	struct Case {
		const char* path;
		const char* contents;
		const char* reported;
	};
	const Case cases[] = {
		// Upwards, by plain name and by a quoted name.
		{ "kit/graphics/Painter.cpp", "#include <Window.h>\n",
			"the graphics layer reaches up to interface" },
		{ "kit/server/Drag.cpp", "  #  include \"ListView.h\"\n",
			"the server layer reaches up to interface" },
		// A private header outside its layer, in the kit and in the program.
		{ "kit/interface/View.cpp", "#include <RegionAccess.h>\n",
			"a private header of the graphics layer" },
		{ "app/Glyphra.cpp", "#include <RegionAccess.h>\n",
			"a private header of the graphics layer" },
		// The program reaching into the display server.
		{ "widgets/Drag.cpp", "#include <DisplayServer.h>\n",
			"the program reaches into the display server" },
		// A kit folder that no layer owns.
		{ "kit/media/Sound.cpp", "#include <Rect.h>\n", "belongs to no layer" },
	};
	for (const Case& c : cases) {
		std::vector<std::pair<std::string, std::string>> files = kClean;
		files.emplace_back(c.path, c.contents);
		Result result = Check(files);
		EXPECT_EQ(result.status, 1) << c.path << "\n" << result.output;
		EXPECT_NE(result.output.find(c.path), std::string::npos) << result.output;
		EXPECT_NE(result.output.find(c.reported), std::string::npos) << result.output;
	}
}
