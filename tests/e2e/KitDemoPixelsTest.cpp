// Runs the kit demo on the headless backend and through SDL on Xvfb and compares what each of
// its windows shows, as they first show and after the tile is dragged from one window onto the
// other (tests/e2e/kitdemo-pixels.sh does the work and keeps the pictures).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// The script's output and exit status.
int
RunScript(const std::string& arguments, std::string* output)
{
	const char* data = getenv("GLYPHRA_TEST_DATA");
	const char* build = getenv("GLYPHRA_BUILD_DIR");
	if (data == nullptr || build == nullptr) {
		*output = "GLYPHRA_TEST_DATA and GLYPHRA_BUILD_DIR must be set";
		return -1;
	}
	std::string command = std::string("bash ") + data + "/e2e/kitdemo-pixels.sh " + arguments
		+ " " + build + " 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return -1;
	char buffer[512];
	while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
		*output += buffer;
	int status = pclose(pipe);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}


TEST(KitDemoPixelsTest, HeadlessAndSdlShowTheSameWindows)
{
	std::string output;
	int status = RunScript("", &output);
	if (status == 77)
		GTEST_SKIP() << output;
	EXPECT_EQ(status, 0) << output;
}
